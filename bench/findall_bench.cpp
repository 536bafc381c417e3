// SPDX-License-Identifier: GPL-3.0-or-later
// Find All on a large book file, held in part as the window holds it: how soon the first result
// is in the list and how long all of them take, against the floor, reading and decoding the
// whole book once. Each is the best of a few runs, the file in the page cache for all:
//   bench/findall_bench [megabytes]
#include "book/bookreading.h"
#include "commands/resultssearch.h"
#include "document/textbuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Words without capitals, with "Jerusalem" now and then: a phrase found a few thousand times.
QByteArray generatedBook(qint64 bytes)
{
    static const char* const words[] = { "and", "the", "of", "unto", "said", "he", "shall", "lord",
        "thou", "thy", "was", "for", "which", "land", "house", "people", "king", "son", "day",
        "behold", "earth", "heaven", "over", "went", "came", "upon", "waters", "light" };
    const quint32 wordCount = sizeof words / sizeof *words;
    QByteArray book;
    book.reserve(bytes + 100);
    quint32 seed = 12345;
    int lineLength = 0;
    while (book.size() < bytes) {
        seed = seed * 1664525u + 1013904223u;
        book += (seed >> 8) % 20000 == 0 ? "Jerusalem" : words[(seed >> 16) % wordCount];
        lineLength += 6;
        book += lineLength > 70 ? "\n" : " ";
        if (lineLength > 70)
            lineLength = 0;
    }
    return book;
}

double bestOf(int runs, const std::function<double()>& run)
{
    double best = 0;
    for (int i = 0; i < runs; ++i)
        best = i == 0 ? run() : std::min(best, run());
    return best;
}

// Reading and decoding the whole book once, from its file, as a search aside reads it.
double floorMilliseconds(const book::BookText& book)
{
    QElapsedTimer timer;
    timer.start();
    const auto own = book::LoadedText::forAnotherThread(book.text);
    std::vector<QChar> part(size_t(book::searchChunk));
    for (qsizetype at = 0; at < own->size(); at += book::searchChunk) {
        const qsizetype count = std::min(book::searchChunk, own->size() - at);
        own->copy(at, count, part.data());
    }
    return timer.nsecsElapsed() / 1e6;
}

struct SearchTimes {
    double first = 0;
    double all = 0;
    int results = 0;
};

SearchTimes search(const document::TextBuffer& text, const QString& searched)
{
    commands::ResultsSearch results;
    SearchTimes times;
    QElapsedTimer timer;
    QEventLoop loop;
    QObject::connect(&results, &commands::ResultsSearch::firstFound,
        [&] { times.first = timer.nsecsElapsed() / 1e6; });
    QObject::connect(&results, &commands::ResultsSearch::finished, &loop, &QEventLoop::quit);
    timer.start();
    results.start(text, searched);
    loop.exec();
    times.all = timer.nsecsElapsed() / 1e6;
    times.results = results.rowCount();
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(generatedBook(megabytes << 20));
    }
    const book::BookText book = book::readBook(path);
    const document::TextBuffer text(book);
    QTextStream out(stdout);
    out << "book: " << megabytes << " MB, held " << (book.text->isHeldWhole() ? "whole" : "in part")
        << "\n";
    const double floor = bestOf(3, [&] { return floorMilliseconds(book); });
    out << "floor (read and decode once): " << floor << " ms\n";
    for (const QString& searched : { QStringLiteral("Jerusalem"), QStringLiteral("behold"),
             QStringLiteral("no such phrase") }) {
        SearchTimes best;
        for (int run = 0; run < 3; ++run) {
            const SearchTimes times = search(text, searched);
            if (run == 0 || times.all < best.all)
                best = times;
        }
        out << "\"" << searched << "\": " << best.results << " results, first after " << best.first
            << " ms, all after " << best.all << " ms (" << best.all / floor << "x the floor)\n";
    }
    return 0;
}
