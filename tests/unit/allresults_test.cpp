// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/allresults.h"
#include "book/bookreading.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace {

// The plain model: one QString::indexOf after another, from just past the last occurrence.
std::vector<qsizetype> everyStartOf(const QString& text, const QString& searched)
{
    std::vector<qsizetype> starts;
    for (qsizetype at = text.indexOf(searched); at >= 0; at = text.indexOf(searched, at + 1))
        starts.push_back(at);
    return starts;
}

// Few letters, so that occurrences are many and overlap, and the line breaks of a book; with a
// letter beyond U+00FF, a text that is held two bytes a character.
QString randomText(QRandomGenerator& random, qsizetype size, bool wide = false)
{
    const QString letters = wide ? QStringLiteral("aab \n\u0436") : QStringLiteral("aab \n\u00E9");
    QString text;
    for (qsizetype i = 0; i < size; ++i)
        text += letters.at(random.bounded(int(letters.size())));
    return text;
}

// The text written as a book and read back in stretches of a few bytes.
book::BookText readInStretches(const QTemporaryDir& dir, const QString& text, qsizetype pieceSize)
{
    static int written = 0;
    const QString path = dir.filePath(QStringLiteral("book%1.txt").arg(++written));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write a book for the test");
    file.close();
    return book::readBook(path, {}, pieceSize);
}

template <typename Text>
std::vector<book::Result> resultsOf(
    const Text& text, const book::ParagraphStarts& starts, const QString& searched, qsizetype chunk)
{
    std::vector<book::Result> results;
    book::findResults(
        text, starts, searched, book::mostResults,
        [&](book::Result result) {
            results.push_back(std::move(result));
            return true;
        },
        chunk);
    return results;
}

void compareWithModel(
    const std::vector<book::Result>& results, const QString& text, const QString& searched)
{
    const std::vector<qsizetype> expected = everyStartOf(text, searched);
    QCOMPARE(results.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(results[i].start, expected[i]);
        QCOMPARE(results[i].line, text.first(expected[i]).count(u'\n') + 1);
        QCOMPARE(results[i].words, book::wordsAround(text, expected[i], searched.size()));
    }
}

} // namespace

class AllResultsTest : public QObject {
    Q_OBJECT

private slots:
    void findsWhatAPlainSearchFinds();
    void findsWhatAPlainSearchFindsInABookHeldInPart();
    void aBookHeldInPartHoldsNothingForTheSearch();
    void findsTheTextAsShownWhereBreaksAreJoined();
    void holdsNoMoreThanItMay();
    void wordsAround_data();
    void wordsAround();
};

// Chunks a few units long put occurrences across their ends on purpose.
void AllResultsTest::findsWhatAPlainSearchFinds()
{
    QRandomGenerator random(26);
    for (int round = 0; round < 300; ++round) {
        const QString text = randomText(random, random.bounded(1, 200));
        const QString searched = randomText(random, random.bounded(1, 4));
        const qsizetype chunk = random.bounded(1, 12);
        book::ParagraphStarts starts { 0 };
        book::appendParagraphStarts(text, 0, starts);
        compareWithModel(resultsOf(text, starts, searched, chunk), text, searched);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(
                QStringLiteral("in \"%1\", \"%2\", chunks of %3").arg(text, searched).arg(chunk)));
    }
}

// The book's own reading, a few bytes a stretch and held a stretch or two at a time, so that
// windows, stretches and chunks all end inside occurrences; in one byte a character and in two,
// a search text of letters the book may not hold among them.
void AllResultsTest::findsWhatAPlainSearchFindsInABookHeldInPart()
{
    QTemporaryDir dir;
    QRandomGenerator random(2026);
    for (int round = 0; round < 200; ++round) {
        const QString text = randomText(random, random.bounded(1, 300), round % 2 == 1);
        const book::BookText book = readInStretches(dir, text, random.bounded(3, 17));
        book.text->holdAtMost(random.bounded(4, 40));
        const QString searched = randomText(random, random.bounded(1, 4), round % 3 == 1);
        compareWithModel(
            resultsOf(*book.text, book.paragraphStarts, searched, random.bounded(1, 20)), text,
            searched);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("in \"%1\", \"%2\"").arg(text, searched)));
    }
}

