// SPDX-License-Identifier: GPL-3.0-or-later
// Every result of a search at once: the Results panel beside the text.
#include "app/mainwindow.h"
#include "app/resultspanel.h"

#include <QAction>
#include <QMenu>

void MainWindow::createResultsPanel()
{
    resultsPanel = new ResultsPanel(bookView, this);
    resultsPanel->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, resultsPanel);
    resultsPanel->hide();
    connect(resultsPanel, &ResultsPanel::aboutToShowOccurrence, this, &MainWindow::recordJump);
    // A result chosen in the list is where Find next and previous go on from.
    connect(resultsPanel, &ResultsPanel::occurrenceShown, this,
        [this](const QString& searched) { searchText = searched; });
    // The results of one book are no results of the next.
    connect(loader, &commands::BookLoader::loaded, resultsPanel, &ResultsPanel::forgetBook);

    findAllAction = new QAction(tr("Find All"), this);
    findAllAction->setObjectName(QStringLiteral("findAllAction"));
    findAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(findAllAction, &QAction::triggered, resultsPanel, &ResultsPanel::showAndAsk);
    addAction(findAllAction);
    viewMenu->addSeparator();
    viewMenu->addAction(findAllAction);
}
