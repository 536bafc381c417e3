// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/allresults.h"
#include "book/bookreading.h"
#include "book/searchedtext.h"
#include "book/textsearch.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Words, spaces and line breaks, with now and then a character beyond Latin-1 or the Basic
// Multilingual Plane, so that books are held one byte a character or as UTF-16.
QString randomText(QRandomGenerator& random, bool wide)
{
    static const QStringList narrowPieces { "lord ", "the ", "\n", "light", " ", "Caf\u00E9", "x" };
    static const QStringList widePieces { "\u0413\u043B\u0430\u0432\u0430",
        QString::fromUcs4(U"\U0001F600") };
    QString text;
    for (int piece = random.bounded(1, 300); piece > 0; --piece) {
        text += wide && random.bounded(6) == 0
            ? widePieces.at(random.bounded(int(widePieces.size())))
            : narrowPieces.at(random.bounded(int(narrowPieces.size())));
    }
    return text;
}

// What is looked for: a piece of the text as shown, often across a joined break, sometimes
// nowhere in it.
QString randomSearched(QRandomGenerator& random, const QString& shown)
{
    if (shown.isEmpty() || random.bounded(8) == 0)
        return QStringLiteral("lord  light");
    const qsizetype at = random.bounded(int(shown.size()));
    return shown.mid(at, random.bounded(1, 12));
}

} // namespace

class SearchedTextTest : public QObject {
    Q_OBJECT
private slots:
    void aSearchInPartsFindsWhatASearchOfTheWholeFinds();
    void aSearchStoppedBetweenPartsFindsNothingAndGoesNoFurther();
};

// Books read a few bytes a stretch, held whole or in part, some of their line breaks joined,
// searched a few units a part from every kind of place: Find, Find next and Find previous find
// what they find in the text as shown (a joined break a space to a search text with a space in
// it, a break to any other), searched whole; and the search says how far it is as it goes.
void SearchedTextTest::aSearchInPartsFindsWhatASearchOfTheWholeFinds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(17);
    for (int round = 0; round < 300; ++round) {
        const QString written = randomText(random, round % 2 == 1);
        const QString path = dir.filePath(QStringLiteral("book%1.txt").arg(round));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(written.toUtf8());
        file.close();
        const book::BookText read = book::readBook(path, {}, random.bounded(3, 40));
        if (round % 3 == 0)
            read.text->holdAtMost(random.bounded(4, 80));
        const QString text = read.text->toString();

        book::JoinedStarts joined;
        for (const qint32 start : read.paragraphStarts) {
            if (start > 0 && random.bounded(2) == 0)
                joined.push_back(start);
        }
        QString shown = text;
        for (const qint32 start : joined)
            shown[start - 1] = u' ';
        const book::SearchedText searchedText(read.text, joined);
        QCOMPARE(searchedText.size(), text.size());
        QCOMPARE(searchedText.mid(0, text.size()), shown);

        const QString searched = randomSearched(random, shown);
        // The whole text a search text with a space meets: as shown where it meets the joins.
        const QString& whole = book::meetsJoins(searched, &joined) ? shown : text;
        const qsizetype part = random.bounded(1, 20);
        qsizetype lastDone = 0;
        const auto going = [&](qsizetype done, qsizetype total) {
            if (total != text.size() || done < lastDone || done > total)
                qFatal("a search said it went through %lld of %lld units after %lld",
                    qlonglong(done), qlonglong(total), qlonglong(lastDone));
            lastDone = done;
            return true;
        };

        const auto first = book::firstResultInParts(searchedText, searched, going, part);
        const auto firstWhole = book::firstResult(whole, searched);
        QCOMPARE(first.has_value(), firstWhole.has_value());
        if (first)
            QCOMPARE(first->start, firstWhole->start);

        const qsizetype from = random.bounded(int(text.size()) + 2);
        for (const bool forward : { true, false }) {
            lastDone = 0;
            const auto found = forward
                ? book::nextResultInParts(searchedText, searched, from, going, part)
                : book::previousResultInParts(searchedText, searched, from, going, part);
            const auto foundWhole = forward ? book::nextResult(whole, searched, from)
                                            : book::previousResult(whole, searched, from);
            QCOMPARE(found.has_value(), foundWhole.has_value());
            if (found) {
                QCOMPARE(found->occurrence.start, foundWhole->occurrence.start);
                QCOMPARE(found->occurrence.length, searched.size());
                QCOMPARE(found->wrapped, foundWhole->wrapped);
            } else {
                // Nothing found: every place it could start was gone through, once.
                const qsizetype starts = forward
                    ? text.size()
                    : std::max<qsizetype>(0, text.size() - searched.size() + 1);
                QCOMPARE(lastDone, starts);
            }
        }
    }
}

// The reader stops a search: it ends after the part it is in, and finds nothing.
void SearchedTextTest::aSearchStoppedBetweenPartsFindsNothingAndGoesNoFurther()
{
    const QString text = QStringLiteral("the lord ").repeated(1000) + QStringLiteral("light");
    const book::SearchedText searchedText(
        std::make_shared<const book::LoadedText>(text), book::JoinedStarts());
    int parts = 0;
    const auto stopAtOnce = [&parts](qsizetype, qsizetype) {
        ++parts;
        return false;
    };
    QVERIFY(!book::firstResultInParts(searchedText, u"light", stopAtOnce, 100));
    QVERIFY(!book::nextResultInParts(searchedText, u"light", 2000, stopAtOnce, 100));
    QVERIFY(!book::previousResultInParts(searchedText, u"light", 2000, stopAtOnce, 100));
    QCOMPARE(parts, 3);
    const auto goOn = [](qsizetype, qsizetype) { return true; };
    QCOMPARE(book::firstResultInParts(searchedText, u"light", goOn, 100)->start, 9000);
}

QTEST_GUILESS_MAIN(SearchedTextTest)
#include "searchedtext_test.moc"
