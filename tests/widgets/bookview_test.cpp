#include "platform/memo.h"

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

using platform::Memo;

namespace {

// A paragraph long enough to wrap many times in a narrow view.
QString longParagraph()
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    return text;
}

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
    void aHugeParagraphReadsLikeAnyOther();
    void restingTheMouseShowsTheTooltip();
    void contextMenuCopiesAndSelectsAll();
    void accessibleTextReadsTextCaretAndSelection();
    void textCursorCopiesAreHandedBack();
    void tabMovesTheFocus();
    void wheelScrollsByLines();
    void dragPastTheBottomScrollsOn();

private:
    std::unique_ptr<QWidget> window;
    Memo* memo = nullptr;
};

void BookViewTest::init()
{
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    memo = new Memo(window.get());
    memo->setGeometry(0, 0, 300, 200);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    memo->setFont(font);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    memo->setFocus();
}

void BookViewTest::cleanup()
{
    window.reset();
    memo = nullptr;
}

void BookViewTest::storedUnitsCountBreaksTwice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<int>("viewEnd");
    QTest::addColumn<int>("storedStart");
    QTest::addColumn<int>("storedLength");
    QTest::newRow("first line") << QStringLiteral("ab\ncd") << 0 << 2 << 0 << 2;
    QTest::newRow("over a break") << QStringLiteral("ab\ncd") << 1 << 4 << 1 << 4;
    QTest::newRow("after two breaks") << QStringLiteral("a\n\nb") << 3 << 4 << 5 << 1;
    QTest::newRow("non-BMP") << QString::fromUcs4(U"\U0001F600\nx") << 3 << 4 << 4 << 1;
}

void BookViewTest::storedUnitsCountBreaksTwice()
{
    QFETCH(QString, text);
    QFETCH(int, viewStart);
    QFETCH(int, viewEnd);
    QFETCH(int, storedStart);
    QFETCH(int, storedLength);
    memo->replaceText(text);
    memo->setSelection(viewStart, viewEnd);
    QCOMPARE(memo->selStart(), storedStart);
    QCOMPARE(memo->selLength(), storedLength);
    memo->setSelStart(storedStart);
    memo->setSelLength(storedLength);
    QCOMPARE(memo->selectionStart(), viewStart);
    QCOMPARE(memo->selectionEnd(), viewEnd);
}

void BookViewTest::equalTextLeavesEverything()
{
    const QString text = manyLines(200);
    QVERIFY(memo->replaceText(text));
    memo->setSelStart(1500);
    memo->setSelLength(4);
    const int scrolled = memo->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    QVERIFY(!memo->replaceText(QString(text)));
    QCOMPARE(memo->selStart(), 1500);
    QCOMPARE(memo->selLength(), 4);
    QCOMPARE(memo->verticalScrollBar()->value(), scrolled);
}

void BookViewTest::replacedTextShowsTheTop()
{
    memo->replaceText(manyLines(200));
    memo->setSelStart(1500);
    QVERIFY(memo->replaceText(manyLines(100)));
    QCOMPARE(memo->cursorPosition(), 0);
    QVERIFY(!memo->hasSelection());
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QCOMPARE(memo->text(), manyLines(100));
}

void BookViewTest::caretMovesAcrossWrappedLines()
{
    memo->replaceText(QStringLiteral("first\n") + longParagraph() + QStringLiteral("\nlast"));
    memo->setCursorPosition(8); // inside the long paragraph's first wrapped line
    const QRect before = memo->cursorRect();
    QTest::keyClick(memo, Qt::Key_Down);
    const QRect below = memo->cursorRect();
    QVERIFY(below.top() > before.top());
    QVERIFY(memo->cursorPosition() > 8);
    QVERIFY(memo->cursorPosition() < 6 + longParagraph().size()); // still the same paragraph
    QVERIFY(qAbs(below.x() - before.x()) < 20); // the column is kept
    QTest::keyClick(memo, Qt::Key_Up);
    QCOMPARE(memo->cursorPosition(), 8);
    QTest::keyClick(memo, Qt::Key_Up);
    QCOMPARE(memo->textBuffer().paragraphAt(memo->cursorPosition()), 0);
    QTest::keyClick(memo, Qt::Key_Down, Qt::ControlModifier); // nothing bound: stays
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(memo->cursorPosition(), memo->textBuffer().size());
    QTest::keyClick(memo, Qt::Key_Up);
    QCOMPARE(memo->textBuffer().paragraphAt(memo->cursorPosition()), 1);
}

