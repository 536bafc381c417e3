// SPDX-License-Identifier: GPL-3.0-or-later
#include "book/bookindexes.h"
#include "book/bookreading.h"
#include "book/fileerror.h"
#include "settings/bookmarksfile.h"
#include "settings/historyfile.h"
#include "settings/preferences.h"
#include "settings/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using settingsfile::ReadingHistory;
using settingsfile::ReadingPlace;

namespace {

// Opening for writing empties an existing file first, and the file is closed on return, so the
// bytes are there for the next reader. A failure ends the whole program, since no test means
// anything without its file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file that cannot be opened reads as empty, so comparing with bytes that are not empty also
// checks that the file is there.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat looks at the link itself where stat would follow it, which is how a link replaced by a
// file is told from one left alone. A path that does not exist gives 0, which is no file type.
mode_t typeOf(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// These paths serve as keys for places and bookmarks; the tests make no such files.
const QString bookA = QStringLiteral("/books/A.txt");
const QString bookB = QStringLiteral("/books/B.txt");
const QString bookC = QStringLiteral("/books/C.txt");

} // namespace

// The per-user files beside the settings file: the reading places, saved by every window of
// the user in turn, kept whatever becomes of their file; and none of them written through a
// link or over anything but a regular file.
class UserFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void windowsSavingInTurnKeepEachOthersPlaces();
    void aDamagedPlacesFileIsKeptAsideOnceBeforeItIsReplaced();
    void bookmarksOfTwoWindowsMergeBookByBook();
    void aDamagedBookmarksFileStaysUntilTheNextChange();
    void noSaveWritesThroughALinkOrOverAnythingButAFile_data();
    void noSaveWritesThroughALinkOrOverAnythingButAFile();
    void noSaveWritesThroughALinkLeftBesideItsFile_data();
    void noSaveWritesThroughALinkLeftBesideItsFile();
    void aStoreTooLargeToReadIsKeptAsDamagedAndReplaced();

private:
    // Holds the link targets and the files that have no place among the settings; it is removed
    // with the test object.
    QTemporaryDir elsewhere;
    QString places;
};

void UserFilesTest::initTestCase()
{
    // This comes before the first path is asked for: in test mode QStandardPaths names folders
    // apart from the user's own, and init() deletes files at the paths it is given.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(elsewhere.isValid());
    places = settings::historyFilePath();
    // The tests write files, links and FIFOs straight to these paths, and none of those calls
    // makes a missing folder.
    QVERIFY(QDir().mkpath(QFileInfo(places).path()));
    QVERIFY(QDir().mkpath(QFileInfo(settings::preferencesFilePath()).path()));
}

// Qt Test calls this before each test function and each data row, so none sees the files of the
// one before.
void UserFilesTest::init()
{
    // QFile::remove takes away a link itself and leaves its target, so links left by a failed row
    // go too. A file that is missing is no failure here.
    for (const QString& path : { places, places + QStringLiteral(".damaged"),
             settings::preferencesFilePath(), settings::bookmarksFilePath(),
             settings::bookmarksFilePath() + QStringLiteral(".damaged") })
        QFile::remove(path);
}

// Two windows read, each in its own book and both in A; the one that left A last has its place
// kept, whichever window closes last.
void UserFilesTest::windowsSavingInTurnKeepEachOthersPlaces()
{
    // Both are loaded before either is saved, so neither knows what the other is going to
    // remember.
    ReadingHistory first = settings::loadHistory();
    ReadingHistory second = settings::loadHistory();
    // The last argument is the time by which two places in one book are compared: for A, 2000
    // beats 1000.
    first.remember(bookA, { 10, 0 }, 1000);
    second.remember(bookA, { 30, 0 }, 2000);
    first.remember(bookB, { 20, 0 }, 3000);
    second.remember(bookC, { 40, 0 }, 4000);

    settings::saveHistory(second);
    // The window with the older place in A saves last. Writing its own list over the file would
    // put A back to 10 and lose C, so the save has to merge with what the file holds.
    settings::saveHistory(first);

    const ReadingHistory read = settings::loadHistory();
    QCOMPARE(read.size(), 3);
    QCOMPARE(read.placeIn(bookA), ReadingPlace({ 30, 0 }));
    QCOMPARE(read.placeIn(bookB), ReadingPlace({ 20, 0 }));
    QCOMPARE(read.placeIn(bookC), ReadingPlace({ 40, 0 }));
    // The merge also reaches the history in memory: first never remembered C itself.
    QCOMPARE(first.placeIn(bookC), ReadingPlace({ 40, 0 }));
}

