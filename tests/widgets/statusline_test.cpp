// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "testsupport.h"

#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <unistd.h>

namespace {

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int line = 0; line < count; ++line)
        lines << QStringLiteral("line %1 of the book").arg(line + 1);
    return lines;
}

// One notch of the wheel, towards the end of the book.
void turnWheelDown(bookview::BookView& view)
{
    const QPoint inside(50, 50);
    // Qt gives wheel angles in eighths of a degree, so 120 is one notch of 15 degrees, and a
    // negative y scrolls down. The pixel delta stays empty, which leaves the angle to decide.
    QWheelEvent wheel(inside, view.viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
}

} // namespace

// The strip below the text says where the reader is: the share of the book before the top of
// the view and the top line's number, with the locale's digit grouping.
class StatusLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saysHowToBeginWithoutABook();
    void saysWhereTheReaderIs_data();
    void saysWhereTheReaderIs();
    void leavesTheViewItsPlace();
    void namesABookThatCannotBeOpened_data();
    void namesABookThatCannotBeOpened();
    void aMessageGoesOnTheNextMove_data();
    void aMessageGoesOnTheNextMove();

private:
    QString statusText() const { return statusLine().text(); }
    QLabel& statusLine() const;

    QTemporaryDir books;
    QString book;
    QStringList lines;
    std::unique_ptr<MainWindow> window;
};

void StatusLineTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    removeSettingsFile();
    // Fixes the digit grouping, so "2,000" does not depend on the machine's locale. It is set
    // before any window exists.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(books.isValid());
    book = books.filePath(QStringLiteral("Lines.txt"));
    lines = numberedLines(2000);
    // The file has two-character line breaks, while the expected positions below count each break
    // as one. There is none after the last line, or the book would have 2,001 lines.
    writeFile(book, lines.join(QStringLiteral("\r\n")).toUtf8());
}

void StatusLineTest::init()
{
    window = std::make_unique<MainWindow>();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
}

void StatusLineTest::cleanup() { window.reset(); }

QLabel& StatusLineTest::statusLine() const
{
    auto* label = window->findChild<QLabel*>(QStringLiteral("StatusLine"));
    // Stops the whole run, so the reference returned is never made from a null pointer.
    if (!label)
        qFatal("the window has no status line");
    return *label;
}

void StatusLineTest::saysHowToBeginWithoutABook()
{
    QCOMPARE(
        statusText(), QStringLiteral("Choose a folder of books with Folder, or drop a book here"));
}

namespace {
enum class Move { None, ScrollBar, Wheel, CtrlEnd };
}

void StatusLineTest::saysWhereTheReaderIs_data()
{
    QTest::addColumn<Move>("move");
    QTest::newRow("just opened") << Move::None;
    QTest::newRow("scroll bar") << Move::ScrollBar;
    QTest::newRow("wheel") << Move::Wheel;
    QTest::newRow("the end") << Move::CtrlEnd;
}

void StatusLineTest::saysWhereTheReaderIs()
{
    QFETCH(Move, move);
    window->openBook(book);
    waitUntilRead(*window);
    bookview::BookView& view = bookViewOf(*window);
    QScrollBar* bar = view.verticalScrollBar();
    switch (move) {
    case Move::None:
        // Returns here, because the check below that the view has moved would fail for a book just
        // opened.
        QCOMPARE(statusText(), QStringLiteral("0 %   line 1 of 2,000"));
        return;
    case Move::ScrollBar:
        bar->setValue(1234);
        break;
    case Move::Wheel:
        turnWheelDown(view);
        break;
    case Move::CtrlEnd:
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        break;
    }
    // The lines never wrap, so the scroll bar counts the book's lines.
    const int top = bar->value();
    // The top is read back from the bar, since how far a notch or Ctrl+End goes depends on the
    // view.
    QVERIFY(top > 0);
    qsizetype before = 0;
    for (int line = 0; line < top; ++line)
        before += lines.at(line).size() + 1;
    const qsizetype length = lines.join(QLatin1Char('\n')).size();
    QCOMPARE(statusText(),
        QStringLiteral("%1 %   line %2 of 2,000")
            .arg(before * 100 / length)
            .arg(QLocale().toString(top + 1)));
}

