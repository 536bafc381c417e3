// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "commands/resultssearch.h"
#include "document/textbuffer.h"
#include "testsupport.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The lines that hold "light", far enough apart that no two are on one screen.
const QList<int> lightLines { 10, 200, 300 };

QByteArray bookOfLight()
{
    QStringList text;
    for (int line = 0; line < 400; ++line) {
        text << (lightLines.contains(line) ? QStringLiteral("let there be light, verse %1")
                                           : QStringLiteral("verse %1 in the dark"))
                    .arg(line);
    }
    return text.join(QLatin1Char('\n')).toUtf8();
}

} // namespace

// The Results panel, by keyboard only: Ctrl+Shift+F, the text, Return; then the list.
class ResultsPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsEveryResultBesideTheText();
    void countsWhatItFound_data();
    void countsWhatItFound();
    void movesAndSelectsByKeyboard();
    void resultsMoveWithAnEdit();
    void holdsNoMoreThanItMay();

private:
    void findAll(const QString& text);
    qsizetype occurrence(int index) const;
    // The model behind this list is the search object itself, which findAll uses to learn when the
    // search is over.
    QListView* list() const { return partOf<QListView>(*window, "ResultsList"); }

    QTemporaryDir books;
    QString book;
    // Declared last, so it is destroyed before the folder that holds its book.
    std::unique_ptr<MainWindow> window;
};

void ResultsPanelTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    removeSettingsFile();
    QVERIFY(books.isValid());
    book = books.filePath(QStringLiteral("Light.txt"));
    writeFile(book, bookOfLight());
}

// Each test and each data row opens the same book file in a window of its own, so edits made in
// one view do not carry over to the next.
void ResultsPanelTest::init()
{
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    window->openBook(book);
    waitUntilRead(*window);
}

void ResultsPanelTest::cleanup() { window.reset(); }

// Runs a whole search as a user would and returns when it has ended. A wait that times out records
// a failure and leaves this function only; the calling test goes on from there.
void ResultsPanelTest::findAll(const QString& text)
{
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto* field = partOf<QLineEdit>(*window, "ResultsSearch");
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    auto* search = qobject_cast<commands::ResultsSearch*>(list()->model());
    // Without this wait the callers could count rows while results are still coming in.
    QTRY_VERIFY(!search->isSearching());
}

// Gives the place of "light" in one of the lines that hold it: the line's start plus the 13
// characters of "let there be ". It reads the current text, so after an edit that adds lines the
// fixed line numbers no longer fit.
qsizetype ResultsPanelTest::occurrence(int index) const
{
    return bookViewOf(*window).textBuffer().paragraphStart(lightLines.at(index)) + 13;
}

void ResultsPanelTest::listsEveryResultBesideTheText()
{
    findAll(QStringLiteral("light"));
    auto* panel = partOf<QDockWidget>(*window, "ResultsPanel");
    QVERIFY(panel->isVisible());
    // The panel has to sit beside the text and cover none of it.
    QVERIFY(!placeInWindow(*panel).intersects(placeInWindow(bookViewOf(*window))));
    QCOMPARE(list()->model()->rowCount(), 3);
    // The list counts lines from 1 and the verses count from 0, hence 201 for verse 200.
    QCOMPARE(list()->model()->index(1, 0).data().toString(),
        QStringLiteral("201: let there be light, verse 200"));
    // The first is selected in the book at once, and the list has the keys.
    QVERIFY(list()->hasFocus());
    QCOMPARE(list()->currentIndex().row(), 0);
    QCOMPARE(bookViewOf(*window).selectionStart(), occurrence(0));
    QCOMPARE(bookViewOf(*window).selectedText(), QStringLiteral("light"));
}

void ResultsPanelTest::countsWhatItFound_data()
{
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("count");
    QTest::newRow("many") << "light"
                          << "3 results";
    // The verses end at 399, so "verse 200" is not also the beginning of a longer number. One
    // match checks the singular form.
    QTest::newRow("one") << "verse 200"
                         << "1 result";
    // The book has "dark" in nearly every line, but never the longer word.
    QTest::newRow("none") << "darkness"
                          << "No results";
}

