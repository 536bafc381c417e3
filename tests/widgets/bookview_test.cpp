// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/storedselection.h"
#include "bookview/bookview.h"
#include "settings/storedpositions.h"
#include "textcursor.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using bookview::BookView;

namespace {

// A paragraph long enough to wrap many times in a narrow view.
QString longParagraph()
{
    // Gives "word0 word1 ... word59 " with a space at the end: 10 words of 6 units and 50 of 7,
    // spaces included, 410 units in all.
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    return text;
}

// Each line ends with a break, so the text has count + 1 paragraphs and the last one is empty. A
// line takes 7 units with a one-digit number, 8 with two digits and 9 with three, break included.
QString manyLines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    return text;
}

} // namespace

class BookViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // QtTest calls the slot ending in _data first and then runs the slot of the same name once for
    // each row it made, with init() and cleanup() around each run.
    void storedUnitsCountBreaksTwice_data();
    void storedUnitsCountBreaksTwice();
    void equalTextLeavesEverything();
    void replacedTextShowsTheTop();
    void caretMovesAcrossWrappedLines();
    void homeAndEndStayOnTheWrappedLine();
    void keyboardSelects_data();
    void keyboardSelects();
    void clickPlacesAndDragSelects();
    void shiftClickExtendsAndDoubleClickSelectsAWord();
    void typingEditsAndUndoes();
    void backspaceAndDeleteJoinParagraphs();
    void randomEditsKeepTextAndGeometry();
    void composingChangesNothingUntilCommitted();
    void controlBackspaceDeletesAWord();
    void scrollBarMovesByWrappedLine();
    void selStartScrollsTheCaretIntoView();
    void widthChangeKeepsTheTopText();
    void deletingTheRestShowsWhatIsLeft();
    void showingThePlaceNearTheEndPaintsWhateverTheEstimates_data();
    void showingThePlaceNearTheEndPaintsWhateverTheEstimates();
    void aHugeParagraphReadsLikeAnyOther();
    void restingTheMouseShowsTheTooltip();
    void contextMenuCopiesAndSelectsAll();
    void accessibleTextReadsTextCaretAndSelection();
    void textCursorCopiesAreHandedBack();
    void tabMovesTheFocus();
    void wheelScrollsByLines();
    void dragPastTheBottomScrollsOn();
    void topPositionStartsTheTopLine_data();
    void topPositionStartsTheTopLine();
    void thePageHasAirAroundTheText();
    void pageKeysAndClicksAgreeWithTheLineSpacing();

private:
    // Owns the view as its child, so bookView is a plain pointer that is good only between init()
    // and cleanup().
    std::unique_ptr<QWidget> window;
    bookview::BookView* bookView = nullptr;
};

// Gives each test a fresh view of fixed size with a font set in pixels, so that wrapping and line
// height don't follow the screen's resolution. The view ends at y 200 in a window 300 high, which
// leaves room for another widget below it.
void BookViewTest::init()
{
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    bookView = new bookview::BookView(window.get());
    bookView->setGeometry(0, 0, 300, 200);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    bookView->setFont(font);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Focus is asked for once the window is exposed, as the key tests act on a shown view.
    bookView->setFocus();
}

// Deleting the window deletes the view with it; the pointer is cleared so that it doesn't dangle
// until the next init().
void BookViewTest::cleanup()
{
    window.reset();
    bookView = nullptr;
}

// View positions count a line break as one unit and stored positions count it as two. In "ab\ncd"
// the view range 1 to 4 holds "b", the break and "c": 3 units in the view, 4 stored.
void BookViewTest::storedUnitsCountBreaksTwice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<int>("viewEnd");
    QTest::addColumn<int>("storedStart");
    QTest::addColumn<int>("storedLength");
    QTest::newRow("first line") << QStringLiteral("ab\ncd") << 0 << 2 << 0 << 2;
    QTest::newRow("over a break") << QStringLiteral("ab\ncd") << 1 << 4 << 1 << 4;
    // Two breaks come before "b", so view position 3 is stored as 3 + 2 = 5.
    QTest::newRow("after two breaks") << QStringLiteral("a\n\nb") << 3 << 4 << 5 << 1;
    // The character outside the BMP takes two UTF-16 units in both counts; only the break adds
    // one, so "x" is at 3 in the view and at 4 stored.
    QTest::newRow("non-BMP") << QString::fromUcs4(U"\U0001F600\nx") << 3 << 4 << 4 << 1;
}

