// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/readingprogress.h"

#include <QTest>

// Checks the line of text that tells how far into a book the top of the page is: a percentage,
// then the line number and the number of lines. The data slot gives the measures, a locale and the
// expected text, and the test slot formats each row and compares.
class ReadingProgressTest : public QObject {
    Q_OBJECT
private slots:
    void saysWhereTheTopIs_data();
    void saysWhereTheTopIs();
};

void ReadingProgressTest::saysWhereTheTopIs_data()
{
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<qsizetype>("lines");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("a large book, English") << qsizetype(1'700'000) << qsizetype(4'450'000)
                                           << qsizetype(14278) << qsizetype(31102) << "en_US"
                                           << "38 %   line 14,278 of 31,102";
    // The measures are those of the row before; just the locale differs, and with it the sign
    // between the thousands.
    QTest::newRow("German grouping") << qsizetype(1'700'000) << qsizetype(4'450'000)
                                     << qsizetype(14278) << qsizetype(31102) << "de_DE"
                                     << "38 %   line 14.278 of 31.102";
    QTest::newRow("the top") << qsizetype(0) << qsizetype(10) << qsizetype(1) << qsizetype(2)
                             << "en_US"
                             << "0 %   line 1 of 2";
    // 999 of 1000 is 99.9 %, and the share is cut, not rounded, so 100 % is not shown before the
    // end.
    QTest::newRow("just before the end")
        << qsizetype(999) << qsizetype(1000) << qsizetype(2) << qsizetype(2) << "en_US"
        << "99 %   line 2 of 2";
    // With a length of 0 there is nothing to divide by, and the share must come out as 0 %.
    QTest::newRow("an empty book")
        << qsizetype(0) << qsizetype(0) << qsizetype(1) << qsizetype(1) << "en_US"
        << "0 %   line 1 of 1";
    // The position fits in 32 bits, but a hundred times it does not, so the percentage needs wider
    // arithmetic.
    QTest::newRow("past 2 GB of units") << qsizetype(2'000'000'000) << qsizetype(2'100'000'000)
                                        << qsizetype(1) << qsizetype(1) << "en_US"
                                        << "95 %   line 1 of 1";
}

void ReadingProgressTest::saysWhereTheTopIs()
{
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, length);
    QFETCH(qsizetype, line);
    QFETCH(qsizetype, lines);
    QFETCH(QString, locale);
    QTEST(book::progressText({ position, length, line, lines }, QLocale(locale)), "text");
}

QTEST_GUILESS_MAIN(ReadingProgressTest)
#include "readingprogress_test.moc"
