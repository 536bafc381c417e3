// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "commands/contentsfinder.h"
#include "testsupport.h"

#include <QDockWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Three chapters, each far longer than a screen.
QString bookOfChapters()
{
    // The headings differ in form: a bare number, a Roman numeral in capitals, and a number with a
    // title. The prose writes "chapter" in lower case, so a search that minds case finds "Chapter
    // 3" at its heading and not in a numbered line before it.
    QString text;
    const QStringList titles { "Chapter 1", "CHAPTER II. THE PIT", "Chapter 3 The End" };
    for (const QString& title : titles) {
        text += title + QStringLiteral("\n\n");
        for (int line = 0; line < 150; ++line)
            text += QStringLiteral("A line of the chapter %1.\n").arg(line);
        text += QLatin1Char('\n');
    }
    return text;
}

// A web novel in two volumes of three chapters each, without blank lines, after its title.
QString bookOfVolumes()
{
    QString text = QStringLiteral("《山门问道》\n");
    const QStringList volumes { QStringLiteral("第一卷 风起"), QStringLiteral("第二卷 云涌") };
    const QStringList numerals { "一", "二", "三", "四", "五", "六" };
    // Chapters are numbered on through both volumes. A volume line is written before chapters 0
    // and 3, where 0 / 3 and 3 / 3 pick the first and the second title, so the second volume holds
    // chapters four to six.
    for (int chapter = 0; chapter < 6; ++chapter) {
        if (chapter % 3 == 0)
            text += volumes[chapter / 3] + QLatin1Char('\n');
        text += QStringLiteral("第%1章 山门\n").arg(numerals[chapter]);
        // Each paragraph ends in a phrase such as 第0段, numbered much like a heading. It must not
        // be counted as a chapter, or the volumes would have more than three children.
        for (int line = 0; line < 150; ++line)
            text += QStringLiteral("　　雨停之后，他走进了院子，第%1段。\n").arg(line);
    }
    return text;
}

} // namespace

// The Contents panel by keyboard, and back and forward over the jumps it makes.
class ContentsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensAtTheChapterBeingRead();
    void keysMoveAndReturnGoesToTheHeading();
    void followsTheView();
    void backAndForwardRetraceTheJumps();
    void ctrlEndIsAJump();
    void aBookWithoutChaptersSaysSo();
    void volumesHoldTheirChapters();
    void chaptersMoveWithAnEdit();
    void chaptersFoundAfterAnEditMoveWithIt();
    void findsTheReadersChapterLines();

private:
    void open(const QString& path);
    QTreeWidget& contentsList() const;
    int currentRow() const;
    QString statusLine() const;
    qsizetype headingPosition(const QString& title) const;
    void press(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    QTemporaryDir books;
    QString book;
    // Held by pointer so that each test gets a window of its own. It is declared after the
    // directory and so destroyed before it.
    std::unique_ptr<MainWindow> window;
};

void ContentsTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    removeSettingsFile();
    QVERIFY(books.isValid());
    book = books.filePath(QStringLiteral("Chapters.txt"));
    writeFile(book, bookOfChapters().toUtf8());
}

void ContentsTest::init()
{
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    // Each test begins with the three-chapter book read and its chapters listed; a test that needs
    // another book opens it over this one.
    open(book);
}

void ContentsTest::cleanup() { window.reset(); }

void ContentsTest::open(const QString& path)
{
    window->openBook(path);
    waitUntilRead(*window);
    // The chapters are found once the first screen is painted.
    QTRY_VERIFY(contentsList().topLevelItemCount() > 0
        && !(contentsList().topLevelItem(0)->text(0).startsWith(QStringLiteral("Looking"))));
}

QTreeWidget& ContentsTest::contentsList() const
{
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("ContentsList"));
    // A reference cannot say that there is no list, and hardly a test here could go on without
    // one, so the whole run ends.
    if (!list)
        qFatal("the window has no contents list");
    return *list;
}

QString ContentsTest::statusLine() const
{
    return window->findChild<QLabel*>(QStringLiteral("StatusLine"))->text();
}

// The row counts among the siblings of one parent and is -1 when nothing is current. That is
// enough for a flat list of chapters; the test with volumes compares the items themselves, since
// row 1 exists on both levels.
int ContentsTest::currentRow() const { return contentsList().currentIndex().row(); }