// Checks the conversion both ways: from a view selection to stored numbers, then from these
// numbers back to the same selection.
void BookViewTest::storedUnitsCountBreaksTwice()
{
    QFETCH(QString, text);
    QFETCH(int, viewStart);
    QFETCH(int, viewEnd);
    QFETCH(int, storedStart);
    QFETCH(int, storedLength);
    bookView->replaceText(text);
    bookView->setSelection(viewStart, viewEnd);
    QCOMPARE(settings::storedSelectionStart(*bookView), storedStart);
    QCOMPARE(settings::storedSelectionLength(*bookView), storedLength);
    // The start goes in first, because the length is given without a position and can only count
    // from the selection the view has by then.
    setStoredSelectionStart(*bookView, storedStart);
    settings::setStoredSelectionLength(*bookView, storedLength);
    QCOMPARE(bookView->selectionStart(), viewStart);
    QCOMPARE(bookView->selectionEnd(), viewEnd);
}

// replaceText() tells by its result whether the text changed. For equal text it returns false and
// must leave selection and scroll position alone, where new text resets both.
void BookViewTest::equalTextLeavesEverything()
{
    const QString text = manyLines(200);
    QVERIFY(bookView->replaceText(text));
    setStoredSelectionStart(*bookView, 1500);
    settings::setStoredSelectionLength(*bookView, 4);
    const int scrolled = bookView->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    QVERIFY(!bookView->replaceText(QString(text)));
    QCOMPARE(settings::storedSelectionStart(*bookView), 1500);
    QCOMPARE(settings::storedSelectionLength(*bookView), 4);
    QCOMPARE(bookView->verticalScrollBar()->value(), scrolled);
}

void BookViewTest::replacedTextShowsTheTop()
{
    bookView->replaceText(manyLines(200));
    setStoredSelectionStart(*bookView, 1500);
    // The shorter text has only 790 units, so a caret kept from the old text would lie past its
    // end.
    QVERIFY(bookView->replaceText(manyLines(100)));
    QCOMPARE(bookView->cursorPosition(), 0);
    QVERIFY(!bookView->hasSelection());
    QCOMPARE(bookView->verticalScrollBar()->value(), 0);
    QCOMPARE(bookView->text(), manyLines(100));
}

void BookViewTest::caretMovesAcrossWrappedLines()
{
    bookView->replaceText(QStringLiteral("first\n") + longParagraph() + QStringLiteral("\nlast"));
    // "first" and its break take 6 units, so position 8 is two letters into "word0".
    bookView->setCursorPosition(8); // inside the long paragraph's first wrapped line
    const QRect before = bookView->cursorRect();
    QTest::keyClick(bookView, Qt::Key_Down);
    const QRect below = bookView->cursorRect();
    QVERIFY(below.top() > before.top());
    QVERIFY(bookView->cursorPosition() > 8);
    QVERIFY(bookView->cursorPosition() < 6 + longParagraph().size()); // still the same paragraph
    // The caret can stand only between letters, and those of the two lines don't line up, so its x
    // may differ by a few pixels.
    QVERIFY(qAbs(below.x() - before.x()) < 20); // the column is kept
    QTest::keyClick(bookView, Qt::Key_Up);
    // The way back must end on exactly 8, even though the caret's x on the lower line may have
    // been slightly off.
    QCOMPARE(bookView->cursorPosition(), 8);
    QTest::keyClick(bookView, Qt::Key_Up);
    QCOMPARE(bookView->textBuffer().paragraphAt(bookView->cursorPosition()), 0);
    QTest::keyClick(bookView, Qt::Key_Down, Qt::ControlModifier); // nothing bound: stays
    QTest::keyClick(bookView, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bookView->cursorPosition(), bookView->textBuffer().size());
    // "last" fills a single line, so one step up already leaves its paragraph for the wrapped one
    // above.
    QTest::keyClick(bookView, Qt::Key_Up);
    QCOMPARE(bookView->textBuffer().paragraphAt(bookView->cursorPosition()), 1);
}

// Home and End work on the line as wrapped, not on the paragraph. The caret starts on the second
// wrapped line, so a Home that went to the paragraph's start would give 0.
void BookViewTest::homeAndEndStayOnTheWrappedLine()
{
    bookView->replaceText(longParagraph());
    bookView->setCursorPosition(0);
    QTest::keyClick(bookView, Qt::Key_Down);
    const int y = bookView->cursorRect().y();
    QTest::keyClick(bookView, Qt::Key_Home);
    const qsizetype lineStart = bookView->cursorPosition();
    QVERIFY(lineStart > 0);
    QCOMPARE(bookView->cursorRect().y(), y);
    QTest::keyClick(bookView, Qt::Key_End);
    QVERIFY(bookView->cursorPosition() > lineStart);
    // Where a line wraps, the same position can belong to the end of one line or the start of the
    // next, so the caret's y is compared as well as its position.
    QCOMPARE(bookView->cursorRect().y(), y);
}

