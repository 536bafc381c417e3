// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include "app/booklistbox.h"
#include "app/bookmarkspanel.h"
#include "app/contentspanel.h"
#include "app/encodingmenu.h"
#include "app/fullscreen.h"
#include "app/normalframe.h"
#include "app/readingactions.h"
#include "app/resultspanel.h"
#include "book/caption.h"
#include "bookview/bookview.h"
#include "commands/booklist.h"
#include "commands/bookloader.h"
#include "commands/bookopening.h"
#include "commands/fileworkguard.h"
#include "platform/appicon.h"
#include "reading/openbook.h"
#include "settings/preferences.h"
#include "settings/save.h"
#include "settings/settingslocation.h"
#include "settings/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace {
// How long the window may wait at start-up for the remembered book before it paints anyway.
constexpr std::chrono::milliseconds longestHeldPaint { 300 };
}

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
    createStatusLine();
    setTabOrder(bookView, bookList);
    createOpenBook();
    createMenu();
    createFindActions();
    readingActions = new ReadingActions(*this, *bookView, *current, *viewMenu);
    connect(readingActions, &ReadingActions::readOnlyChanged, this, &MainWindow::updateStatusLine);
    createBookActions();
    createPanels();
    reopenPanels();
    normalFrame = new NormalFrame(*this);
    placeWindow();
    updateActions();
    updateStatusLine();
}

void MainWindow::createBookView(QWidget* client)
{
    bookView = new bookview::BookView(client);
    bookView->setObjectName(QStringLiteral("Memo"));
    bookView->setAccessibleName(tr("Book"));
    // The page takes all the room that side panels leave it, but for the design's margin on its
    // left. It asks for no room of its own, so that the window may be made as narrow as before.
    bookView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(5, 0, 0, 0);
    layout->addWidget(bookView);
    // The page's colours, pale yellow by day, are the text look's (createReadingActions).
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    arial.setPointSize(18);
    bookView->setFont(arial);
    bookView->setToolTip(tr("Double-click on file name. Click outside of list to close it."));
    bookView->viewport()->installEventFilter(this);
    bookView->installEventFilter(this);
    connect(bookView->verticalScrollBar(), &QScrollBar::actionTriggered, this,
        [this] { clearMessageOnNavigation(nullptr); });
}

void MainWindow::createBookList(QWidget* client)
{
    bookList = new BookListBox(client);
    bookList->viewport()->installEventFilter(this);
    bookList->installEventFilter(this);
    connect(bookList, &BookListBox::bookChosen, this, &MainWindow::openSelectedBook);
    connect(bookList, &BookListBox::closedByKey, bookView, qOverload<>(&QWidget::setFocus));
}

// The strip below the view says where the reader is.
void MainWindow::createStatusLine()
{
    statusLine = new QLabel(this);
    statusLine->setObjectName(QStringLiteral("StatusLine"));
    statusLine->setAccessibleName(tr("Status"));
    statusLine->setTextFormat(Qt::PlainText);
    // A long message is cut at the window's edge rather than widening the window.
    statusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->setSizeGripEnabled(false);
    // The bar keeps 2 pixels on the left, 3 above and 2 below its items: with these, the text
    // starts below the view's left edge and is centred in the strip as in a label filling it.
    statusBar()->setContentsMargins(3, 0, 0, 1);
    statusBar()->addWidget(statusLine, 1);
}

void MainWindow::createOpenBook()
{
    current = new reading::OpenBook(*bookView, this);
    using reading::OpenBook;
    connect(current, &OpenBook::statusChanged, this, &MainWindow::updateStatusLine);
    connect(current, &OpenBook::settled, this, &MainWindow::markShownBook);
    connect(current, &OpenBook::jumpsChanged, this, &MainWindow::updateActions);
    connect(current, &OpenBook::settled, this, &MainWindow::updateActions);
    connect(current, &OpenBook::folderTaken, this, &MainWindow::fillBookList);
    connect(current, &OpenBook::bookNamed, this,
        [this](const QString& path) { setWindowTitle(book::captionFor(path)); });
    connect(current, &OpenBook::settingsRestored, this, &MainWindow::maximizeAsRemembered);
    connect(current, &OpenBook::fileWorkFailed, this, &MainWindow::fileWorkFailed);
    connect(current, &OpenBook::restored, this, &MainWindow::finishStartUp);
}

void MainWindow::setBookToOpen(const QString& path, const QByteArray& encoding)
{
    current->setBookToOpen(path, encoding);
}

void MainWindow::setReadAhead(
    QFuture<commands::ReadResult> reading, const QString& path, const QByteArray& encoding)
{
    current->setReadAhead(std::move(reading), path, encoding);
}

void MainWindow::takeStores(settings::BookStores stores) { current->takeStores(std::move(stores)); }

bool MainWindow::isLoading() const
{
    return current->isLoading() || startUp == StartUp::RestoringAtShow
        || startUp == StartUp::RestoringAtActivation;
}

// Where the window first appears, before any restore; in two steps, as each coordinate is a
// setting of its own.
void MainWindow::placeWindow()
{
    move(pos().x(), 150);
    move(500, pos().y());
}

// The design leaves the view the window's height less 50, the menu bar's included: the status
// strip below it is what the menu bar leaves of those 50. Any change of size closes the book list.
void MainWindow::layoutChildren()
{
    const int strip = std::max(0, 50 - menuBar()->height());
    if (statusBar()->maximumHeight() != strip) {
        statusBar()->setFixedHeight(strip);
        layout()->activate(); // at once, so that the view has its size when the resize returns
    }
    bookList->setVisible(false);
    bookList->resize(bookList->width(), std::max(0, height() - 50));
}

