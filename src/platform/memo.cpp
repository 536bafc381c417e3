/*
 * Shows a book's text and translates between two counts of a position: the view's, where a line
 * break is one unit, and the stored one, where it is two. Reading the selection goes through
 * storedFromView, setting it through viewFromStored, which also keeps the caret out of a surrogate
 * pair. A length is measured from the current selection start, and setting the start collapses the
 * selection, so setSelStart has to come before setSelLength.
 */
#include "platform/memo.h"

#include "book/textpositions.h"

#include <algorithm>
#include <climits>

namespace platform {

Memo::Memo(QWidget* parent)
    : BookView(parent)
{
    // The selection is the reading position: keep it as visible without the focus as with it.
    QPalette colours = palette();
    for (const auto role : { QPalette::Highlight, QPalette::HighlightedText })
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
}

bool Memo::replaceText(const QString& text)
{
    if (text == this->text())
        return false;
    setText(text);
    return true;
}

bool Memo::replaceText(TextBuffer text)
{
    // Sizes are compared first, so the texts themselves are compared only when their lengths
    // agree.
    if (text.size() == textBuffer().size() && text.text() == this->text())
        return false;
    setText(std::move(text));
    return true;
}

int Memo::storedFromView(int viewPosition) const
{
    const qsizetype view = std::clamp<qsizetype>(viewPosition, 0, textBuffer().size());
    return platform::storedFromView(viewPosition, int(textBuffer().paragraphAt(view)));
}

int Memo::viewFromStored(int stored) const
{
    const TextBuffer& text = textBuffer();
    const int view = platform::viewFromStored(stored, int(text.paragraphCount()), int(text.size()),
        [&text](int line) { return int(text.paragraphStart(line)); });
    return snappedToCharacter(view);
}

// A stored position may fall between the two halves of a character outside the Basic
// Multilingual Plane; the caret belongs before the character.
int Memo::snappedToCharacter(int viewPosition) const
{
    if (viewPosition <= 0)
        return viewPosition;
    const QChar here = textBuffer().at(viewPosition);
    const QChar before = textBuffer().at(viewPosition - 1);
    return here.isLowSurrogate() && before.isHighSurrogate() ? viewPosition - 1 : viewPosition;
}

int Memo::selStart() const { return storedFromView(int(selectionStart())); }

int Memo::selLength() const
{
    // Both ends are converted before subtracting, so a selected line break counts as two.
    return storedFromView(int(selectionEnd())) - storedFromView(int(selectionStart()));
}

void Memo::setSelStart(int stored)
{
    setCursorPosition(viewFromStored(std::max(0, stored)));
    ensureCursorVisible();
}

void Memo::setSelLength(int stored)
{
    const int start = selStart();
    // The length is capped so that the sum cannot overflow: from start 10, INT_MAX is cut to
    // INT_MAX - 10. A negative length selects nothing.
    const int end = viewFromStored(start + std::max(0, std::min(stored, INT_MAX - start)));
    setSelection(selectionStart(), end);
}

int Memo::fontSize() const { return font().pointSize(); }

void Memo::setFontSize(int points)
{
    if (points <= 0 || points == fontSize())
        return;
    QFont larger = font();
    larger.setPointSize(points);
    setFont(larger);
}

} // namespace platform
