// SPDX-License-Identifier: GPL-3.0-or-later
// The open book driven as a window drives it, with a bare view and no window around it.
#include "bookview/bookview.h"
#include "commands/find.h"
#include "reading/bookstatus.h"
#include "reading/openbook.h"
#include "settingsfixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace settingstest;
using reading::OpenBook;

// Lets a BookStatus be held in a QVariant, which is how a column of test data carries it to
// QFETCH.
Q_DECLARE_METATYPE(reading::BookStatus)

class OpenBookAloneTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensAndComesBackWhereTheReaderWas();
    void aBookThatCannotBeOpenedChangesNothing();
    void restoresThenOpensTheNamedBookInItsEncoding();
    void anEncodingChosenKeepsTheLine();
    void bookmarksAreMarkedFoundAgainAndRemoved();
    void jumpsGoBackAndForwardAndMoveWithEdits();
    void nextAndPreviousChapterStopAtTheEnds();
    void statusTextSaysWhatMatters_data();
    void statusTextSaysWhatMatters();

private:
    void open(const QString& path, OpenBook::Route route = OpenBook::Route::Listed);

    QTemporaryDir books;
    QString genesis;
    QString exodus;
    QString latin;
    // The book works on the view it was given, so the view is declared first: members are
    // destroyed in reverse order, and the book goes before its view. cleanup() keeps the same
    // order.
    std::unique_ptr<bookview::BookView> view;
    std::unique_ptr<OpenBook> book;
};

void OpenBookAloneTest::initTestCase()
{
    QVERIFY(books.isValid());
    genesis = books.filePath(QStringLiteral("Genesis.txt"));
    exodus = books.filePath(QStringLiteral("Exodus.txt"));
    latin = books.filePath(QStringLiteral("Latin.txt"));
    writeFile(genesis, manyLines(400).toUtf8());
    // These breaks are single LFs, but a stored position counts each break as two. "Now these"
    // stands at 9 + 2 = 11 in the view and at 9 + 4 = 13 in the settings file.
    writeFile(
        exodus, "CHAPTER 1\n\nNow these are the names.\n\nCHAPTER 2\n\nAnd there went a man.\n");
    // "café" in Windows-1252 on the third line: read as UTF-8 until the reader says otherwise.
    writeFile(latin, "one\ntwo\ncaf\xe9 noir\nfour\n");
}

void OpenBookAloneTest::init()
{
    // Files left here by one test would shape the next, as several tests open the same books.
    // entryList() gives bare names, so the folder is put in front of each again.
    for (const QString& file :
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .entryList(QDir::Files))
        QFile::remove(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + '/' + file);
    view = std::make_unique<bookview::BookView>(nullptr);
    // A fixed size, small against the 400 lines of Genesis, leaves room to scroll; the view is
    // exposed before the book is made, so that positions on screen can be relied on.
    view->resize(500, 300);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    book = std::make_unique<OpenBook>(*view, nullptr);
}

void OpenBookAloneTest::cleanup()
{
    book.reset();
    view.reset();
    QFile::remove(settingsPath());
}

// Opens a book and waits until it has settled. QSignalSpy::wait() counts only signals that arrive
// while it waits, so open() must settle from the event loop and not before it returns. A book that
// cannot be opened has to settle too, as the test with Missing.txt relies on it.
void OpenBookAloneTest::open(const QString& path, OpenBook::Route route)
{
    QSignalSpy settled(book.get(), &OpenBook::settled);
    book->open(path, route);
    QVERIFY(settled.wait(10000));
}

void OpenBookAloneTest::opensAndComesBackWhereTheReaderWas()
{
    open(genesis);
    QCOMPARE(book->state().book, genesis);
    QVERIFY(book->isShown());
    QCOMPARE(view->textBuffer().mid(0, 6), QStringLiteral("line 0"));
    // The cursor goes five lines below the top of the view, so that the two places differ and each
    // must be kept for itself. The top is set last, so that any scrolling done for the cursor does
    // not count.
    view->setCursorPosition(view->textBuffer().paragraphStart(200));
    view->showAtTop(view->textBuffer().paragraphStart(195));

    open(exodus, OpenBook::Route::FromOutside);
    QCOMPARE(book->state().book, exodus);
    QCOMPARE(book->state().folder, books.path());
    open(genesis);
    QCOMPARE(view->cursorPosition(), view->textBuffer().paragraphStart(200));
    QCOMPARE(view->topPosition(), view->textBuffer().paragraphStart(195));
}

