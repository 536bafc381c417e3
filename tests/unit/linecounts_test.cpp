// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/linecounts.h"

#include <QRandomGenerator>
#include <QTest>

using document::LineCounts;

class LineCountsTest : public QObject {
    Q_OBJECT
private slots:
    void sumsAndSearchMatchACount();
    void aMillionBlocksCountedInHalvesMatchACount();
};

// Running sums, the block of a line, changes of single counts and edits of whole runs, against
// the counts added up one by one, for every size up to a few powers of two and for sizes of several
// groups of blocks, whole and in part.
void LineCountsTest::sumsAndSearchMatchACount()
{
    QRandomGenerator random(3);
    std::vector<int> sizes;
    for (int size = 1; size < 40; ++size)
        sizes.push_back(size);
    sizes.insert(sizes.end(), { 63, 64, 65, 127, 128, 129, 200, 513 });
    for (const int size : sizes) {
        std::vector<int> counts(static_cast<size_t>(size));
        for (int& count : counts)
            count = random.bounded(1, 5);
        LineCounts lines;
        lines.assign(counts);
        for (int change = 0; change < 6; ++change) {
            if (change % 3 == 2) { // an edit that joins and splits blocks
                const auto first = size_t(random.bounded(int(counts.size())));
                const auto count = size_t(random.bounded(int(counts.size() - first) + 1));
                const std::vector<int> fresh(size_t(random.bounded(1, 80)), 2);
                counts.erase(
                    counts.begin() + qsizetype(first), counts.begin() + qsizetype(first + count));
                counts.insert(counts.begin() + qsizetype(first), fresh.begin(), fresh.end());
                lines.replace(first, count, fresh);
            } else {
                const auto block = size_t(random.bounded(int(counts.size())));
                counts[block] = random.bounded(1, 5);
                lines.set(block, counts[block]);
            }
            QCOMPARE(lines.size(), counts.size());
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

// A book of a million blocks and more is counted in two halves at once; the sums across the
// halves' seam are as a count one by one gives them.
void LineCountsTest::aMillionBlocksCountedInHalvesMatchACount()
{
    QRandomGenerator random(5);
    std::vector<int> counts((size_t(1) << 20) + 1000);
    for (int& count : counts)
        count = random.bounded(1, 9);
    LineCounts lines;
    lines.assign(counts);
    int before = 0;
    for (size_t p = 0; p < counts.size(); ++p) {
        if (p % 4093 == 0 || (p > counts.size() / 2 - 200 && p < counts.size() / 2 + 200)) {
            QCOMPARE(lines.linesBefore(p), before);
            QCOMPARE(lines.find(before + counts[p] - 1), std::make_pair(p, counts[p] - 1));
        }
        before += counts[p];
    }
    QCOMPARE(lines.total(), before);
}

QTEST_GUILESS_MAIN(LineCountsTest)
#include "linecounts_test.moc"