// In "abc\ndef ghi" position 3 is the break, 4 is "d" and 11 is the end. With Shift the anchor
// stays at 4 while the cursor moves; a plain arrow key takes the anchor along, so both end at 5.
void BookViewTest::keyboardSelects_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    // The caret starts at 4, in "abc\ndef ghi".
    QTest::newRow("shift right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 4 << 5;
    // One step left from the start of the second line crosses the break and stops after "c".
    QTest::newRow("shift left over break") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << 4 << 3;
    QTest::newRow("shift end") << int(Qt::Key_End) << int(Qt::ShiftModifier) << 4 << 11;
    QTest::newRow("shift ctrl home")
        << int(Qt::Key_Home) << int(Qt::ShiftModifier | Qt::ControlModifier) << 4 << 0;
    QTest::newRow("ctrl a") << int(Qt::Key_A) << int(Qt::ControlModifier) << 0 << 11;
    QTest::newRow("plain right") << int(Qt::Key_Right) << 0 << 5 << 5;
}

void BookViewTest::keyboardSelects()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    bookView->replaceText(QStringLiteral("abc\ndef ghi"));
    bookView->setCursorPosition(4);
    QTest::keyClick(bookView, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(bookView->anchorPosition(), anchor);
    QCOMPARE(bookView->cursorPosition(), cursor);
}

void BookViewTest::clickPlacesAndDragSelects()
{
    bookView->replaceText(QStringLiteral("alpha beta gamma\nsecond line"));
    QWidget* viewport = bookView->viewport();
    // The point is taken from the caret's own rectangle, so the test doesn't depend on the font's
    // letter widths. Position 7 is between "b" and "e" of "beta".
    const QPoint inBeta = bookView->cursorRect(7).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inBeta);
    QCOMPARE(bookView->cursorPosition(), 7);
    QVERIFY(!bookView->hasSelection());

    // The second line starts at 17, after 16 letters and spaces and the break, so 20 is just after
    // "sec".
    const QPoint inSecond = bookView->cursorRect(20).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, inBeta);
    QTest::mouseMove(viewport, inSecond);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, inSecond);
    QCOMPARE(bookView->anchorPosition(), 7);
    QCOMPARE(bookView->cursorPosition(), 20);
    // The view gives the break in selected text as a newline.
    QCOMPARE(bookView->selectedText(), QStringLiteral("eta gamma\nsec"));
}

void BookViewTest::shiftClickExtendsAndDoubleClickSelectsAWord()
{
    bookView->replaceText(QStringLiteral("alpha beta gamma"));
    QWidget* viewport = bookView->viewport();
    bookView->setCursorPosition(2);
    // Shift keeps the anchor at 2, where the caret was set, and moves only the cursor.
    QTest::mouseClick(
        viewport, Qt::LeftButton, Qt::ShiftModifier, bookView->cursorRect(13).center());
    QCOMPARE(bookView->anchorPosition(), 2);
    QCOMPARE(bookView->cursorPosition(), 13);

    // Position 8 is in the middle of "beta"; the double click widens it to the word's two ends and
    // drops the selection made before.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, bookView->cursorRect(8).center());
    QCOMPARE(bookView->selectedText(), QStringLiteral("beta"));
}

