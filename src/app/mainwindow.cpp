// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include "app/bookmarkspanel.h"
#include "app/contentspanel.h"
#include "app/fileworkguard.h"
#include "app/fullscreen.h"
#include "app/normalframe.h"
#include "app/resultspanel.h"
#include "book/caption.h"
#include "bookview/bookview.h"
#include "commands/about.h"
#include "commands/booklist.h"
#include "commands/find.h"
#include "commands/occurrencefinder.h"
#include "commands/openbook.h"
#include "commands/textlook.h"
#include "platform/appicon.h"
#include "platform/standardkeys.h"
#include "settings/preferences.h"
#include "settings/restore.h"
#include "settings/save.h"
#include "settings/settingslocation.h"
#include "settings/storefile.h"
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
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <utility>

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
    createActions();
    createFindAgainActions();
    createReadingActions();
    createEncodingMenu();
    createContents();
    createJumpActions();
    createRecentBooksAction();
    createLoader();
    createFinder();
    createResultsPanel();
    createBookmarks();
    reopenPanels();
    normalFrame = new NormalFrame(*this);
    placeWindow();
}

// The panels open when the window last closed come back open, the text keeping the keyboard;
// done with one, the reader is back in the text.
void MainWindow::reopenPanels()
{
    const QStringList open = settings::loadPreferences().openPanels;
    for (SidePanel* panel : sidePanels()) {
        connect(panel, &SidePanel::backToText, bookView, qOverload<>(&QWidget::setFocus));
        panel->setVisible(open.contains(panel->objectName()));
    }
    const QSignalBlocker quiet(contentsAction);
    contentsAction->setChecked(contentsPanel->isVisibleTo(this));
}

std::array<SidePanel*, 3> MainWindow::sidePanels() const
{
    return { contentsPanel, bookmarksPanel, resultsPanel };
}

void MainWindow::rememberOpenPanels()
{
    QStringList open;
    for (const SidePanel* panel : sidePanels()) {
        if (panel->isVisibleTo(this))
            open.append(panel->objectName());
    }
    settings::saveOpenPanels(open);
}

void MainWindow::createLoader()
{
    loader = new commands::BookLoader(this);
    connect(loader, &commands::BookLoader::loaded, this, &MainWindow::showOpenedBook);
    connect(loader, &commands::BookLoader::failed, this, &MainWindow::reportFailedOpen);
    connect(loader, &commands::BookLoader::progressed, this, &MainWindow::showReadingProgress);
    connect(loader, &commands::BookLoader::textUnreadable, this, &MainWindow::reportUnreadableBook);
    connect(loader, &commands::BookLoader::indexFailed, this, &MainWindow::rescanBook);
    // The rest of a book is decoded once its first screen is up, so that the first screen has
    // the processors to itself until then.
    connect(bookView, &bookview::BookView::textFirstPainted, loader,
        &commands::BookLoader::decodeRestAside);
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
    connect(bookView->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &MainWindow::updateStatusLine);
    connect(bookView->verticalScrollBar(), &QScrollBar::rangeChanged, this,
        &MainWindow::updateStatusLine);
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
    bookList->installEventFilter(this);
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
    findAction->setShortcut(QKeySequence::Find);
    viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    aboutAction = addMenuAction(tr("&About"), QStringLiteral("aboutAction"), &MainWindow::about);
}

// Find next and previous have keys, not menu entries: the menu bar keeps to its few commands.
void MainWindow::createFindAgainActions()
{
    findNextAction = new QAction(tr("Find next"), this);
    findNextAction->setObjectName(QStringLiteral("findNextAction"));
    findNextAction->setShortcuts(platform::keysWith(
        QKeySequence::FindNext, { QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_G) }));
    connect(findNextAction, &QAction::triggered, this, &MainWindow::findNext);
    addAction(findNextAction);

    findPreviousAction = new QAction(tr("Find previous"), this);
    findPreviousAction->setObjectName(QStringLiteral("findPreviousAction"));
    findPreviousAction->setShortcuts(platform::keysWith(QKeySequence::FindPrevious,
        { QKeySequence(Qt::SHIFT | Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G) }));
    connect(findPreviousAction, &QAction::triggered, this, &MainWindow::findPrevious);
    addAction(findPreviousAction);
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
    commands::chooseFolder(this, *bookList, state);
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

void MainWindow::hideBookList() { bookList->setVisible(false); }

void MainWindow::chooseFont() { textLook->chooseFont(this); }

void MainWindow::find()
{
    const QString asked = commands::askSearchText(this);
    if (asked.isEmpty())
        return;
    searchText = asked;
    placeBeforeSearch = viewPlace();
    finder->findFirst(searchText);
}

void MainWindow::findNext()
{
    if (searchText.isEmpty())
        return find();
    placeBeforeSearch = viewPlace();
    finder->findAgain(searchText, commands::Direction::Next);
}

