// SPDX-License-Identifier: GPL-3.0-or-later
#include "../support/storedselection.h"
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "commands/find.h"
#include "settings/storedpositions.h"
#include "testsupport.h"
#include "textcursor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// Types the text key by key. QTest::keyClicks sends one Latin-1 byte a key, so every other
// character goes as one key event carrying the whole character, as an input method sends it.
void typeText(QWidget* widget, const QString& text)
{
    // The index moves by UTF-16 units, while a key carries a whole character, which may be two of
    // them.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar here = text.at(i);
        if (here.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(here));
            continue;
        }
        // Both halves of a surrogate pair go in one event, since neither is a character alone. A
        // high half at the very end has no partner, and the bound keeps it at one unit.
        const qsizetype units = here.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(
            QTest::Click, widget, Qt::Key_unknown, text.mid(i, units), Qt::NoModifier);
        // The loop adds the last step itself: a pair at index 5 leaves 6 here and goes on at 7.
        i += units - 1;
    }
}

// Copies of what the prompt showed, since the prompt may be gone by the time a test looks. The
// parent is kept as a bare pointer, to be compared.
struct PromptSeen {
    QString title;
    QString label;
    QString fieldText;
    QString fieldAccessibleName;
    bool fieldHasFocus = false;
    QStringList buttons;
    QWidget* parent = nullptr;
};

// Types into the open Find prompt and leaves it as asked; tells what the prompt showed.
void answerPrompt(const QString& typed, Leave how, PromptSeen* seen)
{
    // This sets the handler and returns; the prompt is opened by the call that follows. What seen
    // points to must live until then, and it may be null when a test does not care what was shown.
    whenModalShows([typed, how, seen](QWidget* prompt) {
        auto* field = prompt->findChild<QLineEdit*>(QStringLiteral("InputField"));
        auto* buttons = prompt->findChild<QDialogButtonBox*>();
        // A prompt without its field or buttons is closed, so that the test fails on its checks
        // instead of waiting in it.
        if (!field || !buttons) {
            prompt->close();
            return;
        }
        // Noted before anything is typed, so the field's text is the one the prompt opened with.
        if (seen) {
            seen->title = prompt->windowTitle();
            if (const auto* label = prompt->findChild<QLabel*>())
                seen->label = label->text();
            seen->fieldText = field->text();
            seen->fieldAccessibleName = field->accessibleName();
            // The prompt's own focus widget is asked for, which does not depend on whether its
            // window is the active one at this moment.
            seen->fieldHasFocus = prompt->focusWidget() == field;
            for (const QAbstractButton* button : buttons->buttons())
                seen->buttons << button->text().remove(QLatin1Char('&'));
            seen->parent = prompt->parentWidget();
        }
        typeText(field, typed);
        leaveDialog(prompt, buttons, field, how);
    });
}

} // namespace

// Most tests put a bare book view in a plain window, so they try the search without the rest of
// the program; the last goes through the menu of a real main window.
class FindTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { removeSettingsFile(); }
    void init();
    void cleanup();

    void promptAsksForInputWithAnEmptyField();
    void selectsTheFirstResult_data();
    void selectsTheFirstResult();
    void leavingThePromptWithoutOkChangesNothing_data();
    void leavingThePromptWithoutOkChangesNothing();
    void repeatingFindSelectsTheSameResult();
    void scrollsTheResultIntoView();
    void menuItemOpensThePromptOverTheWindow();

private:
    void find(const QString& typed, Leave how = Leave::Ok, PromptSeen* seen = nullptr);

    // The window owns the two widgets below as its Qt children. Their pointers are good from init
    // to cleanup and are set anew for each test.
    std::unique_ptr<QWidget> window;
    bookview::BookView* bookView = nullptr;
    // A second place for the focus, to tell whether it went to the book after a result or came
    // back to where it was.
    QLineEdit* elsewhere = nullptr;
};

