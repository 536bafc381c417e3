// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settings/storedpositions.h"
#include "testsupport.h"

#include <QAction>
#include <QDockWidget>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

namespace {

// Records the window's resize and activation events in the order they come.
class EventOrder : public QObject {
public:
    // One entry per event, repeats included, so a position in the list tells what came before
    // what.
    QStringList seen;
    // Taken only at the first resize; a move or resize that follows leaves it unchanged.
    QPoint placeAtFirstResize;
    // Overwritten at each activation, so it holds the list's state at the latest one.
    bool listHiddenAtActivation = false;

protected:
    // Runs before the window handles the event itself, so what is recorded is the state the event
    // finds, not the one it leaves behind.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast is unchecked: this filter may be installed on a MainWindow only.
        auto* window = static_cast<MainWindow*>(watched);
        if (event->type() == QEvent::Resize) {
            // Must come before the append below, since the first resize is recognised by the list
            // not holding one yet.
            if (!seen.contains(QLatin1String("resize")))
                placeAtFirstResize = window->pos();
            seen << QStringLiteral("resize");
        } else if (event->type() == QEvent::WindowActivate) {
            listHiddenAtActivation = !bookListOf(*window).isVisible();
            seen << QStringLiteral("activate");
        } else if (event->type() == QEvent::Paint) {
            seen << QStringLiteral("paint");
        }
        // Returning false lets the event go on to the window; true would swallow it, and the
        // window would neither lay itself out nor paint.
        return false;
    }
};

} // namespace

// Checks a window without a book: its start-up, fixed measures, menu bar, shortcuts, and how the
// view and the book list share its area. Each test gets a window of its own, built but not yet
// shown, so a test that depends on layout, exposure or activation shows it first. The settings
// file is removed once, before the first test, and the tests then run in the order of their
// declarations.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsPlacedResizedThenActivated();
    void designValues();
    void menuBarInOrder();
    void commandsAnswerTheDesktopsStandardKeys_data();
    void commandsAnswerTheDesktopsStandardKeys();
    void resizeRuleLaysOutTheView_data();
    void resizeRuleLaysOutTheView();
    void onlyASizeChangeHidesTheList();
    void aSidePanelTakesRoomBesideTheText_data();
    void aSidePanelTakesRoomBesideTheText();
    void clickInTheViewHidesTheListAndPlacesTheCaret();

private:
    std::unique_ptr<MainWindow> window;
};

void MainWindowTest::initTestCase() { removeSettingsFile(); }

// Runs before each data row as well as each plain test, so rows don't inherit a size or an open
// list from one another.
void MainWindowTest::init() { window = std::make_unique<MainWindow>(); }

void MainWindowTest::cleanup() { window.reset(); }

// Checks the order of the start-up by recording the window's events from before it is shown: the
// place is set on construction, the size comes with the showing, and the book list is already
// hidden when activation arrives.
void MainWindowTest::startsPlacedResizedThenActivated()
{
    // Destroyed at the end of this test, before the window is; Qt drops a destroyed filter from
    // the objects it watched.
    EventOrder order;
    window->installEventFilter(&order);
    QCOMPARE(window->pos(), QPoint(500, 150));
    // The window isn't shown yet, so isVisible() would be false for any child; isVisibleTo() asks
    // whether the list would appear along with the window.
    QVERIFY(bookListOf(*window).isVisibleTo(window.get()));

    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
    // Lets events still queued after activation arrive, so that the size checked at the end is the
    // settled one.
    QTest::qWait(50);

    QCOMPARE(order.seen.value(0), QStringLiteral("resize"));
    QCOMPARE(order.placeAtFirstResize, QPoint(500, 150));
    const auto firstActivation = order.seen.indexOf(QStringLiteral("activate"));
    // An index of -1 would mean no activation, and 0 one before the resize. With "resize",
    // "paint", "activate" it is 2.
    QVERIFY(firstActivation > 0);
    QVERIFY(order.listHiddenAtActivation);
    QCOMPARE(window->size(), QSize(774, 527));
}

