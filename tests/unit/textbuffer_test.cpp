// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/textpositions.h"
#include "bookview/textbuffer.h"

#include <QRandomGenerator>
#include <QTest>

using bookview::TextBuffer;

namespace {

// The paragraph starts of a text, counted the slow way.
book::ParagraphStarts startsOf(const QString& text)
{
    book::ParagraphStarts starts { 0 };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            starts.push_back(i + 1);
    }
    return starts;
}

void compareWithModel(const TextBuffer& buffer, const QString& model)
{
    QCOMPARE(buffer.size(), model.size());
    const book::ParagraphStarts starts = startsOf(model);
    QCOMPARE(buffer.paragraphCount(), qsizetype(starts.size()));
    for (size_t i = 0; i < starts.size(); ++i) {
        QCOMPARE(buffer.paragraphStart(qsizetype(i)), starts[i]);
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] - 1 : model.size();
        QCOMPARE(buffer.paragraphEnd(qsizetype(i)), end);
        QCOMPARE(
            buffer.mid(buffer.paragraphStart(qsizetype(i)), buffer.paragraphLength(qsizetype(i))),
            model.mid(starts[i], end - starts[i]));
    }
    for (qsizetype position = 0; position <= model.size(); ++position) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), position);
        QCOMPARE(buffer.paragraphAt(position), qsizetype(after - starts.begin() - 1));
    }
    QCOMPARE(buffer.mid(1, 5), model.mid(1, 5));
    QCOMPARE(buffer.text(), model);
}

QString randomText(QRandomGenerator& random, int units)
{
    // Letters, a character outside the Basic Multilingual Plane and line breaks of every kind
    // (the view holds "\n" only; CR survives here as an ordinary character).
    static const QString pieces[] = { QStringLiteral("a"), QStringLiteral("\u00e9"),
        QString::fromUcs4(U"\U0001F600"), QStringLiteral("\n"), QStringLiteral("\r"),
        QStringLiteral("\n\n"), QStringLiteral(" ") };
    QString text;
    while (text.size() < units)
        text += pieces[random.bounded(int(std::size(pieces)))];
    return text;
}

} // namespace

class TextBufferTest : public QObject {
    Q_OBJECT
private slots:
    void startsIndexTheLoadedText_data();
    void startsIndexTheLoadedText();
    void editsKeepTheIndex_data();
    void editsKeepTheIndex();
    void randomEditsMatchAPlainString();
    void unEditedTextIsTheLoadedString();
    void storedPositionsRoundTripOnRandomTexts();
};

void TextBufferTest::startsIndexTheLoadedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one line") << QStringLiteral("abc");
    QTest::newRow("break first and last") << QStringLiteral("\nab\n");
    QTest::newRow("only breaks") << QStringLiteral("\n\n\n");
}

void TextBufferTest::startsIndexTheLoadedText()
{
    QFETCH(QString, text);
    compareWithModel(TextBuffer(text), text);
}

void TextBufferTest::editsKeepTheIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    const QString book = QStringLiteral("one\ntwo\n\nthree");
    QTest::newRow("insert break at start") << book << 0 << 0 << QStringLiteral("\n");
    QTest::newRow("insert at end") << book << int(book.size()) << 0 << QStringLiteral("x\ny");
    QTest::newRow("insert before a break") << book << 3 << 0 << QStringLiteral("\nz");
    QTest::newRow("insert after a break") << book << 4 << 0 << QStringLiteral("q\n");
    QTest::newRow("delete a break") << book << 3 << 1 << QString();
    QTest::newRow("delete across breaks") << book << 2 << 7 << QString();
    QTest::newRow("delete from start") << book << 0 << 4 << QString();
    QTest::newRow("delete to end") << book << 7 << int(book.size() - 7) << QString();
    QTest::newRow("delete everything") << book << 0 << int(book.size()) << QString();
    QTest::newRow("replace across breaks") << book << 1 << 9 << QStringLiteral("\n\n");
    QTest::newRow("insert into empty") << QString() << 0 << 0 << QStringLiteral("a\n");
}

void TextBufferTest::editsKeepTheIndex()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    TextBuffer buffer(text);
    buffer.remove(position, removed);
    buffer.insert(position, inserted);
    compareWithModel(buffer, text.remove(position, removed).insert(position, inserted));
}

void TextBufferTest::randomEditsMatchAPlainString()
{
    QRandomGenerator random(7);
    for (int round = 0; round < 20; ++round) {
        QString model = randomText(random, 40);
        TextBuffer buffer(model);
        for (int edit = 0; edit < 30; ++edit) {
            const int position = random.bounded(int(model.size()) + 1);
            if (random.bounded(2) == 0) {
                const QString inserted = randomText(random, random.bounded(1, 6));
                buffer.insert(position, inserted);
                model.insert(position, inserted);
            } else {
                const int count = random.bounded(int(model.size() - position) + 1);
                buffer.remove(position, count);
                model.remove(position, count);
            }
            if (edit % 10 == 9) // joining the pieces must change nothing either
                QCOMPARE(buffer.text(), model);
        }
        compareWithModel(buffer, model);
    }
}

void TextBufferTest::unEditedTextIsTheLoadedString()
{
    const QString book = QString::fromLatin1("a\nb");
    const TextBuffer buffer(book);
    QVERIFY(buffer.text().isSharedWith(book));
}

// The stored units of the settings file count every break twice. Conversion through the
// paragraph index must agree with counting the text character by character.
void TextBufferTest::storedPositionsRoundTripOnRandomTexts()
{
    QRandomGenerator random(11);
    for (int round = 0; round < 30; ++round) {
        QString text = randomText(random, random.bounded(0, 60));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const TextBuffer buffer(text);
        const auto lineStart = [&buffer](int line) { return int(buffer.paragraphStart(line)); };
        int stored = 0;
        for (int view = 0; view <= text.size(); ++view) {
            QCOMPARE(book::storedFromView(view, int(buffer.paragraphAt(view))), stored);
            QCOMPARE(book::viewFromStored(
                         stored, int(buffer.paragraphCount()), int(text.size()), lineStart),
                view);
            if (view < text.size() && text[view] == QLatin1Char('\n')) {
                // The second unit of a break falls on the end of its line.
                QCOMPARE(book::viewFromStored(
                             stored + 1, int(buffer.paragraphCount()), int(text.size()), lineStart),
                    view);
                stored += 2;
            } else {
                ++stored;
            }
        }
    }
}

QTEST_GUILESS_MAIN(TextBufferTest)
#include "textbuffer_test.moc"
