// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "commands/bookloader.h"
#include "platform/quitsignals.h"
#include "reading/encodingchoice.h"
#include "settings/bookstores.h"
#include "settings/restore.h"

#include <QPointer>

namespace {

// Qt ends the program with exit() when the X server goes away: the window is never closed, but
// its place can still be written, as nothing of that needs the display.
struct SaveOnExit {
    QPointer<MainWindow> window;
    ~SaveOnExit()
    {
        if (window)
            window->saveBeforeExit();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    // The remembered book is read while the window is made, which takes about as long.
    QCoreApplication::setApplicationName(QStringLiteral("Tomelark"));
    const QString remembered = settings::rememberedBook();
    settings::BookStores stores;
    const QByteArray encoding = remembered.isEmpty()
        ? QByteArray()
        : reading::encodingToRead(QByteArray(), stores.choiceOf(remembered));
    QFuture<commands::ReadResult> readAhead
        = commands::BookLoader::startReading(remembered, encoding);
    Application application(argc, argv);

    MainWindow window;
    if (!commandLine.book.isEmpty())
        window.setBookToOpen(commandLine.book, commandLine.encoding);
    window.setReadAhead(std::move(readAhead), remembered, encoding);
    window.takeStores(std::move(stores));
    // A logout or a kill ends the program as a close of its window does, the place saved.
    QObject::connect(new platform::QuitSignals(&application), &platform::QuitSignals::quitAsked,
        &window, &MainWindow::closeFromOutside);
    window.show();
    static SaveOnExit saveOnExit;
    saveOnExit.window = &window;
    return Application::exec();
}
