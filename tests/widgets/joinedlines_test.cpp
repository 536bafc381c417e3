// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookview/bookview.h"
#include "commands/find.h"
#include "commands/resultssearch.h"
#include "document/joinedlines.h"
#include "settings/storedpositions.h"

#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <map>

namespace {

// A book wrapped at about seventy columns, a phrase broken over a line end in every paragraph.
QString wrappedBook()
{
    QString book;
    for (int paragraph = 0; paragraph < 300; ++paragraph) {
        book += QStringLiteral("  Paragraph %1 tells of a free, copyleft license made for\n"
                               "software and other kinds of works, wrapped by hand the way\n"
                               "archive books are, so that its lines end within a few columns\n"
                               "of one width and flow on.\n\n")
                    .arg(paragraph, 3, 10, QLatin1Char('0'));
    }
    return book;
}

// The same, its paragraphs of one to five lines and more.
QString unevenBook()
{
    QString book;
    for (int paragraph = 0; paragraph < 300; ++paragraph) {
        book += QStringLiteral("  Paragraph %1 tells of a free, copyleft license made for\n")
                    .arg(paragraph, 3, 10, QLatin1Char('0'));
        for (int line = 0; line < paragraph % 5; ++line)
            book += QStringLiteral("software and other kinds of works, wrapped by hand the way\n");
        book += QStringLiteral("of one width.\n\n");
    }
    return book;
}

// The text with the breaks that the rule joins, over all of it, as spaces.
QString joinedByTheRule(const document::TextBuffer& text, const book::Wrapping& wrapping)
{
    book::ParagraphStarts joins;
    document::appendJoinedStarts(text, wrapping, 0, text.paragraphCount(), joins);
    QString shown = text.text();
    for (const qint32 start : joins)
        shown[start - 1] = QLatin1Char(' ');
    return shown;
}

// More lines than are joined at once.
QString largeWrappedBook()
{
    QString book;
    while (book.count(u'\n') < 100000)
        book += wrappedBook();
    return book;
}

// A view of the book, shown at the position, its lines joined and all the joins found.
std::unique_ptr<bookview::BookView> wholeJoinedView(const QString& book, qsizetype top)
{
    auto view = std::make_unique<bookview::BookView>(nullptr);
    view->resize(300, 400); // a line of the book takes two of the view's
    view->setText(book);
    view->showAtTop(top);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        qFatal("the view was never shown");
    view->setLinesJoined(true);
    if (!QTest::qWaitFor([&view] { return !view->isJoiningPending(); }))
        qFatal("the joins were never all found");
    view->repaint();
    return view;
}

// Every line counted afresh, by a change of font size and back; the view's lines then.
int linesCountedAfresh(bookview::BookView& view)
{
    const int size = view.fontSize();
    view.setFontSize(size + 1);
    view.setFontSize(size);
    view.repaint();
    return view.verticalScrollBar()->maximum();
}

} // namespace

class JoinedLinesTest : public QObject {
    Q_OBJECT
private slots:
    void findSeesAJoinedBreakAsASpaceAndKeepsTheFilePosition();
    void joiningKeepsTheReaderAtTheSameWords();
    void joiningAndPartingAgainKeepsTheSameTop();
    void aWindowEdgeDraggedBackAndForthKeepsTheWords();
    void findAllSeesJoinedBreaksAsFindDoes();
    void aLargeBookShowsItsFirstScreenBeforeTheRestIsJoined();
    void joiningALargeBookCountsItsLinesAsAFreshCountDoes();
    void editsJoinAsTheRuleJoinsTheEditedText_data();
    void editsJoinAsTheRuleJoinsTheEditedText();
    void anEditKeepsTheLinesCountedFarFromIt();
    void partingALargeBookPartsTheLinesAboutTheReaderFirst();
    void joiningOrTypingBeforeTheRestIsPartedLeavesNoLineHalfDone();
    void anEditFarFromJoinsJoinedBackAboutTheReaderLaysOutAsAFreshJoin();
    void aSearchRightAfterJoiningALargeBookSeesEveryJoin();
    void aWordBrokenAtAHyphenReadsWhole();
};