void BookViewTest::typingEditsAndUndoes()
{
    bookView->replaceText(QStringLiteral("ab\ncd"));
    bookView->setCursorPosition(1);
    QTest::keyClicks(bookView, QStringLiteral("xy"));
    QTest::keyClick(bookView, Qt::Key_Return);
    QCOMPARE(bookView->text(), QStringLiteral("axy\nb\ncd"));
    QCOMPARE(bookView->textBuffer().paragraphCount(), 3);
    // The caret stands after "a", "x", "y" and the new break, at the start of the second line.
    QCOMPARE(bookView->cursorPosition(), 4);

    // Text from an input method arrives as an event of its own and not as key presses, so this
    // takes another way into the view than keyClicks().
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\u00e9\u4e2d"));
    QApplication::sendEvent(bookView, &composed);
    QCOMPARE(bookView->text(), QStringLiteral("axy\n\u00e9\u4e2db\ncd"));

    QTest::keyClick(bookView, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bookView->text(), QStringLiteral("axy\nb\ncd"));
    // The first undo took back the composed text. These two take back the break and then "xy",
    // which was typed in one run and goes as one step. The redo below brings "xy" back whole,
    // without the break.
    QTest::keyClick(bookView, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(bookView, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bookView->text(), QStringLiteral("ab\ncd"));
    QTest::keyClick(bookView, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(bookView->text(), QStringLiteral("axyb\ncd"));
}

void BookViewTest::backspaceAndDeleteJoinParagraphs()
{
    bookView->replaceText(QString::fromUcs4(U"ab\n\U0001F600cd"));
    bookView->setCursorPosition(3);
    // At the start of a paragraph Backspace removes the break before it, so the two become one and
    // the caret is at 2.
    QTest::keyClick(bookView, Qt::Key_Backspace);
    QCOMPARE(bookView->text(), QString::fromUcs4(U"ab\U0001F600cd"));
    // The character after the caret is a surrogate pair; Delete must take both units, since half a
    // pair is not valid text.
    QTest::keyClick(bookView, Qt::Key_Delete);
    QCOMPARE(bookView->text(), QStringLiteral("abcd"));
    QCOMPARE(bookView->textBuffer().paragraphCount(), 1);
    bookView->setSelection(1, 3);
    // With a selection, Delete removes just that: "bc", from 1 to 3.
    QTest::keyClick(bookView, Qt::Key_Delete);
    QCOMPARE(bookView->text(), QStringLiteral("ad"));
}

// Edits anywhere, with and without line breaks, scrolled or not: the text is what a plain string
// would hold, and every caret shown maps back to its own position.
void BookViewTest::randomEditsKeepTextAndGeometry()
{
    // The fixed seed gives the same edits in every run, so a failure can be repeated.
    QRandomGenerator random(9);
    QString model = manyLines(60) + longParagraph();
    bookView->replaceText(model);
    static const QString pieces[] = { QStringLiteral("x"), QStringLiteral("\n"),
        QStringLiteral("two words "), QStringLiteral("a\nb\n") };
    for (int round = 0; round < 60; ++round) {
        // bounded() leaves out its upper limit; the + 1 lets an edit start at the very end of the
        // text.
        const int start = random.bounded(int(model.size()) + 1);
        // Replaces 0 to 29 units, cut off at the end of the text. With 0 the round is a plain
        // insertion.
        const int end = std::min(int(model.size()), start + random.bounded(0, 30));
        const QString inserted = pieces[random.bounded(int(std::size(pieces)))];
        bookView->setSelection(start, end);
        bookView->insertText(inserted);
        model.replace(start, end - start, inserted);
        QCOMPARE(bookView->text(), model);
        QCOMPARE(bookView->cursorPosition(), start + inserted.size());
        // Edits fall anywhere in the text, often out of sight, so insertText() has to scroll to
        // the caret.
        QVERIFY(bookView->viewport()->rect().contains(bookView->cursorRect()));
        QCOMPARE(bookView->positionAt(bookView->cursorRect().center()), bookView->cursorPosition());
        if (round % 10 == 9) {
            QTest::keyClick(bookView, Qt::Key_Z, Qt::ControlModifier);
            // How many rounds one undo takes back is not predicted here: the model takes over the
            // view's text, and the rounds that follow check that editing goes on correctly from
            // there.
            model = bookView->text();
        }
    }
}

void BookViewTest::composingChangesNothingUntilCommitted()
{
    bookView->replaceText(QStringLiteral("ab"));
    bookView->setCursorPosition(1);
    // The first argument is preedit text, shown while composing but not yet part of the book.
    // Neither text() nor the surrounding text reported to the input method may contain it.
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QApplication::sendEvent(bookView, &composing);
    QCOMPARE(bookView->text(), QStringLiteral("ab"));
    QCOMPARE(bookView->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u4f60"));
    QApplication::sendEvent(bookView, &committed);
    QCOMPARE(bookView->text(), QStringLiteral("a\u4f60b"));
    // The committed character is one UTF-16 unit, so the caret moves from 1 to 2.
    QCOMPARE(bookView->cursorPosition(), 2);
}

void BookViewTest::controlBackspaceDeletesAWord()
{
    bookView->replaceText(QStringLiteral("one two three"));
    // Position 7 is right after "two". Deleting that word leaves the caret at 4, between the two
    // spaces.
    bookView->setCursorPosition(7);
    QTest::keyClick(bookView, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(bookView->text(), QStringLiteral("one  three"));
    // From between the spaces, Ctrl+Delete goes only as far as the start of the next word, so it
    // takes one space and leaves "three" whole.
    QTest::keyClick(bookView, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(bookView->text(), QStringLiteral("one three"));
}

void BookViewTest::scrollBarMovesByWrappedLine()
{
    bookView->replaceText(longParagraph() + QLatin1Char('\n') + manyLines(50));
    QScrollBar* bar = bookView->verticalScrollBar();
    // The text has 52 paragraphs. Counted as one step each, less the lines the view shows, they
    // would stay below 50, so the long paragraph must count by its wrapped lines.
    QVERIFY(bar->maximum() > 50);
    const QRect first = bookView->cursorRect(0);
    bar->setValue(1);
    // One wrapped line of the long paragraph, not the whole paragraph, left the view.
    const QRect moved = bookView->cursorRect(0);
    QVERIFY(moved.top() < first.top());
    // The top line now starts after position 0 but still within the long paragraph.
    QVERIFY(bookView->positionAt(QPoint(10, 2)) > 0);
    QVERIFY(bookView->positionAt(QPoint(10, 2)) < longParagraph().size());
}

void BookViewTest::selStartScrollsTheCaretIntoView()
{
    bookView->replaceText(manyLines(2000));
    // Converted rather than written as a number: 1500 breaks come before that paragraph, so its
    // stored position is 1500 more than its view position.
    const int stored
        = settings::storedFromView(*bookView, int(bookView->textBuffer().paragraphStart(1500)));
    setStoredSelectionStart(*bookView, stored);
    QVERIFY(bookView->viewport()->rect().contains(bookView->cursorRect()));
    // Far down the text, the caret's rectangle and the position under it must still agree.
    QCOMPARE(bookView->positionAt(bookView->cursorRect().center()), bookView->cursorPosition());
    setStoredSelectionStart(*bookView, 0);
    QCOMPARE(bookView->verticalScrollBar()->value(), 0);
}

void BookViewTest::widthChangeKeepsTheTopText()
{
    bookView->replaceText(manyLines(30) + longParagraph() + QLatin1Char('\n') + manyLines(30));
    // Past the 30 short lines and three wrapped lines into the long paragraph, so that the top
    // line is one that wraps anew when the width changes.
    bookView->verticalScrollBar()->setValue(30 + 3);
    const qsizetype top = bookView->positionAt(QPoint(5, 2));
    bookView->resize(200, 200);
    const qsizetype after = bookView->positionAt(QPoint(5, 2));
    QCOMPARE(bookView->textBuffer().paragraphAt(after), bookView->textBuffer().paragraphAt(top));
    // The narrower view breaks lines at other words, so the top can't be the very same character,
    // only one close to it.
    QVERIFY(qAbs(after - top) < 60);
}

void BookViewTest::deletingTheRestShowsWhatIsLeft()
{
    bookView->replaceText(manyLines(200));
    bookView->setCursorPosition(bookView->textBuffer().size());
    bookView->ensureCursorVisible();
    // Each paragraph here fits on one line, 201 in all, so the caret at the end scrolls the bar
    // close to that number.
    QVERIFY(bookView->verticalScrollBar()->value() > 150);
    bookView->setSelection(bookView->textBuffer().paragraphStart(3), bookView->textBuffer().size());
    QTest::keyClick(bookView, Qt::Key_Delete);
    QCOMPARE(bookView->textBuffer().paragraphCount(), 4);
    // What is left fits the view, so the old scroll value, over 150, has to come down to 0 and the
    // first line must show at the top.
    QCOMPARE(bookView->verticalScrollBar()->value(), 0);
    QCOMPARE(bookView->positionAt(QPoint(1, 5)), 0);
}

// Both rows have 180 letters and spaces in a paragraph, but narrow letters need fewer lines for
// them than wide ones, so an estimate goes wrong in either direction.
void BookViewTest::showingThePlaceNearTheEndPaintsWhateverTheEstimates_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::newRow("narrow letters, fewer lines than counted") << QStringLiteral("il ").repeated(60);
    QTest::newRow("wide letters, more lines than counted") << QStringLiteral("WM ").repeated(60);
}

// The paragraphs of the last page are counted by estimate until they are laid out; a place
// shown near the end puts the top where the scroll bar allows, in a paragraph whose estimate
// may be wrong either way. Painting must find the top line in the paragraph as laid out.
void BookViewTest::showingThePlaceNearTheEndPaintsWhateverTheEstimates()
{
    QFETCH(QString, paragraph);
    QString text;
    for (int p = 0; p < 200; ++p)
        text += paragraph + QLatin1Char('\n');
    // The last three units are "end". Too little text follows to bring it to the top, so the bar
    // must stop at its maximum.
    text += QStringLiteral("the end");
    bookView->replaceText(text);
    bookView->setSelection(text.size() - 3, text.size());
    bookView->showNearTop(text.size() - 3, 1);
    // repaint() paints at once, where update() would leave it to the event loop, so painting
    // really happens before the checks.
    bookView->repaint();
    QCOMPARE(bookView->verticalScrollBar()->value(), bookView->verticalScrollBar()->maximum());
    QVERIFY(bookView->topPosition() <= text.size() - 3);
    QCOMPARE(bookView->selectedText(), QStringLiteral("end"));
}

// A book without line breaks: laid out in blocks, it still reads line by line, and its text
// and positions are those of one paragraph.
void BookViewTest::aHugeParagraphReadsLikeAnyOther()
{
    // 60000 times 5 units make one paragraph of 300000.
    const QString text = QStringLiteral("word ").repeated(60000);
    bookView->replaceText(text);
    QCOMPARE(bookView->textBuffer().paragraphCount(), 1);
    bookView->setCursorPosition(16300); // a few lines before the first cut
    qsizetype before = bookView->cursorPosition();
    for (int down = 0; down < 30; ++down) {
        QTest::keyClick(bookView, Qt::Key_Down);
        QVERIFY(bookView->cursorPosition() > before);
        // A step of 60 units or more would mean that Down skipped a line, which could happen where
        // one block ends and the next begins.
        QVERIFY(bookView->cursorPosition() - before < 60);
        before = bookView->cursorPosition();
        QVERIFY(bookView->viewport()->rect().contains(bookView->cursorRect()));
    }
    // Goes to the end without walking the lines between, and the caret's place there must still
    // map back to the same position.
    QTest::keyClick(bookView, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bookView->cursorPosition(), text.size());
    QCOMPARE(bookView->positionAt(bookView->cursorRect().center()), text.size());
    QTest::keyClicks(bookView, QStringLiteral("end"));
    QVERIFY(bookView->text().endsWith(QStringLiteral("word end")));
    // Without breaks, stored and view positions are the same. 150000 is a multiple of 5, so the
    // four units from there are a whole "word".
    setStoredSelectionStart(*bookView, 150000);
    settings::setStoredSelectionLength(*bookView, 4);
    QCOMPARE(textCursor(*bookView).selectedText(), text.mid(150000, 4));
    QVERIFY(bookView->viewport()->rect().contains(bookView->cursorRect()));
}

void BookViewTest::restingTheMouseShowsTheTooltip()
{
    const QString tip = QStringLiteral("Double-click on file name.");
    bookView->setToolTip(tip);
    const QPoint inside(40, 40);
    // The event is sent straight to the viewport, without waiting for a resting mouse; the tooltip
    // itself was set on the view around it.
    QHelpEvent help(QEvent::ToolTip, inside, bookView->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(bookView->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), tip);
    // The tooltip is shared by the whole application and would outlast this test's window.
    QToolTip::hideText();
}

void BookViewTest::contextMenuCopiesAndSelectsAll()
{
    bookView->replaceText(QStringLiteral("one two"));
    bookView->setSelection(0, 3);
    QStringList shown;
    // Chooses the named item of the menu once it pops up.
    const auto choose = [this, &shown](const QString& item) {
        // The timer is set going before the event is sent: a menu that runs its own event loop
        // keeps sendEvent() from returning until it is closed, and only something called from that
        // loop can close it. As a child of the view, the timer is deleted with it.
        auto* poll = new QTimer(bookView);
        connect(poll, &QTimer::timeout, poll, [poll, item, &shown] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // No menu yet: the timer tries again 10 ms later.
            if (!menu)
                return;
            // Stopped before anything is triggered, so that each call of choose() handles one menu
            // only.
            poll->stop();
            shown.clear();
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    shown << action->text();
                if (action->text() == item)
                    action->trigger();
            }
            // Triggering an action from code doesn't close its menu, so this has to.
            menu->close();
        });
        poll->start(10);
        const QPoint inside(20, 10);
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, inside, bookView->viewport()->mapToGlobal(inside));
        QApplication::sendEvent(bookView->viewport(), &event);
    };
    // "one" is selected, so the clipboard must hold just that and not the whole text.
    choose(QStringLiteral("&Copy"));
    QCOMPARE(shown, QStringList({ "&Copy", "Select All" }));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
    choose(QStringLiteral("Select All"));
    QCOMPARE(bookView->selectedText(), QStringLiteral("one two"));
}

void BookViewTest::accessibleTextReadsTextCaretAndSelection()
{
    bookView->replaceText(QStringLiteral("one\ntwo"));
    bookView->setSelection(1, 5);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bookView);
    QVERIFY(accessible);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    // Here a break counts as one character, as in the view: 3 + 1 + 3.
    QCOMPARE(text->characterCount(), 7);
    QCOMPARE(text->text(0, 7), QStringLiteral("one\ntwo"));
    QCOMPARE(text->cursorPosition(), 5);
    // -1 is no valid offset, so values left unset would fail the checks.
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 5);
    // The other direction: a caret set through the accessible interface moves the view's own.
    text->setCursorPosition(2);
    QCOMPARE(bookView->cursorPosition(), 2);
}

