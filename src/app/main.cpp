// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/mainwindow.h"
#include "book/bookindexes.h"
#include "book/bookreadahead.h"
#include "settings/restore.h"

#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    // The remembered book is read while the window is made, which takes about as long.
    QCoreApplication::setApplicationName(QStringLiteral("Tomelark"));
    book::BookReadAhead readAhead(settings::rememberedBook(), &book::BookIndexes::ofThisUser());
    Application application(argc, argv);

    // "tomelark BOOK", as a file manager's "Open with" or a desktop entry's %f calls it.
    QCommandLineParser commandLine;
    commandLine.setApplicationDescription(
        QCoreApplication::translate("main", "A reader for plain-text books."));
    commandLine.addHelpOption();
    commandLine.addVersionOption();
    commandLine.addPositionalArgument(QStringLiteral("book"),
        QCoreApplication::translate("main", "A book to open once the remembered one is back."),
        QStringLiteral("[book]"));
    commandLine.process(application);

    MainWindow window;
    const QStringList books = commandLine.positionalArguments();
    if (!books.isEmpty())
        window.setBookToOpen(books.first());
    window.setReadAhead(&readAhead);
    window.show();
    return Application::exec();
}
