// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settingsfixture.h"
#include "testsupport.h"

#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <memory>

using namespace settingstest;

namespace {

// Sends one turn of the wheel to the viewport, where a scroll area gets its mouse events. A delta
// of 120 is one notch of an ordinary mouse, and a positive one turns away from the user.
void turnWheel(bookview::BookView& view, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPoint inside(50, 50);
    QWheelEvent wheel(inside, view.viewport()->mapToGlobal(inside), QPoint(), QPoint(0, delta),
        Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
}

// The items of the view's context menu, once it pops up, and its palette.
QList<QAction*> contextMenuOf(bookview::BookView& view, QPalette* palette = nullptr)
{
    QList<QAction*> shown;
    // The list is returned straight after sendEvent(), so the menu has to run its own event loop
    // inside that call. The timer fires in that loop, reads the menu and closes it, which lets
    // sendEvent() return; it also keeps the captured references valid.
    auto* poll = new QTimer(&view);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &shown, palette] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before anything else, so that no further tick can meet the same menu.
        poll->stop();
        // Actions and palette are copied while the menu is still open. Callers should only compare
        // these pointers, since an action belonging to the menu may not outlive it.
        shown = menu->actions();
        if (palette)
            *palette = menu->palette();
        menu->close();
    });
    poll->start(10);
    const QPoint inside(20, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, view.viewport()->mapToGlobal(inside));
    QApplication::sendEvent(view.viewport(), &event);
    return shown;
}

// Lightness runs from 0 to 255. The gap between the two limits is deliberate room: a middling grey
// passes as neither dark nor light.
bool isDark(const QColor& color) { return color.lightness() < 60; }
bool isLight(const QColor& color) { return color.lightness() > 170; }

} // namespace

class ReadingComfortTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sizeKeysMoveOnePointWithinTheirLimits_data();
    void sizeKeysMoveOnePointWithinTheirLimits();
    void controlWheelChangesTheSizeInsteadOfScrolling();
    void theTopTextStaysAtTheTopWhileTheSizeChanges();
    void nightPageIsRememberedAndLeavesTheSelectionVisible();
    void aDarkDesktopKeepsTheDayPage();
    void nightPageDarkensTheWholeWindow_data();
    void nightPageDarkensTheWholeWindow();
    void contextMenuOffersTheComfortsWithTheirKeys();
    void fullScreenSavesTheNormalFrameAndEscapeLeavesIt();

private:
    std::unique_ptr<MainWindow> window;
};

void ReadingComfortTest::init()
{
    removeSettingsFile();
    // The night page is remembered from one window to the next, so the preferences go as well as
    // the settings; each test then starts by day and at the normal size of 18.
    QFile::remove(settings::preferencesFilePath());
    window = std::make_unique<MainWindow>();
}

void ReadingComfortTest::cleanup()
{
    window.reset();
    QFile::remove(settingsPath());
}

// The rows fix the rules: one point a key press, keys that stop at 6 and 96, and Ctrl+0 back to 18
// from either side.
void ReadingComfortTest::sizeKeysMoveOnePointWithinTheirLimits_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("Ctrl+Plus") << 18 << int(Qt::Key_Plus) << 19;
    QTest::newRow("Ctrl+=") << 18 << int(Qt::Key_Equal) << 19;
    QTest::newRow("Ctrl+Minus") << 18 << int(Qt::Key_Minus) << 17;
    QTest::newRow("Ctrl+Plus at the largest") << 96 << int(Qt::Key_Plus) << 96;
    QTest::newRow("Ctrl+Minus at the smallest") << 6 << int(Qt::Key_Minus) << 6;
    // A size above the limit can still be set by other means. Ctrl+Minus then goes one point down,
    // from 120 to 119, and does not drop to 96.
    QTest::newRow("Ctrl+Minus above the largest") << 120 << int(Qt::Key_Minus) << 119;
    QTest::newRow("Ctrl+0 from larger") << 40 << int(Qt::Key_0) << 18;
    QTest::newRow("Ctrl+0 from smaller") << 7 << int(Qt::Key_0) << 18;
}

void ReadingComfortTest::sizeKeysMoveOnePointWithinTheirLimits()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    // The keys are shortcuts, which Qt delivers only in an active window.
    showAndActivate(*window);
    bookview::BookView& view = bookViewOf(*window);
    view.setFontSize(from);
    QTest::keyClick(&view, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(view.fontSize(), to);
}

void ReadingComfortTest::controlWheelChangesTheSizeInsteadOfScrolling()
{
    bookview::BookView& view = bookViewOf(*window);
    // A low window over 300 lines gives the scroll bar somewhere to go, so a turn that scrolls
    // would show.
    window->resize(400, 300);
    view.replaceText(manyLines(300));
    turnWheel(view, 120, Qt::ControlModifier);
    turnWheel(view, 120, Qt::ControlModifier);
    // Two notches up from the normal 18.
    QCOMPARE(view.fontSize(), 20);
    turnWheel(view, -120, Qt::ControlModifier);
    QCOMPARE(view.fontSize(), 19);
    // The turn down is the telling one: at the top of the text a turn up could not have scrolled
    // anyway.
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    turnWheel(view, -120, Qt::NoModifier);
    QCOMPARE(view.fontSize(), 19);
    QVERIFY(view.verticalScrollBar()->value() > 0);
}

