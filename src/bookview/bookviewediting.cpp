// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookview.h"

#include "book/linebreaks.h"
#include "book/textpositions.h"

#include <QAccessible>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <algorithm>

namespace bookview {

void BookView::replaceRange(qsizetype start, qsizetype end, const QString& inserted)
{
    if (joining) {
        // Rare in a reader: the joins move with the text, and all is laid out afresh.
        const qsizetype top = topPosition();
        buffer.remove(start, end - start);
        buffer.insert(start, inserted);
        blocks.editedJoined(start, end, inserted.size());
        // Joins still being found were counted by paragraphs that moved: found afresh.
        if (joiningTimer.isActive())
            joinNear(std::min(top, buffer.size()));
        relayoutKeeping(std::min(top, buffer.size()));
        return;
    }
    const qsizetype firstParagraph = buffer.paragraphAt(start);
    const qsizetype lastParagraph = buffer.paragraphAt(end);
    const qsizetype from = buffer.paragraphStart(firstParagraph);
    const qsizetype oldEnd = buffer.paragraphEnd(lastParagraph);
    const qsizetype firstBlock = blocks.firstOf(firstParagraph);
    const qsizetype lastBlock = blocks.at(oldEnd);
    const qsizetype paragraphsBefore = buffer.paragraphCount();
    const QString removed = buffer.mid(start, end - start);

    buffer.remove(start, end - start);
    buffer.insert(start, inserted);
    const qsizetype added = buffer.paragraphCount() - paragraphsBefore;
    blocks.edited(
        from, oldEnd, inserted.size() - (end - start), firstParagraph, lastParagraph + added);
    const qsizetype addedBlocks = blocks.at(buffer.paragraphEnd(lastParagraph + added)) - lastBlock;

    const int perLine = charactersPerLine();
    if (addedBlocks == 0) {
        for (qsizetype b = firstBlock; b <= lastBlock; ++b) {
            layouts.erase(b);
            lineCounts.set(size_t(b), estimatedLines(blocks.length(b), perLine));
        }
    } else {
        // Block numbers behind the edit move: their counts and layouts move with them.
        std::vector<int> fresh;
        for (qsizetype b = firstBlock; b <= lastBlock + addedBlocks; ++b)
            fresh.push_back(estimatedLines(blocks.length(b), perLine));
        lineCounts.replace(size_t(firstBlock), size_t(lastBlock - firstBlock + 1), fresh);
        decltype(layouts) kept;
        for (auto& [block, layout] : layouts) {
            if (block < firstBlock)
                kept.emplace(block, std::move(layout));
            else if (block > lastBlock)
                kept.emplace(block + addedBlocks, std::move(layout));
        }
        layouts = std::move(kept);
        if (topBlock > lastBlock)
            topBlock += addedBlocks;
        else if (topBlock > firstBlock)
            topBlock = firstBlock;
    }
    topBlock = std::clamp<qsizetype>(topBlock, 0, blocks.count() - 1);
    topLine = std::min(topLine, layoutOf(topBlock).lineCount() - 1);
    syncScrollBar();
    notifyAccessibility(start, removed, inserted);
    viewport()->update();
}

// Whoever found something in the text before the edit (chapters, results) moves it with the edit.
void BookView::replaceAndTell(qsizetype start, qsizetype end, const QString& inserted)
{
    const qsizetype linesBefore = buffer.paragraphCount();
    replaceRange(start, end, inserted);
    emit textEdited({ start, end - start, inserted.size(), buffer.paragraphCount() - linesBefore });
}

void BookView::setReadOnly(bool on)
{
    if (on == readOnly)
        return;
    readOnly = on;
    setAttribute(Qt::WA_InputMethodEnabled, !on);
    if (on && !preedit.isEmpty()) {
        preedit.clear();
        layouts.erase(blocks.at(cursor));
        viewport()->update();
    }
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImReadOnly);
}

void BookView::edit(qsizetype start, qsizetype end, const QString& inserted, bool typing)
{
    if (readOnly || (start == end && inserted.isEmpty()))
        return;
    Edit record { start, buffer.mid(start, end - start), inserted, typing };
    replaceAndTell(start, end, inserted);
    redoStack.clear();
    // Typing a run of characters undoes as one step, as in any editor.
    if (!undoStack.empty() && typing && record.removed.isEmpty()) {
        Edit& last = undoStack.back();
        if (last.typing && last.removed.isEmpty() && last.position + last.inserted.size() == start
            && !last.inserted.contains(QLatin1Char('\n'))
            && !inserted.contains(QLatin1Char('\n'))) {
            last.inserted += inserted;
            setCursorPosition(start + inserted.size());
            return;
        }
    }
    undoStack.push_back(std::move(record));
    setCursorPosition(start + inserted.size());
}

void BookView::insertText(const QString& inserted)
{
    edit(selectionStart(), selectionEnd(), inserted, true);
    ensureCursorVisible();
}

void BookView::deleteBackward()
{
    if (hasSelection()) {
        edit(selectionStart(), selectionEnd(), QString(), false);
    } else if (cursor > 0) {
        // One character: both halves of a pair outside the Basic Multilingual Plane.
        const qsizetype from = book::startOfCharacter(
            cursor - 1, [this](qsizetype position) { return buffer.at(position); });
        edit(from, cursor, QString(), false);
    }
    ensureCursorVisible();
}

void BookView::deleteForward()
{
    if (hasSelection())
        edit(selectionStart(), selectionEnd(), QString(), false);
    else if (cursor < buffer.size())
        edit(cursor, moved(cursor, Move::NextCharacter), QString(), false);
    ensureCursorVisible();
}

void BookView::undo()
{
    if (readOnly || undoStack.empty())
        return;
    Edit last = std::move(undoStack.back());
    undoStack.pop_back();
    replaceAndTell(last.position, last.position + last.inserted.size(), last.removed);
    setSelection(last.position, last.position + last.removed.size());
    redoStack.push_back(std::move(last));
    ensureCursorVisible();
}

void BookView::redo()
{
    if (readOnly || redoStack.empty())
        return;
    Edit next = std::move(redoStack.back());
    redoStack.pop_back();
    replaceAndTell(next.position, next.position + next.removed.size(), next.inserted);
    setCursorPosition(next.position + next.inserted.size());
    next.typing = false;
    undoStack.push_back(std::move(next));
    ensureCursorVisible();
}

void BookView::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void BookView::cut()
{
    if (readOnly || !hasSelection())
        return;
    copy();
    edit(selectionStart(), selectionEnd(), QString(), false);
    ensureCursorVisible();
}

void BookView::paste()
{
    QString pasted = QGuiApplication::clipboard()->text();
    book::normaliseLineBreaks(pasted);
    if (pasted.isEmpty())
        return;
    edit(selectionStart(), selectionEnd(), pasted, false);
    ensureCursorVisible();
}

void BookView::notifyAccessibility(qsizetype start, const QString& removed, const QString& inserted)
{
    if (!QAccessible::isActive())
        return;
    if (!removed.isEmpty()) {
        QAccessibleTextRemoveEvent gone(this, int(start), removed);
        QAccessible::updateAccessibility(&gone);
    }
    if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent come(this, int(start), inserted);
        QAccessible::updateAccessibility(&come);
    }
}

} // namespace bookview
