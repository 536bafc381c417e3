// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settings/historyfile.h"
#include "settings/storedpositions.h"
#include "settingsfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace settingstest;

namespace {

// Thirteen characters long, the length expected wherever this selection is saved.
const QString phrase = QStringLiteral("sought phrase");

// A book of short lines that never wrap in the window, so that a line on screen is a line of
// the book; the phrase stands on one of them.
QByteArray bookWithPhraseAt(int phraseLine, int lines = 3000)
{
    QStringList text;
    for (int line = 0; line < lines; ++line)
        text << QStringLiteral("line %1 of the book").arg(line);
    // A negative line leaves the phrase out, as for a book in which it must not be found.
    if (phraseLine >= 0)
        text[phraseLine] = QStringLiteral("Here is the ") + phrase + QStringLiteral(" at last");
    // CR LF stands between the lines and not after the last, so 3000 lines make exactly 3000
    // paragraphs.
    return text.join(QStringLiteral("\r\n")).toUtf8();
}

const bookview::TextBuffer& textOf(QWidget& window) { return bookViewOf(window).textBuffer(); }

// The book's line at the top of the view, found by where the top left corner points.
qsizetype topLineOf(QWidget& window)
{
    return textOf(window).paragraphAt(bookViewOf(window).positionAt(QPoint(1, 1)));
}

// Which line of the screen holds the position: 0 for the top one.
qsizetype screenRowOf(QWidget& window, qsizetype position)
{
    return textOf(window).paragraphAt(position) - topLineOf(window);
}

// The caret's rectangle at the position has to lie inside the viewport as a whole; a line cut by
// the upper or lower edge does not count.
bool isWhollyShown(QWidget& window, qsizetype position)
{
    const bookview::BookView& view = bookViewOf(window);
    return view.viewport()->rect().contains(view.cursorRect(position));
}

// A line's first character as the settings file counts: every line break before it two.
int storedStartOfLine(QWidget& window, qsizetype line)
{
    return int(textOf(window).paragraphStart(line) + line);
}

void turnWheel(QWidget& window, int notches)
{
    QWidget* viewport = bookViewOf(window).viewport();
    const QPoint inside(50, 50);
    // Each notch is an event of its own, as from a real wheel; the negative delta moves down the
    // book.
    for (int turned = 0; turned < notches; ++turned) {
        QWheelEvent wheel(inside, viewport->mapToGlobal(inside), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
}

} // namespace

// Where the reader is brought back: the place of every book, saved when it is left and when
// the window closes, and shown near the top of the view.
class ReadingPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void findShowsTheResultNearTheTop_data();
    void findShowsTheResultNearTheTop();
    void aRestoredSelectionIsShownNearTheTop();
    void closeSavesTheSelectionOrThePageOnScreen_data();
    void closeSavesTheSelectionOrThePageOnScreen();
    void typingMovesNoSavedPlace_data();
    void typingMovesNoSavedPlace();
    void everyBookComesBackAtItsPlace_data();
    void everyBookComesBackAtItsPlace();
    void aDamagedHistoryIsAnEmptyOne_data();
    void aDamagedHistoryIsAnEmptyOne();

private:
    void showAndActivate();
    void find(const QString& text);
    // The settings file's lines without their CR: 7 is the start of the selection and 8 its
    // length.
    QList<QByteArray> settingsLines();

    QTemporaryDir books;
    QString bookA;
    QString bookB;
    std::unique_ptr<MainWindow> window;
};

void ReadingPlaceTest::initTestCase()
{
    // These tests write the reading history: into Qt's test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(books.isValid());
    bookA = books.filePath(QStringLiteral("A.txt"));
    bookB = books.filePath(QStringLiteral("B.txt"));
    // Only the first book has the phrase. Both have 3000 lines, so either can be scrolled far.
    writeFile(bookA, bookWithPhraseAt(2500));
    writeFile(bookB, bookWithPhraseAt(-1));
}

void ReadingPlaceTest::init()
{
    QFile::remove(settingsPath());
    // One test puts a folder where the history file belongs. QFile::remove() does not delete a
    // folder, so both kinds are cleared, before the window is made.
    QFile::remove(settings::historyFilePath());
    QDir(settings::historyFilePath()).removeRecursively();
    window = std::make_unique<MainWindow>();
}

void ReadingPlaceTest::cleanup()
{
    window.reset();
    QFile::remove(settingsPath());
    QFile::remove(settings::historyFilePath());
    QDir(settings::historyFilePath()).removeRecursively();
}

void ReadingPlaceTest::showAndActivate()
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    waitUntilRead(*window);
}

