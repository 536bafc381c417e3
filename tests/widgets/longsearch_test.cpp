// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "testsupport.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <array>
#include <memory>
#include <utility>

namespace {

// Paragraphs of a book wrapped by hand at one width; in three of them, at a tenth, half and the
// very end of the book, "Jerusalem" takes the place of "software" at the start of a line, so that
// "made for Jerusalem" runs over a line break that joined lines show as a space.
struct LargeBook {
    QByteArray bytes;
    std::array<qsizetype, 3> jerusalem {};
};

LargeBook largeBook()
{
    // More than a window holds whole, so that it is held in part and read from its file.
    constexpr int paragraphs = 150000;
    const std::array<int, 3> marked { paragraphs / 10, paragraphs / 2, paragraphs - 3 };
    LargeBook book;
    book.bytes.reserve(paragraphs * 250);
    int next = 0;
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        book.bytes += "  Paragraph " + QByteArray::number(paragraph).rightJustified(7, '0')
            + " tells of a free, copyleft license made for\n";
        const bool isMarked = next < 3 && paragraph == marked[size_t(next)];
        if (isMarked)
            book.jerusalem[size_t(next++)] = book.bytes.size();
        book.bytes += isMarked ? "Jerusalem" : "software";
        book.bytes += " and other kinds of works, wrapped by hand the way\n"
                      "archive books are, so that its lines end within a few columns\n"
                      "of one width and flow on.\n\n";
    }
    return book;
}

const QString unjoinedPhrase = QStringLiteral("Jerusalem and other");
const QString joinedPhrase = QStringLiteral("made for Jerusalem");
const QRegularExpression searching(QStringLiteral("Searching\u2026 \\d+ %"));
const QString wentOnFromTheTop = QStringLiteral("Passed the end of the book, went on from the top");
const QString wentOnFromTheEnd
    = QStringLiteral("Passed the start of the book, went on from the end");

// Every thread of a pool kept busy until let go: a search aside then waits for one, under way for
// as long as the test needs it to be, whatever the machine's speed.
class HeldPool {
public:
    explicit HeldPool(QThreadPool& pool)
        : threads(pool.maxThreadCount())
        , semaphores(std::make_shared<Semaphores>())
    {
        for (int thread = 0; thread < threads; ++thread) {
            pool.start([held = semaphores] {
                held->running.release();
                held->letGo.acquire();
            });
        }
    }
    ~HeldPool() { letGo(); }
    bool isHeld() const { return semaphores->running.available() == threads; }
    void letGo()
    {
        if (!std::exchange(goneBy, true))
            semaphores->letGo.release(threads);
    }

private:
    struct Semaphores {
        QSemaphore running;
        QSemaphore letGo;
    };
    int threads;
    std::shared_ptr<Semaphores> semaphores;
    bool goneBy = false;
};

} // namespace

// Find, Find next and Find previous in a book of tens of megabytes go on aside: the window
// answers meanwhile, says how far the search is once it has gone on for half a second, and
// Escape stops it; left to finish, it finds what Find finds.
class LongSearchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aLongSearchSaysHowFarItIsAndStops_data();
    void aLongSearchSaysHowFarItIsAndStops();
    void aSecondFindTakesThePlaceOfOneUnderWay();
    void aSearchLeftToFinishFindsWhatFindFinds_data();
    void aSearchLeftToFinishFindsWhatFindFinds();

private:
    QThreadPool& searchPool() const;
    void holdPool();
    void find(const QString& text);
    QString statusText() const;
    bookview::BookView& view() const { return bookViewOf(*window); }

    QTemporaryDir books;
    QString path;
    LargeBook book;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<HeldPool> pool;
};

void LongSearchTest::initTestCase()
{
    removeSettingsFile();
    QVERIFY(books.isValid());
    path = books.filePath(QStringLiteral("Large.txt"));
    book = largeBook();
    writeFile(path, book.bytes);
}

