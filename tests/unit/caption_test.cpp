// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/caption.h"

#include <QTest>

// Checks the caption made from a book's path: Qt Test runs the check once for each row of the data
// slot, and each row expects "Tomelark : " followed by what comes after the path's last separator.
class CaptionTest : public QObject {
    Q_OBJECT
private slots:
    void namesTheBook_data();
    void namesTheBook();
};

void CaptionTest::namesTheBook_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::newRow("slash") << "/home/reader/Books/Novel.txt"
                           << "Tomelark : Novel.txt";
    // The backslash comes after the last slash here, so the name starts behind it: "b.txt", not
    // "a\b.txt".
    QTest::newRow("backslash last") << "/home/a\\b.txt"
                                    << "Tomelark : b.txt";
    QTest::newRow("colon last") << "C:/x/dir:b.txt"
                                << "Tomelark : b.txt";
    QTest::newRow("no separator") << "Novel.txt"
                                  << "Tomelark : Novel.txt";
    QTest::newRow("ends in a separator") << "/home/reader/"
                                         << "Tomelark : ";
    QTest::newRow("empty") << ""
                           << "Tomelark : ";
    // Each control character becomes its visible symbol: line feed, U+000A, turns into U+240A, and
    // delete, 0x7F, into U+2421.
    QTest::newRow("control characters shown")
        << QStringLiteral("/books/a\nb\tc\x1b[31md\x7f.txt")
        << QStringLiteral("Tomelark : a\u240ab\u2409c\u241b[31md\u2421.txt");
    QTest::newRow("C1 control shown")
        << QStringLiteral("/books/a\u0085b.txt") << QStringLiteral("Tomelark : a\ufffdb.txt");
}

void CaptionTest::namesTheBook()
{
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QCOMPARE(book::captionFor(path), caption);
}

QTEST_GUILESS_MAIN(CaptionTest)
#include "caption_test.moc"
