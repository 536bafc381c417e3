// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/storedselection.h"
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settings/storedpositions.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Opens books from outside the window's own list, by path, by drop and by a book set before
// start-up, and checks that caption, text, selection, list and stored state agree afterwards.
// init() rebuilds the same small folder tree and an unshown window for each test; showWindow()
// then brings on the first activation. openFromOutside() takes the way in as a string from the
// data rows and passes files to dropOn(), which plays the file manager. Reading may finish later
// than the call that starts it, so tests call waitUntilRead() before they look. listed() sorts the
// names, so the list's own order is not tested here.
QStringList listed(const QListWidget& list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    names.sort();
    return names;
}

// Drags data onto a widget and drops it there, as a file manager would; returns whether the
// drop was taken, and with which action.
Qt::DropAction dropOn(QWidget* target, const QMimeData& data)
{
    const QPoint where(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(where, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    // A widget that refuses the drag gets no drop in real use either, so the drop event is not
    // sent.
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(where, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    // The sender asks for a move, the risky case: a file manager whose move is accepted may delete
    // the original. The receiver has to change the action to a copy itself for the result to be
    // CopyAction.
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

} // namespace

class OpenBookTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensAsADoubleClickWould_data();
    void opensAsADoubleClickWould();
    void bookThatCannotBeOpenedKeepsTheShownOne_data();
    void bookThatCannotBeOpenedKeepsTheShownOne();
    void commandLineBookOpensAtTheFirstActivation();
    void withoutABookStartUpIsUnchanged();
    void droppedTextStaysText();

private:
    void showWindow();
    void openFromOutside(const QString& how, const QString& path);

    std::unique_ptr<MainWindow> window;
    QTemporaryDir books;
    // Full path of Law/Genesis.txt, set by init(). Its folder holds a second book and a file that
    // is not a book, so the list has something to include and something to leave out.
    QString genesis;
};

void OpenBookTest::initTestCase()
{
    // With no settings file the first activation has nothing to restore, so a test starts from an
    // empty view unless it opens a book itself.
    removeSettingsFile();
    // Leaving a book writes the reading history: into Qt's test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void OpenBookTest::init()
{
    // The folder is emptied and made again under the same path, so whatever a test left there is
    // gone, while the QTemporaryDir still removes it at the end.
    QDir(books.path()).removeRecursively();
    QDir().mkpath(books.path());
    QDir(books.path()).mkdir(QStringLiteral("Law"));
    writeFile(books.filePath("Law/Genesis.txt"), "In the beginning\r\nGod created");
    writeFile(books.filePath("Law/Exodus.txt"), "Now these are the names");
    writeFile(books.filePath("Law/notes.md"), "not a book");
    writeFile(books.filePath("Psalms.txt"), "Blessed is the man");
    genesis = books.filePath(QStringLiteral("Law/Genesis.txt"));

    window = std::make_unique<MainWindow>();
}

void OpenBookTest::cleanup()
{
    window.reset();
    // The relative path row makes the books folder the current one. Some systems refuse to delete
    // a folder in use that way, which would get in the way of the next init().
    QDir::setCurrent(QDir::tempPath());
}

void OpenBookTest::showWindow()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
}

void OpenBookTest::openFromOutside(const QString& how, const QString& path)
{
    if (how == QLatin1String("path")) {
        window->openBook(path);
        waitUntilRead(*window);
        return;
    }
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    // Drops on the text arrive at the scroll area's viewport, not at the view itself, so the event
    // has to be sent there. Any other name from the rows means the window.
    QWidget* target = how == QLatin1String("drop on the text")
        ? bookViewOf(*window).viewport()
        : static_cast<QWidget*>(window.get());
    // Copied, never moved: the book stays where the file manager has it.
    QCOMPARE(dropOn(target, data), Qt::CopyAction);
}

void OpenBookTest::opensAsADoubleClickWould_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("relative");
    QTest::newRow("full path") << "path" << false;
    QTest::newRow("relative path") << "path" << true;
    QTest::newRow("drop on the text") << "drop on the text" << false;
    QTest::newRow("drop on the window") << "drop on the window" << false;
}

void OpenBookTest::opensAsADoubleClickWould()
{
    QFETCH(QString, how);
    QFETCH(bool, relative);
    showWindow();
    window->openBook(books.filePath(QStringLiteral("Psalms.txt")));
    waitUntilRead(*window);
    // A place in another book and a visible list are set up so that the checks below can tell a
    // real reset from values that were 0 and hidden all along.
    setStoredSelectionStart(bookViewOf(*window), 8);
    bookListOf(*window).setVisible(true);
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);

    QString path = genesis;
    if (relative) {
        QDir::setCurrent(books.path());
        // The detour through ".." has to be gone from the stored folder and book: they are
        // compared with the plain full path, as in the other rows.
        path = QStringLiteral("Law/../Law/Genesis.txt");
    }
    openFromOutside(how, path);
    waitUntilRead(*window);

    const QString folder = books.filePath(QStringLiteral("Law"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Genesis.txt"));
    QCOMPARE(openBookOf(*window).state().folder, folder);
    QCOMPARE(openBookOf(*window).state().book, folder + QStringLiteral("/Genesis.txt"));
    // The file has CR LF between its lines, the view's text a single LF.
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("In the beginning\nGod created"));
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 0);
    QCOMPARE(settings::storedSelectionLength(bookViewOf(*window)), 0);
    QCOMPARE(listed(bookListOf(*window)), QStringList({ "Exodus.txt", "Genesis.txt" }));
    QCOMPARE(bookListOf(*window).currentItem()->text(), QStringLiteral("Genesis.txt"));
    QVERIFY(!bookListOf(*window).isVisible());
    QCOMPARE(failures.count(), 0);
}

