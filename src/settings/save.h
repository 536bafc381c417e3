// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <optional>

class QWidget;

namespace bookview {
class BookView;
}

namespace settingsfile {
struct ReadingState;
}

namespace settings {

// Remembers the folder, the book, the view's font size, the window's place and size and the
// reading position (the view's reading place, or the place kept for a book that could not be
// shown) in the settings file, replacing the whole file in one step. Throws book::FileError when
// it cannot; the old file then stays as it was. A normal frame, given while the window is full
// screen, is stored in place of the window's own.
void save(const bookview::BookView& view, const QWidget& window,
    const settingsfile::ReadingState& state,
    const std::optional<QRect>& normalFrame = std::nullopt);

} // namespace settings
