#include "app/mainwindow.h"
#include "app/unit1.h"
#include "platform/memo.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

namespace {

// Records the window's resize and activation events in the order they come.
class EventOrder : public QObject {
public:
    QStringList seen;
    QPoint placeAtFirstResize;
    bool listHiddenAtActivation = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<TForm1*>(watched);
        if (event->type() == QEvent::Resize) {
            if (!seen.contains(QLatin1String("resize")))
                placeAtFirstResize = window->pos();
            seen << QStringLiteral("resize");
        } else if (event->type() == QEvent::WindowActivate) {
            listHiddenAtActivation = !window->ListBox->isVisible();
            seen << QStringLiteral("activate");
        } else if (event->type() == QEvent::Paint) {
            seen << QStringLiteral("paint");
        }
        return false;
    }
};

} // namespace

class TForm1Test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsPlacedResizedThenActivated();
    void designValues();
    void menuBarInOrder();
    void resizeRuleLaysOutTheView_data();
    void resizeRuleLaysOutTheView();
    void onlyASizeChangeHidesTheList();
    void clickInTheViewHidesTheListAndPlacesTheCaret();

private:
    std::unique_ptr<TForm1> window;
};

void TForm1Test::init()
{
    CurrentFolder.clear();
    CurrentFile.clear();
    window = std::make_unique<TForm1>();
    Form1 = window.get();
}

void TForm1Test::cleanup()
{
    Form1 = nullptr;
    window.reset();
}

void TForm1Test::startsPlacedResizedThenActivated()
{
    EventOrder order;
    window->installEventFilter(&order);
    QCOMPARE(window->pos(), QPoint(500, 150));
    QVERIFY(window->ListBox->isVisibleTo(window.get()));

    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::qWait(50);

    QCOMPARE(order.seen.value(0), QStringLiteral("resize"));
    QCOMPARE(order.placeAtFirstResize, QPoint(500, 150));
    const auto firstActivation = order.seen.indexOf(QStringLiteral("activate"));
    QVERIFY(firstActivation > 0);
    QVERIFY(order.listHiddenAtActivation);
    QCOMPARE(window->size(), QSize(774, 527));
}

void TForm1Test::designValues()
{
    window->show();
    platform::Memo& memo = *window->Memo;
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QCOMPARE(memo.pos(), QPoint(5, 0));
    QCOMPARE(memo.palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xD5));
    QCOMPARE(memo.font().pointSize(), 18);
    QCOMPARE(QFontInfo(memo.font()).pixelSize(), 24);
    // Arial itself, or a face drawn to its metrics where it is missing.
    QVERIFY2(QStringList({ "Arial", "Liberation Sans", "Arimo" })
                 .contains(QFontInfo(memo.font()).family()),
        qPrintable(QFontInfo(memo.font()).family()));
    QCOMPARE(memo.toolTip(),
        QStringLiteral("Double-click on file name. Click outside of list to close it."));
    QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo.lineWrapMode(), platform::Memo::WidgetWidth);
    QVERIFY(!memo.isReadOnly());
    QVERIFY(memo.tabChangesFocus());
    QCOMPARE(memo.palette().color(QPalette::Inactive, QPalette::Highlight),
        memo.palette().color(QPalette::Active, QPalette::Highlight));

    QListWidget& list = *window->ListBox;
    QCOMPARE(list.geometry(), QRect(5, 0, 240, 527 - 50));
    QCOMPARE(QFontInfo(list.font()).pixelSize(), 14);
    QVERIFY(!list.isVisible());
    QCOMPARE(list.count(), 0);
}

void TForm1Test::menuBarInOrder()
{
    const QList<QAction*> items = window->MainMenu->actions();
    const QList<QAction*> expected { window->MenuItem1, window->MenuItem5, window->MenuItem2,
        window->MenuItem3, window->MenuItem4 };
    QCOMPARE(items, expected);
    QStringList captions;
    for (const QAction* item : items)
        captions << item->text();
    QCOMPARE(captions, QStringList({ "&Folder", "&Books", "F&ont", "Fi&nd", "&About" }));
    for (const QAction* item : items)
        QVERIFY(item->menu() == nullptr && item->isEnabled());
}

void TForm1Test::resizeRuleLaysOutTheView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider") << QSize(800, 527);
    QTest::newRow("larger") << QSize(1000, 700);
    QTest::newRow("narrow and low") << QSize(300, 120);
}

void TForm1Test::resizeRuleLaysOutTheView()
{
    QFETCH(QSize, size);
    window->show();
    window->ListBox->addItem(QStringLiteral("a.txt"));
    window->ListBox->setVisible(true);

    window->resize(size);
    // The rule has run inside the resize, before it returned.
    QCOMPARE(window->Memo->size(), QSize(size.width() - 5, size.height() - 50));
    QCOMPARE(window->ListBox->size(), QSize(240, size.height() - 50));
    QVERIFY(!window->ListBox->isVisible());
}

void TForm1Test::onlyASizeChangeHidesTheList()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->ListBox->addItem(QStringLiteral("a.txt"));
    window->ListBox->setVisible(true);

    window->move(520, 170);
    window->resize(window->size());
    QVERIFY(window->ListBox->isVisible());

    window->resize(window->width(), window->height() + 1);
    QVERIFY(!window->ListBox->isVisible());
}

void TForm1Test::clickInTheViewHidesTheListAndPlacesTheCaret()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->Memo->replaceText(QStringLiteral("A line of text"));
    window->ListBox->addItem(QStringLiteral("a.txt"));
    window->ListBox->setVisible(true);

    // Right of the line's end: the caret goes to the end of the line.
    QWidget* viewport = window->Memo->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 10, 10));
    QVERIFY(!window->ListBox->isVisible());
    QCOMPARE(window->Memo->selStart(), 14);
}

QTEST_MAIN(TForm1Test)
#include "mainwindow_test.moc"