void MainWindowTest::designValues()
{
    window->show();
    bookview::BookView& bookView = bookViewOf(*window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QCOMPARE(bookView.pos(), QPoint(5, 0));
    QCOMPARE(bookView.palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xD5));
    QCOMPARE(bookView.font().pointSize(), 18);
    // 18 points come to 24 pixels at 96 dots per inch: 18 * 96 / 72. At another logical resolution
    // this comparison fails.
    QCOMPARE(QFontInfo(bookView.font()).pixelSize(), 24);
    // Arial itself, or a face drawn to its metrics where it is missing.
    QVERIFY2(QStringList({ "Arial", "Liberation Sans", "Arimo" })
                 .contains(QFontInfo(bookView.font()).family()),
        qPrintable(QFontInfo(bookView.font()).family()));
    QCOMPARE(bookView.toolTip(),
        QStringLiteral("Double-click on file name. Click outside of list to close it."));
    // The scroll bar stands beside even a text that fits; lines wrap instead of scrolling aside.
    bookView.replaceText(QStringLiteral("A short text"));
    QVERIFY(bookView.verticalScrollBar()->isVisible());
    QVERIFY(!bookView.horizontalScrollBar()->isVisible());
    QCOMPARE(bookView.palette().color(QPalette::Inactive, QPalette::Highlight),
        bookView.palette().color(QPalette::Active, QPalette::Highlight));

    QListWidget& list = bookListOf(*window);
    // The list starts at the view's left edge and is 50 pixels lower than the window: 527 - 50 =
    // 477.
    QCOMPARE(list.geometry(), QRect(5, 0, 240, 527 - 50));
    QCOMPARE(QFontInfo(list.font()).pixelSize(), 14);
    QVERIFY(!list.isVisible());
    QCOMPARE(list.count(), 0);
}

void MainWindowTest::menuBarInOrder()
{
    auto* viewMenu = window->findChild<QMenu*>(QStringLiteral("viewMenu"));
    QVERIFY(viewMenu);
    const QList<QAction*> items = window->menuBar()->actions();
    const QList<QAction*> expected { &actionOf(*window, "folderAction"),
        &actionOf(*window, "booksAction"), &actionOf(*window, "fontAction"),
        &actionOf(*window, "findAction"), viewMenu->menuAction(),
        &actionOf(*window, "aboutAction") };
    // Compares pointers, so the entries must be these very actions, in this order and with none
    // besides.
    QCOMPARE(items, expected);
    QStringList captions;
    for (const QAction* item : items)
        captions << item->text();
    QCOMPARE(captions, QStringList({ "&Folder", "&Books", "F&ont", "Fi&nd", "&View", "&About" }));
    // Only the View entry may open a menu; for the others menu() must be null, which makes them
    // plain commands in the bar.
    for (const QAction* item : items)
        QVERIFY(item->menu() == (item == viewMenu->menuAction() ? viewMenu : nullptr)
            && item->isEnabled());
    QAction& readOnly = actionOf(*window, "readOnlyAction");
    QVERIFY(viewMenu->actions().contains(&readOnly));
    QCOMPARE(readOnly.text(), QStringLiteral("&Read Only"));
    // The entry shows the mode it sets with its check mark.
    readOnly.trigger();
    QVERIFY(readOnly.isChecked() && bookViewOf(*window).isReadOnly());
}

void MainWindowTest::commandsAnswerTheDesktopsStandardKeys_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QKeySequence::StandardKey>("standard");
    QTest::addColumn<QKeySequence>("shown");
    QTest::newRow("find next") << QByteArray("findNextAction") << QKeySequence::FindNext
                               << QKeySequence(Qt::Key_F3);
    QTest::newRow("find previous") << QByteArray("findPreviousAction") << QKeySequence::FindPrevious
                                   << QKeySequence(Qt::SHIFT | Qt::Key_F3);
    QTest::newRow("larger text") << QByteArray("largerTextAction") << QKeySequence::ZoomIn
                                 << QKeySequence(Qt::CTRL | Qt::Key_Plus);
    QTest::newRow("smaller text") << QByteArray("smallerTextAction") << QKeySequence::ZoomOut
                                  << QKeySequence(Qt::CTRL | Qt::Key_Minus);
    QTest::newRow("full screen") << QByteArray("fullScreenAction") << QKeySequence::FullScreen
                                 << QKeySequence(Qt::Key_F11);
}

// Our own keys stay first, the one shown beside the command; the desktop's keys for it work too,
// each bound once.
void MainWindowTest::commandsAnswerTheDesktopsStandardKeys()
{
    QFETCH(QByteArray, action);
    QFETCH(QKeySequence::StandardKey, standard);
    QFETCH(QKeySequence, shown);
    const QList<QKeySequence> keys = actionOf(*window, action.constData()).shortcuts();
    QCOMPARE(keys.value(0), shown);
    // The bindings depend on the platform. Where it has none for a command, the loop checks
    // nothing and only the first key is tested.
    for (const QKeySequence& key : QKeySequence::keyBindings(standard)) {
        QVERIFY2(keys.contains(key), qPrintable(key.toString()));
        // Catches a key listed twice when the desktop's binding is also our own, as F3 can be for
        // find next.
        QCOMPARE(keys.count(key), 1);
    }
}