void LongSearchTest::init()
{
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    window->openBook(path);
    waitUntilRead(*window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Large.txt"));
    QCOMPARE(view().textBuffer().size(), book.bytes.size());
}

void LongSearchTest::cleanup()
{
    pool.reset();
    window.reset();
}

// The thread that Find's searches go on.
QThreadPool& LongSearchTest::searchPool() const
{
    auto* pool = window->findChild<QThreadPool*>(QStringLiteral("SearchPool"));
    if (!pool)
        qFatal("the window has no thread for its searches");
    return *pool;
}

void LongSearchTest::holdPool()
{
    pool = std::make_unique<HeldPool>(searchPool());
    QTRY_VERIFY(pool->isHeld());
}

void LongSearchTest::find(const QString& text)
{
    answerFindPrompt(text);
    actionOf(*window, "findAction").trigger();
}

QString LongSearchTest::statusText() const
{
    return window->findChild<QLabel*>(QStringLiteral("StatusLine"))->text();
}

void LongSearchTest::aLongSearchSaysHowFarItIsAndStops_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("Escape") << true << false;
    QTest::newRow("Escape in full screen, which it leaves as it is") << true << true;
    QTest::newRow("an edit") << false << false;
}

void LongSearchTest::aLongSearchSaysHowFarItIsAndStops()
{
    QFETCH(bool, byEscape);
    QFETCH(bool, fullScreen);
    if (fullScreen) {
        actionOf(*window, "fullScreenAction").trigger();
        QVERIFY(window->isFullScreen());
    }
    const qsizetype place = view().textBuffer().paragraphStart(1000);
    view().setCursorPosition(place);
    view().showAtTop(place);
    holdPool();

    find(unjoinedPhrase);
    QTRY_VERIFY2(searching.match(statusText()).hasMatch(), qPrintable(statusText()));
    // The window answers: a page down turns the page while the search goes on.
    const int top = view().verticalScrollBar()->value();
    QTest::keyClick(&view(), Qt::Key_PageDown);
    QVERIFY(view().verticalScrollBar()->value() > top);
    const int turned = view().verticalScrollBar()->value();
    QVERIFY2(searching.match(statusText()).hasMatch(), qPrintable(statusText()));
    const qsizetype caret = view().cursorPosition();

    if (byEscape)
        QTest::keyClick(&view(), Qt::Key_Escape);
    else
        QTest::keyClick(&view(), Qt::Key_A);
    const qsizetype expected = byEscape ? caret : caret + 1;
    QVERIFY2(!statusText().contains(QStringLiteral("Searching")), qPrintable(statusText()));
    QCOMPARE(view().selectionStart(), expected);
    QCOMPARE(view().selectionEnd(), expected);
    if (byEscape)
        QCOMPARE(view().verticalScrollBar()->value(), turned);
    QCOMPARE(window->isFullScreen(), fullScreen);

    // The search stopped has nothing to show once a thread takes it, nor later.
    pool->letGo();
    searchPool().waitForDone();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(view().selectionStart(), expected);
    QCOMPARE(view().selectionEnd(), expected);
    QVERIFY2(!statusText().contains(QStringLiteral("Searching")), qPrintable(statusText()));
    // With no search under way, Escape is full screen's again.
    if (fullScreen) {
        QTest::keyClick(&view(), Qt::Key_Escape);
        QVERIFY(!window->isFullScreen());
    }
}

void LongSearchTest::aSecondFindTakesThePlaceOfOneUnderWay()
{
    holdPool();
    find(unjoinedPhrase);
    QTRY_VERIFY2(searching.match(statusText()).hasMatch(), qPrintable(statusText()));
    const QString fifth = QStringLiteral("Paragraph 0000005 tells");
    find(fifth);
    // The reader has waited already: told at once how far the new search is.
    QVERIFY2(searching.match(statusText()).hasMatch(), qPrintable(statusText()));

    pool->letGo();
    const qsizetype expected = view().textBuffer().paragraphStart(5 * 5) + 2;
    QTRY_COMPARE_WITH_TIMEOUT(view().selectionStart(), expected, 20000);
    QCOMPARE(view().selectedText(), fifth);
    QVERIFY2(!statusText().contains(QStringLiteral("Searching")), qPrintable(statusText()));
    searchPool().waitForDone();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(view().selectionStart(), expected);
}

