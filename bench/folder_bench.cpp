// SPDX-License-Identifier: GPL-3.0-or-later
// How long the Folder command keeps the window busy on a folder of many books: listing the
// folder, filling the list, and showing it. Run by hand: build/bench/folder_bench [COUNT]
// (default 10000 books, beside a fifth as many other files). A benchmark, not a test: the
// figures belong to the machine.

#include "app/mainwindow.h"
#include "platform/folderlisting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

double milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

void writeFiles(const QString& folder, int books)
{
    for (int i = 0; i < books + books / 5; ++i) {
        const bool book = i < books;
        QFile file(QStringLiteral("%1/%2 %3.%4")
                       .arg(folder, book ? QStringLiteral("Book") : QStringLiteral("Note"))
                       .arg(i, 5, 10, QLatin1Char('0'))
                       .arg(book ? QStringLiteral("txt") : QStringLiteral("md")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write("In the beginning\n");
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int books = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    QTemporaryDir folder;
    writeFiles(folder.path(), books);
    // The window's own list, as the Folder command fills it.
    MainWindow window;
    window.show();
    QApplication::processEvents();
    QListWidget& list = *window.findChild<QListWidget*>(QStringLiteral("ListBox"));

    std::printf("%d books and %d other files\n", books, books / 5);
    for (int run = 1; run <= 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QStringList names = platform::listTextFiles(folder.path());
        const double listed = milliseconds(timer);
        list.clear();
        list.addItems(names);
        const double filled = milliseconds(timer);
        list.setVisible(true);
        QApplication::processEvents();
        const double shown = milliseconds(timer);
        list.setVisible(false);
        if (names.size() != books)
            qFatal("listed %lld names, expected %d", qlonglong(names.size()), books);
        std::printf("run %d: listed %.1f ms, list filled %.1f ms, shown %.1f ms\n", run, listed,
            filled, shown);
    }
    return 0;
}