void ReadingComfortTest::theTopTextStaysAtTheTopWhileTheSizeChanges()
{
    showAndActivate(*window);
    bookview::BookView& view = bookViewOf(*window);
    view.replaceText(manyLines(300));
    view.verticalScrollBar()->setValue(120);
    const bookview::TextBuffer& text = view.textBuffer();
    const qsizetype top = text.paragraphAt(view.positionAt(QPoint(30, 2)));
    // The top line has to be well down the book, because at the very start it would stay at the
    // top whatever the size.
    QVERIFY(top > 100);
    // Starting from 18, the sizes run 19, 20, 19 and 18, and the same paragraph must be at the top
    // after each step, not just at the end.
    for (const int key : { Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_0 }) {
        QTest::keyClick(&view, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(text.paragraphAt(view.positionAt(QPoint(30, 2))), top);
    }
}

void ReadingComfortTest::nightPageIsRememberedAndLeavesTheSelectionVisible()
{
    showAndActivate(*window);
    QVERIFY(!actionOf(*window, "nightPageAction").isChecked());
    QTest::keyClick(&bookViewOf(*window), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(actionOf(*window, "nightPageAction").isChecked());

    // The new window is built before the assignment destroys the old one, so the choice must be
    // stored when the key is pressed; saving it only as the window goes would be too late.
    window = std::make_unique<MainWindow>();
    QVERIFY(actionOf(*window, "nightPageAction").isChecked());
    const QPalette night = bookViewOf(*window).palette();
    QVERIFY(isDark(night.color(QPalette::Base)));
    QVERIFY(isLight(night.color(QPalette::Text)));
    // Both groups are checked because the selection is drawn in the inactive colours when the
    // window is not the active one, and has to stay visible there.
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        const QColor highlight = night.color(group, QPalette::Highlight);
        // The highlight must stand out from the page, and the selected words from the highlight;
        // either alone would leave the selection hard to see.
        QVERIFY(qAbs(highlight.lightness() - night.color(QPalette::Base).lightness()) > 50);
        QVERIFY(
            qAbs(night.color(group, QPalette::HighlightedText).lightness() - highlight.lightness())
            > 80);
    }
    QCOMPARE(night.color(QPalette::Inactive, QPalette::Highlight),
        night.color(QPalette::Active, QPalette::Highlight));

    actionOf(*window, "nightPageAction").trigger();
    QCOMPARE(bookViewOf(*window).palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xD5));
    QCOMPARE(bookViewOf(*window).palette().color(QPalette::Text), QColor(Qt::black));
    // The return to day has to be remembered too, not only the change to night.
    window = std::make_unique<MainWindow>();
    QVERIFY(!actionOf(*window, "nightPageAction").isChecked());
    QCOMPARE(bookViewOf(*window).palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xD5));
}

void ReadingComfortTest::aDarkDesktopKeepsTheDayPage()
{
    const QPalette desktop = QApplication::palette();
    QPalette dark = desktop;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    // The palette belongs to the whole application, and the window is made after the change so
    // that it starts out on a dark desktop.
    QApplication::setPalette(dark);
    MainWindow form;
    const QPalette shown = bookViewOf(form).palette();
    // Put back before the checks: a QCOMPARE that fails returns at once, and the dark palette
    // would stay for the tests that follow.
    QApplication::setPalette(desktop);
    QCOMPARE(shown.color(QPalette::Base), QColor(0xFF, 0xFF, 0xD5));
    QCOMPARE(shown.color(QPalette::Text), QColor(Qt::black));
}

void ReadingComfortTest::nightPageDarkensTheWholeWindow_data()
{
    // Object names to look up in the window, except for "scroll bar" and "context menu", which the
    // test reaches in their own ways.
    QTest::addColumn<QString>("part");
    QTest::addColumn<QList<int>>("roles");
    const QList<int> surfaces { QPalette::Window, QPalette::Button };
    const QList<int> withBase { QPalette::Window, QPalette::Button, QPalette::Base };
    QTest::newRow("menu bar") << QStringLiteral("MainMenu") << withBase;
    QTest::newRow("View menu") << QStringLiteral("viewMenu") << withBase;
    QTest::newRow("status line") << QStringLiteral("StatusLine") << withBase;
    QTest::newRow("book list") << QStringLiteral("ListBox") << withBase;
    // The scroll bar's Base is the page's, as ever.
    QTest::newRow("scroll bar") << QStringLiteral("scroll bar") << surfaces;
    QTest::newRow("context menu") << QStringLiteral("context menu") << withBase;
}

