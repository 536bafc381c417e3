// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "commands/resultssearch.h"
#include "settings/bookchoicesfile.h"
#include "settings/bookmarksfile.h"
#include "settings/historyfile.h"
#include "testsupport.h"

#include <QDockWidget>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Chapters far longer than a screen, each between blank lines.
QString bookOfChapters(const QString& name)
{
    // The tests lean on the letter case here: each heading has a capital C, the lines below it say
    // "chapter 2" in small letters, so an exact search for "Chapter 2" meets the heading and none
    // of its 150 lines.
    QString text;
    for (int chapter = 1; chapter <= 3; ++chapter) {
        text += QStringLiteral("Chapter %1\n\n").arg(chapter);
        for (int line = 0; line < 150; ++line)
            text += QStringLiteral("A line of %1, chapter %2, line %3.\n")
                        .arg(name)
                        .arg(chapter)
                        .arg(line);
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace

// The panels beside the text, by keyboard, and what follows the book shown: its chapters found
// whichever way it was opened, the results of another book forgotten, the panels kept open, the
// page read kept.
class SidePanelsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the tests, and init and cleanup around every test and every
    // data row. A slot ending in _data fills the table for the slot it is named after.
    void initTestCase();
    void init();
    void cleanup();
    void returnGoesThereAndTheTextTakesTheKeys_data();
    void returnGoesThereAndTheTextTakesTheKeys();
    void escapeGivesTheKeysBackWithoutMoving_data();
    void escapeGivesTheKeysBackWithoutMoving();
    void theBookOpenedAgainFindsItsChapters_data();
    void theBookOpenedAgainFindsItsChapters();
    void resultsOfAnotherBookAreForgotten();
    void openPanelsComeBackOpenSharingOneSide();
    void aClickThatTakesTheKeysBackKeepsThePage();
    void anEditIsSaidUntilUndone();
    void theEmptyWindowSaysHowToBegin();

private:
    void open(const QString& path);
    void waitForChapters();
    QWidget* showPanel(const QString& panel);
    QString statusText() const { return partOf<QLabel>(*window, "StatusLine")->text(); }

    // Declared before the window, so the directory outlives it and is deleted last.
    QTemporaryDir books;
    QString book;
    QString other;
    std::unique_ptr<MainWindow> window;
};

void SidePanelsTest::initTestCase()
{
    // Test mode has to be on before a path is asked of QStandardPaths, since init deletes files at
    // the places the settings functions name.
    QStandardPaths::setTestModeEnabled(true);
    removeSettingsFile();
    QVERIFY(books.isValid());
    book = books.filePath(QStringLiteral("Chapters.txt"));
    // The two books differ in one word per line and have the same headings, so both give three
    // chapters and one match for "Chapter 2".
    writeFile(book, bookOfChapters(QStringLiteral("one")).toUtf8());
    other = books.filePath(QStringLiteral("Other.txt"));
    writeFile(other, bookOfChapters(QStringLiteral("two")).toUtf8());
}

void SidePanelsTest::init()
{
    // These go before the window is built, because a new window takes up the panels and the page
    // that the last one left. A file that does not exist makes remove return false, which does not
    // matter here.
    for (const QString& store : { settings::bookmarksFilePath(), settings::bookChoicesFilePath(),
             settings::historyFilePath(), settings::preferencesFilePath() })
        QFile::remove(store);
    removeSettingsFile();
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    open(book);
}

// The window is gone before the next init runs, so nothing it could still write lands after the
// files are removed.
void SidePanelsTest::cleanup() { window.reset(); }

void SidePanelsTest::open(const QString& path)
{
    // Reading and finding chapters both go on after openBook returns, so a test may look at the
    // text and the contents list after these two waits.
    window->openBook(path);
    waitUntilRead(*window);
    waitForChapters();
}

// The chapters are found once the first screen is painted.
void SidePanelsTest::waitForChapters()
{
    auto* list = partOf<QTreeWidget>(*window, "ContentsList");
    // Keeps the event loop running for up to ten seconds until all three headings of the test book
    // are listed. A failure here returns from this function alone; the caller goes on.
    QTRY_VERIFY_WITH_TIMEOUT(list->topLevelItemCount() == 3, 10000);
}

// Opens the panel by its key with a row to choose; gives the widget that has the keyboard.
QWidget* SidePanelsTest::showPanel(const QString& panel)
{
    bookview::BookView& view = bookViewOf(*window);
    if (panel == QLatin1String("contents")) {
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        auto* list = partOf<QTreeWidget>(*window, "ContentsList");
        // Rows count from 0, so row 1 is "Chapter 2", the same place the other two panels are made
        // to offer.
        list->setCurrentItem(list->topLevelItem(1));
        return list;
    }
    if (panel == QLatin1String("bookmarks")) {
        const qsizetype start = view.textBuffer().indexOf(QStringLiteral("Chapter 2"), 0);
        // Cursor and top are both put on the heading before Ctrl+D, so the bookmark is for that
        // place. Afterwards both go back to 0, or Return in the panel would have nowhere to move
        // to and the test would prove nothing.
        view.setCursorPosition(start);
        view.showAtTop(start);
        QTest::keyClick(&view, Qt::Key_D, Qt::ControlModifier);
        view.setCursorPosition(0);
        view.showAtTop(0);
        QTest::keyClick(&view, Qt::Key_B, Qt::ControlModifier);
        return partOf<QListWidget>(*window, "BookmarksList");
    }
    // Any name other than the two above ends here.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto* field = partOf<QLineEdit>(*window, "ResultsSearch");
    QTest::keyClicks(field, QStringLiteral("Chapter 2"));
    QTest::keyClick(field, Qt::Key_Return);
    auto* list = partOf<QListView>(*window, "ResultsList");
    auto* search = qobject_cast<commands::ResultsSearch*>(list->model());
    // QTRY_VERIFY contains a bare return, which does not compile in a function that returns a
    // pointer; the lambda gives it a void function to return from. The wait makes sure the list
    // has its row before a caller presses Return.
    [search] { QTRY_VERIFY(!search->isSearching()); }();
    return list;
}

void SidePanelsTest::returnGoesThereAndTheTextTakesTheKeys_data()
{
    QTest::addColumn<QString>("panel");
    QTest::newRow("contents") << "contents";
    QTest::newRow("results") << "results";
    QTest::newRow("bookmarks") << "bookmarks";
}

// After Return, Page Down turns the book's page, not the panel's list.
void SidePanelsTest::returnGoesThereAndTheTextTakesTheKeys()
{
    QFETCH(QString, panel);
    QWidget* keys = showPanel(panel);
    QTRY_VERIFY(keys->hasFocus());
    QTest::keyClick(keys, Qt::Key_Return);
    bookview::BookView& view = bookViewOf(*window);
    const qsizetype heading = view.textBuffer().indexOf(QStringLiteral("Chapter 2"), 0);
    // The start of the selection is compared, which equals the cursor when nothing is selected, so
    // the check holds whether a panel selects the heading or just goes to it.
    QCOMPARE(view.selectionStart(), heading);
    QTRY_VERIFY(view.hasFocus());
    const qsizetype top = view.topPosition();
    // Sent to whatever has the focus, as a real keyboard would, and not straight to the view. Were
    // the panel's list still holding the keys, the top of the view would stay and the last check
    // fail.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QVERIFY(view.topPosition() > top);
}

void SidePanelsTest::escapeGivesTheKeysBackWithoutMoving_data()
{
    // The first column is what showPanel opens, the second the object name of the widget that gets
    // Escape. Results has two rows because both its list and its search field take keys.
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("focused");
    QTest::newRow("contents") << "contents"
                              << "ContentsList";
    QTest::newRow("results list") << "results"
                                  << "ResultsList";
    QTest::newRow("results field") << "results"
                                   << "ResultsSearch";
    QTest::newRow("bookmarks") << "bookmarks"
                               << "BookmarksList";
}

void SidePanelsTest::escapeGivesTheKeysBackWithoutMoving()
{
    QFETCH(QString, panel);
    QFETCH(QString, focused);
    showPanel(panel);
    auto* keys = window->findChild<QWidget*>(focused);
    // Set by hand, because showPanel does not leave the focus in the search field for that row.
    keys->setFocus();
    QTRY_VERIFY(keys->hasFocus());
    bookview::BookView& view = bookViewOf(*window);
    // Anchor, cursor and top are kept apart, so a dropped selection, a moved caret and a scrolled
    // page each fail on their own line.
    const qsizetype anchor = view.anchorPosition();
    const qsizetype cursor = view.cursorPosition();
    const qsizetype top = view.topPosition();
    QTest::keyClick(keys, Qt::Key_Escape);
    QTRY_VERIFY(view.hasFocus());
    QCOMPARE(view.anchorPosition(), anchor);
    QCOMPARE(view.cursorPosition(), cursor);
    QCOMPARE(view.topPosition(), top);
    // Escape hands over the keyboard but leaves the panel open.
    QVERIFY(keys->isVisible());
}

void SidePanelsTest::theBookOpenedAgainFindsItsChapters_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("from outside") << "outside";
    QTest::newRow("from the list") << "list";
    // The book is plain ASCII, which Windows-1252 and UTF-8 decode alike, so positions taken
    // before the change can be compared with those after it.
    QTest::newRow("in an encoding that reads the same") << "encoding";
}