void UserFilesTest::aDamagedPlacesFileIsKeptAsideOnceBeforeItIsReplaced()
{
    ReadingHistory before;
    before.remember(bookA, { 10, 0 }, 1000);
    before.remember(bookB, { 20, 0 }, 2000);
    const QByteArray bytes = before.toBytes();
    // The cut falls three bytes into A's path, so A's entry is broken, while B's, written ahead of
    // it, is still whole.
    const QByteArray cut = bytes.left(bytes.indexOf(bookA.toUtf8()) + 3);
    writeFile(places, cut);

    ReadingHistory history = settings::loadHistory();
    // Loading keeps the entries that stand whole before the damage instead of giving up the file.
    QCOMPARE(history.placeIn(bookB), ReadingPlace({ 20, 0 }));
    history.remember(bookC, { 30, 0 }, 3000);
    settings::saveHistory(history);
    // The copy must hold the damaged bytes themselves, not the part that could be read, so that
    // nothing is lost by the save.
    QCOMPARE(readFile(places + QStringLiteral(".damaged")), cut);
    QCOMPARE(settings::loadHistory().placeIn(bookB), ReadingPlace({ 20, 0 }));
    QCOMPARE(settings::loadHistory().placeIn(bookC), ReadingPlace({ 30, 0 }));

    // A whole file leaves the copy as it is; the next damaged one takes its place.
    settings::saveHistory(history);
    QCOMPARE(readFile(places + QStringLiteral(".damaged")), cut);
    // The length is given because the bytes begin with a zero, at which a plain C string would
    // end.
    const QByteArray garbage("\x00\x01 not a list", 13);
    writeFile(places, garbage);
    settings::saveHistory(history);
    QCOMPARE(readFile(places + QStringLiteral(".damaged")), garbage);
    // B and C come from the history in memory, as the garbage gives nothing to merge; A went with
    // the cut.
    QCOMPARE(settings::loadHistory().size(), 2);
}

void UserFilesTest::bookmarksOfTwoWindowsMergeBookByBook()
{
    const settingsfile::Bookmark mark { { 58, 9 }, QStringLiteral("the earth"), 1000 };
    settingsfile::Bookmarks first = settings::loadBookmarks();
    // Loaded before first is saved, so A's bookmark can survive the second save only by being
    // merged from the file.
    settingsfile::Bookmarks second = settings::loadBookmarks();
    first.set(bookA, { mark }, 1000);
    second.set(bookB, { mark }, 2000);
    settings::saveBookmarks(first);
    settings::saveBookmarks(second);
    const settingsfile::Bookmarks read = settings::loadBookmarks();
    QVERIFY(read.of(bookA) == std::vector<settingsfile::Bookmark> { mark });
    QVERIFY(read.of(bookB) == std::vector<settingsfile::Bookmark> { mark });
}

void UserFilesTest::aDamagedBookmarksFileStaysUntilTheNextChange()
{
    const QString path = settings::bookmarksFilePath();
    // The path of A is readable here but its bookmark breaks off, so A must come out with no
    // bookmarks rather than half a one.
    const QByteArray garbage("[{\"book\":\"/books/A.txt\",\"bookmarks\":[{\"start\":");
    writeFile(path, garbage);
    settingsfile::Bookmarks marks = settings::loadBookmarks();
    QVERIFY(marks.of(bookA).empty());
    // Loading must not write: until something is changed the file stays as it was found.
    QCOMPARE(readFile(path), garbage);

    marks.set(bookB, { { { 1, 0 }, QStringLiteral("x"), 5 } }, 3000);
    settings::saveBookmarks(marks);
    // The save that replaces the file puts the damaged bytes aside, as with the reading places.
    QCOMPARE(readFile(path + QStringLiteral(".damaged")), garbage);
    QCOMPARE(settings::loadBookmarks().of(bookB).size(), size_t(1));
}