void ReadingPlaceTest::find(const QString& text)
{
    // The answer is arranged before the action is triggered, because the prompt opens inside
    // trigger(). Callers look at the selection straight afterwards, so the search must be over
    // when it returns.
    answerFindPrompt(text);
    actionOf(*window, "findAction").trigger();
}

QList<QByteArray> ReadingPlaceTest::settingsLines()
{
    QList<QByteArray> lines = readSettings().split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    return lines;
}

void ReadingPlaceTest::findShowsTheResultNearTheTop_data()
{
    QTest::addColumn<int>("phraseLine");
    QTest::addColumn<int>("scrolledTo");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("far down") << 2500 << 0 << true;
    QTest::newRow("far up") << 20 << 2000 << true;
    QTest::newRow("on the first page") << 5 << 0 << false;
    QTest::newRow("on the page scrolled to") << 1005 << 1000 << false;
}

void ReadingPlaceTest::findShowsTheResultNearTheTop()
{
    QFETCH(int, phraseLine);
    QFETCH(int, scrolledTo);
    QFETCH(bool, scrolls);
    const QString book = books.filePath(QStringLiteral("Find.txt"));
    writeFile(book, bookWithPhraseAt(phraseLine));
    showAndActivate();
    // The scroll position is set only after the book has been read, as opening it sets the place
    // anew.
    window->openBook(book);
    waitUntilRead(*window);
    bookview::BookView& view = bookViewOf(*window);
    view.verticalScrollBar()->setValue(scrolledTo);

    find(phrase);

    QCOMPARE(view.selectedText(), phrase);
    QCOMPARE(textOf(*window).paragraphAt(view.selectionStart()), phraseLine);
    QVERIFY(isWhollyShown(*window, view.selectionStart()));
    if (!scrolls) {
        // A result already on the page must not shift the text under the reader's eyes.
        QCOMPARE(view.verticalScrollBar()->value(), scrolledTo);
        return;
    }
    // A line or two of the text before it, not the bottom edge.
    const qsizetype row = screenRowOf(*window, view.selectionStart());
    QVERIFY2(row >= 1 && row <= 2, qPrintable(QString::number(row)));
}