qsizetype ContentsTest::headingPosition(const QString& title) const
{
    // The search is made from the start of the text as it stands now, so after an edit it tells
    // where the heading has moved to. The beginning of a heading is enough if nothing before it
    // reads the same.
    return bookViewOf(*window).textBuffer().indexOf(title, 0);
}

void ContentsTest::press(QWidget* to, int key, Qt::KeyboardModifiers modifiers)
{
    // The cast picks the overload that takes a key. A plain int would go to the one that takes a
    // char, which cannot hold a value such as Qt::Key_End.
    QTest::keyClick(to, Qt::Key(key), modifiers);
}

void ContentsTest::opensAtTheChapterBeingRead()
{
    bookview::BookView& view = bookViewOf(*window);
    // The top of the view is 200 characters past the heading, which itself is out of sight. The
    // chapter being read is thus the last one that begins at or before the top, here row 1.
    view.showAtTop(headingPosition(QStringLiteral("CHAPTER II")) + 200);
    press(window.get(), Qt::Key_T, Qt::ControlModifier);
    auto* panel = window->findChild<QDockWidget*>(QStringLiteral("ContentsPanel"));
    QVERIFY(panel->isVisible());
    QCOMPARE(window->dockWidgetArea(panel), Qt::LeftDockWidgetArea);
    // Focus is waited for, as the following keys and checks suppose that the list has it.
    QTRY_VERIFY(contentsList().hasFocus());
    QCOMPARE(currentRow(), 1);
    QVERIFY(actionOf(*window, "contentsAction").isChecked());
    // The second Ctrl+T goes to the list, which has the focus now. The same key must work from
    // there, hide the panel and give the focus back to the text.
    press(&contentsList(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!panel->isVisible());
    QVERIFY(view.hasFocus());
}

void ContentsTest::keysMoveAndReturnGoesToTheHeading()
{
    press(window.get(), Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(contentsList().hasFocus());
    QCOMPARE(currentRow(), 0);
    press(&contentsList(), Qt::Key_End);
    QCOMPARE(currentRow(), 2);
    press(&contentsList(), Qt::Key_Home);
    QCOMPARE(currentRow(), 0);
    // Down goes from row 0 to row 1; moving through the list does not need the view to follow.
    // Return makes the jump.
    press(&contentsList(), Qt::Key_Down);
    press(&contentsList(), Qt::Key_Return);

    const bookview::BookView& view = bookViewOf(*window);
    const qsizetype heading = headingPosition(QStringLiteral("CHAPTER II. THE PIT"));
    // A jump puts the cursor before the heading's first character, selects nothing and brings that
    // line to the top of the view, so the heading is the first thing read.
    QCOMPARE(view.cursorPosition(), heading);
    QVERIFY(!view.hasSelection());
    QCOMPARE(view.topPosition(), heading);
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("StatusLine"))
                ->text()
                .contains(QStringLiteral("CHAPTER II. THE PIT")));
}

void ContentsTest::followsTheView()
{
    press(window.get(), Qt::Key_T, Qt::ControlModifier);
    // The panel stays open while the view is moved by other means. The current row has to be right
    // as soon as showAtTop returns, since nothing is waited for here.
    bookViewOf(*window).showAtTop(headingPosition(QStringLiteral("Chapter 3")) + 100);
    QCOMPARE(currentRow(), 2);
    // Position 0 is the first character of the first heading: a chapter begins at its heading, not
    // after it.
    bookViewOf(*window).showAtTop(0);
    QCOMPARE(currentRow(), 0);
}

