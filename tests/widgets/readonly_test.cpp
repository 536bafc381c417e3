// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settingsfixture.h"
#include "testsupport.h"

#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace settingstest;

// View > Read Only: the view takes no typing and Space turns the page; typing is the default.
class ReadOnlyTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingEditsByDefault();
    void readOnlyTakesNoEdit_data();
    void readOnlyTakesNoEdit();
    void spaceTurnsThePageForwardAndBack();
    void statusLineSaysReadOnlyBesideTheProgress();
    void theChoiceIsRemembered();

private:
    QString statusText() const;

    // init builds it and cleanup destroys it, so each test function and each data row gets a new
    // window. theChoiceIsRemembered also replaces it partway through.
    std::unique_ptr<MainWindow> window;
};

// Qt Test calls this before each test function, and once for each row of a data-driven one.
void ReadOnlyTest::init()
{
    // Both files go before the window is built. Otherwise a read-only choice kept by an earlier
    // test could reach the new window, and typingEditsByDefault would no longer test the default.
    removeSettingsFile();
    QFile::remove(settings::preferencesFilePath());
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
}

void ReadOnlyTest::cleanup()
{
    // The window goes first, so a settings file written while it closes is removed as well.
    window.reset();
    QFile::remove(settingsPath());
}

// A missing label gives an empty string instead of a crash; the status line test rejects that with
// its check that the progress is not empty.
QString ReadOnlyTest::statusText() const
{
    auto* label = window->findChild<QLabel*>(QStringLiteral("StatusLine"));
    return label ? label->text() : QString();
}

void ReadOnlyTest::typingEditsByDefault()
{
    QVERIFY(!actionOf(*window, "readOnlyAction").isChecked());
    bookview::BookView& view = bookViewOf(*window);
    // The keys typed next land before "book", so this call has to leave the caret at the start of
    // the text.
    view.replaceText(QStringLiteral("book"));
    // The space matters: in an editable view it is a character like any other, while in a
    // read-only view the same key turns the page.
    QTest::keyClicks(&view, QStringLiteral("a "));
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(view.text(), QStringLiteral("a \nbook"));
}

void ReadOnlyTest::readOnlyTakesNoEdit_data()
{
    // The keys travel as sequences, so that paste, cut, undo and the like use the bindings of the
    // platform the test runs on.
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("letter") << QKeySequence(Qt::Key_X);
    QTest::newRow("Shift+letter") << QKeySequence(Qt::SHIFT | Qt::Key_X);
    QTest::newRow("Return") << QKeySequence(Qt::Key_Return);
    QTest::newRow("Backspace") << QKeySequence(Qt::Key_Backspace);
    QTest::newRow("Delete") << QKeySequence(QKeySequence::Delete);
    QTest::newRow("paste") << QKeySequence(QKeySequence::Paste);
    QTest::newRow("cut") << QKeySequence(QKeySequence::Cut);
    QTest::newRow("undo") << QKeySequence(QKeySequence::Undo);
    QTest::newRow("delete a word") << QKeySequence(QKeySequence::DeleteStartOfWord);
}

// With a word selected, an edit typed before, something to paste and one to redo, each key
// would change the text of an editable view.
void ReadOnlyTest::readOnlyTakesNoEdit()
{
    QFETCH(QKeySequence, keys);
    bookview::BookView& view = bookViewOf(*window);
    view.replaceText(QStringLiteral("first line\nsecond line"));
    // Typed while the view is still editable, this gives undo something to take back. The text
    // becomes "zfirst line\nsecond line".
    QTest::keyClick(&view, Qt::Key_Z);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    actionOf(*window, "readOnlyAction").trigger();
    QVERIFY(view.isReadOnly());
    // With the typed "z" in front, positions 7 to 11 hold the word "line". Cut, Backspace and
    // Delete would therefore have something to remove.
    view.setSelection(7, 11);
    const QString before = view.text();

    QTest::keySequence(&view, keys);
    QCOMPARE(view.text(), before);
    // These calls pass by the key handling, so they check that the view's own editing methods
    // refuse too, not just its keys.
    view.paste();
    view.cut();
    view.undo();
    QCOMPARE(view.text(), before);
    // A cut that kept the text but still copied the selection would leave "line" here.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pasted"));
}

