#include "app/mainwindow.h"
#include "app/unit1.h"
#include "platform/beep.h"
#include "platform/memo.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers the folder chooser as a person would: types the folder and confirms, or cancels when
// the folder is empty.
void answerChooser(const QString& folder)
{
    whenModalShows([folder](QWidget* dialog) {
        auto* chooser = qobject_cast<QDialog*>(dialog);
        QVERIFY(qobject_cast<QFileDialog*>(dialog));
        if (folder.isEmpty()) {
            chooser->reject();
            return;
        }
        chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder);
        chooser->accept();
    });
}

} // namespace

class BookListTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void folderListsItsBooks();
    void folderWithoutBooksLeavesTheListAsItWas();
    void cancelChangesNothingButShowsAFilledList();
    void chooserOpensInTheCurrentFolder();
    void booksShowsOnlyAFilledList();
    void doubleClickOpensTheBook();
    void failedOpenBeepsAndKeepsTheView();
    void doubleClickWithoutSelectionTriesTheFolder();
    void reopeningTheShownBookKeepsTheReadingPosition();

private:
    void chooseFolder(const QString& folder);
    void openListed(const QString& name);

    std::unique_ptr<TForm1> window;
    QTemporaryDir books;
};

void BookListTest::init()
{
    CurrentFolder.clear();
    CurrentFile.clear();
    window = std::make_unique<TForm1>();
    Form1 = window.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QDir(books.path()).removeRecursively();
    QDir().mkpath(books.path());
    writeFile(books.filePath("Genesis.txt"), "In the beginning\r\nGod created");
    writeFile(books.filePath("SHOUT.TXT"), "capitals");
    writeFile(books.filePath(".hidden.txt"), "hidden");
    writeFile(books.filePath("notes.md"), "not a book");
    QDir(books.path()).mkdir(QStringLiteral("folder.txt"));
}

void BookListTest::cleanup()
{
    Form1 = nullptr;
    window.reset();
}

void BookListTest::chooseFolder(const QString& folder)
{
    answerChooser(folder);
    window->MenuItem1->trigger();
}

void BookListTest::openListed(const QString& name)
{
    const auto found = window->ListBox->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    window->ListBox->setCurrentItem(found.first());
    QTest::mouseDClick(window->ListBox->viewport(), Qt::LeftButton, {},
        window->ListBox->visualItemRect(found.first()).center());
}

void BookListTest::folderListsItsBooks()
{
    chooseFolder(books.path());
    QCOMPARE(CurrentFolder, books.path());
    QStringList listed;
    for (int i = 0; i < window->ListBox->count(); ++i)
        listed << window->ListBox->item(i)->text();
    listed.sort();
    QCOMPARE(listed, QStringList({ ".hidden.txt", "Genesis.txt", "SHOUT.TXT" }));
    QVERIFY(window->ListBox->isVisible());
    QCOMPARE(window->ListBox->currentRow(), -1);
}

void BookListTest::folderWithoutBooksLeavesTheListAsItWas()
{
    QTemporaryDir empty;
    chooseFolder(empty.path());
    QCOMPARE(window->ListBox->count(), 0);
    QVERIFY(!window->ListBox->isVisible());

    chooseFolder(books.path());
    chooseFolder(empty.path());
    QCOMPARE(window->ListBox->count(), 0);
    QVERIFY(window->ListBox->isVisible());
    window->MenuItem5->trigger();
    QVERIFY(window->ListBox->isVisible());
}

void BookListTest::cancelChangesNothingButShowsAFilledList()
{
    chooseFolder(QString());
    QVERIFY(CurrentFolder.isEmpty());
    QVERIFY(!window->ListBox->isVisible());

    chooseFolder(books.path());
    window->ListBox->setVisible(false);
    chooseFolder(QString());
    QCOMPARE(CurrentFolder, books.path());
    QCOMPARE(window->ListBox->count(), 3);
    QVERIFY(window->ListBox->isVisible());
}

