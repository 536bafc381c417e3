// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settings/bookchoicesfile.h"
#include "testsupport.h"

#include <QLabel>
#include <QMenu>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// View ▸ Encoding: the encoding of a book is checked, named in the status line when it is not
// UTF-8, and a choice reads the book again in it at the same line, for this window and the next.
class EncodingMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void aDetectedBookIsNamedAndAChoiceReadsItAgainAtTheSameLine();
    void withNoBookAChoiceChangesNothing();

private:
    QAction& encodingAction(MainWindow& window, const QString& text);
    QString statusOf(MainWindow& window);

    QTemporaryDir books;
    QString bookPath;
    // What the file says, as characters. The book on disk holds the same text in another encoding,
    // so comparing the view with this shows whether it was decoded rightly.
    QString text;
};

void EncodingMenuTest::initTestCase()
{
    QVERIFY(books.isValid());
    bookPath = books.filePath(QStringLiteral("Война.txt"));
    // The lines are numbered from 0, as paragraphs are, so "Строка 250:" stands in paragraph 250.
    for (int line = 0; line < 400; ++line)
        text += QStringLiteral("Строка %1: князь Андрей смотрел на небо над полем.\n").arg(line);
    QStringEncoder cp1251("windows-1251");
    writeFile(bookPath, cp1251.encode(text));
}

// A choice kept by one test would decide how the next one reads the same book, so each begins
// without the file. The last test also relies on its absence.
void EncodingMenuTest::init() { QFile::remove(settings::bookChoicesFilePath()); }

QAction& EncodingMenuTest::encodingAction(MainWindow& window, const QString& text)
{
    auto* menu = window.findChild<QMenu*>(QStringLiteral("encodingMenu"));
    if (!menu)
        qFatal("no Encoding menu");
    // The captions carry "&" for their access keys, which is taken out before comparing. The
    // parameter hides the member of the same name, and qFatal does not return, so nothing needs to
    // follow it.
    for (QAction* action : menu->actions()) {
        if (action->text().remove(QLatin1Char('&')) == text)
            return *action;
    }
    qFatal("no encoding %s", qPrintable(text));
}

QString EncodingMenuTest::statusOf(MainWindow& window)
{
    return window.findChild<QLabel*>(QStringLiteral("StatusLine"))->text();
}

void EncodingMenuTest::aDetectedBookIsNamedAndAChoiceReadsItAgainAtTheSameLine()
{
    auto window = std::make_unique<MainWindow>();
    window->openBook(bookPath);
    waitUntilRead(*window);
    bookview::BookView& view = bookViewOf(*window);
    QCOMPARE(view.text(), text);
    // Automatic stays checked although the status line names the encoding found: the menu shows
    // what was chosen, the status line what is in use.
    QVERIFY(encodingAction(*window, QStringLiteral("Automatic")).isChecked());
    QVERIFY2(statusOf(*window).contains(QStringLiteral("Cyrillic (Windows-1251)")),
        qPrintable(statusOf(*window)));

    const qsizetype lineStart = text.indexOf(QStringLiteral("Строка 250:"));
    // "Строка " is 7 characters long, so the selection is the "250" of that line: three characters
    // from column 7.
    view.setSelection(lineStart + 7, lineStart + 10);
    encodingAction(*window, QStringLiteral("Cyrillic (KOI8-R)")).trigger();
    waitUntilRead(*window);
    QVERIFY(encodingAction(*window, QStringLiteral("Cyrillic (KOI8-R)")).isChecked());
    QVERIFY(statusOf(*window).contains(QStringLiteral("Cyrillic (KOI8-R)")));
    // The same bytes read in the other encoding give other letters, so the line cannot be found
    // again by its words. Both encodings use one byte a character, so paragraph 250, column 7 and
    // length 3 must all still hold.
    QVERIFY(view.text() != text);
    QCOMPARE(view.textBuffer().paragraphAt(view.selectionStart()), 250);
    QCOMPARE(view.selectionStart() - view.textBuffer().paragraphStart(250), 7);
    QCOMPARE(view.selectedText().size(), 3);

    // The next window opens the book in the reader's choice.
    window = std::make_unique<MainWindow>();
    // The view referred to above went with the old window, so from here it is asked for anew.
    window->openBook(bookPath);
    waitUntilRead(*window);
    QVERIFY(statusOf(*window).contains(QStringLiteral("Cyrillic (KOI8-R)")));
    QVERIFY(encodingAction(*window, QStringLiteral("Cyrillic (KOI8-R)")).isChecked());

    // Automatic again: the book's own encoding, found as before.
    encodingAction(*window, QStringLiteral("Automatic")).trigger();
    waitUntilRead(*window);
    QCOMPARE(bookViewOf(*window).text(), text);
    QVERIFY(statusOf(*window).contains(QStringLiteral("Cyrillic (Windows-1251)")));
    // An empty name means that no encoding is chosen for the book: going back to Automatic
    // withdraws the choice and does not store what was detected.
    QCOMPARE(settings::loadBookChoices().choiceFor(bookPath).encoding, QByteArray());
}

void EncodingMenuTest::withNoBookAChoiceChangesNothing()
{
    MainWindow window;
    encodingAction(window, QStringLiteral("Japanese (Shift_JIS)")).trigger();
    // With no book there is nothing to read again, so no reading begins, the check mark goes back
    // to Automatic and no file of choices is written.
    QVERIFY(!window.isLoading());
    QVERIFY(encodingAction(window, QStringLiteral("Automatic")).isChecked());
    QVERIFY(!QFile::exists(settings::bookChoicesFilePath()));
}

QTEST_MAIN(EncodingMenuTest)
#include "encodingmenu_test.moc"