void UserFilesTest::noSaveWritesThroughALinkOrOverAnythingButAFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    // Two files by three kinds give six rows; the link to a FIFO is tried on the places alone.
    for (const char* file : { "places", "preferences" }) {
        for (const char* kind : { "link to a file", "link to a null device", "FIFO" })
            QTest::addRow("%s, %s", file, kind) << file << kind;
    }
    QTest::newRow("places, link to a FIFO") << "places"
                                            << "link to a FIFO";
}

void UserFilesTest::noSaveWritesThroughALinkOrOverAnythingButAFile()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    const QString path = file == QLatin1String("places") ? places : settings::preferencesFilePath();
    const QString target = elsewhere.filePath(kind);
    const QByteArray notes("the reader's own notes\n");
    // Rows for both files share a target name for each kind, and making a node or FIFO fails where
    // something already exists.
    QFile::remove(target);
    if (kind == QLatin1String("link to a file")) {
        writeFile(target, notes);
    } else if (kind == QLatin1String("link to a null device")) {
        // A null device of the test's own, so that a fault cannot replace the system's.
        if (::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no device can be made here");
    } else {
        // A plain FIFO stands at the saved path itself. The target then does not exist, and its
        // type is 0 both before and after.
        const QString fifo = kind == QLatin1String("FIFO") ? path : target;
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    }
    if (kind.startsWith(QLatin1String("link")))
        QVERIFY(QFile::link(target, path));
    // Types are taken before saving, so one comparison below serves all the kinds.
    const mode_t pathType = typeOf(path);
    const mode_t targetType = typeOf(target);

    ReadingHistory history;
    history.remember(bookA, { 10, 0 }, 1000);
    // Neither save may let an exception out, or the test fails here. Nor may it open a FIFO for
    // plain writing: with no reader at the other end that would block for good.
    if (file == QLatin1String("places"))
        settings::saveHistory(history);
    else
        settings::saveNightPage(true);

    QCOMPARE(typeOf(path), pathType);
    QCOMPARE(typeOf(target), targetType);
    // The type alone would not tell a new link from the old one, so its target is compared as
    // well.
    if (kind.startsWith(QLatin1String("link")))
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
    if (kind == QLatin1String("link to a file"))
        QCOMPARE(readFile(target), notes);
    // The lower function reports the refusal that the two saves above keep to themselves.
    QVERIFY_THROWS_EXCEPTION(book::FileError, settings::saveWholeFile(path, "[]"));
    QFile::remove(path);
}

void UserFilesTest::noSaveWritesThroughALinkLeftBesideItsFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("settings file") << "settings file";
    QTest::newRow("reading places") << "reading places";
    QTest::newRow("damaged copy of the places") << "damaged copy";
    QTest::newRow("book index") << "book index";
}

