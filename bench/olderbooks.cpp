// SPDX-License-Identifier: GPL-3.0-or-later
#include "olderbooks.h"

#include "book/bookindexes.h"
#include "book/bookreading.h"
#include "peakmemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace bench {

namespace {

    // Real text where Debian's fortunes are installed, else a few lines of it.
    QString textOf(const QStringList& paths, const QString& otherwise)
    {
        // Joins the files that can be opened and skips the others. The fallback is used only when
        // nothing at all was read, so the result is not empty as long as the fallback is not.
        QString text;
        for (const QString& path : paths) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text.isEmpty() ? otherwise.repeated(2000) : text;
    }

    QString chinese()
    {
        return textOf({ QStringLiteral("/usr/share/games/fortunes/chinese") },
            QStringLiteral("话说天下大势，分久必合，合久必分。周末七国分争，并入于秦。\n"
                           "及秦灭之后，楚、汉分争，又并入于汉。\n\n"));
    }

    QString russian()
    {
        QStringList paths;
        // Two digits padded with a zero: the names run from 2001.03 to 2001.12.
        for (int month = 3; month <= 12; ++month)
            paths << QStringLiteral("/usr/share/games/fortunes/ru/2001.%1")
                         .arg(month, 2, 10, QLatin1Char('0'));
        return textOf(paths,
            QStringLiteral("Мороз и солнце; день чудесный! Ещё ты дремлешь, друг прелестный.\n"
                           "Пора, красавица, проснись.\n\n"));
    }

    // The text in the set, repeated to at least `size` bytes.
    void writeBook(const QString& path, const QString& text, const char* set, qint64 size)
    {
        // The text is encoded once and written in whole copies, so no character is cut at the end
        // of the file. The file can pass the size by up to one copy. The bytes must not be empty,
        // or the loop below would never advance.
        const QByteArray bytes = QStringEncoder(set).encode(text);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        for (qint64 written = 0; written < size; written += bytes.size())
            file.write(bytes);
    }

    double milliseconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

    // Takes its own copy to sort. Three values give the middle one, an even count the upper of the
    // two in the middle; an empty list is not allowed.
    double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

} // namespace

// Prints its figures as name=value pairs on one line. benchOlderBooks runs it twice on the same
// index folder and picks "screen" and "peak" by these names.
int firstScreenCase(const QString& path, const QString& indexFolder)
{
    // Indexes of books of 8 MB and more, as the program keeps them, of books just written too.
    const book::BookIndexes indexes(indexFolder, qint64(8) << 20, 0);
    QElapsedTimer timer;
    timer.start();
    const book::BookText read = book::readBook(path, {}, book::defaultPieceSize, &indexes);
    const double scanned = milliseconds(timer);
    // Up to 4000 units from each place, fewer where the text ends sooner. The sizes are summed and
    // printed as "units", which shows how much text was really fetched.
    const qsizetype shown
        = read.text->mid(0, 4000).size() + read.text->mid(read.text->size() / 2, 4000).size();
    // The timer was not restarted, so this includes the reading: 300 ms of reading and 2 ms of
    // fetching give screen=302.
    const double screen = milliseconds(timer);
    const qint64 peak = peakKilobytes() / 1024;
    // The index has to be saved before the process ends, or the next run would not find it. The
    // wait comes after the time and the peak are taken, so it adds to neither.
    indexes.waitForSaving();
    QTextStream(stdout) << "read=" << scanned << " screen=" << screen << " peak=" << peak
                        << " units=" << shown << " utf8=" << (read.encoding.isUtf8 ? 1 : 0) << '\n';
    return 0;
}

void benchOlderBooks(const QDir& folder, const CaseRunner& runCase, QTextStream& out)
{
    // The text is a function, not a string, so that it is built only for a book that has to be
    // written.
    struct Book {
        QString name;
        QString file;
        const char* set;
        qint64 size;
        QString (*text)();
    };
    const Book books[] = {
        { QStringLiteral("54 MB Chinese, UTF-8"), QStringLiteral("chinese-utf8.txt"), "UTF-8",
            54'000'000, chinese },
        { QStringLiteral("54 MB Chinese, GB18030"), QStringLiteral("chinese-gb18030.txt"),
            "GB18030", 54'000'000, chinese },
        { QStringLiteral("40 MB Russian, UTF-8"), QStringLiteral("russian-utf8.txt"), "UTF-8",
            40'000'000, russian },
        { QStringLiteral("40 MB Russian, Windows-1251"), QStringLiteral("russian-1251.txt"),
            "windows-1251", 40'000'000, russian },
    };
    out << "\nFirst screen (readBook, then 4000 units at the start and at the middle), median of "
           "3:\n";
    for (const Book& book : books) {
        const QString path = folder.filePath(book.file);
        // A book already in the folder is used as it stands, without a look at its size or
        // content. After a change to the table or the texts, delete the old files.
        if (!QFileInfo::exists(path))
            writeBook(path, book.text(), book.set, book.size);
        std::vector<double> scanned, indexed, scannedPeak, indexedPeak;
        for (int round = 0; round < 3; ++round) {
            // A new folder for each round: the first run finds no index and scans the book, the
            // second finds what the first saved. The folder must outlive both runs, and is removed
            // at the end of the round.
            QTemporaryDir indexFolder;
            const auto first
                = runCase({ QStringLiteral("--first-screen"), path, indexFolder.path() });
            const auto again
                = runCase({ QStringLiteral("--first-screen"), path, indexFolder.path() });
            // at() throws if the case did not report the figure, so a failed run is not averaged
            // in as 0.
            scanned.push_back(first.at(QStringLiteral("screen")));
            scannedPeak.push_back(first.at(QStringLiteral("peak")));
            indexed.push_back(again.at(QStringLiteral("screen")));
            indexedPeak.push_back(again.at(QStringLiteral("peak")));
        }
        out << "  " << book.name << ": scanned " << median(scanned) << " ms, peak "
            << median(scannedPeak) << " MiB; from its index " << median(indexed) << " ms, peak "
            << median(indexedPeak) << " MiB\n";
        out.flush();
    }
}

} // namespace bench
