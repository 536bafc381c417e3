// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/storedselection.h"
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settings/storedpositions.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers the folder chooser as a person would: types the folder and confirms, or cancels when
// the folder is empty.
void answerChooser(const QString& folder)
{
    // The folder is captured by value, since the handler runs after this function has returned.
    whenModalShows([folder](QWidget* dialog) {
        // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class and still reaches the override.
        auto* chooser = qobject_cast<QDialog*>(dialog);
        QVERIFY(qobject_cast<QFileDialog*>(dialog));
        if (folder.isEmpty()) {
            chooser->reject();
            return;
        }
        // This is the object name of the name field in Qt's own file dialog; a platform's native
        // dialog has no such child widget. accept() takes the path from the field.
        chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder);
        chooser->accept();
    });
}

} // namespace

// Drives the book list through the window's actions, mouse and keys. Each test, and each data row,
// gets a new window and a freshly filled folder, so one test may delete or rewrite books without
// upsetting the next. chooseFolder() fills the list, openListed() opens a name from it, and the
// tests then compare the list, the view, the title and the open book's state.
class BookListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void folderListsItsBooks();
    void folderWithoutBooksLeavesTheListAsItWas();
    void cancelChangesNothingButShowsAFilledList();
    void chooserOpensInTheCurrentFolder();
    void booksShowsOnlyAFilledList();
    void doubleClickOpensTheBook();
    void failedOpenBeepsAndKeepsTheView();
    void doubleClickBelowTheNamesOpensNothing();
    void reopeningTheShownBookKeepsTheReadingPosition();
    void keysMoveInTheListAndReturnOpens_data();
    void keysMoveInTheListAndReturnOpens();
    void escapeHidesTheList();

private:
    void chooseFolder(const QString& folder);
    void openListed(const QString& name);

    // Made in init() and destroyed in cleanup(), so no window state carries over between tests.
    std::unique_ptr<MainWindow> window;
    // One path for the whole run; init() renews what is in it.
    QTemporaryDir books;
};