// However the shown book is opened again, it ends as a fresh open leaves it: its chapters found
// and named, no result of before, the page it was at.
void SidePanelsTest::theBookOpenedAgainFindsItsChapters()
{
    QFETCH(QString, route);
    bookview::BookView& view = bookViewOf(*window);
    const qsizetype second = view.textBuffer().indexOf(QStringLiteral("Chapter 2"), 0);
    // The heading takes 9 characters and 2 line breaks, so 20 is 9 characters into the first line
    // of the chapter. Cursor and top thus differ, and a reopening that restores one from the other
    // is noticed.
    view.setCursorPosition(second + 20);
    view.showAtTop(second);
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(statusText().contains(QStringLiteral("Chapter 2")));

    if (route == QLatin1String("outside")) {
        window->openBook(book);
    } else if (route == QLatin1String("list")) {
        QListWidget& list = bookListOf(*window);
        actionOf(*window, "booksAction").trigger();
        QTRY_VERIFY(list.hasFocus());
        list.setCurrentItem(
            list.findItems(QStringLiteral("Chapters.txt"), Qt::MatchExactly).first());
        QTest::keyClick(&list, Qt::Key_Return);
    } else {
        auto* menu = partOf<QMenu>(*window, "encodingMenu");
        for (QAction* action : menu->actions()) {
            // Menu texts can hold an ampersand that marks the shortcut letter, so it is taken out
            // before comparing. text() returns a copy, and the action keeps its own.
            if (action->text().remove(QLatin1Char('&')) == QLatin1String("Western (Windows-1252)"))
                action->trigger();
        }
    }
    waitUntilRead(*window);
    waitForChapters();
    QCOMPARE(partOf<QTreeWidget>(*window, "ContentsList")->topLevelItem(1)->text(0),
        QStringLiteral("Chapter 2"));
    QCOMPARE(view.cursorPosition(), second + 20);
    QCOMPARE(view.topPosition(), second);
    QTRY_VERIFY(statusText().contains(QStringLiteral("Chapter 2")));
}