// textCursor() gives a copy that can be moved freely; the view changes only when setTextCursor()
// hands it back.
void BookViewTest::textCursorCopiesAreHandedBack()
{
    bookView->replaceText(QStringLiteral("ab\ncd"));
    auto copy = textCursor(*bookView);
    copy.setPosition(1);
    copy.setPosition(4, QTextCursor::KeepAnchor);
    QCOMPARE(bookView->cursorPosition(), 0); // only the copy moved
    setTextCursor(*bookView, copy);
    // QTextCursor gives a paragraph break as U+2029, where the view's own selectedText() gives a
    // newline.
    QCOMPARE(textCursor(*bookView).selectedText(), QStringLiteral("b\u2029c"));
    QCOMPARE(settings::storedSelectionStart(*bookView), 1);
    // Three units in the view, from 1 to 4, with the break among them counted twice.
    QCOMPARE(settings::storedSelectionLength(*bookView), 4);
}

void BookViewTest::tabMovesTheFocus()
{
    // Made after the view, so it comes next in the tab order, and placed below it in the window.
    auto* next = new QLineEdit(window.get());
    next->move(0, 250);
    next->show();
    bookView->replaceText(QStringLiteral("ab"));
    bookView->setFocus();
    QTRY_VERIFY(bookView->hasFocus());
    QTest::keyClick(bookView, Qt::Key_Tab);
    // Tab must move on without putting a tab character into the text.
    QCOMPARE(bookView->text(), QStringLiteral("ab"));
    QTRY_VERIFY(next->hasFocus());
}

