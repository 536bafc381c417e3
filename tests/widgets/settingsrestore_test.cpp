// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/restorereading.h"
#include "../support/storedselection.h"
#include "bookview/bookview.h"
#include "settings/save.h"
#include "settings/storedpositions.h"
#include "settingsfile/readingstate.h"
#include "settingsfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace settingstest;

namespace {

// Mixed line ends and a character outside the Basic Multilingual Plane. In stored units the
// lines start at 0, 12, 28 and 35; the emoji takes 19 and 20; the text ends at 41.
const QByteArray bookBytes = "First line\r\nSecond \xF0\x9F\x98\x80 line\nThird\rFourth";
// The same book as the view holds it, with one line feed for each kind of line end. Stored units
// count a break as two: "First line" takes 10 and its break 2, so the second line starts at 12 in
// stored units but at 11 in this string.
const QString bookText = QStringLiteral("First line\nSecond \U0001F600 line\nThird\nFourth");
// If this is still in the view after a restore, no book was shown.
const QString oldText = QStringLiteral("The text shown before the restore");

} // namespace

// Each test prepares a settings file or a scene, restores or saves, and compares the view, the
// window, the state and the bytes on disk. Positions are compared in stored units, not in
// positions of the view.
class SettingsRestoreTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aMissingFileIsTheFirstRun();
    void anUnreadableFileFailsBeforeChangingAnything();
    void appliesWhatItReadsUntilItFails_data();
    void appliesWhatItReadsUntilItFails();
    void saveRestoreSaveGivesTheSameBytes_data();
    void saveRestoreSaveGivesTheSameBytes();
    void savesWhatTheViewAndWindowShow();
    void aSaveThatCannotReplaceTheFileThrows();

private:
    void freshScene();
    // Puts the real paths into test data that was written with markers.
    QByteArray withPaths(QByteArray bytes) const;

    QTemporaryDir books;
    QString bookPath;
    std::unique_ptr<QWidget> window;
    // Owned by the window as its child, so it is valid only until the window is replaced or reset.
    bookview::BookView* bookView = nullptr;
    // Restoring fills this in as it reads. It keeps what was read even if a later line fails.
    settingsfile::ReadingState state;
};

void SettingsRestoreTest::initTestCase()
{
    QVERIFY(books.isValid());
    bookPath = books.filePath(QStringLiteral("Book.txt"));
    writeFile(bookPath, bookBytes);
}

void SettingsRestoreTest::init() { freshScene(); }

// A window at the place and size it has before any restore, showing some other text.
void SettingsRestoreTest::freshScene()
{
    // Replacing the window also deletes the previous view, so bookView must be set again below
    // before it is used. saveRestoreSaveGivesTheSameBytes relies on this to start over in the
    // middle of a test.
    window = std::make_unique<QWidget>();
    // This place and size, and the font size 18 below, are what the data rows expect wherever a
    // value was not applied.
    window->move(500, 150);
    window->resize(774, 527);
    bookView = new bookview::BookView(window.get());
    bookView->setFontSize(18);
    bookView->replaceText(oldText);
    state = { QStringLiteral("/before"), QStringLiteral("/before/Old.txt"), std::nullopt };
}

void SettingsRestoreTest::cleanup()
{
    window.reset();
    QFile::remove(settingsPath());
    // Two tests put a folder where the settings file belongs, which QFile::remove does not delete.
    // After the other tests nothing is left here to remove.
    QDir(settingsPath()).removeRecursively();
}

QByteArray SettingsRestoreTest::withPaths(QByteArray bytes) const
{
    // The temporary folder has a new name in each run, so the rows hold markers instead. Expected
    // values go through here as well, which keeps both sides the same.
    return bytes.replace("@DIR@", books.path().toUtf8()).replace("@BOOK@", bookPath.toUtf8());
}

