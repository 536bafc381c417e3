// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/restorereading.h"
#include "book/fileerror.h"
#include "bookview/bookview.h"
#include "settings/save.h"
#include "settings/savefile.h"
#include "settings/settingslocation.h"
#include "settings/storedpositions.h"
#include "settingsfile/readingstate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Where the settings file goes. CTest runs this program three ways: plainly, where its folder can
// be written; as an unprivileged user; and with its folder mounted read-only. The last two set
// TOMELARK_EXPECT_SETTINGS=config, since there the file must go to the configuration folder.
class SettingsLocationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void choosesTheExecutableFolderWhenWritable_data();
    void choosesTheExecutableFolderWhenWritable();
    void restoreFindsWhatSaveWrote();
    void aFailedSaveKeepsTheOldFile();

private:
    QString expectedPath() const;

    // Stands in for the user's configuration folder and is deleted together with the test object.
    QTemporaryDir config;
};

void SettingsLocationTest::initTestCase()
{
    QVERIFY(config.isValid());
    // The name and the variable are set before any path is asked for, because expectedPath counts
    // on both: the configuration folder is this temporary folder plus "/Tomelark".
    QCoreApplication::setApplicationName(QStringLiteral("Tomelark"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
}

// Each test starts without a settings file. When none was written, the removal fails quietly.
void SettingsLocationTest::cleanup() { QFile::remove(expectedPath()); }

// Works out the path independently of the code under test. An unset variable reads as empty, which
// selects the program's own folder.
QString SettingsLocationTest::expectedPath() const
{
    const bool inConfig = qgetenv("TOMELARK_EXPECT_SETTINGS") == "config";
    return (inConfig ? config.path() + QStringLiteral("/Tomelark")
                     : QCoreApplication::applicationDirPath())
        + QStringLiteral("/Tomelark.ini");
}

void SettingsLocationTest::choosesTheExecutableFolderWhenWritable_data()
{
    // The last column tells whether the settings belong beside the program or in the configuration
    // folder.
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("beside");
    QTest::newRow("build folder") << QStringLiteral("/home/reader/tomelark/build") << true << true;
    QTest::newRow("portable copy") << QStringLiteral("/media/stick/Tomelark") << true << true;
    QTest::newRow("read-only") << QStringLiteral("/media/disc/Tomelark") << false << false;
    // Root may write these; an installed program still keeps its settings per user.
    QTest::newRow("/usr/bin") << QStringLiteral("/usr/bin") << true << false;
    // The slash at the end must not hide that this folder lies in /usr.
    QTest::newRow("/usr/local/bin") << QStringLiteral("/usr/local/bin/") << true << false;
    QTest::newRow("/opt") << QStringLiteral("/opt/tomelark/bin") << true << false;
    // This is the folder passed below as the third argument; being writable does not make it a
    // place for settings.
    QTest::newRow("installed folder") << QStringLiteral("/srv/apps/bin") << true << false;
    // The path begins with the letters "/usr" but lies in another folder, so whole folder names
    // have to be compared.
    QTest::newRow("beside /usr, not in it") << QStringLiteral("/usrdata/bin") << true << true;
}

void SettingsLocationTest::choosesTheExecutableFolderWhenWritable()
{
    QFETCH(QString, executableFolder);
    QFETCH(bool, writable);
    QFETCH(bool, beside);
    // This local path hides the member of the same name; nothing is written to it.
    const QString config = QStringLiteral("/home/reader/.config/Tomelark");
    // Whether a folder can be written is answered by the lambda, so none of these paths has to
    // exist on the machine.
    const QString folder = settings::chooseSettingsFolder(executableFolder, config,
        QStringLiteral("/srv/apps/bin"), [&](const QString&) { return writable; });
    QCOMPARE(folder, beside ? executableFolder : config);
}

void SettingsLocationTest::restoreFindsWhatSaveWrote()
{
    // This checks the real choice for the running program, in whichever of the three ways it was
    // started.
    QCOMPARE(settings::settingsFilePath(), expectedPath());
    QWidget window;
    bookview::BookView bookView(&window);
    window.move(300, 120);
    settings::save(bookView, window, { QStringLiteral("/books"), QString(), std::nullopt });
    QVERIFY(QFile::exists(expectedPath()));

    QWidget next;
    bookview::BookView nextView(&next);
    // The folder starts with a value that was never saved, so finding "/books" later proves that
    // it came from the file.
    settingsfile::ReadingState state { QString(), QStringLiteral("/not/restored"), std::nullopt };
    // The file names no book: all of it is applied, and no book is shown.
    QVERIFY(!restoreReading(nextView, next, state));
    QCOMPARE(state.folder, QStringLiteral("/books"));
    QCOMPARE(state.book, QString());
    QCOMPARE(next.pos(), QPoint(300, 120));
}

void SettingsLocationTest::aFailedSaveKeepsTheOldFile()
{
    // Without this check, the save that has to fail would succeed for root.
    if (geteuid() == 0)
        QSKIP("permission bits stop no write by root");
    const QString path = expectedPath();
    settings::saveWholeFile(path, "old\r\n");
    QFile::Permissions open = QFile::permissions(QFileInfo(path).path());
    // Write permission is taken from the folder and not from the file. Overwriting the file in
    // place would still work, so the expected failure shows that saving needs to create or replace
    // an entry in the folder.
    QVERIFY(QFile::setPermissions(QFileInfo(path).path(), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY_THROWS_EXCEPTION(book::FileError, settings::saveWholeFile(path, "new\r\n"));
    // The permissions come back before the content is checked, since cleanup cannot delete the
    // file from a folder closed to writing.
    QVERIFY(QFile::setPermissions(QFileInfo(path).path(), open));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the carriage return is compared too.
    QCOMPARE(file.readAll(), QByteArray("old\r\n"));
}

QTEST_MAIN(SettingsLocationTest)
#include "settingslocation_test.moc"