void BookListTest::initTestCase()
{
    // Done before the first window exists, so that none starts from settings left by an earlier
    // run.
    removeSettingsFile();
    // Leaving a book writes the reading history: into Qt's test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void BookListTest::init()
{
    window = std::make_unique<MainWindow>();
    window->show();
    // Clicks are aimed at item rectangles, so the window has to be on screen with its layout done.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // removeRecursively() deletes the folder itself as well, so it has to be made again before
    // files are written.
    QDir(books.path()).removeRecursively();
    QDir().mkpath(books.path());
    // Of the five entries made here three count as books: the ending matches in either case and
    // hidden files are included, while another ending or a directory named like a book is left
    // out.
    writeFile(books.filePath("Genesis.txt"), "In the beginning\r\nGod created");
    writeFile(books.filePath("SHOUT.TXT"), "capitals");
    writeFile(books.filePath(".hidden.txt"), "hidden");
    writeFile(books.filePath("notes.md"), "not a book");
    QDir(books.path()).mkdir(QStringLiteral("folder.txt"));
}

void BookListTest::cleanup() { window.reset(); }

void BookListTest::chooseFolder(const QString& folder)
{
    // The answer must be waiting before the action opens the chooser.
    answerChooser(folder);
    actionOf(*window, "folderAction").trigger();
}

void BookListTest::openListed(const QString& name)
{
    const auto found = bookListOf(*window).findItems(name, Qt::MatchExactly);
    // A failed comparison returns from this helper only; the calling test goes on to its next
    // line.
    QCOMPARE(found.size(), 1);
    bookListOf(*window).setCurrentItem(found.first());
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the list widget.
    QTest::mouseDClick(bookListOf(*window).viewport(), Qt::LeftButton, {},
        bookListOf(*window).visualItemRect(found.first()).center());
    // Reading may still be under way after the click; waiting here lets callers compare the state
    // at once.
    waitUntilRead(*window);
}

void BookListTest::folderListsItsBooks()
{
    chooseFolder(books.path());
    QCOMPARE(openBookOf(*window).state().folder, books.path());
    QStringList listed;
    for (int i = 0; i < bookListOf(*window).count(); ++i)
        listed << bookListOf(*window).item(i)->text();
    // Sorted so that the check does not rest on the order in which the names are listed.
    listed.sort();
    QCOMPARE(listed, QStringList({ ".hidden.txt", "Genesis.txt", "SHOUT.TXT" }));
    QVERIFY(bookListOf(*window).isVisible());
    // A newly filled list has no current row until a book is opened or picked.
    QCOMPARE(bookListOf(*window).currentRow(), -1);
}

void BookListTest::folderWithoutBooksLeavesTheListAsItWas()
{
    QTemporaryDir empty;
    // The folder chosen has no books, so a list that was hidden and empty stays that way.
    chooseFolder(empty.path());
    QCOMPARE(bookListOf(*window).count(), 0);
    QVERIFY(!bookListOf(*window).isVisible());

    chooseFolder(books.path());
    // Now the list holds three names and is showing. They are cleared, since the count drops to 0,
    // but the list stays visible; what is left as it was is its visibility, not its contents.
    chooseFolder(empty.path());
    QCOMPARE(bookListOf(*window).count(), 0);
    QVERIFY(bookListOf(*window).isVisible());
    // The action does not hide a list that is already showing, even an empty one.
    actionOf(*window, "booksAction").trigger();
    QVERIFY(bookListOf(*window).isVisible());
}

void BookListTest::cancelChangesNothingButShowsAFilledList()
{
    // An empty string makes the handler cancel. Nothing has been listed yet, so there is nothing
    // to show.
    chooseFolder(QString());
    QVERIFY(openBookOf(*window).state().folder.isEmpty());
    QVERIFY(!bookListOf(*window).isVisible());

    chooseFolder(books.path());
    // Hidden by hand, so that the list being visible at the end can only come from the cancelled
    // chooser.
    bookListOf(*window).setVisible(false);
    chooseFolder(QString());
    QCOMPARE(openBookOf(*window).state().folder, books.path());
    QCOMPARE(bookListOf(*window).count(), 3);
    QVERIFY(bookListOf(*window).isVisible());
}

void BookListTest::chooserOpensInTheCurrentFolder()
{
    QTemporaryDir other;
    writeFile(other.filePath(QStringLiteral("Other.txt")), "other");
    // Opening a book by its path also makes that book's folder the current one, without the
    // chooser having been used.
    window->openBook(other.filePath(QStringLiteral("Other.txt")));
    waitUntilRead(*window);
    // Shared with both handlers by value, so the string lives as long as either of them does.
    auto opened = std::make_shared<QString>();
    whenModalShows([opened](QWidget* dialog) {
        *opened = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
        static_cast<QDialog*>(dialog)->reject();
    });
    actionOf(*window, "folderAction").trigger();
    QCOMPARE(*opened, QDir(other.path()).absolutePath());

    // A folder chosen from the chooser replaces the one that came from the opened book.
    chooseFolder(books.path());
    whenModalShows([opened](QWidget* dialog) {
        *opened = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
        static_cast<QDialog*>(dialog)->reject();
    });
    actionOf(*window, "folderAction").trigger();
    QCOMPARE(*opened, QDir(books.path()).absolutePath());
}

void BookListTest::booksShowsOnlyAFilledList()
{
    actionOf(*window, "booksAction").trigger();
    QVERIFY(!bookListOf(*window).isVisible());
    chooseFolder(books.path());
    // A click in the book's text hides the list, which gives the action below something to bring
    // back.
    QTest::mouseClick(bookViewOf(*window).viewport(), Qt::LeftButton, {}, QPoint(300, 100));
    QVERIFY(!bookListOf(*window).isVisible());
    actionOf(*window, "booksAction").trigger();
    QVERIFY(bookListOf(*window).isVisible());
}

void BookListTest::doubleClickOpensTheBook()
{
    chooseFolder(books.path());
    openListed(QStringLiteral("Genesis.txt"));
    QCOMPARE(openBookOf(*window).state().book, books.path() + "/Genesis.txt");
    QVERIFY(!bookListOf(*window).isVisible());
    // The file has CR LF between its two lines; the view's text has a single LF.
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("In the beginning\nGod created"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Genesis.txt"));
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 0);
}

void BookListTest::failedOpenBeepsAndKeepsTheView()
{
    chooseFolder(books.path());
    openListed(QStringLiteral("Genesis.txt"));
    actionOf(*window, "booksAction").trigger();
    // Removed after the folder was listed, so the name can still be double-clicked but the file
    // cannot be opened.
    QFile::remove(books.filePath("SHOUT.TXT"));
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);

    openListed(QStringLiteral("SHOUT.TXT"));
    QCOMPARE(failures.count(), 1);
    QCOMPARE(openBookOf(*window).state().book, books.path() + "/Genesis.txt");
    // The list is hidden after a failed open just as after a good one, while the book, text and
    // title stay those of Genesis.txt.
    QVERIFY(!bookListOf(*window).isVisible());
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("In the beginning\nGod created"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Genesis.txt"));
}

void BookListTest::doubleClickBelowTheNamesOpensNothing()
{
    chooseFolder(books.path());
    openListed(QStringLiteral("Genesis.txt"));
    actionOf(*window, "booksAction").trigger();
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    const QRect lastRow = bookListOf(*window).visualItemRect(
        bookListOf(*window).item(bookListOf(*window).count() - 1));
    // Forty pixels under the last row no item is hit, though the viewport still gets the double
    // click.
    QTest::mouseDClick(
        bookListOf(*window).viewport(), Qt::LeftButton, {}, QPoint(20, lastRow.bottom() + 40));
    waitUntilRead(*window);
    // The click is not ignored: it counts as one failure and hides the list, with the shown book
    // unchanged.
    QCOMPARE(failures.count(), 1);
    QCOMPARE(openBookOf(*window).state().book, books.path() + "/Genesis.txt");
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Genesis.txt"));
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("In the beginning\nGod created"));
    QVERIFY(!bookListOf(*window).isVisible());
}