void JoinedLinesTest::findSeesAJoinedBreakAsASpaceAndKeepsTheFilePosition()
{
    const QString book = wrappedBook();
    bookview::BookView view(nullptr);
    view.resize(500, 400);
    view.setText(book);
    QVERIFY(view.wrapping().joined);
    const QString phrase = QStringLiteral("license made for software");
    const qsizetype inFile = book.indexOf(QStringLiteral("license made for\nsoftware"));

    QVERIFY(!commands::selectFirstResult(view, phrase));
    const int storedUnjoined = settings::storedFromView(view, int(inFile));

    view.setLinesJoined(true);
    QVERIFY(commands::selectFirstResult(view, phrase));
    QCOMPARE(view.selectionStart(), inFile);
    QCOMPARE(view.selectionEnd(), inFile + phrase.size());
    QCOMPARE(settings::storedFromView(view, int(view.selectionStart())), storedUnjoined);
    QCOMPARE(view.selectedText(), phrase);
    view.copy();
    QCOMPARE(QApplication::clipboard()->text(), phrase);
    QVERIFY(commands::findAgain(view, phrase, commands::Direction::Next).isEmpty());
    QCOMPARE(view.selectionStart(), book.indexOf(QStringLiteral("license made for\n"), inFile + 1));
    QVERIFY(commands::findAgain(view, phrase, commands::Direction::Previous).isEmpty());
    QCOMPARE(view.selectionStart(), inFile);
}

void JoinedLinesTest::joiningKeepsTheReaderAtTheSameWords()
{
    const QString book = wrappedBook();
    bookview::BookView view(nullptr);
    view.resize(400, 300);
    view.show();
    view.setText(book);
    const qsizetype words = book.indexOf(QStringLiteral("Paragraph 150"));
    view.showNearTop(words, 0);
    QCOMPARE(view.topPosition(), words - 2);
    for (const bool on : { true, false, true }) {
        view.setLinesJoined(on);
        QCOMPARE(view.linesJoined(), on);
        QVERIFY(view.topPosition() <= words);
        QVERIFY(view.isLineOnScreen(words));
    }
}

// Ctrl+J pressed again and again, the view's top mid-paragraph: each time the lines are joined the
// view shows the same top line, and each time they are parted the same, the words still on it,
// rather than creeping up by a line a press.
void JoinedLinesTest::joiningAndPartingAgainKeepsTheSameTop()
{
    const QString book = wrappedBook();
    bookview::BookView view(nullptr);
    view.resize(300, 300);
    view.show();
    view.setText(book);
    const qsizetype words = book.indexOf(QStringLiteral("archive books are"), book.size() / 2);
    view.showAtTop(words);
    std::map<bool, qsizetype> tops;
    for (int press = 0; press < 6; ++press) {
        const bool on = press % 2 == 0;
        view.setLinesJoined(on);
        view.repaint();
        QVERIFY(view.isLineOnScreen(words));
        tops.emplace(on, view.topPosition());
        QCOMPARE(view.topPosition(), tops.at(on));
    }
    // Scrolled in between, the view keeps the words then at its top.
    view.showAtTop(book.indexOf(QStringLiteral("archive books are"), words + 1));
    const qsizetype scrolledTo = view.topPosition();
    view.setLinesJoined(true);
    QVERIFY(view.isLineOnScreen(scrolledTo));
}

// The window's edge dragged narrower and wider again, a few pixels at a time, the lines joined:
// the words at the top when the drag began are still there when it ends.
void JoinedLinesTest::aWindowEdgeDraggedBackAndForthKeepsTheWords()
{
    const QString book = wrappedBook();
    bookview::BookView view(nullptr);
    view.resize(420, 300);
    view.show();
    view.setText(book);
    view.setLinesJoined(true);
    view.showAtTop(book.indexOf(QStringLiteral("archive books are"), book.size() / 2));
    view.repaint();
    const qsizetype words = view.topPosition();
    for (const int step : { -3, 3 }) {
        for (int moved = 0; moved < 60; ++moved) {
            view.resize(view.width() + step, view.height());
            view.repaint();
        }
    }
    QCOMPARE(view.topPosition(), words);
}