void BookViewTest::wheelScrollsByLines()
{
    bookView->replaceText(manyLines(200));
    const QPoint inside(50, 50);
    // An angle of -120 is one notch of an ordinary wheel towards the reader. The pixel distance is
    // left empty, so the view has to go by the angle and the system's number of lines for a notch.
    QWheelEvent wheel(inside, bookView->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bookView->viewport(), &wheel);
    QCOMPARE(bookView->verticalScrollBar()->value(), QApplication::wheelScrollLines());
    // The line that was the fourth is now the first.
    QCOMPARE(bookView->textBuffer().paragraphAt(bookView->positionAt(QPoint(5, 2))),
        QApplication::wheelScrollLines());
}

void BookViewTest::dragPastTheBottomScrollsOn()
{
    bookView->replaceText(manyLines(200));
    QWidget* viewport = bookView->viewport();
    // x = 1 is left of the text, so the press falls on the first character of the top line and the
    // anchor is 0.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(1, 10));
    // The mouse moves only once and then rests 30 pixels below the view. The scrolling waited for
    // next has to go on by itself, without further mouse events.
    QTest::mouseMove(viewport, QPoint(10, viewport->height() + 30));
    QTRY_VERIFY(bookView->verticalScrollBar()->value() > 5);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() + 30));
    QCOMPARE(bookView->anchorPosition(), 0);
    // The selection grows with the scrolling, so the cursor is well beyond the lines first shown.
    QVERIFY(bookView->cursorPosition() > bookView->textBuffer().paragraphStart(5));
    const int scrolled = bookView->verticalScrollBar()->value();
    // Leaves time for scrolling that hadn't stopped to show in the bar's value.
    QTest::qWait(150);
    QCOMPARE(bookView->verticalScrollBar()->value(), scrolled); // released: scrolling stops
}

