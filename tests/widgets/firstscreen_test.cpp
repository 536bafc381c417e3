// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "book/bookreading.h"
#include "bookview/bookview.h"
#include "commands/bookloader.h"
#include "commands/bookopening.h"
#include "commands/find.h"
#include "settings/restore.h"
#include "settingsfixture.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace settingstest;

// A book's first screen is shown from a scan of its bytes, before the rest of its text is
// decoded, aside, or, for a book too large to hold whole, as it is needed. Nothing of that may
// show: Find finds what the whole text holds, a close saves what it would have saved, and a book
// that changes on disk in the meantime says so.
class FirstScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void findAnswersFromTheWholeTextBeforeItIsDecoded_data();
    void findAnswersFromTheWholeTextBeforeItIsDecoded();
    void aBookHeldOneByteACharacterReadsAsItsText_data();
    void aBookHeldOneByteACharacterReadsAsItsText();
    void aCloseBeforeTheRestIsDecodedSavesWhatItWould();
    void theBookReadAheadIsTheOneRestored();
    void theFirstPaintShowsTheBookWhereTheReaderLeftIt();
    void aBookThatChangesOnDiskBeforeItIsDecodedSaysSo();

private:
    QTemporaryDir books;
    QString bookPath;
    QString text; // the book's text, as the whole-file rules give it
    QString largeBookPath;
    QString largeText;
};