void MainWindow::chooseFolder()
{
    commands::chooseFolder(this, *bookList, current->folderState());
    markShownBook();
    if (bookList->isVisible())
        bookList->setFocus();
}

void MainWindow::showBookList()
{
    commands::showBooks(*bookList);
    if (bookList->isVisible())
        bookList->setFocus();
}

void MainWindow::fillBookList(const QString& folder) { commands::fillBookList(*bookList, folder); }

void MainWindow::openSelectedBook(const QString& name)
{
    bookList->setVisible(false);
    // Below the last name there is none: nothing opens, and there is nothing to name.
    current->open(current->state().folder + QLatin1Char('/') + name,
        reading::OpenBook::Route::Listed, !name.isEmpty());
}

void MainWindow::openBook(const QString& path)
{
    bookList->setVisible(false);
    current->open(path, reading::OpenBook::Route::FromOutside);
}

// The book shown is the list's current item, so that the keys move on from it, and its choice
// of encoding is the one checked.
void MainWindow::markShownBook()
{
    encodingMenu->showChoice(current->chosenEncoding());
    const settingsfile::ReadingState& state = current->state();
    const QString prefix = state.folder + QLatin1Char('/');
    const QString name = state.book.startsWith(prefix) ? state.book.mid(prefix.size()) : QString();
    const QList<QListWidgetItem*> found = bookList->findItems(name, Qt::MatchExactly);
    if (!name.isEmpty() && !found.isEmpty())
        bookList->setCurrentItem(found.first());
    else
        bookList->setCurrentRow(-1);
}

void MainWindow::updateStatusLine()
{
    statusLine->setText(reading::statusText(current->status()));
    followTopInContents();
}

// A message says what the last command did; once the reader moves on through the book by keys,
// the wheel, a click or the scroll bar (no event), it no longer speaks of where they are, and
// goes.
void MainWindow::clearMessageOnNavigation(QEvent* event)
{
    const bool moving = !event || event->type() == QEvent::KeyPress
        || event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress;
    if (moving)
        current->clearMessage();
}

// The settings bring back their values up to the book; the open book reads the book they name,
// and the start-up ends once it is shown or has failed.
void MainWindow::beginRestore() { current->restore(*this); }

// The list holds the remembered folder's books at once (a folder that is gone lists none).
void MainWindow::finishStartUp()
{
    if (!current->state().folder.isEmpty())
        fillBookList(current->state().folder);
    markShownBook();
    updateActions();
    releaseHeldPaint();
    startUp = StartUp::Done;
}

// Over the frame the restore gave it, which the window manager restores it to.
void MainWindow::maximizeAsRemembered()
{
    if (isMaximized() || !settings::loadPreferences().maximized)
        return;
    normalFrame->keep();
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool MainWindow::event(QEvent* event)
{
    if (takeFileDrop(event))
        return true;
    // Only the first activation counts: returning from a dialog or another program restores
    // nothing.
    if (event->type() == QEvent::WindowActivate && !std::exchange(activatedBefore, true)) {
        if (startUp == StartUp::Made) {
            settings::fitWindowToScreen(*this);
            startUp = StartUp::RestoringAtActivation;
            beginRestore();
        } else if (placeRemembered) {
            settings::fitWindowLargerThanItsScreen(*this); // its title bar is known by now
        } else {
            settings::fitWindowToScreen(*this);
        }
    }
    return QMainWindow::event(event);
}

// The restore belongs to the first activation, which comes after a first paint of the window as
// designed: empty, and at the design's place. At start-up, with the remembered book read ahead,
// the window is placed as remembered before it is first shown (before its native window exists,
// so that its frame, not its inside, goes where the reader left it), and the restore begins at
// once, the window's painting held until the book is read: its first paint shows the book at the
// reading place. A book that takes longer than a moment lets the window paint meanwhile, with
// the reading's progress.
void MainWindow::setVisible(bool visible)
{
    if (visible && startUp == StartUp::Made && !isVisible() && current->hasReadAhead()
        && QFileInfo::exists(settings::settingsFilePath())) {
        settings::fitWindowToScreen(*this);
        placeRemembered = settings::placeWindowAsRemembered(*this);
        startUp = StartUp::RestoringAtShow;
        setUpdatesEnabled(false);
        beginRestore();
        if (startUp == StartUp::RestoringAtShow)
            QTimer::singleShot(longestHeldPaint, this, &MainWindow::releaseHeldPaint);
    }
    QMainWindow::setVisible(visible);
}

void MainWindow::releaseHeldPaint()
{
    if (!updatesEnabled())
        setUpdatesEnabled(true);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutChildren();
}

void MainWindow::closeFromOutside()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != this && window->isVisible() && window->isModal())
            window->close();
    }
    close();
}

void MainWindow::saveBeforeExit()
{
    if (!saved)
        saveAll();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A book still being read is forgotten: the book shown, or the one the restore named with its
    // place, is what is saved.
    current->cancel();
    saveAll();
    event->accept();
}

// A maximized window keeps its normal frame in the settings file, and being maximized apart.
void MainWindow::saveAll()
{
    current->rememberPlace();
    rememberOpenPanels();
    const std::optional<QRect> frame
        = isMaximized() ? normalFrame->frame() : readingActions->fullScreen().normalFrame();
    if (!commands::runFileWork(
            [this, &frame] { settings::save(*bookView, *this, current->state(), frame); }))
        emit fileWorkFailed();
    settings::saveMaximized(isMaximized());
    saved = true;
}
