// SPDX-License-Identifier: GPL-3.0-or-later
// The encoding of the book shown: the menu, the reader's choice for each book, kept beside the
// reading places, and the book read again in the encoding chosen, at the same line.
#include "app/encodingmenu.h"
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "commands/openbook.h"
#include "settings/bookchoicesfile.h"
#include "settings/storefile.h"

#include <QDateTime>
#include <QMenu>
#include <algorithm>

namespace {

struct LineAndColumn {
    qsizetype line;
    qsizetype column;
};

LineAndColumn lineAndColumnOf(const bookview::TextBuffer& text, qsizetype position)
{
    const qsizetype line = text.paragraphAt(position);
    return { line, position - text.paragraphStart(line) };
}

// The same line and column in another text, as near as it allows.
qsizetype positionOf(const bookview::TextBuffer& text, qsizetype line, qsizetype column)
{
    const qsizetype within = std::clamp<qsizetype>(line, 0, text.paragraphCount() - 1);
    return text.paragraphStart(within)
        + std::clamp<qsizetype>(column, 0, text.paragraphLength(within));
}

} // namespace

void MainWindow::createEncodingMenu()
{
    encodingMenu = new EncodingMenu(this);
    viewMenu->addSeparator();
    viewMenu->addMenu(encodingMenu);
    connect(encodingMenu, &EncodingMenu::chosen, this, &MainWindow::chooseEncoding);
}

void MainWindow::showBookText(const book::BookText& text)
{
    commands::showBook(*bookView, text);
    shownEncoding = text.encoding;
}

// The choice is the book's from now on, and the book is read again in it, the reader kept at
// the same line. With no book shown there is nothing to read in it.
void MainWindow::chooseEncoding(const QByteArray& encoding)
{
    if (!isBookShown()) {
        encodingMenu->showChoice(QByteArray());
        return;
    }
    rememberEncoding(state.book, encoding);
    keepLinePlace();
    startOpening(state.book, Opening::Reload);
}

void MainWindow::keepLinePlace()
{
    const bookview::TextBuffer& text = bookView->textBuffer();
    const LineAndColumn anchor = lineAndColumnOf(text, bookView->anchorPosition());
    const LineAndColumn cursor = lineAndColumnOf(text, bookView->cursorPosition());
    const LineAndColumn top = lineAndColumnOf(text, bookView->topPosition());
    placeToKeep = { anchor.line, anchor.column, cursor.line, cursor.column, top.line, top.column };
}

void MainWindow::rememberEncoding(const QString& book, const QByteArray& encoding)
{
    changeBookChoice(
        book, [&encoding](settingsfile::BookChoice& choice) { choice.encoding = encoding; });
}

// A choice made for a book is the newest, and saved at once, merged with what other windows
// chose meanwhile.
void MainWindow::changeBookChoice(
    const QString& book, const std::function<void(settingsfile::BookChoice&)>& change)
{
    const QString key = settings::storeKeyOf(book);
    settingsfile::BookChoice choice = bookChoices().choiceFor(key);
    change(choice);
    bookChoices().choose(key, choice, QDateTime::currentMSecsSinceEpoch());
    settings::saveBookChoices(bookChoices());
}

void MainWindow::showReloadedBook(const book::BookText& text)
{
    showBookText(text);
    joinLinesOf(state.book);
    startContents(text);
    const bookview::TextBuffer& shown = bookView->textBuffer();
    const LinePlace& at = placeToKeep;
    bookView->setSelection(positionOf(shown, at.anchorLine, at.anchorColumn),
        positionOf(shown, at.cursorLine, at.cursorColumn));
    bookView->showNearTop(positionOf(shown, at.topLine, at.topColumn), 0);
    readingMessage.clear();
    lastMessage.clear();
    updateStatusLine();
    emit bookSettled();
}

settingsfile::BookChoices& MainWindow::bookChoices()
{
    if (!choices)
        choices = settings::loadBookChoices();
    return *choices;
}
