// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "testsupport.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The lines that hold "light", far enough apart that no two are on one screen.
const QList<int> lightLines { 10, 200, 300 };

// Builds a small book with "light" on three known lines and drives a real MainWindow over it, to
// check how find-next and find-previous move, wrap round and report. A fresh window opens the book
// for each test row, so no searched text carries over from one row to the next. Tests place the
// selection by occurrence index, send keys to the book view, then compare the selection, the
// scroll position and the status line. The expected positions come from the fixture's own line
// numbers, not from the search under test.
QByteArray bookOfLight()
{
    // There is no line break after the last line, so the text has exactly 400 paragraphs and line
    // numbers serve as paragraph indexes.
    QStringList text;
    for (int line = 0; line < 400; ++line) {
        text << (lightLines.contains(line) ? QStringLiteral("let there be light, verse %1")
                                           : QStringLiteral("verse %1 in the dark"))
                    .arg(line);
    }
    return text.join(QLatin1Char('\n')).toUtf8();
}

// The status line is compared with these by its ending, so other text may stand before them.
const QString wentOnFromTheTop = QStringLiteral("Passed the end of the book, went on from the top");
const QString wentOnFromTheEnd
    = QStringLiteral("Passed the start of the book, went on from the end");

} // namespace

// Find goes on: F3 or Ctrl+G to the next occurrence, Shift+F3 or Ctrl+Shift+G to the one
// before, round the book, with what happened in the status line.
class FindNextTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void goesOnAndRoundTheBook_data();
    void goesOnAndRoundTheBook();
    void theMessageLastsUntilTheNextFind();
    void withNothingSearchedAsksWhatToFind_data();
    void withNothingSearchedAsksWhatToFind();
    void controlFAsksWhatToFind();
    void notFoundKeepsTheSelectionAndSaysSo_data();
    void notFoundKeepsTheSelectionAndSaysSo();
    void backSkipsAFindThatFoundNothing();

private:
    void find(const QString& text);
    // The index counts into lightLines, from 0 to 2, not lines or characters.
    qsizetype occurrence(int index) const;
    void select(int index);
    QString statusText() const;
    qsizetype screenRowOf(qsizetype position) const;

    QTemporaryDir books;
    QString book;
    // Declared after the directory, so that it is destroyed before the directory and the open book
    // in it are removed.
    std::unique_ptr<MainWindow> window;
};

void FindNextTest::initTestCase()
{
    // Test mode comes first, so that standard paths asked for from here on lie in Qt's test
    // locations and not among the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    removeSettingsFile();
    QVERIFY(books.isValid());
    book = books.filePath(QStringLiteral("Light.txt"));
    writeFile(book, bookOfLight());
}