void OpenBookAloneTest::aBookThatCannotBeOpenedChangesNothing()
{
    // A book is opened first, so that there is something the failed one could wrongly replace.
    open(exodus);
    QSignalSpy failed(book.get(), &OpenBook::failed);
    open(books.filePath(QStringLiteral("Missing.txt")));
    QCOMPARE(failed.count(), 1);
    // The reason is the signal's second argument, hence at(1).
    QCOMPARE(
        failed.first().at(1).value<book::FileError::Reason>(), book::FileError::Reason::NoSuchFile);
    QCOMPARE(book->state().book, exodus);
    QVERIFY(reading::statusText(book->status())
                .endsWith(QStringLiteral("Cannot open Missing.txt: no such file")));
}

// The remembered book at its place, then the one named on the command line, read in the
// encoding named with it, which the book keeps from then on.
void OpenBookAloneTest::restoresThenOpensTheNamedBookInItsEncoding()
{
    // Start 13 and length 9 select "Now these": "CHAPTER 1" is 9 characters, and the two breaks
    // after it count two each.
    writeSettings(books.path().toUtf8() + "\r\n" + exodus.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n13\r\n9\r\n");
    QWidget window;
    // Named before restore() is called, since the book to follow has to be known when the restore
    // ends.
    book->setBookToOpen(latin, "KOI8-R");
    QSignalSpy restored(book.get(), &OpenBook::restored);
    QSignalSpy settled(book.get(), &OpenBook::settled);
    book->restore(window);
    // restore() returns before the book is read, so the spies above are already in place when its
    // signals come.
    QVERIFY(book->isRestoring());
    QVERIFY(restored.wait(10000));
    QCOMPARE(book->state().book, exodus);
    QCOMPARE(view->selectedText(), QStringLiteral("Now these"));
    // Two books settle, the remembered one and then the named one. The total is polled instead of
    // calling wait(), because the first signal may have come already while the test waited for
    // restored.
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 2, 10000);
    QCOMPARE(book->state().book, latin);
    // The file's byte E9 is é in Windows-1252 but the Cyrillic letter U+0418 in KOI8-R, so this
    // letter shows which encoding was used.
    QVERIFY(view->text().contains(QStringLiteral("caf\u0418 noir")));
    QCOMPARE(book->chosenEncoding(), QByteArray("KOI8-R"));
}

void OpenBookAloneTest::anEncodingChosenKeepsTheLine()
{
    open(latin);
    // With no encoding chosen, the byte E9 already shows as é.
    QVERIFY(view->text().contains(QStringLiteral("café noir")));
    // Five characters into the third line, just before "noir". Both encodings take one byte for a
    // character, so the same place is expected after the book is read again.
    view->setCursorPosition(view->textBuffer().paragraphStart(2) + 5);
    QSignalSpy settled(book.get(), &OpenBook::settled);
    book->chooseEncoding("KOI8-R");
    QVERIFY(settled.wait(10000));
    QVERIFY(view->text().contains(QStringLiteral("caf\u0418 noir")));
    QCOMPARE(view->cursorPosition(), view->textBuffer().paragraphStart(2) + 5);
    QVERIFY(reading::statusText(book->status()).contains(QStringLiteral("KOI8-R")));
}

void OpenBookAloneTest::bookmarksAreMarkedFoundAgainAndRemoved()
{
    open(exodus);
    QSignalSpy changed(book.get(), &OpenBook::bookmarksChanged);
    // An index in text() serves as a cursor position, as both count a line break as one character.
    const qsizetype names = view->text().indexOf(QStringLiteral("Now these"));
    view->setCursorPosition(names);
    book->toggleBookmark();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(book->bookmarks().size(), size_t(1));
    QVERIFY(book->bookmarks().front().words.startsWith(QStringLiteral("Now these")));

    // Words typed before the mark move its words on; the mark goes with them.
    view->setCursorPosition(0);
    // Nine characters go in before the mark, so its words move from 11 to 20.
    QTest::keyClicks(view.get(), QStringLiteral("Preface. "));
    // The cursor is sent to the end, away from the mark, so that goToBookmark() has to move it.
    view->setCursorPosition(view->textBuffer().size());
    book->goToBookmark(book->bookmarks().front());
    QCOMPARE(view->textBuffer().mid(view->anchorPosition(), 9), QStringLiteral("Now these"));

    // The cursor is at the mark after goToBookmark(), so the same call that added the bookmark now
    // removes it.
    book->toggleBookmark();
    QVERIFY(book->bookmarks().empty());
    QVERIFY(reading::statusText(book->status()).endsWith(QStringLiteral("Bookmark removed")));
}

void OpenBookAloneTest::jumpsGoBackAndForwardAndMoveWithEdits()
{
    open(genesis);
    QVERIFY(!book->canGoBack());
    QSignalSpy jumps(book.get(), &OpenBook::jumpsChanged);
    const qsizetype left = view->textBuffer().paragraphStart(10);
    view->setCursorPosition(left);
    book->goToHeading(view->textBuffer().paragraphStart(300));
    QVERIFY(book->canGoBack());
    QVERIFY(!book->canGoForward());
    QVERIFY(!jumps.isEmpty());

    // Typed at the top, the place jumped from moves on with its words.
    view->setCursorPosition(0);
    QTest::keyClicks(view.get(), QStringLiteral("xyz"));
    book->goBack();
    // Three letters were typed above the place jumped from, so it has moved on by 3.
    QCOMPARE(view->cursorPosition(), left + 3);
    QVERIFY(!book->canGoBack());
    QVERIFY(book->canGoForward());
    book->goForward();
    QCOMPARE(view->cursorPosition(), 3);
}

