// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "settings/bookchoicesfile.h"
#include "testsupport.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// View ▸ Join Wrapped Lines: checked as a book's lines say when it opens, "joined lines" in the
// status line while they are; the reader's choice is then the book's own, in this window and the
// next, and no other book's.
class JoinLinesMenuTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void aWrappedBookOpensJoinedAndKeepsTheReadersChoice();
    void aBookWithNothingToJoinSaysSo();

private:
    bool shownJoined(MainWindow& window);

    QTemporaryDir books;
    QString wrapped;
    QString verses;
};

void JoinLinesMenuTest::initTestCase()
{
    QVERIFY(books.isValid());
    QByteArray prose;
    for (int paragraph = 0; paragraph < 40; ++paragraph) {
        prose += "When we speak of free software, we are referring to freedom, not\n"
                 "price. Our General Public Licenses are designed to make sure that\n"
                 "you have the freedom to distribute copies of free software (and\n"
                 "charge for them if you wish), that you receive source code.\n\n";
    }
    wrapped = books.filePath(QStringLiteral("Licence.txt"));
    writeFile(wrapped, prose);
    QByteArray psalm;
    for (int verse = 1; verse <= 150; ++verse)
        psalm += "Psalms 23:" + QByteArray::number(verse)
            + " The LORD is my shepherd; I shall not want, he leadeth me beside the still "
              "waters.\n";
    verses = books.filePath(QStringLiteral("Psalms.txt"));
    writeFile(verses, psalm);
}

void JoinLinesMenuTest::init() { QFile::remove(settings::bookChoicesFilePath()); }

// The menu's check, the status line and the view agree, and say whether the lines are joined.
bool JoinLinesMenuTest::shownJoined(MainWindow& window)
{
    const bool checked = actionOf(window, "joinLinesAction").isChecked();
    const bool said = window.findChild<QLabel*>(QStringLiteral("StatusLine"))
                          ->text()
                          .contains(QStringLiteral("joined lines"));
    if (checked != said || checked != bookViewOf(window).linesJoined())
        qFatal("menu %d, status line %d, view %d", checked, said, bookViewOf(window).linesJoined());
    return checked;
}

void JoinLinesMenuTest::aWrappedBookOpensJoinedAndKeepsTheReadersChoice()
{
    auto window = std::make_unique<MainWindow>();
    window->openBook(wrapped);
    waitUntilRead(*window);
    QVERIFY(shownJoined(*window));
    window->openBook(verses);
    waitUntilRead(*window);
    QVERIFY(!shownJoined(*window));

    window->openBook(wrapped);
    waitUntilRead(*window);
    actionOf(*window, "joinLinesAction").trigger();
    QVERIFY(!shownJoined(*window));
    window->openBook(verses);
    waitUntilRead(*window);
    actionOf(*window, "joinLinesAction").trigger();
    QVERIFY(shownJoined(*window));

    window = std::make_unique<MainWindow>();
    window->openBook(wrapped);
    waitUntilRead(*window);
    QVERIFY(!shownJoined(*window));
    window->openBook(verses);
    waitUntilRead(*window);
    QVERIFY(shownJoined(*window));
}

// Ctrl+J on a book of a verse a line joins nothing, and the status line says so; on a wrapped
// book it says nothing of the kind, and a move of the reader's takes the message away.
void JoinLinesMenuTest::aBookWithNothingToJoinSaysSo()
{
    const QString nothingToJoin = QStringLiteral("No wrapped lines to join");
    MainWindow window;
    const auto* statusLine = window.findChild<QLabel*>(QStringLiteral("StatusLine"));
    window.openBook(wrapped);
    waitUntilRead(window);
    for (int press = 0; press < 2; ++press) {
        actionOf(window, "joinLinesAction").trigger();
        QVERIFY(!statusLine->text().contains(nothingToJoin));
    }
    QVERIFY(bookViewOf(window).linesJoined());

    window.openBook(verses);
    waitUntilRead(window);
    QVERIFY(!statusLine->text().contains(nothingToJoin));
    actionOf(window, "joinLinesAction").trigger();
    QVERIFY(shownJoined(window));
    QVERIFY(bookViewOf(window).joinedStarts().empty());
    QVERIFY(statusLine->text().contains(nothingToJoin));
    QTest::keyClick(&bookViewOf(window), Qt::Key_Down);
    QVERIFY(!statusLine->text().contains(nothingToJoin));
}

QTEST_MAIN(JoinLinesMenuTest)
#include "joinlinesmenu_test.moc"