// Every paragraph breaks the phrase over a line end: Find All lists it in each once the lines are
// joined, at the file's place, and nowhere while they are not.
void JoinedLinesTest::findAllSeesJoinedBreaksAsFindDoes()
{
    const QString book = wrappedBook();
    bookview::BookView view(nullptr);
    view.setText(book);
    const QString phrase = QStringLiteral("license made for software");
    commands::ResultsSearch search;
    const auto resultsFound = [&] {
        QSignalSpy finished(&search, &commands::ResultsSearch::finished);
        search.start(view.textBuffer(), phrase, view.joinedStarts());
        return (finished.count() > 0 || finished.wait()) ? search.rowCount() : -1;
    };
    QCOMPARE(resultsFound(), 0);
    view.setLinesJoined(true);
    QCOMPARE(resultsFound(), 300);
    QCOMPARE(search.result(1).start,
        book.indexOf(QStringLiteral("license made for\nsoftware"), search.result(0).start + 1));
}

void JoinedLinesTest::editsJoinAsTheRuleJoinsTheEditedText_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 8; ++seed)
        QTest::addRow("edits %u", seed) << seed;
}

// Typing, deleting and pasting anywhere, line breaks and blank lines among them: the breaks
// shown as spaces are those that the rule joins in the edited text, around the edit as far
// from it; and the view still finds every place of its text.
void JoinedLinesTest::editsJoinAsTheRuleJoinsTheEditedText()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    bookview::BookView view(nullptr);
    view.resize(420, 300);
    view.show();
    view.setText(wrappedBook());
    view.setLinesJoined(true);
    const book::Wrapping wrapping = view.wrapping();
    static const QString typed[] = { QStringLiteral("x"), QStringLiteral("\n"),
        QStringLiteral("\n\n"), QStringLiteral(" "), QStringLiteral("  Indented"),
        QStringLiteral("words enough to make this line run far beyond the width of the rest"),
        QString() };
    for (int edit = 0; edit < 40; ++edit) {
        const qsizetype size = view.textBuffer().size();
        const qsizetype start = random.bounded(int(size) + 1);
        const qsizetype end = std::min(size, start + random.bounded(edit % 4 == 0 ? 200 : 3));
        const QString inserted = typed[random.bounded(int(std::size(typed)))];
        view.showNearTop(start, 2);
        view.setSelection(start, end);
        if (inserted.isEmpty())
            view.cut();
        else
            view.insertText(inserted);
        view.repaint();
        QCOMPARE(view.shownText().mid(0, view.textBuffer().size()),
            joinedByTheRule(view.textBuffer(), wrapping));
        QVERIFY(view.isLineOnScreen(view.cursorPosition()));
    }
    for (const qsizetype at :
        { qsizetype(0), view.textBuffer().size() / 2, view.textBuffer().size() }) {
        view.showAtTop(at);
        view.repaint();
        QVERIFY(view.isLineOnScreen(at));
    }
}

// Blocks far from an edit keep the lines their layouts counted: a letter typed and deleted
// again leaves the book as many lines as before, as the scroll bar shows them.
void JoinedLinesTest::anEditKeepsTheLinesCountedFarFromIt()
{
    const QString book = unevenBook();
    bookview::BookView view(nullptr);
    view.resize(420, 300);
    view.show();
    view.setText(book);
    view.setLinesJoined(true);
    view.repaint();
    const int estimated = view.verticalScrollBar()->maximum();
    for (qsizetype at = book.size() / 2; at < book.size(); at += 2000) {
        view.showAtTop(at);
        view.repaint();
    }
    // The screens above the reader laid out as well, as typing lays them out.
    for (int paragraph = 0; paragraph <= 10; ++paragraph) {
        view.showAtTop(
            book.indexOf(QStringLiteral("Paragraph %1").arg(paragraph, 3, 10, QLatin1Char('0'))));
        view.repaint();
    }
    const int counted = view.verticalScrollBar()->maximum();
    QVERIFY(counted != estimated);

    view.setCursorPosition(view.topPosition() + 5);
    view.insertText(QStringLiteral("x"));
    view.repaint();
    QTest::keyClick(&view, Qt::Key_Backspace);
    view.repaint();
    QCOMPARE(view.textBuffer().text(), book);
    QCOMPARE(view.verticalScrollBar()->maximum(), counted);
}

