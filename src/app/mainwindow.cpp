#include "app/mainwindow.h"

#include "app/fileworkguard.h"
#include "app/fullscreen.h"
#include "book/caption.h"
#include "bookview/bookview.h"
#include "commands/about.h"
#include "commands/booklist.h"
#include "commands/find.h"
#include "commands/openbook.h"
#include "commands/textlook.h"
#include "platform/appicon.h"
#include "settings/restore.h"
#include "settings/save.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tomelark"));
    setWindowIcon(platform::applicationIcon());
    setAccessibleName(QStringLiteral("Tomelark"));
    resize(774, 527);
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    setCentralWidget(client);
    createBookView(client);
    createBookList(client);
    setTabOrder(bookView, bookList);
    createActions();
    createReadingActions();
    placeWindow();
}

void MainWindow::createBookView(QWidget* client)
{
    bookView = new bookview::BookView(client);
    bookView->setObjectName(QStringLiteral("Memo"));
    bookView->setAccessibleName(tr("Book"));
    bookView->setGeometry(5, 0, 111, 122);
    QPalette paleYellow = bookView->palette();
    paleYellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xD5));
    paleYellow.setColor(QPalette::Text, Qt::black);
    bookView->setPalette(paleYellow);
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    arial.setPointSize(18);
    bookView->setFont(arial);
    bookView->setToolTip(
        QStringLiteral("Double-click on file name. Click outside of list to close it."));
    bookView->viewport()->installEventFilter(this);
}

void MainWindow::createBookList(QWidget* client)
{
    bookList = new QListWidget(client);
    bookList->setObjectName(QStringLiteral("ListBox"));
    bookList->setAccessibleName(tr("Books"));
    bookList->setGeometry(5, 0, 240, 51);
    QFont segoe(QStringLiteral("Segoe UI"));
    segoe.setStyleHint(QFont::SansSerif);
    segoe.setPixelSize(14);
    bookList->setFont(segoe);
    // Every row has the one font, so the list need not measure thousands of names to show them.
    bookList->setUniformItemSizes(true);
    bookList->viewport()->installEventFilter(this);
}

void MainWindow::createActions()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    menuBar()->setAccessibleName(tr("Menu"));
    folderAction
        = addMenuAction(tr("&Folder"), QStringLiteral("folderAction"), &MainWindow::chooseFolder);
    booksAction
        = addMenuAction(tr("&Books"), QStringLiteral("booksAction"), &MainWindow::showBookList);
    fontAction = addMenuAction(tr("F&ont"), QStringLiteral("fontAction"), &MainWindow::chooseFont);
    findAction = addMenuAction(tr("Fi&nd"), QStringLiteral("findAction"), &MainWindow::find);
    aboutAction = addMenuAction(tr("&About"), QStringLiteral("aboutAction"), &MainWindow::about);
}

QAction* MainWindow::addMenuAction(
    const QString& text, const QString& name, void (MainWindow::*handler)())
{
    QAction* action = menuBar()->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// Where the window first appears, before any restore; in two steps, as each coordinate is a
// setting of its own.
void MainWindow::placeWindow()
{
    move(pos().x(), 150);
    move(500, pos().y());
}

// The view fills the window but for its margins; any change of size closes the book list.
void MainWindow::layoutChildren()
{
    bookView->resize(std::max(0, width() - 5), std::max(0, height() - 50));
    bookList->setVisible(false);
    bookList->resize(bookList->width(), std::max(0, height() - 50));
}

void MainWindow::chooseFolder() { commands::chooseFolder(this, *bookList, state); }

void MainWindow::showBookList() { commands::showBooks(*bookList); }

void MainWindow::hideBookList() { bookList->setVisible(false); }

void MainWindow::chooseFont() { textLook->chooseFont(this); }

void MainWindow::find() { commands::find(this, *bookView); }

void MainWindow::about() { commands::showAbout(this); }

void MainWindow::openSelectedBook()
{
    const QString name = commands::selectedBook(*bookList);
    runFileWork([this, &name] {
        commands::openListedBook(*bookView, *bookList, state, name);
        showCaption();
    });
}

void MainWindow::openBook(const QString& path)
{
    runFileWork([this, &path] {
        commands::openBookFromPath(*bookView, *bookList, state, path);
        showCaption();
    });
}

void MainWindow::setBookToOpen(const QString& path) { bookToOpen = path; }

void MainWindow::restoreSettings()
{
    runFileWork([this] {
        if (settings::restore(*bookView, *this, state))
            showCaption();
    });
}

void MainWindow::saveSettings()
{
    runFileWork([this] { settings::save(*bookView, *this, state, fullScreen->normalFrame()); });
}

void MainWindow::showCaption() { setWindowTitle(book::captionFor(state.book)); }

bool MainWindow::takeFileDrop(QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drag = static_cast<QDropEvent*>(event);
    const QStringList files = commands::droppedFiles(drag->mimeData());
    if (files.isEmpty())
        return false;
    // Copy, never move: the file manager must not take the book away from where it lies.
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (type == QEvent::Drop)
        openBook(files.first());
    return true;
}

bool MainWindow::event(QEvent* event)
{
    if (takeFileDrop(event))
        return true;
    // Only the first activation counts: returning from a dialog or another program restores
    // nothing.
    if (event->type() == QEvent::WindowActivate && !activatedBefore) {
        activatedBefore = true;
        restoreSettings();
        if (!bookToOpen.isEmpty())
            openBook(std::exchange(bookToOpen, QString()));
    }
    return QMainWindow::event(event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutChildren();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    saveSettings();
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A file dropped on the text or the list opens as a book instead of being pasted as text.
    if (takeFileDrop(event))
        return true;
    const bool leftButton = event->type() == QEvent::MouseButtonDblClick
        || event->type() == QEvent::MouseButtonRelease;
    if (leftButton && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == bookView->viewport() && event->type() == QEvent::MouseButtonRelease)
            hideBookList();
        else if (watched == bookList->viewport() && event->type() == QEvent::MouseButtonDblClick)
            openSelectedBook();
    }
    return QMainWindow::eventFilter(watched, event);
}
