// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/jumphistory.h"

#include <QTest>

using commands::JumpHistory;
using commands::JumpPoint;

namespace {
// All three fields get the same number, so a test can name a place by one value, and a comparison
// fails if an edit moves only some of the fields.
JumpPoint at(qsizetype position) { return { position, position, position }; }
}

class JumpHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void backAndForwardRetraceTheJumps();
    void aJumpAfterGoingBackForgetsTheWayAhead();
    void nothingAtEitherEnd();
    void keepsTheSelection();
    void placesMoveWithAnEdit_data();
    void placesMoveWithAnEdit();
};

// From 0 the reader jumps to 10, then 20, and is at 30.
void JumpHistoryTest::backAndForwardRetraceTheJumps()
{
    JumpHistory history;
    history.recordJump(at(0));
    history.recordJump(at(10));
    history.recordJump(at(20));
    // The place passed in is where the reader is now; going back keeps it as the way ahead, which
    // is why the last forward below gives 30 though no jump recorded it.
    QCOMPARE(history.back(at(30)), at(20));
    QCOMPARE(history.back(at(20)), at(10));
    QCOMPARE(history.back(at(10)), at(0));
    // With nothing left behind, the call must change nothing: the forward after it still gives 10,
    // not the 0 passed here.
    QCOMPARE(history.back(at(0)), std::nullopt);
    QCOMPARE(history.forward(at(0)), at(10));
    QCOMPARE(history.forward(at(10)), at(20));
    QCOMPARE(history.forward(at(20)), at(30));
    QCOMPARE(history.forward(at(30)), std::nullopt);
}

void JumpHistoryTest::aJumpAfterGoingBackForgetsTheWayAhead()
{
    JumpHistory history;
    history.recordJump(at(0));
    history.recordJump(at(10));
    QCOMPARE(history.back(at(20)), at(10));
    // At this point 0 lies behind and 20 ahead; the new jump puts 15 behind after 0 and drops 20.
    history.recordJump(at(15));
    QVERIFY(!history.canGoForward());
    QCOMPARE(history.back(at(40)), at(15));
    QCOMPARE(history.back(at(15)), at(0));
}

void JumpHistoryTest::nothingAtEitherEnd()
{
    JumpHistory history;
    QCOMPARE(history.back(at(5)), std::nullopt);
    // Also shows that the failed back before it did not leave 5 as a place ahead.
    QCOMPARE(history.forward(at(5)), std::nullopt);
    history.recordJump(at(0));
    history.clear();
    QCOMPARE(history.back(at(5)), std::nullopt);
}

void JumpHistoryTest::keepsTheSelection()
{
    JumpHistory history;
    // Three different values, so that a field lost or swapped would show.
    const JumpPoint selected { 40, 45, 12 };
    history.recordJump(selected);
    QCOMPARE(history.back(at(900)), selected);
}

void JumpHistoryTest::placesMoveWithAnEdit_data()
{
    QTest::addColumn<qsizetype>("place");
    QTest::addColumn<qsizetype>("moved");
    // Five units from 100 give way to twelve.
    QTest::newRow("before the edit") << qsizetype(40) << qsizetype(40);
    QTest::newRow("where text is inserted") << qsizetype(100) << qsizetype(100);
    QTest::newRow("inside what was removed") << qsizetype(103) << qsizetype(100);
    // 105 is the first place after the removed units, so it shifts by 12 - 5 = 7, while 103 falls
    // back to 100.
    QTest::newRow("just behind it") << qsizetype(105) << qsizetype(112);
    QTest::newRow("far behind it") << qsizetype(5000) << qsizetype(5007);
}

void JumpHistoryTest::placesMoveWithAnEdit()
{
    QFETCH(qsizetype, place);
    QFETCH(qsizetype, moved);
    const book::TextEdit edit { 100, 5, 12, 0 };
    JumpHistory left;
    left.recordJump(at(place));
    left.moveWith(edit);
    QCOMPARE(left.back(at(9000)), at(moved));

    // Going back from the place puts it on the way ahead, so this half checks that an edit moves
    // those places too.
    JumpHistory wentBackFrom;
    wentBackFrom.recordJump(at(0));
    QCOMPARE(wentBackFrom.back(at(place)), at(0));
    wentBackFrom.moveWith(edit);
    QCOMPARE(wentBackFrom.forward(at(0)), at(moved));
}

QTEST_GUILESS_MAIN(JumpHistoryTest)
#include "jumphistory_test.moc"