void FindTest::init()
{
    window = std::make_unique<QWidget>();
    bookView = new bookview::BookView(window.get());
    elsewhere = new QLineEdit(window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->addWidget(bookView);
    layout->addWidget(elsewhere);
    window->resize(400, 300);
    window->show();
    // Focus is given only within an active window, so the checks on it would mean nothing before
    // this.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
}

void FindTest::cleanup() { window.reset(); }

void FindTest::find(const QString& typed, Leave how, PromptSeen* seen)
{
    // The answer is prepared first, because askSearchText does not come back until the prompt is
    // left. Its outcome goes to the search even after Cancel, so the two together have to leave
    // the selection alone.
    answerPrompt(typed, how, seen);
    commands::selectFirstResult(*bookView, commands::askSearchText(window.get()));
}

void FindTest::promptAsksForInputWithAnEmptyField()
{
    PromptSeen seen;
    find(QString(), Leave::Cancel, &seen);
    QCOMPARE(seen.title, QStringLiteral("Find"));
    QCOMPARE(seen.label, QStringLiteral("Input"));
    QCOMPARE(seen.fieldText, QString());
    QCOMPARE(seen.fieldAccessibleName, QStringLiteral("Input"));
    QVERIFY(seen.fieldHasFocus);
    QCOMPARE(seen.buttons, QStringList({ QStringLiteral("OK"), QStringLiteral("Cancel") }));
    QCOMPARE(seen.parent, window.get());
}

void FindTest::selectsTheFirstResult_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    // Stored units: a line break counts two.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");

    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // U+1D11E, two UTF-16 units

    QTest::newRow("first character, found again later") << "In the beginning\nIn the end"
                                                        << "In the" << true << 0 << 6;
    QTest::newRow("second character") << "xIn the"
                                      << "In" << true << 1 << 2;
    // "Genesis" and its break are 9 units, "Exodus" and its break 8 more, and "John " another 5: 9
    // + 8 + 5 = 22.
    QTest::newRow("on a later line") << "Genesis\nExodus\nJohn 3:16"
                                     << "3:16" << true << 22 << 4;
    QTest::newRow("absent") << "In the beginning"
                            << "zebra" << false << 0 << 0;
    QTest::newRow("OK on an empty field") << "In the beginning"
                                          << "" << false << 0 << 0;
    QTest::newRow("spaces only") << "one  two"
                                 << "  " << true << 3 << 2;
    // The first "two" ends its line, and a line break is not a space, so it does not match. The
    // second starts at 7 + 2 + 6 = 15.
    QTest::newRow("trailing space belongs to it") << "one two\nthree two four"
                                                  << "two " << true << 15 << 4;
    // The "two" at the very start has no space before it; the one after "twofold" begins with its
    // space at 7.
    QTest::newRow("leading space belongs to it") << "twofold two"
                                                 << " two" << true << 7 << 4;
    QTest::newRow("case matters") << "Moses and moses"
                                  << "moses" << true << 10 << 5;
    QTest::newRow("only another case") << "Moses"
                                       << "moses" << false << 0 << 0;
    QTest::newRow("longer than the book") << "abc"
                                          << "abcd" << false << 0 << 0;
    QTest::newRow("not across a line end") << "chapter\none"
                                           << "chapter one" << false << 0 << 0;
    QTest::newRow("empty book") << ""
                                << "a" << false << 0 << 0;
    // The clef counts 2, " ä" 2, the break 2 and "John " 5, which makes 11. Counting characters
    // instead of units would give 10.
    QTest::newRow("non-BMP and umlaut before")
        << clef + QString::fromUtf8(" \xC3\xA4\nJohn 3:16") << "3:16" << true << 11 << 4;
    // The result begins after "Sing " at 5, and its length is 2 + 6 + 2 = 10, with each clef
    // counted as two units.
    QTest::newRow("non-BMP inside")
        << "Sing " + clef + " loud " + clef + " now" << clef + " loud " + clef << true << 5 << 10;
    // "Straße" is 6 units and its break 2, so the result starts at 8. The final e is written \x65
    // because a plain e after \x9F would be read as one more hexadecimal digit.
    QTest::newRow("umlaut inside at the end")
        << QString::fromUtf8("Stra\xC3\x9F\x65\nGr\xC3\xBC\xC3\x9F\x65")
        << QString::fromUtf8("Gr\xC3\xBC\xC3\x9F\x65") << true << 8 << 5;
}

void FindTest::selectsTheFirstResult()
{
    QFETCH(QString, book);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    QFETCH(int, start);
    QFETCH(int, length);

    bookView->replaceText(book);
    // A selection that no row expects as its result, so that a search that did nothing cannot pass
    // for one that found something.
    setStoredSelectionStart(*bookView, 1);
    settings::setStoredSelectionLength(*bookView, 1);
    // Read back and not taken to be 1 and 1, since a book as short as the empty one cannot hold
    // such a selection.
    const int startBefore = settings::storedSelectionStart(*bookView);
    const int lengthBefore = settings::storedSelectionLength(*bookView);
    elsewhere->setFocus();

    find(typed);

    QVERIFY(!QApplication::activeModalWidget());
    if (!found) {
        QCOMPARE(settings::storedSelectionStart(*bookView), startBefore);
        QCOMPARE(settings::storedSelectionLength(*bookView), lengthBefore);
        // After a search without result the reader is back where the prompt was called from. The
        // focus is waited for, as it returns with the window's activation.
        QTRY_COMPARE(QApplication::focusWidget(), elsewhere);
        return;
    }
    QCOMPARE(settings::storedSelectionStart(*bookView), start);
    QCOMPARE(settings::storedSelectionLength(*bookView), length);
    QCOMPARE(textCursor(*bookView).selectedText(), typed);
    // The cursor is at the end of the result, with the anchor at its start.
    QCOMPARE(textCursor(*bookView).position(), textCursor(*bookView).selectionEnd());
    QTRY_COMPARE(QApplication::focusWidget(), bookView);
}

