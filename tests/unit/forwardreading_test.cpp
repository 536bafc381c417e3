// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookreading.h"
#include "book/forwardreading.h"
#include "book/loadedtext.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Pieces of one byte a character and of more, so that books are held either way.
QString randomText(QRandomGenerator& random, bool wide)
{
    static const QStringList narrowPieces { "word ", "\n", "\r\n", "Caf\u00E9", "  ", "x" };
    static const QStringList widePieces { "\u0413\u043B\u0430\u0432\u0430", "\u98CE\u96EA",
        QString::fromUcs4(U"\U0001F600") };
    QString text;
    for (int piece = random.bounded(1, 400); piece > 0; --piece) {
        text += wide && random.bounded(4) == 0
            ? widePieces.at(random.bounded(int(widePieces.size())))
            : narrowPieces.at(random.bounded(int(narrowPieces.size())));
    }
    return text;
}

// The first place at or after from where the needle lies whole before `to`, a unit at a time.
qsizetype plainIndexOf(const QString& text, const QString& needle, qsizetype from, qsizetype to)
{
    for (qsizetype at = from; at + needle.size() <= to; ++at) {
        if (QStringView(text).mid(at, needle.size()) == needle)
            return at;
    }
    return -1;
}

} // namespace

class ForwardReadingTest : public QObject {
    Q_OBJECT
private slots:
    void windowsReadAsTheWholeText();
};

// Books read a few bytes a stretch, held whole or in part, one byte a character or two, walked
// through in windows that only move forward: every window's units, each unit read alone, and
// every search within one, are those of the whole text. Held whole, the text is decoded in
// blocks of a few units, and windows start on a block's first unit and run over its end on
// purpose.
void ForwardReadingTest::windowsReadAsTheWholeText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QRandomGenerator random(31);
    for (int round = 0; round < 300; ++round) {
        const QString written = randomText(random, round % 2 == 1);
        const QString path = dir.filePath(QStringLiteral("book%1.txt").arg(round));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(written.toUtf8());
        file.close();
        // The whole text from a reading of its own, so that the walk's decodes its units itself.
        const QString text = book::readBook(path).text->toString();
        const book::BookText book = book::readBook(path, {}, random.bounded(3, 40));
        if (round % 3 == 0)
            book.text->holdAtMost(random.bounded(4, 80));
        const qsizetype block = random.bounded(1, 48);
        book::ForwardReading reading(*book.text, block);
        QCOMPARE(reading.size(), text.size());
        for (qsizetype from = 0; from < text.size();) {
            qsizetype to = from + random.bounded(0, 60);
            if (random.bounded(3) == 0)
                to = (from / block + 1 + random.bounded(2)) * block + 1; // over a block's end
            to = std::min(to, text.size());
            reading.cover(from, to);
            QCOMPARE(reading.mid(from, to - from), text.mid(from, to - from));
            if (to > from) {
                const qsizetype at = from + random.bounded(int(to - from));
                QCOMPARE(reading.at(at), text.at(at));
                const QString needle = text.mid(at, random.bounded(1, 6));
                QCOMPARE(reading.indexOf(needle, from, to), plainIndexOf(text, needle, from, to));
            }
            // On, by a little or to the next block's first unit.
            from = random.bounded(3) == 0 ? (from / block + 1) * block
                                          : from + random.bounded(0, int(to - from) + 2);
        }
    }
}

QTEST_GUILESS_MAIN(ForwardReadingTest)
#include "forwardreading_test.moc"