void SidePanelsTest::resultsOfAnotherBookAreForgotten()
{
    showPanel(QStringLiteral("results"));
    QCOMPARE(partOf<QLabel>(*window, "ResultsCount")->text(), QStringLiteral("1 result"));
    // The other book has a "Chapter 2" as well, so a search run again would give one result; empty
    // fields and no rows mean the search was dropped.
    open(other);
    QCOMPARE(partOf<QLineEdit>(*window, "ResultsSearch")->text(), QString());
    QCOMPARE(partOf<QLabel>(*window, "ResultsCount")->text(), QString());
    QCOMPARE(partOf<QListView>(*window, "ResultsList")->model()->rowCount(), 0);
}

// Contents and Bookmarks share the left side as tabs; the Results panel has the right. Those open
// at the close are open at the next start, with the keyboard in the text.
void SidePanelsTest::openPanelsComeBackOpenSharingOneSide()
{
    showPanel(QStringLiteral("bookmarks"));
    // Contents is opened second, on top of Bookmarks, which makes the two share the area as tabs.
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    auto* contents = partOf<QDockWidget>(*window, "ContentsPanel");
    auto* bookmarks = partOf<QDockWidget>(*window, "BookmarksPanel");
    QCOMPARE(window->dockWidgetArea(bookmarks), Qt::LeftDockWidgetArea);
    QVERIFY(window->tabifiedDockWidgets(contents).contains(bookmarks));
    window->close();

    // The new window is built before the assignment destroys the old one. What it restores must
    // therefore be stored by close, not by the destructor.
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    QVERIFY(partOf<QDockWidget>(*window, "ContentsPanel")->isVisible());
    QVERIFY(!partOf<QDockWidget>(*window, "ResultsPanel")->isVisible());
    QVERIFY(actionOf(*window, "contentsAction").isChecked());
    auto* reopened = partOf<QDockWidget>(*window, "BookmarksPanel");
    // Bookmarks may be the tab behind Contents, so the question is whether it was closed, not
    // whether it is in front.
    QVERIFY(!reopened->isHidden());
    QVERIFY(window->tabifiedDockWidgets(partOf<QDockWidget>(*window, "ContentsPanel"))
                .contains(reopened));

    // The same key closes a panel that is open. The third window shows that a closed panel is
    // remembered too.
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    window->close();
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    QVERIFY(!partOf<QDockWidget>(*window, "ContentsPanel")->isVisible());
    QVERIFY(!actionOf(*window, "contentsAction").isChecked());
}

