// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/textpositions.h"
#include "document/textbuffer.h"

#include <QRandomGenerator>
#include <QTest>

using document::TextBuffer;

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

struct Edit {
    int position;
    int removed;
    QString inserted;
};

// Each character of an edited text with where it lies in the text as read, the slow way: a
// character read keeps its own position, a typed one takes the position of the character
// before which it was typed.
struct ModelText {
    explicit ModelText(const QString& read)
        : text(read)
        , lengthAsRead(read.size())
    {
        for (qsizetype i = 0; i < read.size(); ++i)
            asRead.push_back(i);
    }
    qsizetype positionAsRead(qsizetype position) const
    {
        return position < text.size() ? asRead[size_t(position)] : lengthAsRead;
    }
    void edit(qsizetype position, qsizetype removed, const QString& inserted)
    {
        text.remove(position, removed);
        asRead.erase(asRead.begin() + position, asRead.begin() + position + removed);
        asRead.insert(asRead.begin() + position, size_t(inserted.size()), positionAsRead(position));
        text.insert(position, inserted);
    }

    QString text;
    std::vector<qsizetype> asRead;
    qsizetype lengthAsRead;
};

void compareAsRead(const TextBuffer& buffer, const ModelText& model, const QString& read)
{
    for (qsizetype position = 0; position <= model.text.size(); ++position) {
        const qsizetype asRead = buffer.positionAsRead(position);
        QCOMPARE(asRead, model.positionAsRead(position));
        QCOMPARE(buffer.paragraphAtAsRead(asRead), read.left(asRead).count(QLatin1Char('\n')));
    }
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

Q_DECLARE_METATYPE(Edit)

class TextBufferTest : public QObject {
    Q_OBJECT
private slots:
    void startsIndexTheLoadedText_data();
    void startsIndexTheLoadedText();
    void editsKeepTheIndex_data();
    void editsKeepTheIndex();
    void randomEditsMatchAPlainString();
    void positionsMapToTheTextAsRead_data();
    void positionsMapToTheTextAsRead();
    void unEditedTextIsTheLoadedString();
    void storedPositionsRoundTripOnRandomTexts();
    void noParagraphOutgrowsTheLongestBound();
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
        const QString read = randomText(random, 40);
        QString model = read;
        ModelText modelAsRead(read);
        TextBuffer buffer(model);
        for (int edit = 0; edit < 30; ++edit) {
            const int position = random.bounded(int(model.size()) + 1);
            if (random.bounded(2) == 0) {
                const QString inserted = randomText(random, random.bounded(1, 6));
                buffer.insert(position, inserted);
                model.insert(position, inserted);
                modelAsRead.edit(position, 0, inserted);
            } else {
                const int count = random.bounded(int(model.size() - position) + 1);
                buffer.remove(position, count);
                model.remove(position, count);
                modelAsRead.edit(position, count, QString());
            }
            if (edit % 10 == 9) // joining the pieces must change nothing either
                QCOMPARE(buffer.text(), model);
        }
        compareWithModel(buffer, model);
        compareAsRead(buffer, modelAsRead, read);
    }
}

