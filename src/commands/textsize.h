// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace bookview {
class BookView;
}

namespace commands {

// The text size keys move between these sizes, one point a step; a size from elsewhere beyond
// them (the Font command, the settings file) is never moved further out by them.
constexpr int smallestTextSize = 6;
constexpr int largestTextSize = 96;
// The design's size.
constexpr int normalTextSize = 18;

void makeTextLarger(bookview::BookView& view);
void makeTextSmaller(bookview::BookView& view);
void resetTextSize(bookview::BookView& view);

// Ctrl and the mouse wheel over the view's text: a point larger or smaller for each notch, in
// place of scrolling a page. Owned by the view.
class TextSizeWheel : public QObject {
    Q_OBJECT
public:
    explicit TextSizeWheel(bookview::BookView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bookview::BookView& view;
    // A fine-grained wheel or touchpad sends parts of a notch.
    int pendingDelta = 0;
};

} // namespace commands