void BookViewTest::homeAndEndStayOnTheWrappedLine()
{
    memo->replaceText(longParagraph());
    memo->setCursorPosition(0);
    QTest::keyClick(memo, Qt::Key_Down);
    const int y = memo->cursorRect().y();
    QTest::keyClick(memo, Qt::Key_Home);
    const qsizetype lineStart = memo->cursorPosition();
    QVERIFY(lineStart > 0);
    QCOMPARE(memo->cursorRect().y(), y);
    QTest::keyClick(memo, Qt::Key_End);
    QVERIFY(memo->cursorPosition() > lineStart);
    QCOMPARE(memo->cursorRect().y(), y);
}

void BookViewTest::keyboardSelects_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    // The caret starts at 4, in "abc\ndef ghi".
    QTest::newRow("shift right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 4 << 5;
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
    memo->replaceText(QStringLiteral("abc\ndef ghi"));
    memo->setCursorPosition(4);
    QTest::keyClick(memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(memo->anchorPosition(), anchor);
    QCOMPARE(memo->cursorPosition(), cursor);
}

void BookViewTest::clickPlacesAndDragSelects()
{
    memo->replaceText(QStringLiteral("alpha beta gamma\nsecond line"));
    QWidget* viewport = memo->viewport();
    const QPoint inBeta = memo->cursorRect(7).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inBeta);
    QCOMPARE(memo->cursorPosition(), 7);
    QVERIFY(!memo->hasSelection());

    const QPoint inSecond = memo->cursorRect(20).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, inBeta);
    QTest::mouseMove(viewport, inSecond);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, inSecond);
    QCOMPARE(memo->anchorPosition(), 7);
    QCOMPARE(memo->cursorPosition(), 20);
    QCOMPARE(memo->selectedText(), QStringLiteral("eta gamma\nsec"));
}

void BookViewTest::shiftClickExtendsAndDoubleClickSelectsAWord()
{
    memo->replaceText(QStringLiteral("alpha beta gamma"));
    QWidget* viewport = memo->viewport();
    memo->setCursorPosition(2);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, memo->cursorRect(13).center());
    QCOMPARE(memo->anchorPosition(), 2);
    QCOMPARE(memo->cursorPosition(), 13);

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, memo->cursorRect(8).center());
    QCOMPARE(memo->selectedText(), QStringLiteral("beta"));
}

void BookViewTest::typingEditsAndUndoes()
{
    memo->replaceText(QStringLiteral("ab\ncd"));
    memo->setCursorPosition(1);
    QTest::keyClicks(memo, QStringLiteral("xy"));
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->text(), QStringLiteral("axy\nb\ncd"));
    QCOMPARE(memo->textBuffer().paragraphCount(), 3);
    QCOMPARE(memo->cursorPosition(), 4);

    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("\u00e9\u4e2d"));
    QApplication::sendEvent(memo, &composed);
    QCOMPARE(memo->text(), QStringLiteral("axy\n\u00e9\u4e2db\ncd"));

    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->text(), QStringLiteral("axy\nb\ncd"));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo->text(), QStringLiteral("ab\ncd"));
    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(memo->text(), QStringLiteral("axyb\ncd"));
}

void BookViewTest::backspaceAndDeleteJoinParagraphs()
{
    memo->replaceText(QString::fromUcs4(U"ab\n\U0001F600cd"));
    memo->setCursorPosition(3);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(memo->text(), QString::fromUcs4(U"ab\U0001F600cd"));
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(memo->text(), QStringLiteral("abcd"));
    QCOMPARE(memo->textBuffer().paragraphCount(), 1);
    memo->setSelection(1, 3);
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(memo->text(), QStringLiteral("ad"));
}

// Edits anywhere, with and without line breaks, scrolled or not: the text is what a plain string
// would hold, and every caret shown maps back to its own position.
void BookViewTest::randomEditsKeepTextAndGeometry()
{
    QRandomGenerator random(9);
    QString model = manyLines(60) + longParagraph();
    memo->replaceText(model);
    static const QString pieces[] = { QStringLiteral("x"), QStringLiteral("\n"),
        QStringLiteral("two words "), QStringLiteral("a\nb\n") };
    for (int round = 0; round < 60; ++round) {
        const int start = random.bounded(int(model.size()) + 1);
        const int end = std::min(int(model.size()), start + random.bounded(0, 30));
        const QString inserted = pieces[random.bounded(int(std::size(pieces)))];
        memo->setSelection(start, end);
        memo->insertText(inserted);
        model.replace(start, end - start, inserted);
        QCOMPARE(memo->text(), model);
        QCOMPARE(memo->cursorPosition(), start + inserted.size());
        QVERIFY(memo->viewport()->rect().contains(memo->cursorRect()));
        QCOMPARE(memo->positionAt(memo->cursorRect().center()), memo->cursorPosition());
        if (round % 10 == 9) {
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
            model = memo->text();
        }
    }
}