// From a selection in chapter 1 to chapter 3 and on to chapter 2; back twice returns to the
// selection, forward twice to chapter 2.
void ContentsTest::backAndForwardRetraceTheJumps()
{
    bookview::BookView& view = bookViewOf(*window);
    // Anchor 20 and cursor 30 differ, so the way back can be seen to restore a whole selection and
    // not just a cursor.
    view.setSelection(20, 30);
    press(window.get(), Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(contentsList().hasFocus());
    press(&contentsList(), Qt::Key_End);
    press(&contentsList(), Qt::Key_Return);
    // Keys are sent straight to the list, so it does not matter where the focus went after the
    // first jump. The list is still at row 2, and Up takes it to row 1.
    press(&contentsList(), Qt::Key_Up);
    press(&contentsList(), Qt::Key_Return);
    const qsizetype second = headingPosition(QStringLiteral("CHAPTER II"));
    const qsizetype third = headingPosition(QStringLiteral("Chapter 3"));
    QCOMPARE(view.cursorPosition(), second);

    // The places are now the selection, chapter 3 and chapter 2, in that order, with the reader at
    // the last. Each step back or forward moves by one and brings back the top of the view along
    // with the cursor.
    press(window.get(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(view.cursorPosition(), third);
    QCOMPARE(view.topPosition(), third);
    press(window.get(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(view.anchorPosition(), 20);
    QCOMPARE(view.cursorPosition(), 30);
    QCOMPARE(view.topPosition(), 0);
    press(window.get(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(view.cursorPosition(), third);
    press(window.get(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(view.cursorPosition(), second);
    QCOMPARE(view.topPosition(), second);
}

void ContentsTest::ctrlEndIsAJump()
{
    bookview::BookView& view = bookViewOf(*window);
    view.setFocus();
    // Position 5 is the place left behind: the way back must return to it exactly, not to the
    // start of the book.
    view.setCursorPosition(5);
    press(&view, Qt::Key_End, Qt::ControlModifier);
    // The end is the position after the last character, equal to the size of the text.
    QCOMPARE(view.cursorPosition(), view.textBuffer().size());
    press(window.get(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(view.cursorPosition(), 5);
    QCOMPARE(view.topPosition(), 0);
}

void ContentsTest::aBookWithoutChaptersSaysSo()
{
    const QString plain = books.filePath(QStringLiteral("Plain.txt"));
    writeFile(plain, manyLines(50).toUtf8());
    open(plain);
    // The one row is a message in place of chapters. It does not begin with "Looking", which is
    // why the wait in open() ends for such a book as well.
    QCOMPARE(contentsList().topLevelItemCount(), 1);
    QCOMPARE(contentsList().topLevelItem(0)->text(0), QStringLiteral("No chapters found"));
}

// The volumes are the first level, their chapters the second; Left folds a volume, Right unfolds
// it, and the status line names the volume and the chapter the reader is in.
void ContentsTest::volumesHoldTheirChapters()
{
    const QString volumes = books.filePath(QStringLiteral("Volumes.txt"));
    writeFile(volumes, bookOfVolumes().toUtf8());
    open(volumes);
    QTreeWidget& tree = contentsList();
    // The book's title in 《》 is neither a volume nor a chapter, so two rows are expected and not
    // three.
    QCOMPARE(tree.topLevelItemCount(), 2);
    for (int volume = 0; volume < 2; ++volume) {
        QCOMPARE(tree.topLevelItem(volume)->childCount(), 3);
        QVERIFY(tree.topLevelItem(volume)->isExpanded());
    }
    QCOMPARE(tree.topLevelItem(1)->text(0), QStringLiteral("第二卷 云涌"));
    // The children are counted from 0 within their volume: child 1 of the second volume is the
    // book's fifth chapter.
    QCOMPARE(tree.topLevelItem(1)->child(1)->text(0), QStringLiteral("第五章 山门"));

    press(window.get(), Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(tree.hasFocus());
    // The view is at the title line, before the first heading, and still the first volume is
    // current.
    QCOMPARE(tree.currentItem(), tree.topLevelItem(0));
    press(&tree, Qt::Key_Left);
    QVERIFY(!tree.topLevelItem(0)->isExpanded());
    // The first volume is folded, so Down passes over its three chapters to the second volume.
    press(&tree, Qt::Key_Down);
    QCOMPARE(tree.currentItem(), tree.topLevelItem(1));
    press(&tree, Qt::Key_Left);
    press(&tree, Qt::Key_Right);
    QVERIFY(tree.topLevelItem(1)->isExpanded());
    // With the second volume unfolded, two steps lead past chapter four to chapter five.
    press(&tree, Qt::Key_Down);
    press(&tree, Qt::Key_Down);
    QCOMPARE(tree.currentItem(), tree.topLevelItem(1)->child(1));
    press(&tree, Qt::Key_Return);

    const bookview::BookView& view = bookViewOf(*window);
    const qsizetype fifth = headingPosition(QStringLiteral("第五章"));
    QCOMPARE(view.topPosition(), fifth);
    QVERIFY(statusLine().contains(QStringLiteral("   第二卷 云涌 › 第五章 山门")));

    // Where the view goes, the chapter it is in is current, in a folded volume too.
    bookViewOf(*window).showAtTop(headingPosition(QStringLiteral("第二章")) + 40);
    QCOMPARE(tree.currentItem(), tree.topLevelItem(0)->child(1));
    // The volume's own line comes before its first chapter. The volume itself is then current, and
    // the status line names it alone, without the "›" that would join a chapter to it.
    bookViewOf(*window).showAtTop(headingPosition(QStringLiteral("第二卷")));
    QCOMPARE(tree.currentItem(), tree.topLevelItem(1));
    QVERIFY2(statusLine().contains(QStringLiteral("   第二卷 云涌")), qPrintable(statusLine()));
    QVERIFY(!statusLine().contains(QStringLiteral("›")));
}

// A line typed into chapter 1 after the chapters were found: chapter 3 is still gone to at its
// heading, where the edit moved it.
void ContentsTest::chaptersMoveWithAnEdit()
{
    bookview::BookView& view = bookViewOf(*window);
    view.setReadOnly(false);
    // The 3 in this line is its number within a chapter, not a chapter's. The first such line is
    // in chapter 1, so the text goes in before both later headings.
    view.setCursorPosition(headingPosition(QStringLiteral("A line of the chapter 3.")));
    // The later headings move by the 16 characters typed and by the line break after them. The
    // expected place is looked up in the edited text, so it includes that shift.
    QTest::keyClicks(&view, QStringLiteral("A line typed in."));
    QTest::keyClick(&view, Qt::Key_Return);

    press(window.get(), Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(contentsList().hasFocus());
    press(&contentsList(), Qt::Key_End);
    press(&contentsList(), Qt::Key_Return);
    QCOMPARE(view.cursorPosition(), headingPosition(QStringLiteral("Chapter 3 The End")));
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("StatusLine"))
                ->text()
                .contains(QStringLiteral("Chapter 3 The End")));
}

// The chapters are looked for in the book as it was read; an edit made meanwhile moves them.
void ContentsTest::chaptersFoundAfterAnEditMoveWithIt()
{
    // The finder is used without a window, so the order of events is certain: it is told of the
    // edit after it has the book and before it looks. No text is changed; the second heading must
    // come out 10 further on than in the book as written.
    commands::ContentsFinder finder;
    finder.setBook(book::readBook(book));
    finder.moveWith({ 0, 0, 10, 1 });
    // The spy is made before the search begins, so that the signal cannot be missed. Its wait()
    // runs the event loop and gives false if nothing comes in time.
    QSignalSpy found(&finder, &commands::ContentsFinder::headingsFound);
    finder.findAside();
    QVERIFY(found.wait());
    QCOMPARE(finder.headings().at(1).position,
        bookOfChapters().indexOf(QStringLiteral("CHAPTER II")) + 10);
}

// A book given with the reader's own pattern has the lines it matches as chapters, instead of
// those the rules find; given again without, the rules' chapters.
void ContentsTest::findsTheReadersChapterLines()
{
    commands::ContentsFinder finder;
    QSignalSpy found(&finder, &commands::ContentsFinder::headingsFound);
    // The pattern takes the lines numbered 10 to 19: after "1" and one more digit it wants the
    // full stop, so 100 to 149 do not fit. That is 10 lines in each of 3 chapters, hence 30, and
    // the group named "number" gives the first its number, 10.
    finder.setBook(book::readBook(book),
        QRegularExpression(QStringLiteral("^A line of the chapter (?<number>1\\d)\\.$")));
    finder.findAside();
    QVERIFY(found.wait());
    QCOMPARE(finder.headings().size(), size_t(30));
    QCOMPARE(finder.headings().front().title, QStringLiteral("A line of the chapter 10."));
    QCOMPARE(finder.headings().front().number, 10);

    finder.setBook(book::readBook(book));
    finder.findAside();
    // wait() asks for a new signal, so the one from the first search does not satisfy it.
    QVERIFY(found.wait());
    QCOMPARE(finder.headings().size(), size_t(3));
}

QTEST_MAIN(ContentsTest)
#include "contents_test.moc"
