#include "app/mainwindow.h"

#include "book/caption.h"
#include "app/fileworkguard.h"
#include "app/unit1.h"
#include "commands/about.h"
#include "commands/booklist.h"
#include "book/bookreading.h"
#include "commands/find.h"
#include "commands/font.h"
#include "commands/openbook.h"
#include "platform/appicon.h"
#include "platform/fontdialog.h"
#include "platform/memo.h"
#include "platform/folderchooser.h"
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

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
{
    buildDesign();
    FormCreate();
}

void TForm1::buildDesign()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tomelark"));
    setWindowIcon(platform::applicationIcon());
    setAccessibleName(QStringLiteral("Tomelark"));
    resize(774, 527);
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    setCentralWidget(client);
    designMemo(client);
    designListBox(client);
    setTabOrder(Memo, ListBox);
    designMenu();

    FontDialog = new platform::FontDialog(this);
    FontDialog->setObjectName(QStringLiteral("FontDialog"));

    SelectDirectoryDialog = new platform::SelectDirectoryDialog(this);
    SelectDirectoryDialog->setObjectName(QStringLiteral("SelectDirectoryDialog"));
}

void TForm1::designMemo(QWidget* client)
{
    Memo = new platform::Memo(client);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAccessibleName(tr("Book"));
    Memo->setGeometry(5, 0, 111, 122);
    QPalette paleYellow = Memo->palette();
    paleYellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xD5));
    paleYellow.setColor(QPalette::Text, Qt::black);
    Memo->setPalette(paleYellow);
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    arial.setPointSize(18);
    Memo->setFont(arial);
    Memo->setToolTip(
        QStringLiteral("Double-click on file name. Click outside of list to close it."));
    Memo->viewport()->installEventFilter(this);
}

void TForm1::designListBox(QWidget* client)
{
    ListBox = new QListWidget(client);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setAccessibleName(tr("Books"));
    ListBox->setGeometry(5, 0, 240, 51);
    QFont segoe(QStringLiteral("Segoe UI"));
    segoe.setStyleHint(QFont::SansSerif);
    segoe.setPixelSize(14);
    ListBox->setFont(segoe);
    // Every row has the one font, so the list need not measure thousands of names to show them.
    ListBox->setUniformItemSizes(true);
    ListBox->viewport()->installEventFilter(this);
}

void TForm1::designMenu()
{
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->setAccessibleName(tr("Menu"));
    MenuItem1 = addMenuItem(QStringLiteral("&Folder"), &TForm1::MenuItem1Click);
    MenuItem5 = addMenuItem(QStringLiteral("&Books"), &TForm1::MenuItem5Click);
    MenuItem2 = addMenuItem(QStringLiteral("F&ont"), &TForm1::MenuItem2Click);
    MenuItem3 = addMenuItem(QStringLiteral("Fi&nd"), &TForm1::MenuItem3Click);
    MenuItem4 = addMenuItem(QStringLiteral("&About"), &TForm1::MenuItem4Click);
}

QAction* TForm1::addMenuItem(const QString& caption, void (TForm1::*handler)())
{
    QAction* item = MainMenu->addAction(caption);
    connect(item, &QAction::triggered, this, handler);
    return item;
}

void TForm1::FormCreate()
{
    move(pos().x(), 150);
    move(500, pos().y());
}

void TForm1::FormResize()
{
    Memo->resize(std::max(0, width() - 5), std::max(0, height() - 50));
    ListBox->setVisible(false);
    ListBox->resize(ListBox->width(), std::max(0, height() - 50));
}

void TForm1::FormActivate()
{
    runFileWork([this] {
        if (settings::restore(*Memo, *this, CurrentFolder, CurrentFile))
            Form1->setWindowTitle(captionFor(CurrentFile));
    });
}

void TForm1::FormClose()
{
    runFileWork([this] { settings::save(*Memo, *this, CurrentFolder, CurrentFile); });
}

void TForm1::MemoClick() { ListBox->setVisible(false); }

void TForm1::ListBoxDblClick()
{
    CurrentFile = commands::selectedBook(*ListBox);
    ListBox->setVisible(false);
    CurrentFile = CurrentFolder + QLatin1Char('/') + CurrentFile;
    runFileWork([this] {
        commands::loadBook(*Memo, CurrentFile);
        Form1->setWindowTitle(captionFor(CurrentFile));
    });
}

void TForm1::MenuItem1Click()
{
    commands::chooseFolder(*SelectDirectoryDialog, *ListBox, CurrentFolder);
}

void TForm1::MenuItem5Click() { commands::showBooks(*ListBox); }

void TForm1::MenuItem2Click() { commands::chooseFont(*FontDialog, *Memo); }

void TForm1::MenuItem3Click() { commands::findInBook(this, *Memo); }

void TForm1::MenuItem4Click() { commands::showAbout(this); }

void TForm1::FormDropFiles(const QStringList& fileNames)
{
    if (!fileNames.isEmpty())
        OpenBook(fileNames.first());
}

void TForm1::OpenBook(const QString& path)
{
    runFileWork([this, path] {
        commands::openBookFromPath(*Memo, *ListBox, CurrentFolder, CurrentFile, path);
        Form1->setWindowTitle(captionFor(CurrentFile));
    });
}

void TForm1::setBookToOpen(const QString& path) { bookToOpen = path; }

bool TForm1::takeFileDrop(QEvent* event)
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
        FormDropFiles(files);
    return true;
}

bool TForm1::event(QEvent* event)
{
    if (takeFileDrop(event))
        return true;
    // Only the first activation counts: returning from a dialog or another program restores
    // nothing.
    if (event->type() == QEvent::WindowActivate && !activatedBefore) {
        activatedBefore = true;
        FormActivate();
        if (!bookToOpen.isEmpty())
            OpenBook(std::exchange(bookToOpen, QString()));
    }
    return QMainWindow::event(event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // A file dropped on the text or the list opens as a book instead of being pasted as text.
    if (takeFileDrop(event))
        return true;
    const bool leftButton = event->type() == QEvent::MouseButtonDblClick
        || event->type() == QEvent::MouseButtonRelease;
    if (leftButton && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Memo->viewport() && event->type() == QEvent::MouseButtonRelease)
            MemoClick();
        else if (watched == ListBox->viewport() && event->type() == QEvent::MouseButtonDblClick)
            ListBoxDblClick();
    }
    return QMainWindow::eventFilter(watched, event);
}