void LongSearchTest::aSearchLeftToFinishFindsWhatFindFinds_data()
{
    QTest::addColumn<bool>("joined");
    QTest::addColumn<QString>("searched");
    // The occurrence selected before the keys: -1 for the caret at the top of the book.
    QTest::addColumn<int>("from");
    // Find itself, when none.
    QTest::addColumn<QKeySequence>("keys");
    // -1 for none.
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("Find") << false << unjoinedPhrase << -1 << QKeySequence() << 0 << QString();
    QTest::newRow("F3") << false << unjoinedPhrase << 0 << QKeySequence(Qt::Key_F3) << 1
                        << QString();
    QTest::newRow("Shift+F3") << false << unjoinedPhrase << 2
                              << QKeySequence(Qt::SHIFT | Qt::Key_F3) << 1 << QString();
    QTest::newRow("F3 past the end")
        << false << unjoinedPhrase << 2 << QKeySequence(Qt::Key_F3) << 0 << wentOnFromTheTop;
    QTest::newRow("Shift+F3 past the start")
        << false << unjoinedPhrase << 0 << QKeySequence(Qt::SHIFT | Qt::Key_F3) << 2
        << wentOnFromTheEnd;
    QTest::newRow("not found") << false << QStringLiteral("Jerusalem the golden") << 1
                               << QKeySequence() << -1
                               << QStringLiteral("\u201CJerusalem the golden\u201D not found");
    // Right after Ctrl+J, while the joins of the rest of the book are still being found.
    QTest::newRow("over a joined line break")
        << true << joinedPhrase << -1 << QKeySequence() << 0 << QString();
    QTest::newRow("over a joined line break, Shift+F3")
        << true << joinedPhrase << 0 << QKeySequence(Qt::SHIFT | Qt::Key_F3) << 2
        << wentOnFromTheEnd;
}

void LongSearchTest::aSearchLeftToFinishFindsWhatFindFinds()
{
    QFETCH(bool, joined);
    QFETCH(QString, searched);
    QFETCH(int, from);
    QFETCH(QKeySequence, keys);
    QFETCH(int, to);
    QFETCH(QString, message);
    // Where the occurrences start: the phrase over a joined break starts on the line before.
    const auto occurrence = [&](int index) {
        return book.jerusalem[size_t(index)] - (joined ? joinedPhrase.indexOf(u"Jerusalem") : 0);
    };
    bookview::BookView& bookView = view();
    // Parted, or joined at once, however the book was opened (a book wrapped by hand opens
    // joined, unless the reader parted its lines before).
    QAction& joinLines = actionOf(*window, "joinLinesAction");
    if (bookView.linesJoined())
        joinLines.trigger();
    if (joined) {
        joinLines.trigger();
        QVERIFY(bookView.linesJoined());
        QVERIFY(bookView.isJoiningPending());
    }
    QVERIFY(!bookView.linesJoined() || joined);
    if (!keys.isEmpty()) {
        // Find next and previous go on with what was last looked for.
        find(searched);
        QTRY_COMPARE_WITH_TIMEOUT(bookView.selectionStart(), occurrence(0), 20000);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    if (from >= 0) {
        bookView.setSelection(occurrence(from), occurrence(from) + searched.size());
        bookView.showNearTop(occurrence(from), 1);
    } else {
        bookView.setCursorPosition(0);
    }
    const qsizetype anchor = bookView.anchorPosition();
    const qsizetype cursor = bookView.cursorPosition();
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);

    if (keys.isEmpty())
        find(searched);
    else
        QTest::keySequence(&bookView, keys);

    if (to >= 0) {
        QTRY_COMPARE_WITH_TIMEOUT(bookView.selectionStart(), occurrence(to), 20000);
        QCOMPARE(bookView.selectionEnd(), occurrence(to) + searched.size());
        QVERIFY(bookView.isLineOnScreen(occurrence(to)));
        QTRY_COMPARE(QApplication::focusWidget(), &bookView);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(statusText().endsWith(message), 20000);
        QCOMPARE(bookView.anchorPosition(), anchor);
        QCOMPARE(bookView.cursorPosition(), cursor);
    }
    QCOMPARE(failures.count(), 0);
    QVERIFY2(!statusText().contains(QStringLiteral("Searching")), qPrintable(statusText()));
    if (message.isEmpty())
        QVERIFY2(!statusText().contains(QStringLiteral("Passed")), qPrintable(statusText()));
    else
        QVERIFY2(statusText().endsWith(message), qPrintable(statusText()));
    // Back returns to where the reader was before a search that moved them.
    if (to >= 0) {
        actionOf(*window, "backAction").trigger();
        QCOMPARE(bookView.anchorPosition(), anchor);
        QCOMPARE(bookView.cursorPosition(), cursor);
    }
}

QTEST_MAIN(LongSearchTest)
#include "longsearch_test.moc"