void OpenBookTest::bookThatCannotBeOpenedKeepsTheShownOne_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "path"
                             << "Law/Leviticus.txt";
    // This path exists but is no file, so a check for existence alone would let it through.
    QTest::newRow("a folder") << "path"
                              << "Law";
    // openFromOutside() still expects the drop to be taken as a copy. The missing file shows up
    // later, as one failure signal, not as a refused drop.
    QTest::newRow("missing, dropped") << "drop on the text"
                                      << "Law/Leviticus.txt";
}

void OpenBookTest::bookThatCannotBeOpenedKeepsTheShownOne()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    showWindow();
    window->openBook(books.filePath(QStringLiteral("Psalms.txt")));
    waitUntilRead(*window);
    setStoredSelectionStart(bookViewOf(*window), 8);
    // Folder, book and list are noted before the attempt: a failed open must not leave the new
    // folder's names beside the old text.
    const QString folder = openBookOf(*window).state().folder;
    const QString file = openBookOf(*window).state().book;
    const QStringList items = listed(bookListOf(*window));
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);

    openFromOutside(how, books.filePath(name));

    waitUntilRead(*window);

    QCOMPARE(failures.count(), 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Psalms.txt"));
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("Blessed is the man"));
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 8);
    QCOMPARE(openBookOf(*window).state().folder, folder);
    QCOMPARE(openBookOf(*window).state().book, file);
    QCOMPARE(listed(bookListOf(*window)), items);
}

void OpenBookTest::commandLineBookOpensAtTheFirstActivation()
{
    window->setBookToOpen(genesis);
    // Setting the book only notes it; nothing is opened until the window is first activated.
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QVERIFY(openBookOf(*window).state().book.isEmpty());

    showWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Genesis.txt"));
    QCOMPARE(openBookOf(*window).state().book, genesis);
    QCOMPARE(listed(bookListOf(*window)), QStringList({ "Exodus.txt", "Genesis.txt" }));

    // Opened once: coming back to the window later leaves the reader where they went.
    window->openBook(books.filePath(QStringLiteral("Psalms.txt")));
    waitUntilRead(*window);
    window->activateWindow();
    // The expected result is that nothing happens, so there is no change to wait for. A short
    // pause lets pending events run, which would include a second opening.
    QTest::qWait(20);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Psalms.txt"));
}

void OpenBookTest::withoutABookStartUpIsUnchanged()
{
    showWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QVERIFY(openBookOf(*window).state().folder.isEmpty());
    QVERIFY(openBookOf(*window).state().book.isEmpty());
    QVERIFY(bookViewOf(*window).text().isEmpty());
    QCOMPARE(bookListOf(*window).count(), 0);
}

void OpenBookTest::droppedTextStaysText()
{
    showWindow();
    QMimeData data;
    // The text is the full path of a book that exists, so only the missing URL sets it apart from
    // a dropped file. Treating text as a path would open Genesis.txt here.
    data.setText(genesis);
    dropOn(bookViewOf(*window).viewport(), data);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QVERIFY(openBookOf(*window).state().book.isEmpty());
    QCOMPARE(bookListOf(*window).count(), 0);
}

QTEST_MAIN(OpenBookTest)
#include "openbook_test.moc"
