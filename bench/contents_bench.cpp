// SPDX-License-Identifier: GPL-3.0-or-later
// The contents of a large book: finding its chapters against the floor, the time to read and
// decode the book once, in the same run, as the window does it for a book held in part (read
// again for the search alone) and for one held whole. Prose in paragraphs, a chapter heading
// every 2,000 lines.
//   bench/contents_bench [megabytes]
#include "book/bookreading.h"
#include "book/headings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QByteArray generatedBook(qint64 bytes)
{
    static const char* const words[] = { "and", "the", "of", "unto", "said", "he", "shall", "lord",
        "thou", "thy", "was", "for", "which", "land", "house", "people", "king", "son", "day",
        "behold", "earth", "heaven", "over", "went", "came", "upon", "waters", "light" };
    const int wordCount = sizeof words / sizeof *words;
    QByteArray book;
    book.reserve(bytes + 200);
    quint32 seed = 12345;
    int line = 0;
    int chapter = 0;
    while (book.size() < bytes) {
        if (line % 2000 == 0)
            book += "\r\nCHAPTER " + QByteArray::number(++chapter) + ". THE NEXT\r\n\r\n";
        for (int length = 0; length < 70;) {
            seed = seed * 1664525u + 1013904223u;
            const char* word = words[(seed >> 16) % wordCount];
            book += word;
            book += ' ';
            length += int(qstrlen(word)) + 1;
        }
        book += "\r\n";
        // Paragraphs of a few lines, a blank line between them.
        if (++line % 5 == 0)
            book += "\r\n";
    }
    return book;
}

double bestMilliseconds(int runs, const std::function<void()>& work)
{
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        best = run == 0 ? milliseconds : std::min(best, milliseconds);
    }
    return best;
}

// Reads the book and decodes its whole text once, a window at a time, as a text held in part
// can be.
void readAndDecode(const QString& path, qint64 heldBytes)
{
    const book::BookText book = book::readBook(path);
    book.text->holdAtMost(heldBytes);
    constexpr qsizetype window = qsizetype(4) << 20;
    QString part;
    for (qsizetype at = 0; at < book.text->size(); at += window)
        part = book.text->mid(at, window);
}

size_t readAndFindHeadings(const QString& path, qint64 heldBytes)
{
    const book::BookText book = book::readBook(path);
    book.text->holdAtMost(heldBytes);
    return book::findHeadings(*book.text, book.paragraphStarts).size();
}

void compare(const QString& path, const char* what, qint64 heldBytes)
{
    constexpr int runs = 3;
    size_t headings = 0;
    const double floor = bestMilliseconds(runs, [&] { readAndDecode(path, heldBytes); });
    const double contents
        = bestMilliseconds(runs, [&] { headings = readAndFindHeadings(path, heldBytes); });
    std::printf("%-12s floor %8.1f ms   contents %8.1f ms   %.2fx   %zu headings\n", what, floor,
        contents, contents / floor, headings);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Large.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(generatedBook(megabytes << 20)) < 0)
        return 1;
    file.close();
    readAndDecode(path, book::LoadedText::defaultHeldBytes); // into the page cache
    std::printf("%lld MB book\n", static_cast<long long>(megabytes));
    compare(path, "held in part", book::LoadedText::defaultHeldBytes);
    compare(path, "held whole", qint64(1) << 40);
    return 0;
}
