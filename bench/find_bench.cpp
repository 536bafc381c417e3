// SPDX-License-Identifier: GPL-3.0-or-later
// Find on a large book: one Find (search, selection, scrolling, repaint) against a plain
// QString::indexOf over the same text, in the same run; Find next from the top of the book to
// the phrase; Find aside, as the window runs it on a large book, beside Find on the window's
// thread, on the book in memory and on the book as a file held in part; and what the status line
// costs at each scroll step. Run it on the offscreen platform:
//   bench/find_bench [megabytes]
#include "book/bookreading.h"
#include "book/readingprogress.h"
#include "bookview/bookview.h"
#include "commands/find.h"
#include "commands/resultfinder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Words without digits or capitals, so that the phrase cannot occur by chance.
QString generatedBook(qsizetype units)
{
    static const char* const words[] = { "and", "the", "of", "unto", "said", "he", "shall", "lord",
        "thou", "thy", "was", "for", "which", "land", "house", "people", "king", "son", "day",
        "behold", "earth", "heaven", "over", "went", "came", "upon", "waters", "light" };
    const qsizetype wordCount = sizeof words / sizeof *words;
    QString book;
    book.reserve(units + 100);
    quint32 seed = 12345;
    qsizetype lineLength = 0;
    while (book.size() < units) {
        seed = seed * 1664525u + 1013904223u;
        book += QLatin1String(words[(seed >> 16) % wordCount]);
        lineLength += 6;
        if (lineLength > 70) {
            book += QLatin1Char('\n');
            lineLength = 0;
        } else {
            book += QLatin1Char(' ');
        }
    }
    return book;
}

// The best of a few runs, in milliseconds.
double bestMilliseconds(int runs, const std::function<void()>& work)
{
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double milliseconds = timer.nsecsElapsed() / 1e6;
        best = run == 0 ? milliseconds : std::min(best, milliseconds);
    }
    return best;
}

// A search the finder runs aside, from the command to the occurrence selected.
void findAside(commands::ResultFinder& finder, const std::function<void()>& search)
{
    QEventLoop loop;
    const QMetaObject::Connection done
        = QObject::connect(&finder, &commands::ResultFinder::finished, &loop, &QEventLoop::quit);
    search();
    if (finder.isSearching())
        loop.exec();
    QObject::disconnect(done);
}

// Find and Find next from the top, on the window's thread and aside, side by side: each run
// makes both in turn, so that a machine busy with other work slows both alike.
void compareAside(QTextStream& out, bookview::BookView& view, const QString& phrase, int runs)
{
    commands::ResultFinder finder(view);
    double best[4] = {};
    for (int run = 0; run < runs; ++run) {
        const std::function<void()> searches[4] = {
            [&] { commands::selectFirstResult(view, phrase); },
            [&] { findAside(finder, [&] { finder.findFirst(phrase); }); },
            [&] {
                view.setCursorPosition(0);
                commands::findAgain(view, phrase, commands::Direction::Next);
            },
            [&] {
                view.setCursorPosition(0);
                findAside(finder, [&] { finder.findAgain(phrase, commands::Direction::Next); });
            },
        };
        for (int search = 0; search < 4; ++search) {
            const double milliseconds = bestMilliseconds(1, searches[search]);
            best[search] = run == 0 ? milliseconds : std::min(best[search], milliseconds);
        }
    }
    out << "  Find on the window's thread: " << best[0] << " ms, aside: " << best[1]
        << " ms, ratio aside / window's thread: " << best[1] / best[0] << "\n";
    out << "  Find next from the top on the window's thread: " << best[2]
        << " ms, aside: " << best[3] << " ms, ratio: " << best[3] / best[2] << "\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream out(stdout);

    const qsizetype megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 100;
    const QString phrase = QStringLiteral("John 3:16 For God so loved the world");
    QString book = generatedBook(megabytes * 1000 * 1000);
    const qsizetype at = book.size() * 995 / 1000;
    book.insert(book.indexOf(QLatin1Char('\n'), at) + 1, phrase + QLatin1Char(' '));

    QWidget window;
    auto* bookView = new bookview::BookView(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(bookView);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();

    QElapsedTimer loading;
    loading.start();
    bookView->replaceText(book);
    QApplication::processEvents();
    out << "book: " << book.size() << " characters, " << bookView->textBuffer().paragraphCount()
        << " lines, loaded in " << loading.elapsed() << " ms\n";
    book.clear();

    const int runs = 5;
    qsizetype plainFound = -1;
    const QString text = bookView->text();
    const double plain = bestMilliseconds(runs, [&] { plainFound = text.indexOf(phrase); });

    QElapsedTimer firstFind;
    firstFind.start();
    const bool found = commands::selectFirstResult(*bookView, phrase);
    const double first = firstFind.nsecsElapsed() / 1e6;
    const double find
        = bestMilliseconds(runs, [&] { commands::selectFirstResult(*bookView, phrase); });

    if (!found || plainFound < 0) {
        out << "the phrase was not found\n";
        return 1;
    }
    out << "phrase at " << plainFound << " (" << (100.0 * plainFound / text.size()) << " %)\n";
    out << "plain indexOf: " << plain << " ms (best of " << runs << ")\n";
    out << "Find:          " << find << " ms (best of " << runs << "), first " << first << " ms\n";
    out << "ratio Find / plain scan: " << find / plain << "\n";

    // Find next from the very top goes to the same place with one search from the caret.
    const double next = bestMilliseconds(runs, [&] {
        bookView->setCursorPosition(0);
        commands::findAgain(*bookView, phrase, commands::Direction::Next);
    });
    out << "Find next from the top: " << next << " ms (best of " << runs
        << "), ratio Find next / Find: " << next / find << "\n";

    out << "book in memory (best of " << runs << "):\n";
    compareAside(out, *bookView, phrase, runs);

    // What a scroll step adds for the status line: where the top is, and its text.
    QScrollBar* bar = bookView->verticalScrollBar();
    const int steps = 1000;
    QString shown;
    const double status = bestMilliseconds(runs, [&] {
        for (int step = 0; step < steps; ++step) {
            const qsizetype top = bookView->topPosition();
            const bookview::TextBuffer& buffer = bookView->textBuffer();
            shown = book::progressText(
                { top, buffer.size(), buffer.paragraphAt(top) + 1, buffer.paragraphCount() });
        }
    });
    const double scrolling = bestMilliseconds(runs, [&] {
        for (int step = 0; step < steps; ++step)
            bar->setValue(bar->maximum() / steps * step);
    });
    out << "status line: " << status * 1000 / steps << " us a step, against "
        << scrolling * 1000 / steps << " us to scroll a step (" << shown << ")\n";

    // The same book as a file, held in part as the window holds a book this large, so that each
    // search decodes what it searches from the file again; once one byte a character, once as
    // UTF-16 (a book with one character beyond Latin-1).
    QTemporaryDir folder;
    for (const bool wide : { false, true }) {
        const QString path = folder.filePath(QStringLiteral("book%1.txt").arg(int(wide)));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        if (wide)
            file.write("\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0\n");
        file.write(text.toUtf8());
        file.close();
        const book::BookText read = book::readBook(path);
        bookView->setText(bookview::TextBuffer(read));
        QApplication::processEvents();
        out << "book file held " << (read.text->isHeldWhole() ? "whole" : "in part") << ", "
            << (read.text->isOneBytePerCharacter() ? "one byte a character" : "as UTF-16")
            << " (best of " << runs << "):\n";
        compareAside(out, *bookView, phrase, runs);
    }
    return 0;
}