void ReadingPlaceTest::aRestoredSelectionIsShownNearTheTop()
{
    // "Here is the " on line 2500: 2500 lines before it, each with its break counted two.
    const QByteArray before = bookWithPhraseAt(2500).split('\n').mid(0, 2500).join('\n');
    // Splitting keeps each CR, and joining puts no LF after the last line, hence the 1; "Here is
    // the " is the 12. With a single line before the phrase it would be 19 + 1 + 12 = 32.
    const int start = int(before.size()) + 1 + 12;
    writeSettings(books.path().toUtf8() + "\r\n" + bookA.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n" + QByteArray::number(start) + "\r\n13\r\n");
    showAndActivate();
    bookview::BookView& view = bookViewOf(*window);
    QCOMPARE(view.selectedText(), phrase);
    QVERIFY(isWhollyShown(*window, view.selectionStart()));
    const qsizetype row = screenRowOf(*window, view.selectionStart());
    QVERIFY2(row >= 1 && row <= 2, qPrintable(QString::number(row)));
}

namespace {
enum class Scroll { None, OneLineDown, BarDown, BarUp, Wheel };
}

// The selection is saved as long as it is on screen. Once it is scrolled away, the first line of
// the page is saved instead, with length 0.
void ReadingPlaceTest::closeSavesTheSelectionOrThePageOnScreen_data()
{
    QTest::addColumn<Scroll>("scroll");
    QTest::addColumn<bool>("selectionSaved");
    QTest::newRow("not scrolled") << Scroll::None << true;
    QTest::newRow("scrolled, the selection still on screen") << Scroll::OneLineDown << true;
    QTest::newRow("scroll bar down") << Scroll::BarDown << false;
    QTest::newRow("scroll bar up") << Scroll::BarUp << false;
    QTest::newRow("wheel") << Scroll::Wheel << false;
}

void ReadingPlaceTest::closeSavesTheSelectionOrThePageOnScreen()
{
    QFETCH(Scroll, scroll);
    QFETCH(bool, selectionSaved);
    showAndActivate();
    window->openBook(bookA);
    waitUntilRead(*window);
    find(phrase);
    bookview::BookView& view = bookViewOf(*window);
    // Taken before any scrolling, while the selection is certainly the one just found.
    const int selStart = settings::storedSelectionStart(view);
    QScrollBar* bar = view.verticalScrollBar();
    switch (scroll) {
    case Scroll::None:
        break;
    case Scroll::OneLineDown:
        // The search leaves the phrase on row 1 or 2, so one line of scrolling still keeps it in
        // view.
        bar->setValue(bar->value() + 1);
        break;
    case Scroll::BarDown:
        bar->setValue(bar->value() + 200);
        break;
    case Scroll::BarUp:
        bar->setValue(100);
        break;
    case Scroll::Wheel:
        turnWheel(*window, 20);
        break;
    }
    // Scrolling does not clear the selection, so whether it is saved depends on what is on screen
    // and not on whether there is one.
    QVERIFY(view.hasSelection());
    const qsizetype top = topLineOf(*window);
    QCOMPARE(view.topPosition(), textOf(*window).paragraphStart(top));
    // Either the selection found or the start of the top line, both in the settings file's count.
    const QByteArray start
        = QByteArray::number(selectionSaved ? selStart : storedStartOfLine(*window, top));
    const QByteArray length = selectionSaved ? "13" : "0";

    QVERIFY(window->close());
    QCOMPARE(settingsLines().value(7), start);
    QCOMPARE(settingsLines().value(8), length);
    // The history is looked up by absolute path, and must hold the same place as the settings
    // file.
    const auto kept = settings::loadHistory().placeIn(QFileInfo(bookA).absoluteFilePath());
    QVERIFY(kept);
    QCOMPARE(QByteArray::number(kept->start), start);
    QCOMPARE(QByteArray::number(kept->length), length);

    // The next start shows the same page, or the selection near the top.
    window = std::make_unique<MainWindow>();
    showAndActivate();
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : A.txt"));
    QCOMPARE(QByteArray::number(settings::storedSelectionStart(bookViewOf(*window))), start);
    QCOMPARE(QByteArray::number(settings::storedSelectionLength(bookViewOf(*window))), length);
    // After one line of scrolling the selection is saved, but not the page. The next start puts
    // the selection near the top again, which may be a line away from the old top, so that case is
    // left out.
    if (!selectionSaved || scroll == Scroll::None)
        QCOMPARE(bookViewOf(*window).topPosition(), textOf(*window).paragraphStart(top));
}

void ReadingPlaceTest::typingMovesNoSavedPlace_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("three letters typed at the top") << "typing";
    // Return replaces the selected line with a break, which both removes text and adds a paragraph
    // before the phrase.
    QTest::newRow("Return over a line found") << "Return";
}

// The view takes typing, but the file keeps its text: the place saved is one in the file.
void ReadingPlaceTest::typingMovesNoSavedPlace()
{
    QFETCH(QString, edit);
    showAndActivate();
    window->openBook(bookA);
    waitUntilRead(*window);
    bookview::BookView& view = bookViewOf(*window);
    if (edit == QLatin1String("typing")) {
        QTest::keyClicks(&view, QStringLiteral("abc"));
        // A book opened for the first time has its cursor at 0, so the letters land before its
        // first words.
        QCOMPARE(view.textBuffer().mid(0, 8), QStringLiteral("abcline "));
    } else {
        find(QStringLiteral("line 5 of the book"));
        QTest::keyClick(&view, Qt::Key_Return);
        // The 3000 paragraphs and the one the break adds.
        QCOMPARE(view.textBuffer().paragraphCount(), 3001);
    }
    find(phrase);
    QCOMPARE(view.selectedText(), phrase);

    QVERIFY(window->close());
    // The file's own line breaks are CR LF, as the settings file counts them.
    const QByteArray start = QByteArray::number(bookWithPhraseAt(2500).indexOf(phrase.toUtf8()));
    // In the view the phrase has moved with the edit, but the place saved must match the file's
    // own bytes. They are plain ASCII, so an index in bytes is also one in characters.
    QCOMPARE(settingsLines().value(7), start);
    QCOMPARE(settingsLines().value(8), QByteArray("13"));
    const auto kept = settings::loadHistory().placeIn(QFileInfo(bookA).absoluteFilePath());
    QVERIFY(kept);
    QCOMPARE(QByteArray::number(kept->start), start);
    QCOMPARE(kept->length, 13);

    window = std::make_unique<MainWindow>();
    showAndActivate();
    // The file is read again without the edit, so only a place counted in the file's text can
    // select the phrase.
    QCOMPARE(bookViewOf(*window).selectedText(), phrase);
}

