// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chapterlinesdialog.h"
#include "app/mainwindow.h"
#include "book/bookreading.h"
#include "testsupport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Six scenes headed in a way no rule takes for chapters, between paragraphs of prose.
QString bookOfScenes()
{
    // The text is 186 lines: six headings, each followed by 30 lines of prose. A prose line begins
    // with "They", so a pattern anchored at "^~" matches the six headings and nothing else.
    QString text;
    const QStringList places { "Harbor", "Market", "Tower", "Gate", "Road", "Hill" };
    for (const QString& place : places) {
        text += QStringLiteral("~ at the %1 ~\n").arg(place);
        for (int line = 0; line < 30; ++line)
            text += QStringLiteral("They walked on and talked of the %1, line %2.\n")
                        .arg(place.toLower())
                        .arg(line);
    }
    return text;
}

// The list is looked up anew at each call, so the answer stays right after a test has put a new
// window in place of the old one.
QTreeWidget& contentsOf(QWidget& window) { return *partOf<QTreeWidget>(window, "ContentsList"); }

} // namespace

// View ▸ Chapter Lines…: the reader's own pattern, counted and shown by example as it is typed,
// refused while invalid, kept with the book and applied whenever it is opened.
class ChapterLinesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, and init and cleanup around each test function and each of
    // its data rows. The book files are therefore shared by the tests, while the window is new for
    // each.
    void initTestCase();
    void init();
    void cleanup();
    void whyAPatternCannotBe_data();
    void whyAPatternCannotBe();
    void countsAndShowsTheLinesAsTyped();
    void refusesAnInvalidPattern();
    void okKeepsThePatternForTheBook();

private:
    void open(const QString& path);
    void waitForChapters();
    // Chooses View ▸ Chapter Lines…, types the pattern in place of the one shown, and leaves by OK.
    void chooseChapterLines(const QString& pattern);

    // Declared before the window, so it is destroyed after it: the files are still there for as
    // long as a window may have them open.
    QTemporaryDir books;
    QString book;
    QString other;
    std::unique_ptr<MainWindow> window;
};

void ChapterLinesTest::initTestCase()
{
    // Test mode turns QStandardPaths to locations of its own, so it comes before the settings file
    // is removed and before the first window is made. In the other order the reader's real
    // settings could be touched.
    QStandardPaths::setTestModeEnabled(true);
    removeSettingsFile();
    QVERIFY(books.isValid());
    book = books.filePath(QStringLiteral("Scenes.txt"));
    writeFile(book, bookOfScenes().toUtf8());
    other = books.filePath(QStringLiteral("Other.txt"));
    writeFile(other, manyLines(40).toUtf8());
}

void ChapterLinesTest::init()
{
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
}

void ChapterLinesTest::cleanup() { window.reset(); }

// Reading the text and finding its chapters end at different times, so both are waited for. A test
// that looked at the list after the first wait alone could still see the "Looking" row.
void ChapterLinesTest::open(const QString& path)
{
    window->openBook(path);
    waitUntilRead(*window);
    waitForChapters();
}

void ChapterLinesTest::waitForChapters()
{
    // The count is tested first because topLevelItem(0) is null in an empty list. Either outcome
    // ends the wait: real chapters, or the row that says there are none.
    QTRY_VERIFY(contentsOf(*window).topLevelItemCount() > 0
        && !contentsOf(*window).topLevelItem(0)->text(0).startsWith(QStringLiteral("Looking")));
}

void ChapterLinesTest::chooseChapterLines(const QString& pattern)
{
    bool left = false;
    // The handler is set before the action is triggered, because the trigger comes back only once
    // the dialog has been left. It sets a local flag by reference, which is still alive for that
    // reason.
    whenModalShows([pattern, &left](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("ChapterLinesPattern"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        // A dialog without these parts is closed, or the test would hang in it. The flag then
        // stays false and the check after the trigger reports the failure.
        if (!field || !buttons) {
            dialog->close();
            return;
        }
        // The field may open with the book's present pattern. It is emptied by a key of its own,
        // because an empty pattern types nothing and would otherwise leave the old one standing.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, pattern);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        left = true;
    });
    actionOf(*window, "chapterLinesAction").trigger();
    QVERIFY(left);
}

void ChapterLinesTest::whyAPatternCannotBe_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("valid");
    // An empty pattern counts as valid: it stands for the built-in rules, not for a mistake.
    QTest::newRow("empty: the rules") << QString() << true;
    QTest::newRow("a line's start") << QStringLiteral("^~ at") << true;
    QTest::newRow("named groups") << QStringLiteral("^Part (?<number>\\d+)") << true;
    QTest::newRow("a group not closed") << QStringLiteral("^(~") << false;
    QTest::newRow("nothing to repeat") << QStringLiteral("*~") << false;
    QTest::newRow("a class not closed") << QStringLiteral("[a-") << false;
}