void SettingsRestoreTest::aMissingFileIsTheFirstRun()
{
    // Without a file the result is false and no exception is thrown. The checks below show that
    // nothing was changed.
    QVERIFY(!restoreReading(*bookView, *window, state));
    QCOMPARE(state.folder, QStringLiteral("/before"));
    QCOMPARE(state.book, QStringLiteral("/before/Old.txt"));
    QCOMPARE(bookView->text(), oldText);
    QCOMPARE(measure(*window), QRect(500, 150, 774, 527));
}

void SettingsRestoreTest::anUnreadableFileFailsBeforeChangingAnything()
{
    // A folder at this path exists but cannot be read as a file, whoever runs the test.
    QVERIFY(QDir().mkpath(settingsPath()));
    QVERIFY_THROWS_EXCEPTION(std::exception, restoreReading(*bookView, *window, state));
    QCOMPARE(state.folder, QStringLiteral("/before"));
    QCOMPARE(bookView->text(), oldText);
}

// The file holds one value per line: folder, book, font size, top, left, height, width, selection
// start and selection length. Values are applied as they are read, so each failing row expects
// everything before the bad line and nothing after it.
void SettingsRestoreTest::appliesWhatItReadsUntilItFails_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("completes");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("bookShown");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");

    const QString dir = QStringLiteral("@DIR@");
    const QString book = QStringLiteral("@BOOK@");
    const QRect unmoved(500, 150, 774, 527);
    const QRect restored(300, 120, 450, 400);
    const QByteArray head = "@DIR@\r\n@BOOK@\r\n14\r\n120\r\n300\r\n400\r\n450\r\n";

    QTest::newRow("everything") << head + "12\r\n9\r\n"
                                << true << dir << book << 14 << restored << true << 12 << 9;
    QTest::newRow("LF only") << QByteArray(head + "12\r\n9\r\n").replace("\r\n", "\n") << true
                             << dir << book << 14 << restored << true << 12 << 9;
    QTest::newRow("CR only") << QByteArray(head + "12\r\n9\r\n").replace("\r\n", "\r") << true
                             << dir << book << 14 << restored << true << 12 << 9;
    // Folder and book are expected to be empty, not "/before": both are taken over before the
    // missing numbers matter.
    QTest::newRow("empty file") << QByteArray() << false << QString() << QString() << 18 << unmoved
                                << false << 0 << 0;
    // The valid 120 after the bad line must not be applied, so the window stays where it was.
    QTest::newRow("18pt on line 3") << QByteArray("@DIR@\r\n@BOOK@\r\n18pt\r\n120\r\n") << false
                                    << dir << book << 18 << unmoved << false << 0 << 0;
    // The top was read before the failure, so the window has already moved to 120 while its left
    // edge stays at 500.
    QTest::newRow("bad left") << QByteArray("@DIR@\r\n@BOOK@\r\n14\r\n120\r\n3OO\r\n400\r\n")
                              << false << dir << book << 14 << QRect(500, 120, 774, 527) << false
                              << 0 << 0;
    // The height of 400 is applied and the old width of 774 remains.
    QTest::newRow("bad width") << QByteArray(
        "@DIR@\r\n@BOOK@\r\n14\r\n120\r\n300\r\n400\r\nwide\r\n")
                               << false << dir << book << 14 << QRect(300, 120, 774, 400) << false
                               << 0 << 0;
    // The window is restored before the book is opened. The state names the missing book while the
    // view keeps its old text.
    QTest::newRow("missing book") << QByteArray(
        "@DIR@\r\n@DIR@/Gone.txt\r\n14\r\n120\r\n300\r\n400\r\n450\r\n12\r\n9\r\n")
                                  << false << dir << dir + QStringLiteral("/Gone.txt") << 14
                                  << restored << false << 0 << 0;
    QTest::newRow("no book saved")
        << QByteArray("@DIR@\r\n\r\n14\r\n120\r\n300\r\n400\r\n450\r\n") << false << dir
        << QString() << 14 << restored << false << 0 << 0;
    QTest::newRow("bad selection start")
        << head + "twelve\r\n9\r\n"
        << false << dir << book << 14 << restored << true << 0 << 0;
    // The start is applied on its own before the length is read, which leaves a caret at 12.
    QTest::newRow("bad selection length")
        << head + "12\r\nnine\r\n"
        << false << dir << book << 14 << restored << true << 12 << 0;
    // Top, left, height, width and both selection values are skipped without an error, and the
    // restore still completes. The font size of 14 is the one number applied.
    QTest::newRow("1 and below are not applied")
        << QByteArray("@DIR@\r\n@BOOK@\r\n14\r\n1\r\n0\r\n-400\r\n1\r\n1\r\n1\r\n") << true << dir
        << book << 14 << unmoved << true << 0 << 0;
    QTest::newRow("font size 0 is not applied")
        << QByteArray("@DIR@\r\n@BOOK@\r\n0\r\n120\r\n300\r\n400\r\n450\r\n12\r\n9\r\n") << true
        << dir << book << 18 << restored << true << 12 << 9;
    QTest::newRow("negative font size is not applied")
        << QByteArray("@DIR@\r\n@BOOK@\r\n-14\r\n120\r\n300\r\n400\r\n450\r\n12\r\n9\r\n") << true
        << dir << book << 18 << restored << true << 12 << 9;
    // A start past the end is drawn back to the end of the text, 41.
    QTest::newRow("start beyond the end")
        << head + "5000\r\n0\r\n"
        << true << dir << book << 14 << restored << true << 41 << 0;
    // A start of 0 is not applied either, but loading leaves the caret at 0, so the length of 5
    // counts from there.
    QTest::newRow("length from where loading left the caret")
        << head + "0\r\n5\r\n"
        << true << dir << book << 14 << restored << true << 0 << 5;
    // Unit 20 is the second half of the emoji, so the selection starts at 19. Its 4 units are the
    // emoji's two, the space and the "l".
    QTest::newRow("start inside an astral character")
        << head + "20\r\n4\r\n"
        << true << dir << book << 14 << restored << true << 19 << 4;
    // Place and size are judged apart: the position is refused, yet 450 by 400 is applied.
    QTest::newRow("off every screen keeps the position")
        << QByteArray("@DIR@\r\n@BOOK@\r\n14\r\n3000\r\n4000\r\n400\r\n450\r\n12\r\n9\r\n") << true
        << dir << book << 14 << QRect(500, 150, 450, 400) << true << 12 << 9;
    // The blank line is passed over, so 14 is still the font size and 12 the selection start. No
    // number is left for the length, which stays 0.
    QTest::newRow("blank line 3 shifts the numbers")
        << QByteArray("@DIR@\r\n@BOOK@\r\n\r\n14\r\n120\r\n300\r\n400\r\n450\r\n12\r\n") << true
        << dir << book << 14 << restored << true << 12 << 0;
    // Reading stops at this byte as if the file ended there: the top is applied and the numbers
    // after it are not. The literal is split because the digits of 300 would otherwise become part
    // of the hex escape.
    QTest::newRow("byte 26 after the top")
        << QByteArray("@DIR@\r\n@BOOK@\r\n14\r\n120\r\n\x1A"
                      "300\r\n400\r\n")
        << true << dir << book << 14 << QRect(500, 120, 774, 527) << true << 0 << 0;
}

