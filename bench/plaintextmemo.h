// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace bench {

// The text view as it was before the book view of our own: a QPlainTextEdit, kept only so
// that the benchmark can show what the new view gains. Same interface as platform::Memo.
class PlainTextMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextMemo(QWidget* parent);

    QString text() const;
    // Replaces the whole text in one step and shows its top with the caret at the start.
    // A text equal to the one shown changes nothing (caret, selection and scrolling stay);
    // returns whether the text was replaced.
    bool replaceText(const QString& text);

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

    QString shownText;
    bool editedSinceShown = false;
};

} // namespace bench
