// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/largepages.h"

#include <QTest>
#include <cstdint>
#include <vector>

using Bytes = std::vector<unsigned char, book::LargePageAllocator<unsigned char>>;

class LargePagesTest : public QObject {
    Q_OBJECT
private slots:
    void anArrayLiesInWholeLargePagesOfItsOwn_data();
    void anArrayLiesInWholeLargePagesOfItsOwn();
    void aGrowingArrayKeepsWhatItHolds();
};

void LargePagesTest::anArrayLiesInWholeLargePagesOfItsOwn_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("a megabyte") << (qsizetype(1) << 20);
    QTest::newRow("a byte more than a large page") << qsizetype(book::largePage + 1);
    QTest::newRow("five megabytes and some") << qsizetype((5 << 20) + 3);
}

// Starts on a large page's edge, and every byte of it up to the end of its last large page is
// its own to write: the mapping was trimmed at both ends, not cut into.
void LargePagesTest::anArrayLiesInWholeLargePagesOfItsOwn()
{
    QFETCH(qsizetype, size);
    Bytes bytes(size_t(size), 1);
    QCOMPARE(reinterpret_cast<std::uintptr_t>(bytes.data()) % book::largePage, std::uintptr_t(0));
    const size_t whole = (size_t(size) + book::largePage - 1) / book::largePage * book::largePage;
    bytes.data()[whole - 1] = 2;
    QCOMPARE(bytes.front(), 1);
    QCOMPARE(bytes.back(), 1);
}

// From the heap to large pages and on, as the paragraph starts of a book grow while it is
// scanned: every value comes along.
void LargePagesTest::aGrowingArrayKeepsWhatItHolds()
{
    std::vector<qint32, book::LargePageAllocator<qint32>> starts;
    for (qint32 i = 0; i < (3 << 20); ++i)
        starts.push_back(i * 7);
    for (qint32 i = 0; i < (3 << 20); i += 4099)
        QCOMPARE(starts[size_t(i)], i * 7);
    QCOMPARE(starts.back(), ((3 << 20) - 1) * 7);
}

QTEST_GUILESS_MAIN(LargePagesTest)
#include "largepages_test.moc"
