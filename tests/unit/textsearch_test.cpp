// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/textsearch.h"

#include <QTest>

// Checks the search for a text's first occurrence, and the search onward or back from a place,
// which may wrap around the text's end. Each _data slot fills a table, and Qt Test runs the slot
// of the same name once for each row. Positions count UTF-16 units, and -1 in a row stands for a
// search that must return nothing.
class TextSearchTest : public QObject {
    Q_OBJECT

private slots:
    void firstResult_data();
    void firstResult();
    void goesOnFromAPlace_data();
    void goesOnFromAPlace();
};

void TextSearchTest::firstResult_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("searchText");
    // -1: no occurrence.
    QTest::addColumn<int>("start");

    QTest::newRow("at the first character") << "abcabc"
                                            << "abc" << 0;
    QTest::newRow("at the second character") << "xabc"
                                             << "abc" << 1;
    QTest::newRow("the whole text") << "abc"
                                    << "abc" << 0;
    QTest::newRow("at the very end") << "xyzabc"
                                     << "abc" << 3;
    // An empty search text is found nowhere, rather than at 0 as a plain indexOf would have it.
    QTest::newRow("empty search text") << "abc"
                                       << "" << -1;
    QTest::newRow("empty text") << ""
                                << "a" << -1;
    QTest::newRow("longer than the text") << "ab"
                                          << "abc" << -1;
    // Ignoring case would give 0 here.
    QTest::newRow("case-sensitive") << "ABC abc"
                                    << "abc" << 4;
    // The é is one unit, so the second word starts at 5; were é taken for e, the answer would be
    // 0.
    QTest::newRow("no folding of accents") << QString::fromUtf8("caf\xC3\xA9 cafe") << "cafe" << 5;
    // The "a\nb" at 0 must not match "a b": a break is not taken for a space.
    QTest::newRow("line break is a character") << "a\nb a b"
                                               << "a b" << 4;
}

void TextSearchTest::firstResult()
{
    QFETCH(QString, text);
    QFETCH(QString, searchText);
    QFETCH(int, start);

    const std::optional<book::ResultSpan> found = book::firstResult(text, searchText);
    QCOMPARE(found.has_value(), start >= 0);
    // Rows without an occurrence end here, as there is no span to look into.
    if (found) {
        QCOMPARE(found->start, qsizetype(start));
        QCOMPARE(found->length, searchText.size());
    }
}

void TextSearchTest::goesOnFromAPlace_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("from");
    // -1: no occurrence.
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("wrapped");
    // "light" at 4, 18 and 33.
    QTest::newRow("next, from the first") << true << 5 << 18 << false;
    // Going forward, an occurrence that starts at the place itself counts, so a caller that wants
    // the one after must pass a later place.
    QTest::newRow("next, at the place itself") << true << 18 << 18 << false;
    QTest::newRow("next, past the last wraps") << true << 34 << 4 << true;
    // The text is 38 units long, so 500 lies outside it and must be accepted all the same.
    QTest::newRow("next, beyond the end wraps") << true << 500 << 4 << true;
    // Going back, an occurrence at the place itself does not count: from 33 the answer is 18.
    QTest::newRow("previous, before the last") << false << 33 << 18 << false;
    // Nothing starts before 4, so the search goes on from the end and finds the last one, at 33.
    QTest::newRow("previous, before the first wraps") << false << 4 << 33 << true;
    QTest::newRow("previous, from the start wraps") << false << 0 << 33 << true;
}

void TextSearchTest::goesOnFromAPlace()
{
    QFETCH(bool, forward);
    QFETCH(int, from);
    QFETCH(int, start);
    QFETCH(bool, wrapped);
    const QString text = QStringLiteral("Let light be; and light was. And light");
    const QString light = QStringLiteral("light");
    const auto found
        = forward ? book::nextResult(text, light, from) : book::previousResult(text, light, from);
    // QVERIFY leaves the test when nothing was found, so found may be dereferenced below.
    QVERIFY(found);
    QCOMPARE(found->occurrence.start, qsizetype(start));
    QCOMPARE(found->occurrence.length, light.size());
    QCOMPARE(found->wrapped, wrapped);

    // Wrapping must not go round for ever or report a false find when the word is nowhere, from
    // any of the places in the table.
    QVERIFY(!book::nextResult(text, QStringLiteral("dark"), from));
    QVERIFY(!book::previousResult(text, QStringLiteral("dark"), from));
    QVERIFY(!book::nextResult(text, QString(), from));
}

QTEST_GUILESS_MAIN(TextSearchTest)
#include "textsearch_test.moc"