void MainWindow::findPrevious()
{
    if (searchText.isEmpty())
        return find();
    placeBeforeSearch = viewPlace();
    finder->findAgain(searchText, commands::Direction::Previous);
}

void MainWindow::about() { commands::showAbout(this); }

void MainWindow::openSelectedBook(const QString& name)
{
    hideBookList();
    // Below the last name there is none: nothing opens, and there is nothing to name.
    startOpening(state.folder + QLatin1Char('/') + name, Opening::Listed, !name.isEmpty());
}

void MainWindow::openBook(const QString& path)
{
    hideBookList();
    startOpening(commands::bookPathFromOutside(path), Opening::FromOutside);
}

void MainWindow::setBookToOpen(const QString& path, const QByteArray& encoding)
{
    bookToOpen = path;
    bookToOpenEncoding = encoding;
}

void MainWindow::setReadAhead(
    QFuture<commands::ReadResult> reading, const QString& path, const QByteArray& encoding)
{
    readAhead = reading.isValid();
    loader->takeReadAhead(std::move(reading), path, encoding);
}

bool MainWindow::isLoading() const
{
    return loader->isLoading() || startUp == StartUp::RestoringAtShow
        || startUp == StartUp::RestoringAtActivation;
}

// The settings bring back their values up to the book; the book they name is read aside, and
// its place shown once it is.
void MainWindow::beginRestore()
{
    const bool begun
        = runFileWork([this] { restoring = settings::restoreUpToBook(*bookView, *this, state); });
    maximizeAsRemembered();
    if (begun && restoring->namesBook())
        startOpening(state.book, Opening::Restore);
    else
        finishRestore(begun);
}

void MainWindow::restoreBook(const book::BookText& text)
{
    showBookText(text);
    joinLinesOf(state.book);
    startContents(text);
    settings::showRestoredPlace(
        *bookView, state, *restoring, history().pageIn(settings::storeKeyOf(state.book)));
    readingMessage.clear();
    // A restore stopped by a line after the book shows the book but not its name, as it stopped
    // before the caption.
    if (finishRestore(true))
        showCaption();
    emit bookSettled();
}

// The rest of the start-up: the lines after the book, unless the book could not be shown; the
// list holds the remembered folder's books at once (a folder that is gone lists none); then the
// book named on the command line opens.
bool MainWindow::finishRestore(bool applyRest)
{
    const bool applied
        = restoring && applyRest && runFileWork([this] { settings::finishRestore(*restoring); });
    restoring.reset();
    if (!state.folder.isEmpty())
        commands::fillBookList(*bookList, state.folder);
    markShownBook();
    updateStatusLine();
    releaseHeldPaint();
    startUp = StartUp::Done;
    if (!bookToOpen.isEmpty()) {
        const QString path = commands::bookPathFromOutside(std::exchange(bookToOpen, QString()));
        if (!bookToOpenEncoding.isEmpty())
            rememberEncoding(path, std::exchange(bookToOpenEncoding, QByteArray()));
        openBook(path);
    }
    return applied;
}

// Over the frame the restore gave it, which the window manager restores it to.
void MainWindow::maximizeAsRemembered()
{
    if (isMaximized() || !settings::loadPreferences().maximized)
        return;
    normalFrame->keep();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// A maximized window keeps its normal frame in the settings file, and being maximized apart.
void MainWindow::saveSettings()
{
    const std::optional<QRect> frame
        = isMaximized() ? normalFrame->frame() : fullScreen->normalFrame();
    runFileWork([this, &frame] { settings::save(*bookView, *this, state, frame); });
    settings::saveMaximized(isMaximized());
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

// In the list, Return opens the current book as a double-click would, and Escape closes it.
bool MainWindow::takeBookListKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !bookList->hasFocus())
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QListWidgetItem* current = bookList->currentItem();
        openSelectedBook(current ? current->text() : QString());
        return true;
    }
    if (key == Qt::Key_Escape) {
        hideBookList();
        bookView->setFocus();
        return true;
    }
    return false;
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
    if (visible && startUp == StartUp::Made && !isVisible() && readAhead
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
    loader->cancel();
    saveAll();
    event->accept();
}

void MainWindow::saveAll()
{
    rememberPlace();
    rememberOpenPanels();
    saveSettings();
    saved = true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A file dropped on the text or the list opens as a book instead of being pasted as text.
    if (takeFileDrop(event) || takeBookListKey(event))
        return true;
    if (watched == bookView || watched == bookView->viewport())
        clearMessageOnNavigation(event);
    if (watched == bookView)
        noteJumpKey(event);
    const bool leftButton = event->type() == QEvent::MouseButtonDblClick
        || event->type() == QEvent::MouseButtonRelease;
    if (leftButton && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == bookView->viewport() && event->type() == QEvent::MouseButtonRelease)
            hideBookList();
        else if (watched == bookList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            // The name under the pointer: below the last name there is none, and nothing opens.
            const QListWidgetItem* item
                = bookList->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            openSelectedBook(item ? item->text() : QString());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