void ReadingPlaceTest::everyBookComesBackAtItsPlace_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("double-click in the list") << "list";
    QTest::newRow("from outside") << "path";
    QTest::newRow("at the next start") << "next start";
}

void ReadingPlaceTest::everyBookComesBackAtItsPlace()
{
    QFETCH(QString, route);
    showAndActivate();
    window->openBook(bookA);
    waitUntilRead(*window);
    find(phrase);
    const int selStart = settings::storedSelectionStart(bookViewOf(*window));

    // Leaving the first book is what saves its place, while the window stays open.
    window->openBook(bookB);

    waitUntilRead(*window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : B.txt"));
    // A book never shown opens at its top.
    QCOMPARE(bookViewOf(*window).verticalScrollBar()->value(), 0);
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 0);
    QCOMPARE(settings::historyFilePath(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/reading-places.json"));
    // The history must be on disk as soon as a book is left, not only when the window closes.
    QVERIFY(QFile::exists(settings::historyFilePath()));

    if (route == QLatin1String("list")) {
        actionOf(*window, "booksAction").trigger();
        QListWidget& list = bookListOf(*window);
        const QList<QListWidgetItem*> found
            = list.findItems(QStringLiteral("A.txt"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The click goes to the list's viewport, as visualItemRect() gives coordinates in it.
        QTest::mouseDClick(
            list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.first()).center());
        waitUntilRead(*window);
    } else if (route == QLatin1String("path")) {
        window->openBook(bookA);
        waitUntilRead(*window);
    } else {
        // A new window was not there when the place was saved, so it has to find it in the
        // history.
        window = std::make_unique<MainWindow>();
        showAndActivate();
        window->openBook(bookA);
        waitUntilRead(*window);
    }

    bookview::BookView& view = bookViewOf(*window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : A.txt"));
    QCOMPARE(settings::storedSelectionStart(view), selStart);
    QCOMPARE(view.selectedText(), phrase);
    QVERIFY(isWhollyShown(*window, view.selectionStart()));
    const qsizetype row = screenRowOf(*window, view.selectionStart());
    QVERIFY2(row >= 1 && row <= 2, qPrintable(QString::number(row)));
}

void ReadingPlaceTest::aDamagedHistoryIsAnEmptyOne_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The length is given because the text begins with a zero byte, at which QByteArray would
    // otherwise stop.
    QTest::newRow("not JSON") << QByteArray("\x00\xFF{[ reading", 12);
    QTest::newRow("not a list") << QByteArray("{\"book\": 1}");
    // The path is the right one, so the entry would match; only its start and length are unusable.
    // initTestCase() has set bookA by the time the rows are made.
    QTest::newRow("a place that is no number")
        << QFileInfo(bookA)
               .absoluteFilePath()
               .toUtf8()
               .prepend("[{\"book\": \"")
               .append("\", \"start\": \"far\", \"length\": -3}]");
    // Neither readable nor writable: the places are kept for this run only.
    QTest::newRow("a folder in its place") << QByteArray();
}

void ReadingPlaceTest::aDamagedHistoryIsAnEmptyOne()
{
    QFETCH(QByteArray, bytes);
    const QString path = settings::historyFilePath();
    // Empty bytes stand for the row with the folder. Otherwise the parent folder is made first,
    // since nothing may have been saved there yet.
    if (bytes.isEmpty()) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        writeFile(path, bytes);
    }
    QSignalSpy failures(window.get(), &MainWindow::fileWorkFailed);
    showAndActivate();
    window->openBook(bookA);
    waitUntilRead(*window);
    // With no usable history the book opens at its top, like one never read.
    QCOMPARE(bookViewOf(*window).verticalScrollBar()->value(), 0);
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), 0);
    find(phrase);
    const int selStart = settings::storedSelectionStart(bookViewOf(*window));
    window->openBook(bookB);
    waitUntilRead(*window);
    window->openBook(bookA);
    waitUntilRead(*window);
    // The place must be kept within the run even when the file could not be read, or cannot be
    // written at all.
    QCOMPARE(settings::storedSelectionStart(bookViewOf(*window)), selStart);
    // A history that cannot be used is passed over quietly and is not reported as failed file
    // work.
    QCOMPARE(failures.count(), 0);
}

// Makes a main() with a QApplication, which widgets need. The .moc file is included after it
// because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(ReadingPlaceTest)
#include "readingplace_test.moc"
