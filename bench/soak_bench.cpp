// SPDX-License-Identifier: GPL-3.0-or-later
// A long reading day in one running window: 1,000 books of mixed size and encoding opened one
// after another, each searched, searched on and scrolled, with the window's peak memory after
// the first 10 books and after all of them. Memory that stays flat keeps within 10 %.
//
//   soak_bench [BOOKS]   (1000 unless given)

#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "commands/find.h"

#include "peakmemory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <unistd.h>

namespace {

QString verses(qsizetype bytes, const QString& word)
{
    QString text;
    for (int verse = 1; text.size() < bytes; ++verse)
        text += QStringLiteral("%1:%2 And God said, Let there be %3: and there was %3.\r\n")
                    .arg(verse / 30 + 1)
                    .arg(verse % 30 + 1)
                    .arg(word);
    return text;
}

QByteArray encoded(const QString& text, int encoding)
{
    switch (encoding) {
    case 0:
        return text.toUtf8();
    case 1:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case 2: {
        QByteArray bytes = "\xFF\xFE";
        for (const QChar unit : text) {
            bytes += char(unit.unicode() & 0xFF);
            bytes += char(unit.unicode() >> 8);
        }
        return bytes;
    }
    default:
        return text.toLatin1(); // read back as Windows-1252
    }
}

// Forty distinct books, from a few KB to a few MB, in every encoding the reader meets; the
// thousand paths are hard links to them, so that each counts as a book of its own.
QStringList writeBooks(const QString& folder, int count)
{
    const qsizetype sizes[] = { 4 << 10, 60 << 10, 700 << 10, 3 << 20 };
    const QString words[] = { QStringLiteral("light"), QStringLiteral("lumi\u00E8re"),
        QStringLiteral("Licht \u2014 \u03C6\u1FF6\u03C2"), QStringLiteral("luz") };
    QStringList distinct;
    for (int i = 0; i < 40; ++i) {
        const int encoding = i % 4;
        // Windows-1252 holds no Greek; that book keeps to its own letters.
        const QString word = encoding == 3 ? QStringLiteral("lumi\u00E8re") : words[(i / 4) % 4];
        const QString path = folder + QStringLiteral("/base %1.txt").arg(i);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(encoded(verses(sizes[(i / 2) % 4], word), encoding));
        distinct << path;
    }
    QStringList books;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/Book %1.txt").arg(i);
        ::link(
            QFile::encodeName(distinct[i % 40]).constData(), QFile::encodeName(path).constData());
        books << path;
    }
    return books;
}

void readOneBook(MainWindow& window, bookview::BookView& view, const QString& path)
{
    window.openBook(path);
    commands::selectFirstResult(view, QStringLiteral("there was"));
    commands::findAgain(view, QStringLiteral("there was"), commands::Direction::Next);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    QTemporaryDir folder;
    // The places the window remembers go to a scratch folder, not the user's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    const QStringList books = writeBooks(folder.path(), count);

    MainWindow window;
    window.show();
    auto* view = window.findChild<bookview::BookView*>(QStringLiteral("Memo"));
    QTextStream out(stdout);
    QElapsedTimer clock;
    clock.start();
    qint64 afterTen = 0;
    for (int i = 0; i < books.size(); ++i) {
        readOneBook(window, *view, books[i]);
        if (i == 9)
            afterTen = peakKilobytes();
    }
    const qint64 afterAll = peakKilobytes();
    out << books.size() << " books in " << clock.elapsed() / 1000.0 << " s\n"
        << "peak memory after 10 books: " << afterTen / 1024 << " MiB\n"
        << "peak memory after " << books.size() << " books: " << afterAll / 1024 << " MiB ("
        << QString::number(100.0 * double(afterAll - afterTen) / double(afterTen), 'f', 1)
        << " % more)\n";
    return 0;
}