void FindNextTest::init()
{
    // Key presses need an active window, hence the wait for activation. Reading is waited for
    // before the book is opened and again after, so that the title is compared once this book has
    // been read.
    window = std::make_unique<MainWindow>();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
    window->openBook(book);
    waitUntilRead(*window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Light.txt"));
}

void FindNextTest::cleanup() { window.reset(); }

// The Find command from the menu; the keys that follow wait, as a person would, for the window
// to be active again once the prompt has gone.
void FindNextTest::find(const QString& text)
{
    // The answer is prepared before the command is triggered, because the prompt opens and is
    // answered while the trigger is still running.
    answerFindPrompt(text);
    actionOf(*window, "findAction").trigger();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
}

qsizetype FindNextTest::occurrence(int index) const
{
    const bookview::TextBuffer& text = bookViewOf(*window).textBuffer();
    return text.paragraphStart(lightLines.at(index)) + 13;
}

// Selects an occurrence with its line at the top, as a Find would have left it.
void FindNextTest::select(int index)
{
    bookview::BookView& view = bookViewOf(*window);
    view.setSelection(occurrence(index), occurrence(index) + 5);
    view.showNearTop(occurrence(index), 1);
    // Guards the offset and length used above: if the fixture's wording shifts, the failure shows
    // up here and not as a puzzling search result.
    QCOMPARE(view.selectedText(), QStringLiteral("light"));
}

QString FindNextTest::statusText() const
{
    // The label is found by its object name, so the window has to keep that name.
    return window->findChild<QLabel*>(QStringLiteral("StatusLine"))->text();
}

qsizetype FindNextTest::screenRowOf(qsizetype position) const
{
    // Counts paragraphs from the one at the view's top left corner, which is row 0. This equals
    // screen rows only while no line of the book wraps; a position above the screen gives a
    // negative number.
    const bookview::BookView& view = bookViewOf(*window);
    return view.textBuffer().paragraphAt(position)
        - view.textBuffer().paragraphAt(view.positionAt(QPoint(1, 1)));
}

void FindNextTest::goesOnAndRoundTheBook_data()
{
    // The from and to columns are occurrence indexes, so going forward from 2 comes round to 0 and
    // going back from 0 comes round to 2. An empty message means that the search did not pass an
    // end of the book.
    QTest::addColumn<int>("from");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("F3") << 0 << QKeySequence(Qt::Key_F3) << 1 << QString();
    QTest::newRow("Ctrl+G") << 1 << QKeySequence(QStringLiteral("Ctrl+G")) << 2 << QString();
    QTest::newRow("F3 past the end") << 2 << QKeySequence(Qt::Key_F3) << 0 << wentOnFromTheTop;
    QTest::newRow("Shift+F3") << 2 << QKeySequence(Qt::SHIFT | Qt::Key_F3) << 1 << QString();
    QTest::newRow("Ctrl+Shift+G") << 1 << QKeySequence(QStringLiteral("Ctrl+Shift+G")) << 0
                                  << QString();
    QTest::newRow("Shift+F3 past the start")
        << 0 << QKeySequence(Qt::SHIFT | Qt::Key_F3) << 2 << wentOnFromTheEnd;
    QTest::newRow("Ctrl+Shift+G past the start")
        << 0 << QKeySequence(QStringLiteral("Ctrl+Shift+G")) << 2 << wentOnFromTheEnd;
}

void FindNextTest::goesOnAndRoundTheBook()
{
    QFETCH(int, from);
    QFETCH(QKeySequence, keys);
    QFETCH(int, to);
    QFETCH(QString, message);
    // The first Find gives the keys a text to repeat. The selection is then moved to the row's
    // starting occurrence, so that the keys have to go on from the selection and not from the last
    // result.
    find(QStringLiteral("light"));
    QCOMPARE(bookViewOf(*window).selectionStart(), occurrence(0));
    select(from);
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);

    QTest::keySequence(&bookViewOf(*window), keys);

    bookview::BookView& view = bookViewOf(*window);
    QCOMPARE(view.selectionStart(), occurrence(to));
    QCOMPARE(view.selectionEnd(), occurrence(to) + 5);
    const qsizetype row = screenRowOf(view.selectionStart());
    QVERIFY2(row >= 1 && row <= 2, qPrintable(QString::number(row)));
    // Going round the book is told in the status line only; it must not be signalled as a failure.
    QCOMPARE(failures.count(), 0);
    if (message.isEmpty())
        QVERIFY2(!statusText().contains(QStringLiteral("Passed")), qPrintable(statusText()));
    else
        QVERIFY2(statusText().endsWith(message), qPrintable(statusText()));
}

void FindNextTest::theMessageLastsUntilTheNextFind()
{
    find(QStringLiteral("light"));
    // From the last occurrence the first F3 wraps to index 0 and leaves the message; the second
    // goes on from there to index 1, which passes no end, so the message has to go.
    select(2);
    QTest::keyClick(&bookViewOf(*window), Qt::Key_F3);
    QVERIFY2(statusText().endsWith(wentOnFromTheTop), qPrintable(statusText()));
    QTest::keyClick(&bookViewOf(*window), Qt::Key_F3);
    QCOMPARE(bookViewOf(*window).selectionStart(), occurrence(1));
    QVERIFY2(!statusText().contains(QStringLiteral("Passed")), qPrintable(statusText()));
}