void SettingsRestoreTest::appliesWhatItReadsUntilItFails()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, completes);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(bool, bookShown);
    writeSettings(withPaths(bytes));

    // Stays false if the restore throws, so the column covers both a result of false and an
    // exception.
    bool completed = false;
    try {
        completed = restoreReading(*bookView, *window, state);
    } catch (const std::exception&) {
    }
    QCOMPARE(completed, completes);
    QCOMPARE(state.folder, QString::fromUtf8(withPaths(folder.toUtf8())));
    QCOMPARE(state.book, QString::fromUtf8(withPaths(file.toUtf8())));
    // QTEST fetches the expected value from the named column itself, which is why these columns
    // have no QFETCH above.
    QTEST(bookView->fontSize(), "fontSize");
    QTEST(measure(*window), "geometry");
    QCOMPARE(bookView->text(), bookShown ? bookText : oldText);
    QTEST(settings::storedSelectionStart(*bookView), "selStart");
    QTEST(settings::storedSelectionLength(*bookView), "selLength");
}

void SettingsRestoreTest::saveRestoreSaveGivesTheSameBytes_data()
{
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::newRow("the astral character") << 19 << 2;
    // From 12 to 35: 14 units of text and a break, then 5 units and another break, 23 in all.
    QTest::newRow("across two line breaks") << 12 << 23;
    QTest::newRow("caret after a break") << 28 << 0;
    QTest::newRow("caret at the end") << 41 << 0;
    QTest::newRow("up to the end") << 35 << 6;
}