void TextBufferTest::positionsMapToTheTextAsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Edit>>("edits");
    // Where every position of the edited text, its end included, lies in the text as read.
    QTest::addColumn<QList<qsizetype>>("asRead");
    const QString book = QStringLiteral("ab\ncd");
    const auto typed = [](int position, const QString& inserted) {
        return Edit { position, 0, inserted };
    };
    QTest::newRow("unedited") << book << QList<Edit> {} << QList<qsizetype> { 0, 1, 2, 3, 4, 5 };
    QTest::newRow("typing at the start") << book << QList<Edit> { typed(0, QStringLiteral("xyz")) }
                                         << QList<qsizetype> { 0, 0, 0, 0, 1, 2, 3, 4, 5 };
    QTest::newRow("typing inside a piece") << book << QList<Edit> { typed(3, QStringLiteral("x")) }
                                           << QList<qsizetype> { 0, 1, 2, 3, 3, 4, 5 };
    QTest::newRow("typing at the end") << book << QList<Edit> { typed(5, QStringLiteral("xy")) }
                                       << QList<qsizetype> { 0, 1, 2, 3, 4, 5, 5, 5 };
    QTest::newRow("typing on") << book
                               << QList<Edit> { typed(0, QStringLiteral("x")),
                                      typed(1, QStringLiteral("y")) }
                               << QList<qsizetype> { 0, 0, 0, 1, 2, 3, 4, 5 };
    QTest::newRow("typing inside typed text")
        << book << QList<Edit> { typed(0, QStringLiteral("xy")), typed(1, QStringLiteral("z")) }
        << QList<qsizetype> { 0, 0, 0, 0, 1, 2, 3, 4, 5 };
    QTest::newRow("a break typed") << book << QList<Edit> { typed(1, QStringLiteral("\n")) }
                                   << QList<qsizetype> { 0, 1, 1, 2, 3, 4, 5 };
    QTest::newRow("deleting inside")
        << book << QList<Edit> { { 1, 2, QString() } } << QList<qsizetype> { 0, 3, 4, 5 };
    QTest::newRow("deleting from the start")
        << book << QList<Edit> { { 0, 3, QString() } } << QList<qsizetype> { 3, 4, 5 };
    QTest::newRow("deleting to the end")
        << book << QList<Edit> { { 3, 2, QString() } } << QList<qsizetype> { 0, 1, 2, 5 };
    QTest::newRow("deleting everything")
        << book << QList<Edit> { { 0, 5, QString() } } << QList<qsizetype> { 5 };
    QTest::newRow("replacing") << book << QList<Edit> { { 1, 3, QStringLiteral("XY") } }
                               << QList<qsizetype> { 0, 4, 4, 4, 5 };
    QTest::newRow("deleting typed and read text")
        << book << QList<Edit> { typed(2, QStringLiteral("xy")), { 1, 3, QString() } }
        << QList<qsizetype> { 0, 2, 3, 4, 5 };
    QTest::newRow("typing deleted again")
        << book << QList<Edit> { typed(0, QStringLiteral("xy")), { 0, 2, QString() } }
        << QList<qsizetype> { 0, 1, 2, 3, 4, 5 };
    QTest::newRow("Return over a selected line")
        << QStringLiteral("one\ntwo\nthree") << QList<Edit> { { 4, 3, QStringLiteral("\n") } }
        << QList<qsizetype> { 0, 1, 2, 3, 7, 7, 8, 9, 10, 11, 12, 13 };
}

// Once with the pieces as the edits left them, once joined into one string, as a search does.
void TextBufferTest::positionsMapToTheTextAsRead()
{
    QFETCH(QString, text);
    QFETCH(QList<Edit>, edits);
    QFETCH(QList<qsizetype>, asRead);
    TextBuffer buffer(text);
    ModelText model(text);
    for (const Edit& edit : edits) {
        buffer.remove(edit.position, edit.removed);
        buffer.insert(edit.position, edit.inserted);
        model.edit(edit.position, edit.removed, edit.inserted);
    }
    QCOMPARE(buffer.size() + 1, asRead.size());
    for (int joined = 0; joined < 2; ++joined) {
        for (qsizetype position = 0; position <= buffer.size(); ++position)
            QCOMPARE(buffer.positionAsRead(position), asRead[position]);
        compareAsRead(buffer, model, text);
        buffer.text();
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
// A book read with its longest paragraph known, then edited at random: the bound stays at least
// as long as every paragraph, so that a view that trusts it never leaves one uncut.
void TextBufferTest::noParagraphOutgrowsTheLongestBound()
{
    QRandomGenerator random(12);
    for (int round = 0; round < 20; ++round) {
        QString model = randomText(random, 40);
        book::ParagraphStarts starts = startsOf(model);
        qsizetype longest = 0;
        for (size_t i = 0; i < starts.size(); ++i) {
            const qsizetype end = i + 1 < starts.size() ? starts[i + 1] - 1 : model.size();
            longest = std::max(longest, end - starts[i]);
        }
        TextBuffer buffer(book::BookText {
            std::make_shared<book::LoadedText>(model), std::move(starts), longest });
        for (int edit = 0; edit < 30; ++edit) {
            const int position = random.bounded(int(model.size()) + 1);
            if (random.bounded(2) == 0) {
                buffer.insert(position, randomText(random, random.bounded(1, 12)));
            } else {
                buffer.remove(position, random.bounded(int(model.size() - position) + 1));
            }
            model = buffer.text();
            for (qsizetype p = 0; p < buffer.paragraphCount(); ++p)
                QVERIFY(buffer.paragraphLength(p) <= buffer.longestParagraphBound());
        }
    }
}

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
