// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "bookview/bookview.h"
#include "testsupport.h"

#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Ctrl+R lists the books last read, from any folder, newest first, and opens one at its place.
class RecentBooksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listsTheBooksLastReadAndOpensOne();

private:
    QString writeBook(const QString& folder, const QString& name);
    QMenu* showRecentBooks();

    QTemporaryDir books;
    // Declared after the folder, so it is destroyed before the folder and the books in it are
    // deleted.
    std::unique_ptr<MainWindow> window;
};

void RecentBooksTest::initTestCase()
{
    // Sends the standard locations to test folders, away from the user's own files. It has to come
    // before the first window is made.
    QStandardPaths::setTestModeEnabled(true);
    removeSettingsFile();
    QVERIFY(books.isValid());
}

QString RecentBooksTest::writeBook(const QString& folder, const QString& name)
{
    // mkpath also succeeds when the folder exists, as it does for the second book in "old".
    QDir(books.path()).mkpath(folder);
    const QString path = books.filePath(folder + QLatin1Char('/') + name);
    writeFile(path, manyLines(500).toUtf8());
    return path;
}

QMenu* RecentBooksTest::showRecentBooks()
{
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    QMenu* menu = nullptr;
    // On failure QTRY_VERIFY executes a plain return, which a function returning a pointer cannot
    // contain. The lambda takes that return, so after a timeout the result is null.
    [&] { QTRY_VERIFY((menu = window->findChild<QMenu*>(QStringLiteral("RecentBooks")))); }();
    return menu;
}

void RecentBooksTest::listsTheBooksLastReadAndOpensOne()
{
    const QString first = writeBook(QStringLiteral("old"), QStringLiteral("First.txt"));
    const QString gone = writeBook(QStringLiteral("old"), QStringLiteral("Gone.txt"));
    const QString second = writeBook(QStringLiteral("new"), QStringLiteral("Second.txt"));
    window = std::make_unique<MainWindow>();
    showAndActivate(*window);
    bookview::BookView& view = bookViewOf(*window);
    // The order of opening sets the order expected in the menu: the book opened last comes first.
    for (const QString& book : { first, gone, second }) {
        window->openBook(book);
        waitUntilRead(*window);
        // Only the first book gets a selection. It must survive the opening of two more books to
        // be found again at the end.
        if (book == first) {
            view.setSelection(3000, 3004);
            view.showNearTop(3000, 1);
        }
    }
    // The file goes after it was read, so the book has been opened but can no longer be listed.
    // The numbers expected below, 1 and 2, leave no gap for it.
    QVERIFY(QFile::remove(gone));

    QMenu* menu = showRecentBooks();
    QStringList names;
    QStringList folders;
    for (const QAction* action : menu->actions()) {
        // An action's text is the name, a tab, then the folder. Section 0 gives "&1  Second.txt",
        // and everything from section 1 on gives the folder.
        names.append(action->text().section(QLatin1Char('\t'), 0, 0));
        folders.append(action->text().section(QLatin1Char('\t'), 1));
    }
    QCOMPARE(names.mid(0, 2), QStringList({ "&1  Second.txt", "&2  First.txt" }));
    // Each book's folder is shown beside it, its end kept however long it is.
    QVERIFY2(folders.at(0).endsWith(QStringLiteral("new")), qPrintable(folders.at(0)));
    QVERIFY2(folders.at(1).endsWith(QStringLiteral("old")), qPrintable(folders.at(1)));
    QVERIFY(!names.join(QLatin1Char(' ')).contains(QStringLiteral("Gone.txt")));

    // Index 1 is First.txt, the older of the two books left.
    menu->actions().at(1)->trigger();
    waitUntilRead(*window);
    QCOMPARE(openBookOf(*window).state().book, first);
    // The selection made before the other books were opened is back.
    QCOMPARE(view.selectionStart(), 3000);
    QCOMPARE(view.selectionEnd(), 3004);
}

QTEST_MAIN(RecentBooksTest)
#include "recentbooks_test.moc"