// A book of more lines than are joined at once: the lines about the reader are joined for the
// first screen, and the rest wait until it is painted, so that they never delay it.
void JoinedLinesTest::aLargeBookShowsItsFirstScreenBeforeTheRestIsJoined()
{
    const QString book = largeWrappedBook();
    bookview::BookView view(nullptr);
    view.resize(500, 400);
    view.setText(book);
    view.setLinesJoined(true);
    QVERIFY(view.isJoiningPending());
    QTest::qWait(300);
    QVERIFY(view.isJoiningPending());

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(!view.isJoiningPending());
    QVERIFY(commands::selectFirstResult(view, QStringLiteral("license made for software")));
}

// Joining the lines about the reader recounts only theirs: the view then has as many lines, and
// the same top, as one whose every line was counted afresh (by a change of font size and back).
void JoinedLinesTest::joiningALargeBookCountsItsLinesAsAFreshCountDoes()
{
    const QString book = largeWrappedBook();
    const qsizetype middle = book.indexOf(QStringLiteral("  Paragraph"), book.size() / 2);
    const auto joinedView = [&](bool countedAfresh) {
        auto view = std::make_unique<bookview::BookView>(nullptr);
        view->resize(500, 400);
        view->setText(book);
        view->showAtTop(middle);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("the view was never shown");
        view->setLinesJoined(true);
        if (countedAfresh) {
            const int size = view->fontSize();
            view->setFontSize(size + 1);
            view->setFontSize(size);
        }
        view->repaint();
        return view;
    };
    const auto joined = joinedView(false);
    const auto countedAfresh = joinedView(true);
    QVERIFY(joined->isJoiningPending());
    QCOMPARE(joined->verticalScrollBar()->maximum(), countedAfresh->verticalScrollBar()->maximum());
    QCOMPARE(joined->topPosition(), countedAfresh->topPosition());
}

// Parting a large book's lines parts those about the reader at once, counted as a fresh count
// counts them, and the rest in the next idle moment. Until then, the far lines still joined are
// searched as parted: a phrase over a line end is nowhere to be found.
void JoinedLinesTest::partingALargeBookPartsTheLinesAboutTheReaderFirst()
{
    const QString book = largeWrappedBook();
    const qsizetype middle = book.indexOf(QStringLiteral("  Paragraph"), book.size() / 2);
    const auto parted = wholeJoinedView(book, middle);
    const auto countedAfresh = wholeJoinedView(book, middle);
    for (const auto& view : { parted.get(), countedAfresh.get() }) {
        view->setLinesJoined(false);
        QVERIFY(view->isJoiningPending());
    }
    linesCountedAfresh(*countedAfresh);
    parted->repaint();
    QCOMPARE(parted->verticalScrollBar()->maximum(), countedAfresh->verticalScrollBar()->maximum());
    QCOMPARE(parted->topPosition(), countedAfresh->topPosition());
    QVERIFY(!commands::selectFirstResult(*parted, QStringLiteral("license made for software")));

    QTRY_VERIFY(!parted->isJoiningPending());
    bookview::BookView neverJoined(nullptr);
    neverJoined.resize(parted->size());
    neverJoined.setText(book);
    neverJoined.show();
    QVERIFY(QTest::qWaitForWindowExposed(&neverJoined));
    neverJoined.showAtTop(parted->topPosition());
    QCOMPARE(linesCountedAfresh(*parted), linesCountedAfresh(neverJoined));
    QCOMPARE(parted->topPosition(), neverJoined.topPosition());
}

// Joined again before the rest is parted, the book is joined all through as before; an edit
// made before then parts the rest first, and is made to the text as parted.
void JoinedLinesTest::joiningOrTypingBeforeTheRestIsPartedLeavesNoLineHalfDone()
{
    const QString book = largeWrappedBook();
    const QString phrase = QStringLiteral("license made for software");
    const auto view = wholeJoinedView(book, book.indexOf(QStringLiteral("  Paragraph"), 4000000));
    const int joinedLines = linesCountedAfresh(*view);
    view->setLinesJoined(false);
    view->setLinesJoined(true);
    QVERIFY(!view->isJoiningPending());
    QCOMPARE(linesCountedAfresh(*view), joinedLines);
    QVERIFY(commands::selectFirstResult(*view, phrase));
    QCOMPARE(view->selectionStart(), book.indexOf(QStringLiteral("license made for\nsoftware")));

    view->setLinesJoined(false);
    QVERIFY(view->isJoiningPending());
    view->setCursorPosition(view->topPosition());
    view->insertText(QStringLiteral("x"));
    QVERIFY(!view->isJoiningPending());
    QVERIFY(linesCountedAfresh(*view) > joinedLines);
    view->undo();
    QCOMPARE(view->textBuffer().text(), book);
    QVERIFY(!commands::selectFirstResult(*view, phrase));
}