void SettingsRestoreTest::saveRestoreSaveGivesTheSameBytes()
{
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    // Place, size, font size and text all differ from those of freshScene, so the second save can
    // match only if the restore really applied them.
    window->move(300, 120);
    window->resize(450, 400);
    bookView->setFontSize(14);
    bookView->replaceText(bookText);
    // The start has to be set first, because the length is counted from it.
    setStoredSelectionStart(*bookView, selStart);
    settings::setStoredSelectionLength(*bookView, selLength);
    settings::save(*bookView, *window, { books.path(), bookPath, std::nullopt });
    const QByteArray first = readSettings();

    // A new window and view keep the first scene from supplying any value to the second save.
    freshScene();
    QVERIFY(restoreReading(*bookView, *window, state));
    // Saves the state filled in by the restore, so the folder and the book make the round trip
    // too.
    settings::save(*bookView, *window, state);
    QCOMPARE(readSettings(), first);
    QCOMPARE(settings::storedSelectionStart(*bookView), selStart);
    QCOMPARE(settings::storedSelectionLength(*bookView), selLength);
}

void SettingsRestoreTest::savesWhatTheViewAndWindowShow()
{
    bookView->replaceText(bookText);
    setStoredSelectionStart(*bookView, 19);
    // The 9 units from 19 are the emoji's two, the five of " line" and the two of the break, so
    // the selection ends at the start of line three.
    settings::setStoredSelectionLength(*bookView, 9);
    settings::save(*bookView, *window,
        { QStringLiteral("/home/reader/B\u00FCcher"),
            QStringLiteral("/home/reader/B\u00FCcher/\U0001F600.txt"), std::nullopt });
    // Paths are written in UTF-8 and each line ends in CR LF. The numbers are the font size, then
    // top, left, height and width, then the selection. The literals are split where a following
    // letter such as "c" would be read as part of a hex escape.
    QCOMPARE(readSettings(),
        QByteArray("/home/reader/B\xC3\xBC"
                   "cher\r\n/home/reader/B\xC3\xBC"
                   "cher/\xF0\x9F\x98\x80"
                   ".txt\r\n18\r\n150\r\n500\r\n527\r\n774\r\n19\r\n9\r\n"));
}

void SettingsRestoreTest::aSaveThatCannotReplaceTheFileThrows()
{
    // A folder with something in it takes the place of the settings file, so the save cannot put a
    // file there, even for root.
    QVERIFY(QDir().mkpath(settingsPath() + QStringLiteral("/kept")));
    QVERIFY_THROWS_EXCEPTION(std::exception, settings::save(*bookView, *window, state));
    // The failed save must not have cleared the way by deleting what was there.
    QVERIFY(QFileInfo::exists(settingsPath() + QStringLiteral("/kept")));
}

QTEST_MAIN(SettingsRestoreTest)
#include "settingsrestore_test.moc"
