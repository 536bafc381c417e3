// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/storedselection.h"
#include "bookview/bookview.h"
#include "settings/storedpositions.h"
#include "textcursor.h"

#include <QTest>

// The view's positions as the settings file stores them: UTF-16 code units, each line break
// counting two.
class StoredPositionsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyPositionCountsBreaksTwice();
    void setsTheSelectionInStoredUnits_data();
    void setsTheSelectionInStoredUnits();

private:
    std::unique_ptr<QWidget> window;
    bookview::BookView* bookView = nullptr;
};

namespace {
const QString text = QStringLiteral("a\U0001F600b\n\ncd\U0001F4D6\nend");
}

void StoredPositionsTest::init()
{
    window = std::make_unique<QWidget>();
    bookView = new bookview::BookView(window.get());
    bookView->replaceText(text);
}

void StoredPositionsTest::cleanup() { window.reset(); }

// A selection made in the view, from every position to every later one, reads back as a count
// by hand would give it.
void StoredPositionsTest::everyPositionCountsBreaksTwice()
{
    QList<int> stored { 0 };
    for (const QChar unit : text)
        stored.append(stored.last() + (unit == QLatin1Char('\n') ? 2 : 1));
    for (int from = 0; from <= text.size(); ++from) {
        for (int to = from; to <= text.size(); ++to) {
            auto cursor = textCursor(*bookView);
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            setTextCursor(*bookView, cursor);
            QCOMPARE(settings::storedSelectionStart(*bookView), stored[from]);
            QCOMPARE(settings::storedSelectionLength(*bookView), stored[to] - stored[from]);
        }
    }
}

void StoredPositionsTest::setsTheSelectionInStoredUnits_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("selected");

    // Stored: a 0, emoji 1-2, b 3, breaks 4-5 and 6-7, c 8, d 9, book 10-11, break 12-13,
    // "end" 14-16, the end of the text 17.
    QTest::newRow("after an astral character") << 3 << 1 << 3 << 1 << QStringLiteral("b");
    QTest::newRow("an astral character") << 1 << 2 << 1 << 2 << QStringLiteral("\U0001F600");
    QTest::newRow("inside an astral character") << 2 << 0 << 1 << 0 << QString();
    QTest::newRow("ending inside an astral character") << 9 << 2 << 9 << 1 << QStringLiteral("d");
    QTest::newRow("inside a line break") << 5 << 0 << 4 << 0 << QString();
    QTest::newRow("across an empty line") << 3 << 6 << 3 << 6 << QStringLiteral("b\n\nc");
    QTest::newRow("ending inside a line break") << 3 << 2 << 3 << 1 << QStringLiteral("b");
    QTest::newRow("start beyond the end") << 500 << 0 << 17 << 0 << QString();
    QTest::newRow("start far beyond the end") << INT_MAX << 5 << 17 << 0 << QString();
    QTest::newRow("length beyond the end") << 14 << INT_MAX << 14 << 3 << QStringLiteral("end");
    QTest::newRow("negative start and length") << -5 << -5 << 0 << 0 << QString();
}

void StoredPositionsTest::setsTheSelectionInStoredUnits()
{
    QFETCH(int, start);
    QFETCH(int, length);
    setStoredSelectionStart(*bookView, start);
    settings::setStoredSelectionLength(*bookView, length);
    QTEST(settings::storedSelectionStart(*bookView), "selStart");
    QTEST(settings::storedSelectionLength(*bookView), "selLength");
    // Some views give a break in the selected text as U+2029, as QTextCursor does.
    QTEST(
        textCursor(*bookView).selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
        "selected");
}

QTEST_MAIN(StoredPositionsTest)
#include "storedpositions_test.moc"
