// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/textpositions.h"

#include <QRandomGenerator>
#include <QTest>
#include <vector>

namespace {

// The line layout of a text, as viewFromStored wants it: the view position where each line starts,
// and the length with a break counted as one unit. "ab\ncd" gives starts { 0, 3 } and length 5.
struct Lines {
    std::vector<int> starts;
    int length = 0;
};

Lines linesOf(const QString& text)
{
    // The first start is 0 whatever the text, so an empty text still has one line.
    Lines lines { { 0 }, int(text.size()) };
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            lines.starts.push_back(i + 1);
    }
    return lines;
}

QString randomText(QRandomGenerator& random)
{
    // The book emoji takes two UTF-16 units, so it shows up any counting by characters instead of
    // units.
    static const QString pieces[] = { QStringLiteral("a"), QStringLiteral("\n"),
        QStringLiteral("\u00e9"), QStringLiteral("\U0001F4D6"), QStringLiteral(" ") };
    QString text;
    const int count = random.bounded(40);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(5)];
    return text;
}

} // namespace

class TextPositionsTest : public QObject {
    Q_OBJECT
private slots:
    void agreesWithCountingEveryBreakTwice();
    void storedPositionsOutsideTheTextAreClamped();
};

// Walk the text unit by unit, counting a break as two, and check both directions at each step.
void TextPositionsTest::agreesWithCountingEveryBreakTwice()
{
    // The fixed seed gives the same 300 texts on every run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 300; ++round) {
        const QString text = randomText(random);
        const Lines lines = linesOf(text);
        const auto lineStart = [&lines](int k) { return lines.starts[size_t(k)]; };
        // At each step stored equals view + line, as each break passed adds one unit more.
        int stored = 0;
        int line = 0;
        // The end of the text is a position too, hence <= and the size check before text[view].
        for (int view = 0; view <= text.size(); ++view) {
            QCOMPARE(book::storedFromView(view, line), stored);
            QCOMPARE(
                book::viewFromStored(stored, int(lines.starts.size()), lines.length, lineStart),
                view);
            if (view < text.size() && text[view] == QLatin1Char('\n')) {
                // The second unit of the pair belongs to the end of the line.
                QCOMPARE(book::viewFromStored(
                             stored + 1, int(lines.starts.size()), lines.length, lineStart),
                    view);
                stored += 2;
                ++line;
            } else {
                stored += 1;
            }
        }
    }
}

void TextPositionsTest::storedPositionsOutsideTheTextAreClamped()
{
    const Lines lines = linesOf(QStringLiteral("ab\ncd"));
    const auto lineStart = [&lines](int k) { return lines.starts[size_t(k)]; };
    QCOMPARE(book::viewFromStored(-7, 2, 5, lineStart), 0);
    // The text ends at stored position 6: five units and one extra for its break. Anything beyond
    // gives 5.
    QCOMPARE(book::viewFromStored(1000, 2, 5, lineStart), 5);
    // Arithmetic that adds to the position before clamping it would overflow here.
    QCOMPARE(book::viewFromStored(INT_MAX, 2, 5, lineStart), 5);
}

QTEST_GUILESS_MAIN(TextPositionsTest)
#include "textpositions_test.moc"