// The rows, one for each way of leaving, come from the shared test support; each gives a value for
// "how".
void FindTest::leavingThePromptWithoutOkChangesNothing_data() { addLeavingWithoutOkRows(); }

void FindTest::leavingThePromptWithoutOkChangesNothing()
{
    QFETCH(Leave, how);
    // "God" is in the book, at 17, so a search made in spite of the leaving would move the
    // selection away from 3.
    bookView->replaceText(QStringLiteral("In the beginning God created"));
    setStoredSelectionStart(*bookView, 3);
    settings::setStoredSelectionLength(*bookView, 3);
    elsewhere->setFocus();

    find(QStringLiteral("God"), how);

    QCOMPARE(settings::storedSelectionStart(*bookView), 3);
    QCOMPARE(settings::storedSelectionLength(*bookView), 3);
    // The window becomes active again some time after the prompt has gone; once it is, the focus
    // has to be right without a further wait.
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
    QCOMPARE(QApplication::focusWidget(), elsewhere);
}

void FindTest::repeatingFindSelectsTheSameResult()
{
    bookView->replaceText(QStringLiteral("a verse\nanother verse\na verse"));
    // Each search begins at the start of the book, not after the present selection: going on from
    // there, the second use would select the "verse" in the next line.
    for (int use = 0; use < 2; ++use) {
        find(QStringLiteral("verse"));
        QCOMPARE(settings::storedSelectionStart(*bookView), 2);
        QCOMPARE(settings::storedSelectionLength(*bookView), 5);
    }
}

void FindTest::scrollsTheResultIntoView()
{
    QStringList lines;
    for (int line = 0; line < 3000; ++line)
        lines << QStringLiteral("line %1 of the book").arg(line);
    // The phrase stands in this line alone, far below what a window 300 pixels high can show.
    lines[2500] = QStringLiteral("Here it is: the sought phrase.");
    bookView->replaceText(lines.join(QLatin1Char('\n')));
    // The view has to begin at the top, or the later check that it has scrolled would prove
    // nothing.
    QCOMPARE(bookView->verticalScrollBar()->value(), 0);

    find(QStringLiteral("sought phrase"));

    QVERIFY(bookView->verticalScrollBar()->value() > 0);
    auto resultStart = textCursor(*bookView);
    // The rectangle is taken where the result starts, on a copy of the cursor, so the selection in
    // the view is not disturbed.
    resultStart.setPosition(textCursor(*bookView).selectionStart());
    QVERIFY(bookView->viewport()->rect().contains(bookView->cursorRect(resultStart.position())));
}

void FindTest::menuItemOpensThePromptOverTheWindow()
{
    MainWindow form;
    bookViewOf(form).replaceText(QStringLiteral("In the beginning"));
    // The list is filled and shown so that the test can tell whether the prompt hides or moves it;
    // its place is compared afterwards.
    bookListOf(form).addItem(QStringLiteral("Genesis.txt"));
    bookListOf(form).show();
    const QRect listPlace = bookListOf(form).geometry();
    PromptSeen seen;
    // Set before the action is triggered, which opens the prompt and returns after it has been
    // answered.
    answerPrompt(QStringLiteral("beginning"), Leave::Ok, &seen);
    actionOf(form, "findAction").trigger();
    QCOMPARE(seen.title, QStringLiteral("Find"));
    QCOMPARE(seen.parent, &form);
    // "In the " is 7 units long, and "beginning" has 9 letters.
    QCOMPARE(settings::storedSelectionStart(bookViewOf(form)), 7);
    QCOMPARE(settings::storedSelectionLength(bookViewOf(form)), 9);
    QVERIFY(!bookListOf(form).isHidden());
    QCOMPARE(bookListOf(form).geometry(), listPlace);
    QCOMPARE(form.windowTitle(), QStringLiteral("Tomelark"));
}

QTEST_MAIN(FindTest)
#include "find_test.moc"
