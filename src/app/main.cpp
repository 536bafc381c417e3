// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/mainwindow.h"

#include <QCommandLineParser>

int main(int argc, char* argv[])
{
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
    window.show();
    return Application::exec();
}