// A large book wrapped only about its middle, parted there and joined back before the rest is
// parted: all its joins are about the reader. A line break typed far from them lays the book out
// as joining the edited text afresh does.
void JoinedLinesTest::anEditFarFromJoinsJoinedBackAboutTheReaderLaysOutAsAFreshJoin()
{
    const QString sentences = QStringLiteral("A line that ends a sentence.\n").repeated(60000);
    const QString book = sentences + wrappedBook() + sentences;
    const qsizetype middle = book.size() / 2;
    const auto view = wholeJoinedView(book, middle);
    view->setLinesJoined(false);
    view->setLinesJoined(true);
    QVERIFY(!view->isJoiningPending());
    view->setCursorPosition(10);
    view->insertText(QStringLiteral("\n"));
    view->showAtTop(middle);
    const auto fresh = wholeJoinedView(view->textBuffer().text(), middle);
    QCOMPARE(linesCountedAfresh(*view), linesCountedAfresh(*fresh));
    QCOMPARE(view->topPosition(), fresh->topPosition());
}

// Find and Find All at once after a large book is joined, before the idle joining reached the
// book's far ends: both find the phrase over a line end there too, as in every paragraph.
void JoinedLinesTest::aSearchRightAfterJoiningALargeBookSeesEveryJoin()
{
    const QString book = largeWrappedBook();
    const QString phrase = QStringLiteral("license made for software");
    for (const bool findAll : { false, true }) {
        bookview::BookView view(nullptr);
        view.resize(500, 400);
        view.setText(book);
        view.showAtTop(book.size() / 2);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setLinesJoined(true);
        QVERIFY(view.isJoiningPending());
        if (findAll) {
            commands::ResultsSearch search;
            QSignalSpy finished(&search, &commands::ResultsSearch::finished);
            search.start(view.textBuffer(), phrase, view.joinedStarts());
            QVERIFY(finished.count() > 0 || finished.wait());
            QCOMPARE(search.rowCount(), book.count(QStringLiteral("license made for\nsoftware")));
        } else {
            QVERIFY(commands::selectFirstResult(view, phrase));
            QCOMPARE(view.selectionStart(), book.indexOf(QStringLiteral("license made for\n")));
        }
        QVERIFY(!view.isJoiningPending());
    }
}

// A word broken at a hyphen over a line end is shown whole, its hyphen kept: the joined break
// takes no room, in its own place, so that every position stays the file's; copied, the word
// is whole too.
void JoinedLinesTest::aWordBrokenAtAHyphenReadsWhole()
{
    const QString book = wrappedBook().replace(
        QStringLiteral("made for\nsoftware"), QStringLiteral("made for soft-\nware"));
    const qsizetype lineBreak = book.indexOf(QStringLiteral("soft-\nware")) + 5;
    bookview::BookView view(nullptr);
    view.resize(800, 400);
    view.show();
    view.setText(book);
    view.setLinesJoined(true);
    view.repaint();
    QCOMPARE(view.shownText().mid(lineBreak - 5, 10), QStringLiteral("soft-\u200Bware"));
    const QRect atBreak = view.cursorRect(lineBreak);
    const QRect after = view.cursorRect(lineBreak + 1);
    QCOMPARE(after.top(), atBreak.top());
    QCOMPARE(after.left(), atBreak.left());
    QVERIFY(atBreak.left() > view.cursorRect(lineBreak - 1).left());
    QCOMPARE(view.textBuffer().text(), book);
    view.setSelection(lineBreak - 5, lineBreak + 5);
    QCOMPARE(view.selectedText(), QStringLiteral("soft-ware"));
}

QTEST_MAIN(JoinedLinesTest)
#include "joinedlines_test.moc"
