#pragma once

class QWidget;

namespace bookview {
class BookView;
}

namespace commands {
struct ReadingState;
}

namespace settings {

// Brings back what the last run remembered, in the file's order: folder and book, the view's
// font size, the window's place and size, the book itself and the reading position. The lines
// up to the first one that cannot be read are applied. Returns false, having changed nothing,
// when there is no settings file yet (the first run). Throws on anything else that goes wrong,
// leaving applied what was applied before.
bool restore(bookview::BookView& view, QWidget& window, commands::ReadingState& state);

} // namespace settings