void ResultsPanelTest::countsWhatItFound()
{
    QFETCH(QString, searched);
    QFETCH(QString, count);
    findAll(searched);
    QCOMPARE(partOf<QLabel>(*window, "ResultsCount")->text(), count);
}

void ResultsPanelTest::movesAndSelectsByKeyboard()
{
    findAll(QStringLiteral("light"));
    bookview::BookView& view = bookViewOf(*window);
    QTest::keyClick(list(), Qt::Key_End);
    QCOMPARE(list()->currentIndex().row(), 2);
    QTest::keyClick(list(), Qt::Key_Up);
    QCOMPARE(list()->currentIndex().row(), 1);
    // Moving alone leaves the book where it is.
    QCOMPARE(view.selectionStart(), occurrence(0));
    QTest::keyClick(list(), Qt::Key_Return);
    QCOMPARE(view.selectionStart(), occurrence(1));
    // Counts how many lines the result stands below the line at the top left corner of the view.
    // One or two means that it was scrolled near the top with a little text left above it.
    const qsizetype row = view.textBuffer().paragraphAt(occurrence(1))
        - view.textBuffer().paragraphAt(view.positionAt(QPoint(1, 1)));
    QVERIFY2(row >= 1 && row <= 2, qPrintable(QString::number(row)));
    // Find next goes on from the result chosen.
    QTest::keyClick(list(), Qt::Key_F3);
    // The key was pressed in the list, yet the search moves on in the book, from verse 200 to
    // verse 300.
    QCOMPARE(view.selectionStart(), occurrence(2));
    QTest::keyClick(list(), Qt::Key_Home);
    QCOMPARE(list()->currentIndex().row(), 0);
    QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(list()->currentIndex().row(), 1);
}

void ResultsPanelTest::holdsNoMoreThanItMay()
{
    commands::ResultsSearch search;
    // Every letter is a match, which makes exactly one result more than the limit.
    const bookview::TextBuffer text(QString(book::mostResults + 1, u'a'));
    // The spy must exist before the search starts, or an early finish would be missed.
    QSignalSpy finished(&search, &commands::ResultsSearch::finished);
    search.start(text, QStringLiteral("a"));
    QVERIFY(finished.wait(20000));
    QCOMPARE(search.rowCount(), int(book::mostResults));
    // In the reader's grouping of digits.
    QCOMPARE(search.countText(),
        QLocale().toString(100000) + QStringLiteral(" results shown; there are more"));
    // The search is not run again, so the count text has to be formatted with the default locale
    // at the moment it is asked for.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(search.countText(), QStringLiteral("100,000 results shown; there are more"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(search.countText(), QStringLiteral("100.000 results shown; there are more"));
    // The default locale belongs to the whole process, so it is set back for the tests that
    // follow.
    QLocale::setDefault(QLocale::system());
}

// Two lines typed before the second result once the search is done: Return still selects it,
// under its new line number.
void ResultsPanelTest::resultsMoveWithAnEdit()
{
    findAll(QStringLiteral("light"));
    bookview::BookView& view = bookViewOf(*window);
    // Typing must work here whatever mode the window opened in.
    view.setReadOnly(false);
    // Taken before the edit, as occurrence would look in the wrong line afterwards.
    const qsizetype second = occurrence(1);
    // Going back 13 characters puts the caret at the start of the line.
    view.setCursorPosition(second - 13);
    QTest::keyClicks(&view, QStringLiteral("typed"));
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Return);

    list()->setFocus();
    list()->setCurrentIndex(list()->model()->index(1, 0));
    QTest::keyClick(list(), Qt::Key_Return);
    // The array holds 8 bytes with its closing null, so 7 characters were inserted before the
    // result.
    QCOMPARE(view.selectionStart(), second + qsizetype(sizeof "typed\n\n") - 1);
    QCOMPARE(view.selectedText(), QStringLiteral("light"));
    // Two returns move the line from 201 to 203, and the text in the list has to follow.
    QVERIFY(list()->model()->index(1, 0).data().toString().startsWith(QStringLiteral("203: ")));
}

QTEST_MAIN(ResultsPanelTest)
#include "resultspanel_test.moc"