void BookViewTest::composingChangesNothingUntilCommitted()
{
    memo->replaceText(QStringLiteral("ab"));
    memo->setCursorPosition(1);
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QApplication::sendEvent(memo, &composing);
    QCOMPARE(memo->text(), QStringLiteral("ab"));
    QCOMPARE(memo->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u4f60"));
    QApplication::sendEvent(memo, &committed);
    QCOMPARE(memo->text(), QStringLiteral("a\u4f60b"));
    QCOMPARE(memo->cursorPosition(), 2);
}

void BookViewTest::controlBackspaceDeletesAWord()
{
    memo->replaceText(QStringLiteral("one two three"));
    memo->setCursorPosition(7);
    QTest::keyClick(memo, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(memo->text(), QStringLiteral("one  three"));
    QTest::keyClick(memo, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(memo->text(), QStringLiteral("one three"));
}

void BookViewTest::scrollBarMovesByWrappedLine()
{
    memo->replaceText(longParagraph() + QLatin1Char('\n') + manyLines(50));
    QScrollBar* bar = memo->verticalScrollBar();
    QVERIFY(bar->maximum() > 50);
    const QRect first = memo->cursorRect(0);
    bar->setValue(1);
    // One wrapped line of the long paragraph, not the whole paragraph, left the view.
    const QRect moved = memo->cursorRect(0);
    QVERIFY(moved.top() < first.top());
    QVERIFY(memo->positionAt(QPoint(10, 2)) > 0);
    QVERIFY(memo->positionAt(QPoint(10, 2)) < longParagraph().size());
}

void BookViewTest::selStartScrollsTheCaretIntoView()
{
    memo->replaceText(manyLines(2000));
    const int stored = memo->storedFromView(int(memo->textBuffer().paragraphStart(1500)));
    memo->setSelStart(stored);
    QVERIFY(memo->viewport()->rect().contains(memo->cursorRect()));
    QCOMPARE(memo->positionAt(memo->cursorRect().center()), memo->cursorPosition());
    memo->setSelStart(0);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
}

void BookViewTest::widthChangeKeepsTheTopText()
{
    memo->replaceText(manyLines(30) + longParagraph() + QLatin1Char('\n') + manyLines(30));
    memo->verticalScrollBar()->setValue(30 + 3);
    const qsizetype top = memo->positionAt(QPoint(5, 2));
    memo->resize(200, 200);
    const qsizetype after = memo->positionAt(QPoint(5, 2));
    QCOMPARE(memo->textBuffer().paragraphAt(after), memo->textBuffer().paragraphAt(top));
    QVERIFY(qAbs(after - top) < 60);
}

void BookViewTest::deletingTheRestShowsWhatIsLeft()
{
    memo->replaceText(manyLines(200));
    memo->setCursorPosition(memo->textBuffer().size());
    memo->ensureCursorVisible();
    QVERIFY(memo->verticalScrollBar()->value() > 150);
    memo->setSelection(memo->textBuffer().paragraphStart(3), memo->textBuffer().size());
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(memo->textBuffer().paragraphCount(), 4);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QCOMPARE(memo->positionAt(QPoint(1, 5)), 0);
}

// A book without line breaks: laid out in blocks, it still reads line by line, and its text
// and positions are those of one paragraph.
void BookViewTest::aHugeParagraphReadsLikeAnyOther()
{
    const QString text = QStringLiteral("word ").repeated(60000);
    memo->replaceText(text);
    QCOMPARE(memo->textBuffer().paragraphCount(), 1);
    memo->setCursorPosition(16300); // a few lines before the first cut
    qsizetype before = memo->cursorPosition();
    for (int down = 0; down < 30; ++down) {
        QTest::keyClick(memo, Qt::Key_Down);
        QVERIFY(memo->cursorPosition() > before);
        QVERIFY(memo->cursorPosition() - before < 60);
        before = memo->cursorPosition();
        QVERIFY(memo->viewport()->rect().contains(memo->cursorRect()));
    }
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(memo->cursorPosition(), text.size());
    QCOMPARE(memo->positionAt(memo->cursorRect().center()), text.size());
    QTest::keyClicks(memo, QStringLiteral("end"));
    QVERIFY(memo->text().endsWith(QStringLiteral("word end")));
    memo->setSelStart(150000);
    memo->setSelLength(4);
    QCOMPARE(memo->textCursor().selectedText(), text.mid(150000, 4));
    QVERIFY(memo->viewport()->rect().contains(memo->cursorRect()));
}

void BookViewTest::restingTheMouseShowsTheTooltip()
{
    const QString tip = QStringLiteral("Double-click on file name.");
    memo->setToolTip(tip);
    const QPoint inside(40, 40);
    QHelpEvent help(QEvent::ToolTip, inside, memo->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(memo->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), tip);
    QToolTip::hideText();
}

void BookViewTest::contextMenuCopiesAndSelectsAll()
{
    memo->replaceText(QStringLiteral("one two"));
    memo->setSelection(0, 3);
    QStringList shown;
    // Chooses the named item of the menu once it pops up.
    const auto choose = [this, &shown](const QString& item) {
        auto* poll = new QTimer(memo);
        connect(poll, &QTimer::timeout, poll, [poll, item, &shown] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll->stop();
            shown.clear();
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    shown << action->text();
                if (action->text() == item)
                    action->trigger();
            }
            menu->close();
        });
        poll->start(10);
        const QPoint inside(20, 10);
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, inside, memo->viewport()->mapToGlobal(inside));
        QApplication::sendEvent(memo->viewport(), &event);
    };
    choose(QStringLiteral("&Copy"));
    QCOMPARE(shown, QStringList({ "&Copy", "Select All" }));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
    choose(QStringLiteral("Select All"));
    QCOMPARE(memo->selectedText(), QStringLiteral("one two"));
}