// By night every part of the window is dark, the page as before; by day each has the desktop's
// palette again.
void ReadingComfortTest::nightPageDarkensTheWholeWindow()
{
    QFETCH(QString, part);
    QFETCH(QList<int>, roles);
    // Returns the palette the part has now and stores in desktop the one the application gives to
    // a widget of that kind, so that the two can be compared.
    const auto paletteOf = [this, &part](QPalette* desktop) {
        QPalette shown;
        bookview::BookView& view = bookViewOf(*window);
        if (part == QLatin1String("context menu")) {
            // The menu exists only while it is open, so its palette is taken during a real pop-up.
            contextMenuOf(view, &shown);
            *desktop = QApplication::palette("QMenu");
        } else {
            QWidget* widget = part == QLatin1String("scroll bar")
                ? view.verticalScrollBar()
                : window->findChild<QWidget*>(part);
            // QVERIFY returns without a value, which this lambda cannot do, so a missing part ends
            // the run here.
            if (!widget)
                qFatal("the window has no %s", qPrintable(part));
            shown = widget->palette();
            *desktop = QApplication::palette(widget);
        }
        return shown;
    };
    QPalette desktop;
    QAction& night = actionOf(*window, "nightPageAction");

    // init() removed the preferences, so the first trigger turns night on and the second turns it
    // off.
    night.trigger();
    const QPalette dark = paletteOf(&desktop);
    for (const int role : roles)
        QVERIFY2(isDark(dark.color(QPalette::ColorRole(role))), QByteArray::number(role));
    // The page has its own night colours, checked exactly; the parts around it only have to be
    // dark.
    QCOMPARE(bookViewOf(*window).palette().color(QPalette::Base), QColor(0x1C, 0x1C, 0x1C));
    QCOMPARE(bookViewOf(*window).palette().color(QPalette::Text), QColor(0xC8, 0xC8, 0xC8));

    night.trigger();
    const QPalette day = paletteOf(&desktop);
    for (const int role : roles) {
        const auto colourRole = QPalette::ColorRole(role);
        // Each group is compared, since a colour left over from the night in just one of them
        // would show only when the part is inactive or disabled.
        for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            QCOMPARE(day.color(group, colourRole), desktop.color(group, colourRole));
    }
    QCOMPARE(bookViewOf(*window).palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xD5));
}

void ReadingComfortTest::contextMenuOffersTheComfortsWithTheirKeys()
{
    const QList<QAction*> shown = contextMenuOf(bookViewOf(*window));
    for (const char* name : { "largerTextAction", "smallerTextAction", "normalSizeAction",
             "nightPageAction", "fullScreenAction" }) {
        QAction& action = actionOf(*window, name);
        // The menu must offer the window's own QAction objects, so that state and shortcut are the
        // same in both places.
        QVERIFY2(shown.contains(&action), name);
        QVERIFY2(!action.shortcut().isEmpty(), name);
        // Qt can leave shortcuts out of context menus, so the action has to ask for its key to be
        // shown.
        QVERIFY2(action.isShortcutVisibleInContextMenu(), name);
    }
    QVERIFY(!shown.contains(&actionOf(*window, "leaveFullScreenAction")));
}

void ReadingComfortTest::fullScreenSavesTheNormalFrameAndEscapeLeavesIt()
{
    showAndActivate(*window);
    // Leaving full screen is enabled only while the window fills the screen.
    QVERIFY(!actionOf(*window, "leaveFullScreenAction").isEnabled());
    const QRect normal = measure(*window);

    QTest::keyClick(&bookViewOf(*window), Qt::Key_F11);
    QVERIFY(window->isFullScreen());
    QVERIFY(actionOf(*window, "fullScreenAction").isChecked());
    // The window system may resize the window later than isFullScreen() changes. Closing before
    // the frame differs would prove nothing about which frame is saved.
    QTRY_VERIFY(measure(*window) != normal);
    window->close();
    const QList<QByteArray> lines = readSettings().split('\n');
    QVERIFY(lines.size() >= 7);
    QCOMPARE(lines.mid(3, 4),
        QList<QByteArray>({ QByteArray::number(normal.top()) + '\r',
            QByteArray::number(normal.left()) + '\r', QByteArray::number(normal.height()) + '\r',
            QByteArray::number(normal.width()) + '\r' }));

    // The first window is closed, so the way out by Escape is tried in a new one, this time
    // entering through the action and not F11.
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    actionOf(*window, "fullScreenAction").trigger();
    QVERIFY(window->isFullScreen());
    QVERIFY(actionOf(*window, "leaveFullScreenAction").isEnabled());
    QTest::keyClick(&bookViewOf(*window), Qt::Key_Escape);
    QVERIFY(!window->isFullScreen());
    QVERIFY(!actionOf(*window, "fullScreenAction").isChecked());
    QVERIFY(!actionOf(*window, "leaveFullScreenAction").isEnabled());
}

QTEST_MAIN(ReadingComfortTest)
#include "readingcomfort_test.moc"
