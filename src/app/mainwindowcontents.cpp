// SPDX-License-Identifier: GPL-3.0-or-later
// The book's chapters: found aside once a book's first screen is shown, listed in a panel
// beside the text that follows the reader, and named in the status line.
#include "app/contentspanel.h"
#include "app/mainwindow.h"
#include "app/resultspanel.h"
#include "bookview/bookview.h"
#include "commands/contentsfinder.h"
#include "commands/resultssearch.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>

void MainWindow::createContents()
{
    contentsFinder = new commands::ContentsFinder(this);
    connect(
        contentsFinder, &commands::ContentsFinder::headingsFound, this, &MainWindow::showHeadings);
    // The first screen has the processors to itself; the chapters come after it.
    connect(bookView, &bookview::BookView::textFirstPainted, contentsFinder,
        &commands::ContentsFinder::findAside);

    contentsPanel = new ContentsPanel(this);
    addDockWidget(Qt::LeftDockWidgetArea, contentsPanel);
    contentsPanel->hide();
    connect(contentsPanel, &ContentsPanel::headingChosen, this, &MainWindow::goToHeading);

    contentsAction = new QAction(tr("Contents"), this);
    contentsAction->setObjectName(QStringLiteral("contentsAction"));
    contentsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    contentsAction->setCheckable(true);
    addAction(contentsAction);
    viewMenu->addSeparator();
    viewMenu->addAction(contentsAction);
    connect(contentsAction, &QAction::toggled, this, &MainWindow::showContents);
    connect(contentsPanel, &ContentsPanel::closedByReader, this,
        [this] { contentsAction->setChecked(false); });

    connect(bookView->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &MainWindow::followTopInContents);
    connect(bookView, &bookview::BookView::textEdited, this, &MainWindow::moveFoundWith);
    connect(bookView, &bookview::BookView::textEdited, this, &MainWindow::updateStatusLine);
}

// What was found in the book before the reader edited it stays with its words.
void MainWindow::moveFoundWith(const book::TextEdit& edit)
{
    contentsFinder->moveWith(edit);
    contentsPanel->moveWith(edit);
    resultsPanel->results()->moveWith(edit);
    jumps.moveWith(edit);
}

// Every book shown starts a search of its own, and a history of jumps of its own.
void MainWindow::startContents(const book::BookText& text)
{
    jumps.clear();
    contentsFinder->setBook(text);
    contentsPanel->showSearching();
}

void MainWindow::showHeadings()
{
    contentsPanel->setHeadings(contentsFinder->headings());
    followTopInContents();
    updateStatusLine();
}

// Opened, the panel takes the keyboard at the chapter being read; closed, the text has it again.
void MainWindow::showContents(bool shown)
{
    contentsPanel->setVisible(shown);
    if (shown) {
        followTopInContents();
        contentsPanel->takeFocus();
    } else {
        bookView->setFocus();
    }
}

// The heading becomes the top line, with the caret before it and nothing selected.
void MainWindow::goToHeading(qsizetype position)
{
    recordJump();
    bookView->setCursorPosition(position);
    bookView->showAtTop(position);
    updateStatusLine();
}

void MainWindow::followTopInContents()
{
    if (contentsPanel->isVisible())
        contentsPanel->showPosition(bookView->topPosition());
}

QString MainWindow::chapterName() const
{
    if (!contentsFinder->isDone())
        return QString();
    const book::Heading* heading
        = book::headingAt(contentsFinder->headings(), bookView->topPosition());
    return heading ? heading->title : QString();
}