void OpenBookAloneTest::nextAndPreviousChapterStopAtTheEnds()
{
    const QString chapters = books.filePath(QStringLiteral("Chapters.txt"));
    // The preface puts the start of the book before the first heading, so the first step forward
    // lands on chapter 1. A hundred lines after each heading leave enough text for even the last
    // one to reach the top of the view.
    QByteArray text = "A preface.\n\n";
    for (int chapter = 1; chapter <= 3; ++chapter)
        text += "CHAPTER " + QByteArray::number(chapter) + "\n\n" + manyLines(100).toUtf8() + "\n";
    writeFile(chapters, text);
    QSignalSpy found(book.get(), &OpenBook::headingsFound);
    open(chapters);
    // The headings are announced apart from the opening. open() has already waited for settled, so
    // this wait needs headingsFound to come after it.
    QVERIFY(found.wait(10000));
    QCOMPARE(book->headings().size(), size_t(3));
    // "CHAPTER 1" is nine characters long, so nine from the top position are the whole heading.
    const auto topLine = [this] { return view->textBuffer().mid(view->topPosition(), 9); };

    for (const char* heading : { "CHAPTER 1", "CHAPTER 2", "CHAPTER 3" }) {
        book->goToNextChapter();
        QCOMPARE(topLine(), QString::fromLatin1(heading));
    }
    // With no chapter after the third, the view stays where it is and the status line says why.
    book->goToNextChapter();
    QCOMPARE(topLine(), QStringLiteral("CHAPTER 3"));
    QVERIFY(
        reading::statusText(book->status()).endsWith(QStringLiteral("This is the last chapter")));

    // Back over the chapters; each move is a jump Alt+Left returns from.
    book->goToPreviousChapter();
    QCOMPARE(topLine(), QStringLiteral("CHAPTER 2"));
    book->goToPreviousChapter();
    QCOMPARE(topLine(), QStringLiteral("CHAPTER 1"));
    book->goToPreviousChapter();
    QCOMPARE(topLine(), QStringLiteral("CHAPTER 1"));
    QVERIFY(
        reading::statusText(book->status()).endsWith(QStringLiteral("This is the first chapter")));
    // The last move that went anywhere was from chapter 2 to 1, so back leads to 2. The step
    // refused at the first chapter must leave no jump behind, or this would stay at chapter 1.
    book->goBack();
    QCOMPARE(topLine(), QStringLiteral("CHAPTER 2"));
}

void OpenBookAloneTest::statusTextSaysWhatMatters_data()
{
    QTest::addColumn<reading::BookStatus>("status");
    QTest::addColumn<QString>("text");
    const book::ReadingProgress middle { 50, 100, 3, 5 };
    // The fields are given by position, so a change of their order in BookStatus changes every
    // row. The last flag brings the invitation only when there is nothing else to say: two rows
    // below set it too and do not show it.
    QTest::newRow("nothing yet") << reading::BookStatus { {}, {}, {}, false, false, false, {}, {},
        {}, true } << "Choose a folder of books with Folder, or drop a book here";
    QTest::newRow("a book") << reading::BookStatus { {}, middle, "Chapter 2", true, true, true,
        "KOI8-R", {}, "Bookmark added", false }
                            << "50 %   line 3 of 5   Chapter 2   joined lines   edited (the "
                               "file is not changed)   read only   KOI8-R   Bookmark added";
    // While another book is being read, its progress is the whole text; the place and the chapter
    // of the present one are left out.
    QTest::newRow("reading another") << reading::BookStatus { "Reading the book… 40 %", middle,
        "Chapter 2", false, false, false, {}, {}, {}, false }
                                     << "Reading the book… 40 %";
    QTest::newRow("searching") << reading::BookStatus { {}, middle, {}, false, false, false, {},
        "Searching… 12 %", {}, true }
                               << "50 %   line 3 of 5   Searching… 12 %";
    QTest::newRow("read only, no book")
        << reading::BookStatus { {}, {}, {}, false, false, true, {}, {}, {}, true } << "read only";
}

void OpenBookAloneTest::statusTextSaysWhatMatters()
{
    QFETCH(reading::BookStatus, status);
    QFETCH(QString, text);
    QCOMPARE(reading::statusText(status), text);
}

QTEST_MAIN(OpenBookAloneTest)
#include "openbookalone_test.moc"
