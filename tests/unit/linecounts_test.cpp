#include "platform/linecounts.h"

#include <QRandomGenerator>
#include <QTest>

using platform::LineCounts;

class LineCountsTest : public QObject {
    Q_OBJECT
private slots:
    void sumsAndSearchMatchACount();
};

// Running sums, the paragraph of a line, and changes of single counts, against the counts
// added up one by one, for every size up to a few powers of two.
void LineCountsTest::sumsAndSearchMatchACount()
{
    QRandomGenerator random(3);
    for (int size = 1; size < 40; ++size) {
        std::vector<int> counts(static_cast<size_t>(size));
        for (int& count : counts)
            count = random.bounded(1, 5);
        LineCounts lines;
        lines.assign(counts);
        for (int change = 0; change < 3; ++change) {
            const auto paragraph = size_t(random.bounded(size));
            counts[paragraph] = random.bounded(1, 5);
            lines.set(paragraph, counts[paragraph]);
            int before = 0;
            for (size_t p = 0; p < counts.size(); ++p) {
                QCOMPARE(lines.linesBefore(p), before);
                for (int line = 0; line < counts[p]; ++line)
                    QCOMPARE(lines.find(before + line), std::make_pair(p, line));
                before += counts[p];
            }
            QCOMPARE(lines.total(), before);
            QCOMPARE(lines.find(before).first, counts.size());
        }
    }
}

QTEST_GUILESS_MAIN(LineCountsTest)
#include "linecounts_test.moc"