namespace {

// Lines to the size given, then the last words; its text as the whole-file rules give it.
QString writeLongBook(const QString& path, qsizetype size)
{
    QByteArray bytes;
    for (int line = 0; bytes.size() < size; ++line) {
        bytes += "Line " + QByteArray::number(line) + ": the caf\xC3\xA9 by the river";
        bytes += line % 3 == 0 ? "\r\n" : line % 3 == 1 ? "\n" : "\r";
    }
    bytes += "The last words, with a na\xC3\xAFve reader.\n";
    writeFile(path, bytes);
    QString text = QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// Long enough for a few hundred stretches; a letter beyond ASCII in every line, and line breaks
// of every kind, so that the stretches' boundaries fall inside sequences and CR LF pairs. The
// larger book is more than the program holds whole.
void FirstScreenTest::initTestCase()
{
    QVERIFY(books.isValid());
    bookPath = books.filePath(QStringLiteral("Long.txt"));
    text = writeLongBook(bookPath, 24 << 20);
    largeBookPath = books.filePath(QStringLiteral("Larger.txt"));
    largeText = writeLongBook(largeBookPath, 36 << 20);
}

void FirstScreenTest::cleanup() { QFile::remove(settingsPath()); }

void FirstScreenTest::findAnswersFromTheWholeTextBeforeItIsDecoded_data()
{
    QTest::addColumn<QString>("searched");
    QTest::addColumn<bool>("heldInPart");
    for (const bool heldInPart : { false, true }) {
        const char* held = heldInPart ? "held in part" : "held whole";
        QTest::addRow("near the end, %s", held)
            << QStringLiteral("with a na\u00EFve reader") << heldInPart;
        QTest::addRow("across a line break, %s", held)
            << QStringLiteral("river\nLine 300000:") << heldInPart;
        QTest::addRow("nowhere, %s", held) << QStringLiteral("caf\u00E9 by the sea") << heldInPart;
        QTest::addRow("beyond what one byte holds, %s", held)
            << QStringLiteral("caf\u0115") << heldInPart;
    }
}

void FirstScreenTest::findAnswersFromTheWholeTextBeforeItIsDecoded()
{
    QFETCH(QString, searched);
    QFETCH(bool, heldInPart);
    bookview::BookView view(nullptr);
    view.resize(600, 400);
    commands::showBook(view, book::readBook(heldInPart ? largeBookPath : bookPath));
    QVERIFY(!view.textBuffer().isComplete());

    const qsizetype expected = (heldInPart ? largeText : text).indexOf(searched);
    QCOMPARE(commands::selectFirstResult(view, searched), expected >= 0);
    if (expected >= 0) {
        QCOMPARE(view.selectionStart(), expected);
        QCOMPARE(view.selectedText(), searched);
    }
}

void FirstScreenTest::aBookHeldOneByteACharacterReadsAsItsText_data()
{
    QTest::addColumn<bool>("heldInPart");
    QTest::newRow("held whole") << false;
    QTest::newRow("held in part") << true;
}

// Held one byte a character, whole or in part, a book reads, copies and compares as its UTF-16
// text, and takes typing beyond what one byte holds.
void FirstScreenTest::aBookHeldOneByteACharacterReadsAsItsText()
{
    QFETCH(bool, heldInPart);
    const QString& text = heldInPart ? largeText : this->text;
    bookview::BookView view(nullptr);
    commands::showBook(view, book::readBook(heldInPart ? largeBookPath : bookPath));
    const qsizetype last = text.size() - 40;
    view.setSelection(last, text.size());
    QCOMPARE(view.selectedText(), text.mid(last));
    QCOMPARE(view.text(), text);

    view.setCursorPosition(5);
    view.insertText(QStringLiteral("\u0115"));
    QCOMPARE(view.textBuffer().indexOf(QStringLiteral("Line\u0115"), 0), -1);
    QCOMPARE(view.textBuffer().indexOf(QStringLiteral("Line \u0115"), 0), 0);
    QCOMPARE(view.text(), text.left(5) + QChar(0x0115) + text.mid(5));
}

// The place is saved from the paragraphs found by the scan: a window closed at once, before
// the rest of its book is decoded, writes back the settings it was started with.
void FirstScreenTest::aCloseBeforeTheRestIsDecodedSavesWhatItWould()
{
    const qsizetype place = text.indexOf(QStringLiteral("Line 400000:"));
    const qsizetype breaksBefore = text.left(place).count(QLatin1Char('\n'));
    const QByteArray settings = books.path().toUtf8() + "\r\n" + bookPath.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n" + QByteArray::number(place + breaksBefore)
        + "\r\n12\r\n";
    writeSettings(settings);
    {
        MainWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        waitUntilRead(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tomelark : Long.txt"));
        QCOMPARE(bookViewOf(window).selectedText(), QStringLiteral("Line 400000:"));
        QVERIFY(window.close());
    }
    QCOMPARE(readSettings(), settings);
}

// The book that the settings file names is read ahead while the window is made; the restore
// takes that reading, and a book read ahead that is not the one restored is left alone.
void FirstScreenTest::theBookReadAheadIsTheOneRestored()
{
    const QByteArray settings = books.path().toUtf8() + "\r\n" + bookPath.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n0\r\n0\r\n";
    writeSettings(settings);
    QCOMPARE(settings::rememberedBook(), bookPath);

    const QString other = books.filePath(QStringLiteral("Other.txt"));
    writeFile(other, "another book");
    for (const QString& readAhead : { bookPath, other }) {
        MainWindow window;
        window.setReadAhead(commands::BookLoader::startReading(readAhead), readAhead);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        waitUntilRead(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tomelark : Long.txt"));
        QCOMPARE(bookViewOf(window).textBuffer().size(), text.size());
    }
}

namespace {

// What the window showed when its book view was first painted. The window is never activated
// meanwhile, as on a desktop that gives a new window no focus: what it shows, it shows without.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(MainWindow& window)
        : window(window)
    {
        window.installEventFilter(this);
        bookViewOf(window).viewport()->installEventFilter(this);
    }

    bool seen = false;
    QString caption;
    QPoint frameCorner;
    QSize size;
    QString selected;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window && event->type() == QEvent::WindowActivate)
            return true;
        if (event->type() == QEvent::Paint && !std::exchange(seen, true)) {
            caption = window.windowTitle();
            frameCorner = window.pos();
            size = window.size();
            selected = bookViewOf(window).selectedText();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow& window;
};

} // namespace

// At start-up, with its book read ahead, the window is first painted as the reader left it: in
// its place and size, with the book at the reading place. Never first empty, as designed, nor
// only once the desktop gives it the focus. A book of a megabyte: read long before it is needed.
void FirstScreenTest::theFirstPaintShowsTheBookWhereTheReaderLeftIt()
{
    const QString shortPath = books.filePath(QStringLiteral("Short.txt"));
    const QString shortText = writeLongBook(shortPath, 1 << 20);
    const qsizetype place = shortText.indexOf(QStringLiteral("Line 20000:"));
    const qsizetype breaksBefore = shortText.left(place).count(QLatin1Char('\n'));
    writeSettings(books.path().toUtf8() + "\r\n" + shortPath.toUtf8()
        + "\r\n14\r\n120\r\n200\r\n400\r\n500\r\n" + QByteArray::number(place + breaksBefore)
        + "\r\n11\r\n");
    MainWindow window;
    window.setReadAhead(commands::BookLoader::startReading(shortPath), shortPath);
    FirstPaint first(window);
    window.show();
    QTRY_VERIFY(first.seen);
    QCOMPARE(first.caption, QStringLiteral("Tomelark : Short.txt"));
    QCOMPARE(first.frameCorner, QPoint(200, 120));
    QCOMPARE(first.size, QSize(500, 400));
    QCOMPARE(first.selected, QStringLiteral("Line 20000:"));
}

void FirstScreenTest::aBookThatChangesOnDiskBeforeItIsDecodedSaysSo()
{
    const QString changing = books.filePath(QStringLiteral("Changing.txt"));
    QFile::copy(bookPath, changing);
    MainWindow window;
    window.openBook(changing);
    waitUntilRead(window);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tomelark : Changing.txt"));

    QFile file(changing);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("A book written anew.\n");
    file.close();
    QSignalSpy failures(&window, &MainWindow::fileWorkFailed);
    bookview::BookView& view = bookViewOf(window);
    QVERIFY(!commands::selectFirstResult(view, QStringLiteral("The last words")));

    QTRY_COMPARE(failures.count(), 1);
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("StatusLine"))
                ->text()
                .contains(QStringLiteral("changed on disk")));
    QCOMPARE(view.textBuffer().size(), text.size());
    QCOMPARE(view.textBuffer().mid(0, 12), text.left(12)); // the first screen, as it was shown
}

QTEST_MAIN(FirstScreenTest)
#include "firstscreen_test.moc"