void StatusLineTest::leavesTheViewItsPlace()
{
    const QRect place = bookViewOf(*window).geometry();
    // In a window of 800 by 600 this is a view 795 wide and 550 high, starting at x 5. It must be
    // the same before and after a book is open.
    QCOMPARE(place, QRect(5, 0, window->width() - 5, window->height() - 50));
    window->openBook(book);
    waitUntilRead(*window);
    QVERIFY(!statusText().isEmpty());
    QCOMPARE(bookViewOf(*window).geometry(), place);
    QVERIFY(statusLine().isVisible());
    const QRect line = placeInWindow(statusLine());
    const QRect view = placeInWindow(bookViewOf(*window));
    // QRect::bottom() is the last row inside the rectangle, so a strip starting on the very next
    // row passes and one overlapping by a row fails.
    QVERIFY(line.top() > view.bottom());
    QVERIFY(window->rect().contains(line));
    QCOMPARE(line.left(), view.left());
    QVERIFY(statusLine().height() >= statusLine().fontMetrics().height());
}

void StatusLineTest::namesABookThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QStringLiteral("missing.txt")
                             << QStringLiteral("Cannot open missing.txt: no such file");
    QTest::newRow("a folder") << QStringLiteral("Folder.txt")
                              << QStringLiteral("Cannot open Folder.txt: not a regular file");
    QTest::newRow("no permission") << QStringLiteral("Locked.txt")
                                   << QStringLiteral("Cannot open Locked.txt: permission denied");
}

void StatusLineTest::namesABookThatCannotBeOpened()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    if (name == QLatin1String("Locked.txt") && geteuid() == 0)
        QSKIP("permission bits stop no read by root");
    // This setup runs for every data row; mkpath also succeeds when the folder is already there.
    QVERIFY(QDir(books.path()).mkpath(QStringLiteral("Folder.txt")));
    const QString locked = books.filePath(QStringLiteral("Locked.txt"));
    writeFile(locked, "closed");
    // Reading is refused but the owner may still write, which lets writeFile fill the same file
    // again in the next row.
    QVERIFY(QFile::setPermissions(locked, QFile::WriteOwner));
    window->openBook(book);
    waitUntilRead(*window);
    // Made after the good book is open, so it counts failures of the second openBook alone.
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);

    window->openBook(books.filePath(name));

    waitUntilRead(*window);
    QCOMPARE(failures.count(), 1);
    // The message follows the place after three spaces, so the place is still said. The checks
    // below show that the book open before stays open, with its title.
    QVERIFY2(statusText().endsWith(QStringLiteral("   ") + message), qPrintable(statusText()));
    QCOMPARE(openBookOf(*window).state().book, book);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Lines.txt"));
}

namespace {
enum class Navigation { Key, Wheel, Click, ScrollBar };
}

void StatusLineTest::aMessageGoesOnTheNextMove_data()
{
    QTest::addColumn<Navigation>("navigation");
    QTest::newRow("key") << Navigation::Key;
    QTest::newRow("wheel") << Navigation::Wheel;
    QTest::newRow("click") << Navigation::Click;
    QTest::newRow("scroll bar") << Navigation::ScrollBar;
}

void StatusLineTest::aMessageGoesOnTheNextMove()
{
    QFETCH(Navigation, navigation);
    window->openBook(book);
    waitUntilRead(*window);
    bookview::BookView& view = bookViewOf(*window);
    // The answer is arranged before the action that asks for it. The text occurs once in the book,
    // so finding the next one has to pass the end and come round to the same line, which brings up
    // the message.
    answerFindPrompt(QStringLiteral("line 1999 of"));
    actionOf(*window, "findAction").trigger();
    actionOf(*window, "findNextAction").trigger();
    QVERIFY2(
        statusText().endsWith(QStringLiteral("Passed the end of the book, went on from the top")),
        qPrintable(statusText()));

    switch (navigation) {
    case Navigation::Key:
        QTest::keyClick(&view, Qt::Key_Down);
        break;
    case Navigation::Wheel:
        turnWheelDown(view);
        break;
    case Navigation::Click:
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        break;
    case Navigation::ScrollBar:
        // triggerAction emits actionTriggered, as a user's click on the bar does; setValue would
        // not.
        view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    }
    // The place is still said; the message is gone.
    QVERIFY2(statusText().contains(u'%') && !statusText().contains(QStringLiteral("Passed")),
        qPrintable(statusText()));
}

QTEST_MAIN(StatusLineTest)
#include "statusline_test.moc"