// The search reads the book with memory of its own: the text holds nothing more for it, and each
// result has its words as a plain search shows them.
void AllResultsTest::aBookHeldInPartHoldsNothingForTheSearch()
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("the first line\nthe second one\n").repeated(200);
    const QString path = dir.filePath(QStringLiteral("book.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    const book::BookText book = book::readBook(path, {}, 64);
    book.text->holdAtMost(256);
    const std::vector<book::Result> results
        = resultsOf(*book.text, book.paragraphStarts, QStringLiteral("second"), 100);
    QCOMPARE(book.text->heldBytes(), 0);
    QCOMPARE(results.size(), size_t(200));
    const std::vector<book::Result> plain
        = resultsOf(text, book.paragraphStarts, QStringLiteral("second"), 100);
    for (size_t i = 0; i < results.size(); ++i)
        QCOMPARE(results[i].words, plain[i].words);
}

// Random line breaks joined: the book's own reading, held whole or in part, finds what a plain
// search of the text as shown finds, a space of the search text matching a joined break; a search
// text of spaces alone, or of no space, finds the text's own units.
void AllResultsTest::findsTheTextAsShownWhereBreaksAreJoined()
{
    QTemporaryDir dir;
    QRandomGenerator random(25);
    for (int round = 0; round < 300; ++round) {
        const QString text = randomText(random, random.bounded(1, 300), round % 2 == 1);
        const book::BookText book = readInStretches(dir, text, random.bounded(3, 17));
        book.text->holdAtMost(round % 3 == 0 ? qint64(1) << 20 : random.bounded(4, 40));
        book::JoinedStarts joined;
        for (size_t i = 1; i < book.paragraphStarts.size(); ++i) {
            if (random.bounded(2) == 1)
                joined.push_back(book.paragraphStarts[i]);
        }
        const QString searched = randomText(random, random.bounded(1, 6));
        QString shown = text;
        const bool spaceAndMore = searched.contains(u' ')
            && std::any_of(searched.begin(), searched.end(), [](QChar c) { return c != u' '; });
        if (spaceAndMore) {
            for (const qsizetype start : joined)
                shown[start - 1] = u' ';
        }

        std::vector<book::Result> results;
        book::findResults(
            *book.text, book.paragraphStarts, searched, book::mostResults,
            [&](book::Result result) {
                results.push_back(std::move(result));
                return true;
            },
            random.bounded(1, 20), nullptr, &joined);
        const std::vector<qsizetype> expected = everyStartOf(shown, searched);
        QCOMPARE(results.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(results[i].start, expected[i]);
            QCOMPARE(results[i].line, text.first(expected[i]).count(u'\n') + 1);
        }
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("in \"%1\", \"%2\"").arg(text, searched)));
    }
}

void AllResultsTest::holdsNoMoreThanItMay()
{
    const QString text(50, u'a');
    const book::ParagraphStarts starts { 0 };
    for (const qsizetype most : { 10, 50, 60 }) {
        qsizetype count = 0;
        const bool more = book::findResults(
            text, starts, u"a", most,
            [&](const book::Result&) {
                ++count;
                return true;
            },
            7);
        QCOMPARE(count, std::min<qsizetype>(most, 50));
        QCOMPARE(more, most < 50);
    }
}

void AllResultsTest::wordsAround_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("words");

    QTest::newRow("kept to its line") << "before\nthe light shone\nafter"
                                      << "light"
                                      << "the light shone";
    QTest::newRow("a cut word left out")
        << "abcdefghijklmnopqrstuvwxyz0123456789 one two light three"
        << "light"
        << "one two light three";
    QTest::newRow("at the very start") << "light of day"
                                       << "light"
                                       << "light of day";
    QTest::newRow("a break in the searched text") << "one\ntwo"
                                                  << "e\nt"
                                                  << "one two";
}

void AllResultsTest::wordsAround()
{
    QFETCH(QString, text);
    QFETCH(QString, searched);
    QFETCH(QString, words);
    QCOMPARE(book::wordsAround(text, text.indexOf(searched), searched.size()), words);
}

QTEST_GUILESS_MAIN(AllResultsTest)
#include "allresults_test.moc"