void BookListTest::reopeningTheShownBookKeepsTheReadingPosition()
{
    // The 400 lines come to 9490 characters: 21 fixed ones per line, 8400 in all, plus 1090
    // digits. Position 5000 therefore falls well inside the text.
    QString longBook;
    for (int i = 0; i < 400; ++i)
        longBook += QStringLiteral("Line %1 of a long book\n").arg(i);
    writeFile(books.filePath("Long.txt"), longBook.toUtf8());
    chooseFolder(books.path());
    openListed(QStringLiteral("Long.txt"));
    setStoredSelectionStart(bookViewOf(*window), 5000);
    settings::setStoredSelectionLength(bookViewOf(*window), 7);
    const int scrolled = bookViewOf(*window).verticalScrollBar()->value();
    // If the view had not scrolled, finding the same value after reopening would prove nothing.
    QVERIFY(scrolled > 0);

    actionOf(*window, "booksAction").trigger();
    // The file is the same as before, so selection start, selection length and scroll position
    // must all come back exactly.
    openListed(QStringLiteral("Long.txt"));
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 5000);
    QCOMPARE(settings::storedSelectionLength(bookViewOf(*window)), 7);
    QCOMPARE(bookViewOf(*window).verticalScrollBar()->value(), scrolled);

    // A book changed on disk comes back at its place as any book opened does, as near as its
    // new text allows.
    writeFile(books.filePath("Long.txt"), "Changed");
    actionOf(*window, "booksAction").trigger();
    openListed(QStringLiteral("Long.txt"));
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("Changed"));
    // Position 5000 is past the end of the new text, so it is cut back to 7, the length of
    // "Changed".
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 7);
    QCOMPARE(bookViewOf(*window).verticalScrollBar()->value(), 0);
}

void BookListTest::keysMoveInTheListAndReturnOpens_data()
{
    // The key travels as an int and is cast back to Qt::Key where it is pressed; QFETCH must name
    // the same type as the column.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opened");
    // Listed as ".hidden.txt", "Genesis.txt", "SHOUT.TXT"; the shown book is the current one.
    QTest::newRow("Down") << int(Qt::Key_Down) << "SHOUT.TXT";
    QTest::newRow("Up") << int(Qt::Key_Up) << ".hidden.txt";
}

void BookListTest::keysMoveInTheListAndReturnOpens()
{
    QFETCH(int, key);
    QFETCH(QString, opened);
    chooseFolder(books.path());
    openListed(QStringLiteral("Genesis.txt"));
    window->activateWindow();
    // Only an active window can give a widget keyboard focus, which the focus check and the key
    // presses below depend on.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
    actionOf(*window, "booksAction").trigger();
    // Showing the list has to move focus into it and keep the open book current, so that the arrow
    // keys start from Genesis.txt, the middle name.
    QVERIFY(bookListOf(*window).hasFocus());
    QCOMPARE(bookListOf(*window).currentItem()->text(), QStringLiteral("Genesis.txt"));

    QTest::keyClick(&bookListOf(*window), Qt::Key(key));
    // The arrow key only moves the current row; Return is what opens it.
    QTest::keyClick(&bookListOf(*window), Qt::Key_Return);
    waitUntilRead(*window);
    QCOMPARE(openBookOf(*window).state().book, books.path() + QLatin1Char('/') + opened);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : ") + opened);
    QVERIFY(!bookListOf(*window).isVisible());
    QCOMPARE(bookListOf(*window).currentItem()->text(), opened);
}

void BookListTest::escapeHidesTheList()
{
    chooseFolder(books.path());
    openListed(QStringLiteral("Genesis.txt"));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
    actionOf(*window, "booksAction").trigger();
    // Moves off Genesis.txt to SHOUT.TXT, so that an Escape which wrongly opened the current row
    // would show in the book and title below.
    QTest::keyClick(&bookListOf(*window), Qt::Key_Down);
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);

    QTest::keyClick(&bookListOf(*window), Qt::Key_Escape);
    QVERIFY(!bookListOf(*window).isVisible());
    // Focus goes back to the text, so the keyboard works on the book again.
    QVERIFY(bookViewOf(*window).hasFocus());
    QCOMPARE(openBookOf(*window).state().book, books.path() + "/Genesis.txt");
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Genesis.txt"));
    QCOMPARE(failures.count(), 0);
}

QTEST_MAIN(BookListTest)
#include "booklist_test.moc"
