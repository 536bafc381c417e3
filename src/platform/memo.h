#pragma once

#include "bookview/bookview.h"

#include <QString>

namespace platform {

// The book's text view. Positions in its public interface (selStart, selLength) count as the
// settings file does: UTF-16 code units, each line break two units. Its text holds "\n" breaks.
class Memo : public BookView {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent);

    // Replaces the whole text in one step and shows its top with the caret at the start.
    // A text equal to the one shown changes nothing (caret, selection and scrolling stay);
    // returns whether the text was replaced.
    bool replaceText(const QString& text);
    // The same for a text already indexed (a book as it was read).
    bool replaceText(TextBuffer text);

    int selStart() const;
    int selLength() const;
    // Collapses the selection to a caret at the position and scrolls it into view.
    void setSelStart(int stored);
    // Selects from the current selection start over that many positions, without scrolling.
    void setSelLength(int stored);

    int storedFromView(int viewPosition) const;
    int viewFromStored(int stored) const;

    int fontSize() const;
    void setFontSize(int points);

private:
    int snappedToCharacter(int viewPosition) const;
};

} // namespace platform