void FindNextTest::withNothingSearchedAsksWhatToFind_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("F3") << QKeySequence(Qt::Key_F3);
    QTest::newRow("Ctrl+G") << QKeySequence(QStringLiteral("Ctrl+G"));
    QTest::newRow("Shift+F3") << QKeySequence(Qt::SHIFT | Qt::Key_F3);
    QTest::newRow("Ctrl+Shift+G") << QKeySequence(QStringLiteral("Ctrl+Shift+G"));
}

void FindNextTest::withNothingSearchedAsksWhatToFind()
{
    QFETCH(QKeySequence, keys);
    QString caption;
    answerFindPrompt(QStringLiteral("light"), &caption);
    QTest::keySequence(&bookViewOf(*window), keys);
    // The caption is already filled when the key press returns, so the prompt was opened and
    // answered within it. Without a prompt it would still be empty.
    QCOMPARE(caption, QStringLiteral("Find"));
    // The prompt is the Find command's: it searches from the very beginning.
    QCOMPARE(bookViewOf(*window).selectionStart(), occurrence(0));
    // The backward keys give the first occurrence too, not the last, since the direction of the
    // key plays no part once the prompt is used.
    QCOMPARE(bookViewOf(*window).selectedText(), QStringLiteral("light"));
}

void FindNextTest::controlFAsksWhatToFind()
{
    select(2);
    QString caption;
    answerFindPrompt(QStringLiteral("light"), &caption);
    QTest::keyClick(&bookViewOf(*window), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(caption, QStringLiteral("Find"));
    QCOMPARE(bookViewOf(*window).selectionStart(), occurrence(0));
}

void FindNextTest::notFoundKeepsTheSelectionAndSaysSo_data()
{
    QTest::addColumn<QKeySequence>("keys");
    // An empty key sequence stands for the Find command itself.
    QTest::newRow("Find") << QKeySequence();
    QTest::newRow("F3") << QKeySequence(Qt::Key_F3);
    QTest::newRow("Shift+F3") << QKeySequence(Qt::SHIFT | Qt::Key_F3);
}

void FindNextTest::notFoundKeepsTheSelectionAndSaysSo()
{
    QFETCH(QKeySequence, keys);
    bookview::BookView& view = bookViewOf(*window);
    // The keys need an earlier search to repeat, so the failing one is made beforehand. The book
    // holds "dark" at line ends but no "darkness".
    if (!keys.isEmpty()) {
        find(QStringLiteral("darkness"));
    }
    select(1);
    // Read after select, which scrolls the view itself; a failed search then has to leave this
    // value as it is.
    const int top = view.verticalScrollBar()->value();
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);

    if (keys.isEmpty()) {
        find(QStringLiteral("darkness"));
    } else {
        QTest::keySequence(&view, keys);
    }

    QCOMPARE(view.selectionStart(), occurrence(1));
    QCOMPARE(view.selectionEnd(), occurrence(1) + 5);
    QCOMPARE(view.verticalScrollBar()->value(), top);
    QCOMPARE(failures.count(), 0);
    QVERIFY2(statusText().endsWith(QStringLiteral("\u201Cdarkness\u201D not found")),
        qPrintable(statusText()));
}

// Back returns to the place before the last search that moved the reader, not to the place
// where a search found nothing.
void FindNextTest::backSkipsAFindThatFoundNothing()
{
    bookview::BookView& view = bookViewOf(*window);
    find(QStringLiteral("light"));
    QTest::keyClick(&view, Qt::Key_F3);
    QCOMPARE(view.selectionStart(), occurrence(1));
    find(QStringLiteral("darkness"));
    // Repeats the failed "darkness" search, so the selection stays at index 1 through two searches
    // that find nothing.
    QTest::keyClick(&view, Qt::Key_F3);
    QCOMPARE(view.selectionStart(), occurrence(1));

    // The last search that moved went from index 0 to index 1, so Back gives 0. Had either failed
    // search been remembered as a move, Back would stay at 1.
    actionOf(*window, "backAction").trigger();
    QCOMPARE(view.selectionStart(), occurrence(0));
}

QTEST_MAIN(FindNextTest)
#include "findnext_test.moc"
