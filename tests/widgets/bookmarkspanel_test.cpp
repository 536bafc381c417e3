// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settings/bookmarksfile.h"
#include "testsupport.h"

#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Bookmarks by keyboard: Ctrl+D on a place and on it again, Ctrl+B, Delete.
class BookmarksPanelTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once, ahead of everything else; init() and cleanup() then run around each
    // test function.
    void initTestCase();
    void init();
    void cleanup();
    void addsListsNewestFirstAndRemoves();

private:
    void selectLine(int line);
    QString statusText() const
    {
        // Looked up at each call, because init() builds a new window and with it a new label.
        return window->findChild<QLabel*>(QStringLiteral("StatusLine"))->text();
    }

    QTemporaryDir books;
    QString book;
    std::unique_ptr<MainWindow> window;
};

void BookmarksPanelTest::initTestCase()
{
    // Comes first: test mode sends QStandardPaths to separate test folders, and the removals below
    // must work on those and not on the reader's own files.
    QStandardPaths::setTestModeEnabled(true);
    removeSettingsFile();
    QVERIFY(books.isValid());
    book = books.filePath(QStringLiteral("Lines.txt"));
    writeFile(book, manyLines(400).toUtf8());
}

void BookmarksPanelTest::init()
{
    // Removed before the window is built, so whatever it reads there starts from no bookmarks.
    QFile::remove(settings::bookmarksFilePath());
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    window->openBook(book);
    // The tests ask for paragraph 300 by number, which needs the text to be in the view.
    waitUntilRead(*window);
}

void BookmarksPanelTest::cleanup() { window.reset(); }

void BookmarksPanelTest::selectLine(int line)
{
    bookview::BookView& view = bookViewOf(*window);
    const qsizetype start = view.textBuffer().paragraphStart(line);
    // Four units cover the word "line", which the test later finds selected again after a jump.
    view.setSelection(start, start + 4);
    view.showNearTop(start, 1);
}

void BookmarksPanelTest::addsListsNewestFirstAndRemoves()
{
    bookview::BookView& view = bookViewOf(*window);
    selectLine(10);
    QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
    QVERIFY2(statusText().endsWith(QStringLiteral("Bookmark added")), qPrintable(statusText()));
    selectLine(300);
    QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);

    QTest::keyClick(&view, Qt::Key_B, Qt::ControlModifier);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("BookmarksList"));
    QVERIFY(list->isVisible());
    QVERIFY(list->hasFocus());
    QCOMPARE(list->count(), 2);
    // The item shows text from the bookmark onwards, running over the line break, which appears as
    // a space.
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("line 300 line 301")));
    QVERIFY(list->item(1)->text().startsWith(QStringLiteral("line 10 line 11")));

    // Return goes to the older one, with the selection it was made with.
    QVERIFY(!actionOf(*window, "backAction").isEnabled());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(view.selectionStart(), view.textBuffer().paragraphStart(10));
    QCOMPARE(view.selectedText(), QStringLiteral("line"));
    // A bookmark is a jump: Alt+Left goes back to where the reader was, and Forward can return.
    QVERIFY(actionOf(*window, "backAction").isEnabled());
    QVERIFY(!actionOf(*window, "forwardAction").isEnabled());
    actionOf(*window, "backAction").trigger();
    QCOMPARE(view.selectionStart(), view.textBuffer().paragraphStart(300));
    QVERIFY(actionOf(*window, "forwardAction").isEnabled());
    QTest::keyClick(list, Qt::Key_Return);

    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(list->count(), 1);
    QVERIFY2(statusText().endsWith(QStringLiteral("Bookmark removed")), qPrintable(statusText()));
    // Ctrl+D where a bookmark is takes it away.
    selectLine(300);
    QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(list->count(), 0);
    // The stored file must agree with the list; it is keyed by the book's absolute path.
    QVERIFY(settings::loadBookmarks().of(QFileInfo(book).absoluteFilePath()).empty());
}

QTEST_MAIN(BookmarksPanelTest)
#include "bookmarkspanel_test.moc"