void MainWindowTest::resizeRuleLaysOutTheView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider") << QSize(800, 527);
    QTest::newRow("larger") << QSize(1000, 700);
    QTest::newRow("narrow and low") << QSize(300, 120);
}

void MainWindowTest::resizeRuleLaysOutTheView()
{
    QFETCH(QSize, size);
    window->show();
    bookListOf(*window).addItem(QStringLiteral("a.txt"));
    // Opened first, so that finding it hidden after the resize proves the resize closed it.
    bookListOf(*window).setVisible(true);

    window->resize(size);
    // The rule has run inside the resize, before it returned.
    QCOMPARE(bookViewOf(*window).size(), QSize(size.width() - 5, size.height() - 50));
    // The list keeps its width whatever the window's: at 300 by 120 it is 240 by 70, beside a view
    // of 295 by 70.
    QCOMPARE(bookListOf(*window).size(), QSize(240, size.height() - 50));
    QVERIFY(!bookListOf(*window).isVisible());
}

void MainWindowTest::onlyASizeChangeHidesTheList()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    bookListOf(*window).addItem(QStringLiteral("a.txt"));
    bookListOf(*window).setVisible(true);

    window->move(520, 170);
    // Asking for the size the window already has brings no resize event, so neither this nor the
    // move may close the list.
    window->resize(window->size());
    QVERIFY(bookListOf(*window).isVisible());

    // One pixel of height is enough to count as a change of size.
    window->resize(window->width(), window->height() + 1);
    QVERIFY(!bookListOf(*window).isVisible());
}

void MainWindowTest::aSidePanelTakesRoomBesideTheText_data()
{
    QTest::addColumn<Qt::DockWidgetArea>("side");
    QTest::newRow("left") << Qt::LeftDockWidgetArea;
    QTest::newRow("right") << Qt::RightDockWidgetArea;
}

// A panel beside the text narrows the view, which stays whole and uncovered between the panel
// and the window's other edge; once the panel is gone, the view is as designed again.
void MainWindowTest::aSidePanelTakesRoomBesideTheText()
{
    QFETCH(Qt::DockWidgetArea, side);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect designed = bookViewOf(*window).geometry();
    // The view's place in the window, widened by the 5 pixel margin on its left. With the panel
    // in, the view must still lie within this area.
    const QRect textArea = placeInWindow(bookViewOf(*window)).adjusted(-5, 0, 0, 0);
    auto* panel = new QDockWidget(QStringLiteral("Panel"), window.get());
    auto* contents = new QWidget(panel);
    contents->setMinimumWidth(200);
    panel->setWidget(contents);

    window->addDockWidget(side, panel);
    // The dock layout settles through the event loop, hence the retries. The contents are at least
    // 200 pixels wide, so the view must lose more than that.
    QTRY_VERIFY(panel->isVisible() && bookViewOf(*window).width() < designed.width() - 200);
    const QRect view = placeInWindow(bookViewOf(*window));
    const QRect panelPlace = placeInWindow(*panel);
    QVERIFY(!view.intersects(panelPlace));
    QVERIFY(textArea.contains(view));
    QCOMPARE(view.height(), designed.height());
    // QRect's right() is the last column inside the rectangle, so the strict comparison means that
    // the two share no column.
    QVERIFY(side == Qt::LeftDockWidgetArea ? view.left() > panelPlace.right()
                                           : view.right() < panelPlace.left());

    // Takes the panel out of the layout and hides it without deleting it; the window stays its
    // parent and destroys it in cleanup.
    window->removeDockWidget(panel);
    QTRY_COMPARE(bookViewOf(*window).geometry(), designed);
}

void MainWindowTest::clickInTheViewHidesTheListAndPlacesTheCaret()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    bookViewOf(*window).replaceText(QStringLiteral("A line of text"));
    bookListOf(*window).addItem(QStringLiteral("a.txt"));
    bookListOf(*window).setVisible(true);

    // Right of the line's end: the caret goes to the end of the line.
    QWidget* viewport = bookViewOf(*window).viewport();
    // Ten pixels down falls on the first line, and ten from the right edge is well past this short
    // text.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 10, 10));
    QVERIFY(!bookListOf(*window).isVisible());
    // "A line of text" has 14 characters, so position 14 is just after the last one.
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 14);
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
