// SPDX-License-Identifier: GPL-3.0-or-later
// How long a book takes from the double-click to the first paint with its text shown, beside the
// floor (reading, decoding and normalising the same file), and the peak memory of each.
//
//   load_bench            runs every case, each in a fresh process, and prints a table
//   load_bench MB crlf    one case (used by the driver)

#include "../tests/support/bookdecoding.h"
#include "app/mainwindow.h"
#include "book/bookfile.h"
#include "book/bookreading.h"
#include "bookview/bookview.h"
#include "commands/bookopening.h"

#include "peakmemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

// Builds one chunk of whole verses and writes it once for each megabyte asked for. The verse
// numbers start again at 1 with each copy, and since a chunk ends on a line end the copies join
// without a broken line. Returns the path; the file is closed, and so flushed, when the QFile goes
// out of scope.
QString writeBook(const QString& folder, int megabytes, bool crlf)
{
    const QString path = folder + QStringLiteral("/book.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const QByteArray end = crlf ? "\r\n" : "\n";
    QByteArray chunk;
    // Stops after the first verse that takes the chunk to 1 MiB (1,048,576 bytes) or past it, so a
    // chunk is over by less than one verse and a "5 MB" book is slightly larger than that.
    for (int verse = 1; chunk.size() < 1 << 20; ++verse)
        chunk += "1:" + QByteArray::number(verse)
            + " And God said, Let there be light: and there was light." + end;
    for (int i = 0; i < megabytes; ++i)
        file.write(chunk);
    return path;
}

// Notes that a paint event has reached the watched object. The filter runs before the object
// handles the event, but processEvents returns only after the handling, so a clock read after that
// call includes the painting.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        // False passes the event on; true would swallow the paint that is being timed.
        return false;
    }
};

int runCase(int argc, char** argv)
{
    const int megabytes = atoi(argv[1]);
    const bool crlf = atoi(argv[2]) != 0;
    // The third argument counts by being there; its text is not looked at.
    const bool floorOnly = argc > 3;
    QTemporaryDir folder;
    const QString path = writeBook(folder.path(), megabytes, crlf);

    QElapsedTimer clock;
    // The floor returns before a QApplication or a window is made, so its peak memory holds none
    // of their cost.
    if (floorOnly) {
        clock.start();
        const QString text = book::decodeBook(book::readWholeFile(path));
        std::printf("%lld %lld %lld\n", clock.elapsed(), qlonglong(peakKilobytes()),
            qlonglong(text.size()));
        return 0;
    }

    QApplication application(argc, argv);
    MainWindow window;
    // The empty window is shown and its pending events handled before the watch is installed, so
    // that its own first paint is not taken for the book's.
    window.show();
    application.processEvents();
    auto& bookView = *window.findChild<bookview::BookView*>(QStringLiteral("Memo"));
    PaintWatch watch;
    bookView.viewport()->installEventFilter(&watch);

    // Start-up and the writing of the test file are left out of the time; reading, showing and
    // painting are in it.
    clock.start();
    commands::showBook(bookView, book::readBook(path));
    while (!watch.painted)
        application.processEvents();
    std::printf("%lld %lld %lld\n", clock.elapsed(), qlonglong(peakKilobytes()),
        qlonglong(bookView.text().size()));
    return 0;
}

// Runs this same program again and splits its single output line into time, peak KiB and text
// size. A fresh process matters because the peak never falls within one. If the child prints
// nothing, the callers' value(i) gives empty strings, which convert to 0.
QStringList runChild(const QStringList& arguments)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // -1 waits without a limit; the default of 30 seconds could cut off a slow case.
    child.waitForFinished(-1);
    return QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2)
        return runCase(argc, argv);

    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    out << "book            floor ms  floor MiB   open+paint ms  open MiB   ratio\n";
    for (const int megabytes : { 5, 100 }) {
        for (const bool crlf : { false, true }) {
            const QString mb = QString::number(megabytes), ends = crlf ? "1" : "0";
            const QStringList floor = runChild({ mb, ends, QStringLiteral("floor") });
            const QStringList open = runChild({ mb, ends });
            // A floor that rounds to 0 ms counts as 1, so nothing is divided by zero: open 40 over
            // floor 0 gives 40.0.
            const double ratio
                = open.value(0).toDouble() / std::max(1.0, floor.value(0).toDouble());
            out << QStringLiteral("%1 MB %2   %3  %4   %5  %6   %7\n")
                       .arg(megabytes, 3)
                       .arg(crlf ? "CR LF" : "LF   ")
                       .arg(floor.value(0), 8)
                       .arg(floor.value(1).toLong() / 1024, 9)
                       .arg(open.value(0), 13)
                       .arg(open.value(1).toLong() / 1024, 8)
                       .arg(ratio, 6, 'f', 1);
        }
    }
    return 0;
}