void BookViewTest::accessibleTextReadsTextCaretAndSelection()
{
    memo->replaceText(QStringLiteral("one\ntwo"));
    memo->setSelection(1, 5);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(memo);
    QVERIFY(accessible);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 7);
    QCOMPARE(text->text(0, 7), QStringLiteral("one\ntwo"));
    QCOMPARE(text->cursorPosition(), 5);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 5);
    text->setCursorPosition(2);
    QCOMPARE(memo->cursorPosition(), 2);
}

void BookViewTest::textCursorCopiesAreHandedBack()
{
    memo->replaceText(QStringLiteral("ab\ncd"));
    auto copy = memo->textCursor();
    copy.setPosition(1);
    copy.setPosition(4, QTextCursor::KeepAnchor);
    QCOMPARE(memo->cursorPosition(), 0); // only the copy moved
    memo->setTextCursor(copy);
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("b\u2029c"));
    QCOMPARE(memo->selStart(), 1);
    QCOMPARE(memo->selLength(), 4);
}

void BookViewTest::tabMovesTheFocus()
{
    auto* next = new QLineEdit(window.get());
    next->move(0, 250);
    next->show();
    memo->replaceText(QStringLiteral("ab"));
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(memo->text(), QStringLiteral("ab"));
    QTRY_VERIFY(next->hasFocus());
}

void BookViewTest::wheelScrollsByLines()
{
    memo->replaceText(manyLines(200));
    const QPoint inside(50, 50);
    QWheelEvent wheel(inside, memo->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &wheel);
    QCOMPARE(memo->verticalScrollBar()->value(), QApplication::wheelScrollLines());
    // The line that was the fourth is now the first.
    QCOMPARE(memo->textBuffer().paragraphAt(memo->positionAt(QPoint(5, 2))),
        QApplication::wheelScrollLines());
}

void BookViewTest::dragPastTheBottomScrollsOn()
{
    memo->replaceText(manyLines(200));
    QWidget* viewport = memo->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(1, 10));
    QTest::mouseMove(viewport, QPoint(10, viewport->height() + 30));
    QTRY_VERIFY(memo->verticalScrollBar()->value() > 5);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() + 30));
    QCOMPARE(memo->anchorPosition(), 0);
    QVERIFY(memo->cursorPosition() > memo->textBuffer().paragraphStart(5));
    const int scrolled = memo->verticalScrollBar()->value();
    QTest::qWait(150);
    QCOMPARE(memo->verticalScrollBar()->value(), scrolled); // released: scrolling stops
}

QTEST_MAIN(BookViewTest)
#include "bookview_test.moc"
