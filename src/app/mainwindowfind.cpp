// SPDX-License-Identifier: GPL-3.0-or-later
// Find, next and previous: what a search found, or how far one in a large book is.
#include "app/mainwindow.h"
#include "commands/bookloader.h"
#include "commands/occurrencefinder.h"

void MainWindow::createFinder()
{
    finder = new commands::OccurrenceFinder(*bookView, this);
    connect(finder, &commands::OccurrenceFinder::finished, this, &MainWindow::showFound);
    connect(finder, &commands::OccurrenceFinder::progressed, this, &MainWindow::showSearchProgress);
    connect(finder, &commands::OccurrenceFinder::cancelled, this, &MainWindow::forgetSearch);
    // What a search of one book finds is nowhere in the next, nor in the same read again.
    connect(loader, &commands::BookLoader::loaded, finder, &commands::OccurrenceFinder::cancel);
}

// The jump is from where the reader was when they asked, once the search is done.
void MainWindow::showFound(const QString& message)
{
    searchingMessage.clear();
    lastMessage = message;
    recordJumpFrom(placeBeforeSearch);
    updateStatusLine();
}

void MainWindow::showSearchProgress(int percent)
{
    searchingMessage = tr("Searching… %1 %").arg(percent);
    lastMessage.clear();
    updateStatusLine();
}

void MainWindow::forgetSearch()
{
    searchingMessage.clear();
    lastMessage.clear();
    updateStatusLine();
}
