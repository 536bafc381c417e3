#include "app/mainwindow.h"
#include "app/unit1.h"
#include "platform/memo.h"
#include "platform/version.h"

#include <QAccessible>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>

class DesktopIntegrationTest : public QObject {
    Q_OBJECT
private slots:
    void windowShowsTheProgramsIcon();
    void windowAndWidgetsHaveAccessibleNames();
    void versionIsTheBuildsOne();
};

void DesktopIntegrationTest::windowShowsTheProgramsIcon()
{
    TForm1 window;
    const QIcon icon = window.windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
    // The ribbon that marks the place, drawn from the installed picture: red near the top
    // right, the pale page below it, nothing in the top left corner.
    const QImage drawn = icon.pixmap(QSize(128, 128)).toImage();
    QCOMPARE(drawn.size(), QSize(128, 128));
    QCOMPARE(drawn.pixelColor(100, 20).name(), QStringLiteral("#c0392b"));
    QCOMPARE(drawn.pixelColor(80, 90).name(), QStringLiteral("#ffffd5"));
    QCOMPARE(drawn.pixelColor(2, 2).alpha(), 0);
}

void DesktopIntegrationTest::windowAndWidgetsHaveAccessibleNames()
{
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QObject*> named { &window, window.Memo, window.ListBox, window.MainMenu };
    for (QObject* object : named) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(object->objectName()));
    }
    // The menu's items are named by their captions, access keys left out.
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(window.MainMenu);
    QStringList items;
    for (int i = 0; i < menu->childCount(); ++i)
        items << menu->child(i)->text(QAccessible::Name);
    QCOMPARE(items, QStringList({ "Folder", "Books", "Font", "Find", "About" }));
}

void DesktopIntegrationTest::versionIsTheBuildsOne()
{
    QCOMPARE(platform::tomelarkVersion(), QStringLiteral(PROJECT_VERSION_FOR_TESTS));
}

QTEST_MAIN(DesktopIntegrationTest)
#include "desktopintegration_test.moc"