void ChapterLinesTest::whyAPatternCannotBe()
{
    QFETCH(QString, pattern);
    QFETCH(bool, valid);
    const QString error = chapterLinesError(pattern);
    // The error text is itself the answer: empty exactly when the pattern can be used.
    QCOMPARE(error.isEmpty(), valid);
    // The reason is taken from QRegularExpression for the same pattern, not written out here, so
    // the test holds whatever wording Qt has for it.
    if (!valid)
        QVERIFY(error.contains(QRegularExpression(pattern).errorString()));
}

void ChapterLinesTest::countsAndShowsTheLinesAsTyped()
{
    // The dialog is tried by itself, with no pattern to begin with and no parent. The member named
    // book does not hide the namespace, since a name before "::" is looked up among namespaces and
    // types only.
    ChapterLinesDialog dialog(book::readBook(book), QString(), nullptr);
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("ChapterLinesPattern"));
    auto* found = dialog.findChild<QLabel*>(QStringLiteral("ChapterLinesFound"));
    QVERIFY(field && found);
    // The keys add up in the field: "^~ at" matches 6 lines, "^~ at the T" leaves the Tower alone,
    // and "^~ at the Tx" matches nothing. Each result is waited for, as it need not be there when
    // the last key has been handled.
    QTest::keyClicks(field, QStringLiteral("^~ at"));
    QTRY_COMPARE(
        found->text(), QStringLiteral("Lines that match: 6; the first: ~ at the Harbor ~"));
    QTest::keyClicks(field, QStringLiteral(" the T"));
    QTRY_COMPARE(found->text(), QStringLiteral("Lines that match: 1; the first: ~ at the Tower ~"));
    QTest::keyClicks(field, QStringLiteral("x"));
    QTRY_COMPARE(found->text(), QStringLiteral("No line matches"));
}

// While the pattern is invalid the dialog says why, and neither OK nor Return takes it.
void ChapterLinesTest::refusesAnInvalidPattern()
{
    ChapterLinesDialog dialog(book::readBook(book), QStringLiteral("^~"), nullptr);
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("ChapterLinesPattern"));
    auto* found = dialog.findChild<QLabel*>(QStringLiteral("ChapterLinesFound"));
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QTRY_VERIFY(found->text().startsWith(QStringLiteral("Lines that match: 6;")));
    // The field now holds "^~ at (". The error is compared without waiting, so it has to be shown
    // as soon as the key is handled, unlike a count.
    QTest::keyClicks(field, QStringLiteral(" at ("));
    QCOMPARE(found->text(), chapterLinesError(QStringLiteral("^~ at (")));
    QVERIFY(found->text().contains(QRegularExpression(QStringLiteral("(")).errorString()));
    QVERIFY(!ok->isEnabled());
    // Return and a direct call of accept() both go round the disabled button, so the dialog itself
    // has to refuse. It stays open, and its result is still Rejected.
    QTest::keyClick(field, Qt::Key_Return);
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Backspace takes the parenthesis away and leaves "^~ at ", which fits all six headings again.
    // OK is enabled at once, while the count is waited for.
    QTest::keyClick(field, Qt::Key_Backspace);
    QVERIFY(ok->isEnabled());
    QTRY_VERIFY(found->text().startsWith(QStringLiteral("Lines that match: 6;")));
}

// OK makes the lines the book's chapters, and the book keeps them when it is opened again, in
// this window and in the next; an empty pattern gives the chapters back to the rules.
void ChapterLinesTest::okKeepsThePatternForTheBook()
{
    open(book);
    QCOMPARE(contentsOf(*window).topLevelItem(0)->text(0), QStringLiteral("No chapters found"));
    // The group around the place's name does not shorten the title: the row at index 2, the third
    // scene, shows the whole line.
    chooseChapterLines(QStringLiteral("^~ at the (\\w+) ~$"));
    QTRY_COMPARE(contentsOf(*window).topLevelItemCount(), 6);
    QCOMPARE(contentsOf(*window).topLevelItem(2)->text(0), QStringLiteral("~ at the Tower ~"));

    // The other book must not inherit the pattern, and going back to the first must bring it into
    // use again without the dialog.
    open(other);
    QCOMPARE(contentsOf(*window).topLevelItem(0)->text(0), QStringLiteral("No chapters found"));
    open(book);
    QCOMPARE(contentsOf(*window).topLevelItemCount(), 6);

    // The old window is closed first, because the new one is built before the assignment destroys
    // the old. No book is opened in the new window: it is expected to come up with the last one by
    // itself.
    window->close();
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    waitForChapters();
    QCOMPARE(contentsOf(*window).topLevelItemCount(), 6);

    chooseChapterLines(QString());
    QTRY_COMPARE(contentsOf(*window).topLevelItem(0)->text(0), QStringLiteral("No chapters found"));
    // Going to the other book and back shows that the removal was kept too, and that the earlier
    // pattern does not return.
    open(other);
    open(book);
    QCOMPARE(contentsOf(*window).topLevelItem(0)->text(0), QStringLiteral("No chapters found"));
}

QTEST_MAIN(ChapterLinesTest)
#include "chapterlines_test.moc"
