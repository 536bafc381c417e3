// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes, as a book file, to the whole-file decoder and to the reader that scans a
// file piece by piece and decodes its stretches when asked, or aside: nothing may crash or touch
// memory it does not own, and both must give the same text with the same paragraph starts,
// whichever stretch is decoded first and by which thread. The first byte of an input is not part
// of the book: it chooses how small the reader's pieces are, so that their boundaries fall
// inside multi-byte sequences, byte-order marks and CR LF pairs, whatever the book.
#include "../../support/bookdecoding.h"
#include "book/bookreading.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The reader wants a path, and every input is written once, so the file lives in memory where
// the system has a tmpfs, unless TMPDIR asks for another place.
QString scratchFolder()
{
    const QString memory = QStringLiteral("/dev/shm");
    if (!qEnvironmentVariableIsSet("TMPDIR") && QFileInfo(memory).isWritable())
        return memory;
    return QDir::tempPath();
}

QTemporaryFile& bookFile()
{
    static QTemporaryFile file(scratchFolder() + QStringLiteral("/tomelark-fuzz-XXXXXX.txt"));
    if (!file.isOpen())
        check(file.open());
    return file;
}

void writeBook(const QByteArray& bytes)
{
    QTemporaryFile& file = bookFile();
    check(file.resize(0) && file.seek(0));
    check(file.write(bytes) == bytes.size() && file.flush());
}

book::ParagraphStarts paragraphStarts(const QString& text)
{
    book::ParagraphStarts starts { 0 };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            starts.push_back(i + 1);
    }
    return starts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype pieceSize = 1 + data[0] % 16;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const QString whole = book::decodeBook(bytes);
    check(!whole.contains(QLatin1Char('\r')));

    writeBook(bytes);
    const book::BookText read = book::readBook(bookFile().fileName(), {}, pieceSize);
    check(read.paragraphStarts == paragraphStarts(whole));
    const book::LoadedText& text = *read.text;
    check(text.size() == whole.size());
    // A screen from the middle first, as a restored place asks for it; then the rest aside,
    // while this thread reads from the end backwards.
    const qsizetype middle = whole.size() / 2;
    check(text.mid(middle, 9) == whole.mid(middle, 9));
    read.text->decodeInBackground();
    for (qsizetype i = whole.size() - 1; i >= 0; i -= 3)
        check(text.at(i) == whole.at(i));
    check(text.toString() == whole);

    // Held in part: what is given back is decoded again, and a search goes through windows
    // of a few units, yet finds what the whole text has.
    const book::BookText inPart = book::readBook(bookFile().fileName(), {}, pieceSize);
    inPart.text->holdAtMost(1 + data[0] / 16);
    for (qsizetype i = whole.size() - 1; i >= 0; i -= 5)
        check(inPart.text->at(i) == whole.at(i));
    const QString searched = whole.mid(whole.size() / 3, 3);
    check(inPart.text->indexOf(searched, 1) == QStringView(whole).indexOf(searched, 1));
    check(inPart.text->toString() == whole);
    return 0;
}
