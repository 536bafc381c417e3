// SPDX-License-Identifier: GPL-3.0-or-later
// How long a book of one enormous paragraph (a file with no line break) holds its first screen
// back: cutting it into layout blocks, beside the scan of the same file (the reading that the
// window shows its progress for) and beside the same for a book of the same size in lines.
//
//   longparagraph_bench [MB]     (1024 by default)

#include "book/bookreading.h"
#include "document/layoutblocks.h"
#include "document/textbuffer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

namespace {

// A file of the size made of one piece repeated, or all zero bytes when the piece is empty
// (as `truncate` leaves it).
QString writeBook(
    const QTemporaryDir& folder, const char* name, qint64 size, const QByteArray& piece)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    if (piece.isEmpty()) {
        file.resize(size);
        return path;
    }
    const QByteArray chunk = piece.repeated(int((1 << 20) / piece.size()) + 1).left(1 << 20);
    for (qint64 written = 0; written < size; written += chunk.size())
        file.write(chunk.left(int(std::min<qint64>(chunk.size(), size - written))));
    return path;
}

void measure(const char* what, const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    book::BookText read = book::readBook(path);
    const qint64 scan = clock.elapsed();
    const document::TextBuffer text(std::move(read));
    clock.start();
    document::LayoutBlocks blocks(&text);
    blocks.reset();
    const qint64 cut = clock.elapsed();
    // As every paragraph was cut before: looked at whole for its spaces.
    clock.start();
    document::LayoutBlocks lookedAt(
        &text, document::LayoutBlocks::longestBlock, std::numeric_limits<qsizetype>::max());
    lookedAt.reset();
    const qint64 cutLookingAt = clock.elapsed();
    const auto ratio = [scan](qint64 time) { return scan > 0 ? double(time) / double(scan) : 0.0; };
    std::printf("%-34s scan %6lld ms   cut %6lld ms (%.2f of the scan)   all looked at %6lld ms "
                "(%.2f)\n",
        what, qlonglong(scan), qlonglong(cut), ratio(cut), qlonglong(cutLookingAt),
        ratio(cutLookingAt));
}

} // namespace

int main(int argc, char** argv)
{
    const qint64 megabytes = argc > 1 ? std::atoll(argv[1]) : 1024;
    const qint64 size = megabytes << 20;
    QTemporaryDir folder;
    measure("zero bytes, no line break", writeBook(folder, "zeros.txt", size, QByteArray()));
    measure("words, no line break",
        writeBook(folder, "words.txt", size, "the words of a book without an end "));
    measure("words in lines",
        writeBook(folder, "lines.txt", size, "the words of a book in its lines\n"));
    // Two bytes a letter, beyond Latin-1: a cut must not fall inside a character.
    measure("Cyrillic, no line break (a tenth)",
        writeBook(folder, "cyrillic.txt", size / 10, "\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0 "));
    return 0;
}