void BookViewTest::topPositionStartsTheTopLine_data()
{
    QTest::addColumn<int>("scrolledTo");
    QTest::addColumn<bool>("wrapped");
    // Three short lines, then the long paragraph's wrapped lines.
    QTest::newRow("the top") << 0 << false;
    // The bar counts lines: 0 to 2 are the short lines, 3 is the long paragraph's first line, and
    // 4 and 6 are its second and fourth.
    QTest::newRow("a short line") << 2 << false;
    QTest::newRow("a paragraph's first line") << 3 << false;
    QTest::newRow("a wrapped line") << 4 << true;
    QTest::newRow("a later wrapped line") << 6 << true;
}

void BookViewTest::topPositionStartsTheTopLine()
{
    QFETCH(int, scrolledTo);
    QFETCH(bool, wrapped);
    const QString text = manyLines(3) + longParagraph() + QLatin1Char('\n') + manyLines(50);
    bookView->replaceText(text);
    bookView->verticalScrollBar()->setValue(scrolledTo);
    // A bar that stopped short of the value would have the checks below look at another line.
    QCOMPARE(bookView->verticalScrollBar()->value(), scrolledTo);

    const qsizetype top = bookView->topPosition();
    // The point at the top left, left of the text, falls on the first character of the top line.
    QCOMPARE(top, bookView->positionAt(QPoint(1, 1)));
    // Wholly shown, at the top: only the margin above it, at the very top of the text.
    const QRect topLine = bookView->cursorRect(top);
    QVERIFY(topLine.top() >= 0 && topLine.top() < topLine.height() / 2);
    // Paragraph 3 is the long one; steps 3, 4 and 6 all lie in it, so the expected number stops at
    // 3.
    QCOMPARE(bookView->textBuffer().paragraphAt(top), std::min(scrolledTo, 3));
    if (wrapped) {
        QVERIFY(top > bookView->textBuffer().paragraphStart(3));
        // Lines break after a space, so the unit before a wrapped line's start is one.
        QCOMPARE(text.at(top - 1), QLatin1Char(' '));
    } else {
        QCOMPARE(top, bookView->textBuffer().paragraphStart(scrolledTo));
    }
}