// The reader reads a page with the keyboard in a panel, and clicks into the text to take it back:
// the caret goes where the click was, low on the page, and the next start shows the same page.
void SidePanelsTest::aClickThatTakesTheKeysBackKeepsThePage()
{
    bookview::BookView& view = bookViewOf(*window);
    const qsizetype page = view.textBuffer().indexOf(QStringLiteral("chapter 2, line 40."), 0);
    // The match begins inside its line, after "A line of one, ", so the top is set to the start of
    // that paragraph.
    view.showAtTop(view.textBuffer().paragraphStart(view.textBuffer().paragraphAt(page)));
    const qsizetype top = view.topPosition();
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(!view.hasFocus());
    // Nine tenths down, for example y 540 in a viewport 600 high. The caret lands far below the
    // top, so a view that scrolled to it, or a start that put the caret's line at the top, would
    // change the page.
    const QPoint low(view.viewport()->width() / 2, view.viewport()->height() * 9 / 10);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, low);
    const qsizetype clicked = view.cursorPosition();
    QVERIFY(clicked > top);
    QCOMPARE(view.topPosition(), top);
    window->close();

    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    bookview::BookView& restored = bookViewOf(*window);
    QCOMPARE(restored.topPosition(), top);
    QCOMPARE(restored.cursorPosition(), clicked);
}

void SidePanelsTest::anEditIsSaidUntilUndone()
{
    bookview::BookView& view = bookViewOf(*window);
    view.setReadOnly(false);
    const QString edited = QStringLiteral("edited (the file is not changed)");
    QVERIFY(!statusText().contains(edited));
    // Three keys make two undo steps: "ab" is one, the line break the other. The first Ctrl+Z
    // takes back the break and the text still counts as edited; the second takes back "ab" and the
    // notice goes.
    QTest::keyClicks(&view, QStringLiteral("ab"));
    QTest::keyClick(&view, Qt::Key_Return);
    QVERIFY2(statusText().contains(edited), qPrintable(statusText()));
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(statusText().contains(edited));
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY2(!statusText().contains(edited), qPrintable(statusText()));
}

void SidePanelsTest::theEmptyWindowSaysHowToBegin()
{
    const QString hint
        = QStringLiteral("Choose a folder of books with Folder, or drop a book here");
    QVERIFY(!statusText().contains(hint));
    // The old window is replaced without close, unlike in the tests above, and the new one is
    // expected to start with no book.
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    QCOMPARE(statusText(), hint);
    open(book);
    QVERIFY(!statusText().contains(hint));
}

QTEST_MAIN(SidePanelsTest)
#include "sidepanels_test.moc"