void BookListTest::chooserOpensInTheCurrentFolder()
{
    QTemporaryDir other;
    CurrentFolder = other.path();
    auto opened = std::make_shared<QString>();
    whenModalShows([opened](QWidget* dialog) {
        *opened = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
        static_cast<QDialog*>(dialog)->reject();
    });
    window->MenuItem1->trigger();
    QCOMPARE(*opened, QDir(other.path()).absolutePath());

    chooseFolder(books.path());
    whenModalShows([opened](QWidget* dialog) {
        *opened = qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
        static_cast<QDialog*>(dialog)->reject();
    });
    window->MenuItem1->trigger();
    QCOMPARE(*opened, QDir(books.path()).absolutePath());
}

void BookListTest::booksShowsOnlyAFilledList()
{
    window->MenuItem5->trigger();
    QVERIFY(!window->ListBox->isVisible());
    chooseFolder(books.path());
    QTest::mouseClick(window->Memo->viewport(), Qt::LeftButton, {}, QPoint(300, 100));
    QVERIFY(!window->ListBox->isVisible());
    window->MenuItem5->trigger();
    QVERIFY(window->ListBox->isVisible());
}

void BookListTest::doubleClickOpensTheBook()
{
    chooseFolder(books.path());
    openListed(QStringLiteral("Genesis.txt"));
    QCOMPARE(CurrentFile, books.path() + "/Genesis.txt");
    QVERIFY(!window->ListBox->isVisible());
    QCOMPARE(window->Memo->text(), QStringLiteral("In the beginning\nGod created"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Genesis.txt"));
    QCOMPARE(window->Memo->selStart(), 0);
}

void BookListTest::failedOpenBeepsAndKeepsTheView()
{
    chooseFolder(books.path());
    openListed(QStringLiteral("Genesis.txt"));
    window->MenuItem5->trigger();
    QFile::remove(books.filePath("SHOUT.TXT"));
    const int beeps = platform::beepCount();

    openListed(QStringLiteral("SHOUT.TXT"));
    QCOMPARE(platform::beepCount(), beeps + 1);
    QCOMPARE(CurrentFile, books.path() + "/SHOUT.TXT");
    QVERIFY(!window->ListBox->isVisible());
    QCOMPARE(window->Memo->text(), QStringLiteral("In the beginning\nGod created"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark : Genesis.txt"));
}

void BookListTest::doubleClickWithoutSelectionTriesTheFolder()
{
    chooseFolder(books.path());
    const int beeps = platform::beepCount();
    const QRect lastRow
        = window->ListBox->visualItemRect(window->ListBox->item(window->ListBox->count() - 1));
    QTest::mouseDClick(
        window->ListBox->viewport(), Qt::LeftButton, {}, QPoint(20, lastRow.bottom() + 40));
    QCOMPARE(CurrentFile, books.path() + "/");
    QCOMPARE(platform::beepCount(), beeps + 1);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tomelark"));
    QVERIFY(!window->ListBox->isVisible());
}

void BookListTest::reopeningTheShownBookKeepsTheReadingPosition()
{
    QString longBook;
    for (int i = 0; i < 400; ++i)
        longBook += QStringLiteral("Line %1 of a long book\n").arg(i);
    writeFile(books.filePath("Long.txt"), longBook.toUtf8());
    chooseFolder(books.path());
    openListed(QStringLiteral("Long.txt"));
    window->Memo->setSelStart(5000);
    window->Memo->setSelLength(7);
    const int scrolled = window->Memo->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    window->MenuItem5->trigger();
    openListed(QStringLiteral("Long.txt"));
    QCOMPARE(window->Memo->selStart(), 5000);
    QCOMPARE(window->Memo->selLength(), 7);
    QCOMPARE(window->Memo->verticalScrollBar()->value(), scrolled);

    writeFile(books.filePath("Long.txt"), "Changed");
    window->MenuItem5->trigger();
    openListed(QStringLiteral("Long.txt"));
    QCOMPARE(window->Memo->selStart(), 0);
    QCOMPARE(window->Memo->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(BookListTest)
#include "booklist_test.moc"
