// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/edithistory.h"

#include <QTest>

using document::Edit;
using document::EditHistory;

// Plays short scripts of edits into an edit history and compares what can be undone and redone
// afterwards. Each step of a row goes through run() into one fresh history, which the test then
// empties from the newest edit to the oldest. The rows show which edits join into one step and
// which stand apart.
class EditHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void stepsUndoneAndRedone_data();
    void stepsUndoneAndRedone();
};

namespace {

// "type 3 ab" (typed at 3), "paste 3 ab", "replace 3 x ab" (x typed over), "undo" and "redo" as
// the view calls them: undo and redo only when there is something to take back or make again.
void run(EditHistory& history, const QString& step)
{
    const QString verb = step.section(QLatin1Char(' '), 0, 0);
    const qsizetype position = step.section(QLatin1Char(' '), 1, 1).toLongLong();
    if (verb == QLatin1String("undo")) {
        // One undo takes two calls: the edit is taken off, then handed back through undone(),
        // after which it can be redone.
        if (history.canUndo())
            history.undone(history.takeToUndo());
    } else if (verb == QLatin1String("redo")) {
        if (history.canRedo())
            history.redone(history.takeToRedo());
    } else if (verb == QLatin1String("replace")) {
        // Only the third word is the removed text; all after it is inserted. "replace 1 x b" puts
        // b in place of x at 1, and the last value marks it as typed.
        history.record({ position, step.section(QLatin1Char(' '), 2, 2),
            step.section(QLatin1Char(' '), 3), true });
    } else {
        // Here the inserted text may hold spaces. The last value is true for "type" alone, so a
        // "paste" never joins a typed run.
        history.record({ position, QString(), step.section(QLatin1Char(' '), 2),
            verb == QLatin1String("type") });
    }
}

} // namespace

void EditHistoryTest::stepsUndoneAndRedone_data()
{
    QTest::addColumn<QStringList>("steps");
    // What undo takes back from then on, step by step: "position:removed>inserted".
    QTest::addColumn<QStringList>("undoable");
    QTest::addColumn<bool>("canRedo");

    QTest::newRow("a run typed") << QStringList { "type 0 a", "type 1 b", "type 2 c" }
                                 << QStringList { "0:>abc" } << false;
    QTest::newRow("a line break typed ends the run")
        << QStringList { "type 0 a", "type 1 \n", "type 2 b" }
        << QStringList { "2:>b", "1:>\n", "0:>a" } << false;
    QTest::newRow("typing elsewhere")
        << QStringList { "type 0 a", "type 5 b" } << QStringList { "5:>b", "0:>a" } << false;
    QTest::newRow("a paste between typing") << QStringList { "type 0 a", "paste 1 bc", "type 3 d" }
                                            << QStringList { "3:>d", "1:>bc", "0:>a" } << false;
    QTest::newRow("typing over a selection")
        << QStringList { "type 0 a", "replace 1 x b", "type 2 c" }
        << QStringList { "2:>c", "1:x>b", "0:>a" } << false;
    QTest::newRow("undone, to be redone")
        << QStringList { "type 0 a", "paste 1 b", "undo" } << QStringList { "0:>a" } << true;
    QTest::newRow("an edit after undo leaves nothing to redo") << QStringList { "type 0 a", "undo",
        "type 0 b", "redo" } << QStringList { "0:>b" } << false;
    // The c goes in at 2, just where the redone "ab" ends, and still becomes a step of its own.
    QTest::newRow("a redone edit stands alone")
        << QStringList { "type 0 a", "type 1 b", "undo", "redo", "type 2 c" }
        << QStringList { "2:>c", "0:>ab" } << false;
}

void EditHistoryTest::stepsUndoneAndRedone()
{
    QFETCH(QStringList, steps);
    EditHistory history;
    for (const QString& step : steps)
        run(history, step);
    // Redo is checked before the loop below, which takes edits off the history without reporting
    // them undone.
    QTEST(history.canRedo(), "canRedo");
    QStringList undoable;
    while (history.canUndo()) {
        const Edit edit = history.takeToUndo();
        undoable << QString::number(edit.position) + QLatin1Char(':') + edit.removed
                + QLatin1Char('>') + edit.inserted;
    }
    QTEST(undoable, "undoable");
}

QTEST_GUILESS_MAIN(EditHistoryTest)
#include "edithistory_test.moc"