// Whoever may write the folder of a file Tomelark saves leaves a link where the file was once
// written before it took the file's place: the link's target is left as it was, the file is
// written, and is a file, not the link.
void UserFilesTest::noSaveWritesThroughALinkLeftBesideItsFile()
{
    QFETCH(QString, file);
    const QString target = elsewhere.filePath(QStringLiteral("notes"));
    const QByteArray notes("the reader's own notes\n");
    writeFile(target, notes);
    ReadingHistory history;
    history.remember(bookA, { 10, 0 }, 1000);
    const QByteArray garbage("\x00\x01 not a list", 13);
    const QString indexFolder = elsewhere.filePath(QStringLiteral("indexes"));
    const book::BookIndexes indexes(indexFolder, 0, 0);
    const QString bookPath = elsewhere.filePath(QStringLiteral("Book.txt"));
    // The stamp and index are declared out here because the last branch's lambdas hold them by
    // reference and run after the branch has ended.
    book::FileStamp stamp;
    std::optional<book::BookIndex> index;
    QString path;
    // Each branch sets the path that is to be written, the call that writes it and a check of what
    // was written; the steps after the branches are the same for all.
    std::function<void()> save;
    std::function<bool()> saved;
    if (file == QLatin1String("settings file")) {
        path = elsewhere.filePath(QStringLiteral("Tomelark.ini"));
        save = [path] { settings::saveWholeFile(path, "saved\r\n"); };
        saved = [path] { return readFile(path) == "saved\r\n"; };
    } else if (file == QLatin1String("reading places")) {
        path = places;
        save = [&history] { settings::saveHistory(history); };
        saved = [] { return settings::loadHistory().placeIn(bookA) == ReadingPlace({ 10, 0 }); };
    } else if (file == QLatin1String("damaged copy")) {
        path = places + QStringLiteral(".damaged");
        // A damaged places file makes the save write its copy first, and that copy is the file
        // under test here.
        writeFile(places, garbage);
        save = [&history] { settings::saveHistory(history); };
        saved = [path, garbage] { return readFile(path) == garbage; };
    } else {
        writeFile(bookPath, QByteArray("a line of the book\n").repeated(100));
        book::readBook(bookPath, {}, book::defaultPieceSize, &indexes);
        // The index must be on disk before the folder is listed, so the test waits for the saving
        // to finish.
        indexes.waitForSaving();
        // The index file's name is chosen by BookIndexes, so it is looked up rather than built
        // here.
        const QStringList made
            = QDir(indexFolder).entryList({ QStringLiteral("*.index") }, QDir::Files);
        QCOMPARE(made.size(), 1);
        path = indexFolder + QLatin1Char('/') + made.first();
        stamp = book::ReadOnlyFile(bookPath).stamp();
        // Loaded while the file still exists, as save() below needs an index to write.
        index = indexes.load(bookPath, stamp);
        QVERIFY(index);
        // With the first file gone, only the save under test can make the checks of path pass.
        QVERIFY(QFile::remove(path));
        save = [&] { indexes.save(bookPath, stamp, *index); };
        saved = [&] { return indexes.load(bookPath, stamp).has_value(); };
    }
    // For the settings file in a process numbered 1234 the link is Tomelark.ini.new1234. The saves
    // run in this same process, so the number is the one they would use.
    const QString link = path + QStringLiteral(".new") + QString::number(::getpid());
    QVERIFY(QFile::link(target, link));

    save();

    QCOMPARE(readFile(target), notes);
    QCOMPARE(typeOf(path), mode_t(S_IFREG));
    QVERIFY(saved());
    // The link is still there: the save neither wrote through it nor took it away.
    QCOMPARE(typeOf(link), mode_t(S_IFLNK));
    QVERIFY(QFile::remove(link));
}

// A store far larger than any is read as none, and kept as it is until the next change, which
// then takes its place.
void UserFilesTest::aStoreTooLargeToReadIsKeptAsDamagedAndReplaced()
{
    const QString path = settings::bookmarksFilePath();
    QByteArray huge("[");
    // This is 17 MiB, or 17825792 spaces. With the brackets it is still a well-formed empty list,
    // so it is the size and not the content that makes it damaged.
    huge += QByteArray(17 << 20, ' ');
    huge += "]\n";
    writeFile(path, huge);
    settingsfile::Bookmarks marks = settings::loadBookmarks();
    QVERIFY(marks.of(bookA).empty());

    const settingsfile::Bookmark mark { { 58, 9 }, QStringLiteral("the earth"), 1000 };
    marks.set(bookA, { mark }, 1000);
    settings::saveBookmarks(marks);
    QVERIFY(settings::loadBookmarks().of(bookA) == std::vector<settingsfile::Bookmark> { mark });
    // The copy is complete, although the file was too large to be read as a store.
    QCOMPARE(readFile(path + QStringLiteral(".damaged")), huge);
}

QTEST_GUILESS_MAIN(UserFilesTest)
#include "userfiles_test.moc"