// Space and Shift+Space turn the page as Page Down and Page Up do, and leave the text as it was.
void ReadOnlyTest::spaceTurnsThePageForwardAndBack()
{
    bookview::BookView& view = bookViewOf(*window);
    view.replaceText(manyLines(300));
    QTest::keyClick(&view, Qt::Key_PageDown);
    // Measured with Page Down in the editable view, this is the distance that Space has to match
    // later.
    const qsizetype pageDown = view.topPosition();
    QVERIFY(pageDown > 0);
    QTest::keyClick(&view, Qt::Key_PageUp);
    QCOMPARE(view.topPosition(), 0);

    // The view is at the top again, so Space starts from the same place as Page Down did.
    actionOf(*window, "readOnlyAction").trigger();
    QTest::keyClick(&view, Qt::Key_Space);
    QCOMPARE(view.topPosition(), pageDown);
    QTest::keyClick(&view, Qt::Key_Space);
    QVERIFY(view.topPosition() > pageDown);
    QTest::keyClick(&view, Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(view.topPosition(), pageDown);
    QTest::keyClick(&view, Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(view.topPosition(), 0);
    // The same call builds the expected text again, so four presses of Space must have inserted
    // nothing.
    QCOMPARE(view.text(), manyLines(300));
}

void ReadOnlyTest::statusLineSaysReadOnlyBesideTheProgress()
{
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("Book.txt"));
    writeFile(book, manyLines(50).toUtf8());
    window->openBook(book);
    waitUntilRead(*window);
    // Taken at the start of the book, before the mode changes, so that the suffix can be checked
    // exactly and the later progress compared with it.
    const QString progress = statusText();
    QVERIFY(!progress.isEmpty());

    actionOf(*window, "readOnlyAction").trigger();
    QCOMPARE(statusText(), progress + QStringLiteral("   read only"));
    // Space moves on through the book. The next two checks together show that the progress part
    // changed while the suffix stayed.
    QTest::keyClick(&bookViewOf(*window), Qt::Key_Space);
    QVERIFY(statusText().endsWith(QStringLiteral("   read only")));
    QVERIFY(statusText() != progress + QStringLiteral("   read only"));
    actionOf(*window, "readOnlyAction").trigger();
    QVERIFY(!statusText().contains(QStringLiteral("read only")));
}

void ReadOnlyTest::theChoiceIsRemembered()
{
    // Chosen by its key.
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(actionOf(*window, "readOnlyAction").isChecked());
    // make_unique builds the new window before the assignment destroys the old one. The choice
    // must therefore be stored when it is made; storing it as the window closes would be too late
    // for this check.
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    QVERIFY(actionOf(*window, "readOnlyAction").isChecked());
    // No book is open in this window, so the words stand alone, without progress or the three
    // spaces before them.
    QCOMPARE(statusText(), QStringLiteral("read only"));
    bookview::BookView& view = bookViewOf(*window);
    QTest::keyClicks(&view, QStringLiteral("abc"));
    QCOMPARE(view.text(), QString());

    actionOf(*window, "readOnlyAction").trigger();
    // The choice to allow typing has to be stored as well, again before the old window is gone.
    window = std::make_unique<MainWindow>();
    QVERIFY(!actionOf(*window, "readOnlyAction").isChecked());
    QTest::keyClicks(&bookViewOf(*window), QStringLiteral("abc"));
    QCOMPARE(bookViewOf(*window).text(), QStringLiteral("abc"));
}

QTEST_MAIN(ReadOnlyTest)
#include "readonly_test.moc"
