// SPDX-License-Identifier: GPL-3.0-or-later
#include "plaintextmemo.h"

#include "book/textpositions.h"

#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

namespace bench {

PlainTextMemo::PlainTextMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // An always visible bar keeps the wrapping width the same whether or not the text fills the
    // view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);

    // The selection is the reading position: keep it as visible without the focus as with it.
    QPalette colours = palette();
    for (const auto role : { QPalette::Highlight, QPalette::HighlightedText })
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    // Replacing the text sets this off too, which is why replaceText clears the flag only after
    // setPlainText.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { editedSinceShown = true; });
}

// Until an edit, hands back the very string that was shown, without rebuilding it from the
// document. After one, the raw text is taken, whose paragraph separators (U+2029) become line
// feeds.
QString PlainTextMemo::text() const
{
    if (!editedSinceShown)
        return shownText;
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

bool PlainTextMemo::replaceText(const QString& text)
{
    if (text == this->text())
        return false;
    setUpdatesEnabled(false);
    setPlainText(text);
    setUpdatesEnabled(true);
    shownText = text;
    editedSinceShown = false;
    return true;
}

// The block number is the count of line breaks before the position: 2 anywhere in the third block.
int PlainTextMemo::storedFromView(int viewPosition) const
{
    return book::storedFromView(viewPosition, document()->findBlock(viewPosition).blockNumber());
}

int PlainTextMemo::viewFromStored(int stored) const
{
    const QTextDocument& doc = *document();
    // characterCount includes the final paragraph separator, so an empty document counts 1 and has
    // length 0.
    const int length = doc.characterCount() - 1;
    const int view = book::viewFromStored(stored, doc.blockCount(), length,
        [&doc](int line) { return doc.findBlockByNumber(line).position(); });
    return snappedToCharacter(view);
}

int PlainTextMemo::snappedToCharacter(int viewPosition) const
{
    return int(book::startOfCharacter(
        viewPosition, [this](qsizetype at) { return document()->characterAt(int(at)); }));
}

int PlainTextMemo::selStart() const { return storedFromView(textCursor().selectionStart()); }

// Both ends are converted before subtracting, so breaks inside the selection count as they do in
// stored positions.
int PlainTextMemo::selLength() const
{
    const QTextCursor cursor = textCursor();
    return storedFromView(cursor.selectionEnd()) - storedFromView(cursor.selectionStart());
}

void PlainTextMemo::setSelStart(int stored)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(viewFromStored(std::max(0, stored)));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void PlainTextMemo::setSelLength(int stored)
{
    const int start = selStart();
    // The length is held to 0 or more and to what fits above the start, so the sum cannot
    // overflow: start 10 with INT_MAX ends at INT_MAX.
    const int end = viewFromStored(start + std::max(0, std::min(stored, INT_MAX - start)));
    QTextCursor cursor = textCursor();
    // The anchor goes to the start first; the second move keeps it and takes the caret to the end.
    cursor.setPosition(cursor.selectionStart());
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // Setting the cursor can scroll to the caret, so the old scroll value is put back.
    const int scrolled = verticalScrollBar()->value();
    setTextCursor(cursor);
    verticalScrollBar()->setValue(scrolled);
}

int PlainTextMemo::fontSize() const { return font().pointSize(); }

void PlainTextMemo::setFontSize(int points)
{
    if (points <= 0 || points == fontSize())
        return;
    QFont larger = font();
    larger.setPointSize(points);
    setFont(larger);
}

} // namespace bench
