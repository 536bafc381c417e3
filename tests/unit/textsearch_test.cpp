#include "book/textsearch.h"

#include <QTest>

class TextSearchTest : public QObject {
    Q_OBJECT

private slots:
    void firstOccurrence_data();
    void firstOccurrence();
};

void TextSearchTest::firstOccurrence_data()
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
    QTest::newRow("empty search text") << "abc"
                                       << "" << -1;
    QTest::newRow("empty text") << ""
                                << "a" << -1;
    QTest::newRow("longer than the text") << "ab"
                                          << "abc" << -1;
    QTest::newRow("case-sensitive") << "ABC abc"
                                    << "abc" << 4;
    QTest::newRow("no folding of accents") << QString::fromUtf8("caf\xC3\xA9 cafe") << "cafe" << 5;
    QTest::newRow("line break is a character") << "a\nb a b"
                                               << "a b" << 4;
}

void TextSearchTest::firstOccurrence()
{
    QFETCH(QString, text);
    QFETCH(QString, searchText);
    QFETCH(int, start);

    const std::optional<book::Occurrence> found = book::firstOccurrence(text, searchText);
    QCOMPARE(found.has_value(), start >= 0);
    if (found) {
        QCOMPARE(found->start, qsizetype(start));
        QCOMPARE(found->length, searchText.size());
    }
}

QTEST_GUILESS_MAIN(TextSearchTest)
#include "textsearch_test.moc"
