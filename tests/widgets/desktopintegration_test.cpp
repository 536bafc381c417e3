// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settings/storedpositions.h"

#include "testsupport.h"

#include <QAccessible>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>

namespace {

// The desktop entry's keys and their values, as a desktop reads them.
QHash<QString, QString> desktopEntry()
{
    QHash<QString, QString> keys;
    QFile file(QStringLiteral(DESKTOP_ENTRY_FOR_TESTS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

} // namespace

class DesktopIntegrationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { removeSettingsFile(); }
    void windowShowsTheProgramsIcon();
    void windowAndWidgetsHaveAccessibleNames();
    void applicationNamesItselfAsInstalled();
    void desktopEntrySpeaksTheProgramsLanguages_data();
    void desktopEntrySpeaksTheProgramsLanguages();
};

void DesktopIntegrationTest::windowShowsTheProgramsIcon()
{
    MainWindow window;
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
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QObject*> named { &window, &bookViewOf(window), &bookListOf(window),
        window.menuBar() };
    for (QObject* object : named) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(object->objectName()));
    }
    // The menu's items are named by their captions, access keys left out.
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(window.menuBar());
    QStringList items;
    for (int i = 0; i < menu->childCount(); ++i)
        items << menu->child(i)->text(QAccessible::Name);
    QCOMPARE(items, QStringList({ "Folder", "Books", "Font", "Find", "View", "About" }));
}

// The application announces itself as the build and the installed desktop entry name it, so that
// "--version" tells the truth and a desktop can match the window to its entry and icon.
void DesktopIntegrationTest::applicationNamesItselfAsInstalled()
{
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tomelark"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(PROJECT_VERSION_FOR_TESTS));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.tomelark.Tomelark"));
    QVERIFY(!QGuiApplication::windowIcon().isNull());
}

// A French or German desktop shows the program in its menus and searches in its own language, as
// the program itself speaks it; only the program's name stays the same.
void DesktopIntegrationTest::desktopEntrySpeaksTheProgramsLanguages_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("language");
    for (const char* key : { "Name", "GenericName", "Comment", "Keywords" }) {
        for (const char* language : { "fr", "de" })
            QTest::addRow("%s[%s]", key, language) << key << language;
    }
}

void DesktopIntegrationTest::desktopEntrySpeaksTheProgramsLanguages()
{
    QFETCH(QString, key);
    QFETCH(QString, language);
    const QHash<QString, QString> entry = desktopEntry();
    const QString english = entry.value(key);
    const QString translated = entry.value(key + '[' + language + ']');
    QVERIFY(!english.isEmpty());
    QVERIFY(!translated.isEmpty());
    if (key == "Name")
        QCOMPARE(translated, english);
    else
        QVERIFY(translated != english);
}

int main(int argc, char** argv)
{
    Application application(argc, argv);
    DesktopIntegrationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "desktopintegration_test.moc"