// About a character's width of margin at either side, lines about 1.2 times the font's height
// apart, and the first line clear of the top edge.
void BookViewTest::thePageHasAirAroundTheText()
{
    const QString text = longParagraph() + QStringLiteral("\nnext");
    bookView->replaceText(text);
    const QFontMetricsF metrics(bookView->font());
    const qreal character = metrics.averageCharWidth();
    const QRect first = bookView->cursorRect(0);
    QVERIFY(first.x() >= character - 1);
    QVERIFY(first.x() <= 2 * character);
    QVERIFY(first.y() >= 5);

    // The furthest x at which a letter starts. Spaces are left out, because the one at which a
    // line breaks may hang over the margin.
    int rightmost = 0;
    for (int p = 0; p < longParagraph().size(); ++p) {
        if (text.at(p) != QLatin1Char(' '))
            rightmost = std::max(rightmost, bookView->cursorRect(p).x());
    }
    // Makes sure that the lines fill the width; text kept to the left half would pass the margin
    // check without showing anything.
    QVERIFY(rightmost > bookView->viewport()->width() / 2);
    // The letter starting there needs about one character's width more and must still end before
    // the right margin; the 1 allows for rounding.
    QVERIFY(rightmost + character <= bookView->viewport()->width() - character + 1);

    bookView->setCursorPosition(0);
    QTest::keyClick(bookView, Qt::Key_Down);
    // The first two lines of the same paragraph are compared, so no spacing between paragraphs can
    // come in.
    const qreal pitch = bookView->cursorRect().y() - first.y();
    // Caret rectangles are in whole pixels, the spacing is not: a font height of 18 gives 21.6,
    // which can show as 21 or 22.
    QVERIFY2(qAbs(pitch - 1.2 * metrics.height()) <= 1.5, qPrintable(QString::number(pitch)));
}

// Every point of the view, the leading between lines included, falls on a line whose caret is
// there; a page down moves the caret as many lines as the view shows.
void BookViewTest::pageKeysAndClicksAgreeWithTheLineSpacing()
{
    bookView->replaceText(manyLines(200));
    QWidget* viewport = bookView->viewport();
    // Goes down the view pixel by pixel, so that the gaps between lines are tried as well as the
    // letters.
    for (int y = 0; y < viewport->height(); ++y) {
        const QRect caret = bookView->cursorRect(bookView->positionAt(QPoint(30, y)));
        const qreal pitch = 1.2 * QFontMetricsF(bookView->font()).height();
        // A point may be at most half a line's spacing above or below the caret it is given, which
        // puts a click between two lines on one of its neighbours. The 1 allows for rounding.
        QVERIFY2(y >= caret.top() - pitch / 2 - 1 && y <= caret.bottom() + pitch / 2 + 1,
            qPrintable(
                QStringLiteral("y %1, caret %2..%3").arg(y).arg(caret.top()).arg(caret.bottom())));
    }
    bookView->setCursorPosition(0);
    const int shown = bookView->textBuffer().paragraphAt(
                          bookView->positionAt(QPoint(30, viewport->height() - 1)))
        + 1;
    QTest::keyClick(bookView, Qt::Key_PageDown);
    const qsizetype line = bookView->textBuffer().paragraphAt(bookView->cursorPosition());
    // One line either way is allowed, since the bottom line may be only partly in view.
    QVERIFY2(qAbs(line - shown) <= 1, qPrintable(QStringLiteral("%1 %2").arg(line).arg(shown)));
    QVERIFY(viewport->rect().contains(bookView->cursorRect()));
}

QTEST_MAIN(BookViewTest)
#include "bookview_test.moc"
