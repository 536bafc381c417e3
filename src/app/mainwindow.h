#pragma once

#include <QMainWindow>

class QAction;
class QListWidget;
class QMenuBar;

namespace platform {
class FontDialog;
class Memo;
class SelectDirectoryDialog;
}

// The one window: its design and a switchboard from its events to the commands.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    platform::FontDialog* FontDialog;
    QListWidget* ListBox;
    QMenuBar* MainMenu;
    platform::Memo* Memo;
    QAction* MenuItem1;
    QAction* MenuItem2;
    QAction* MenuItem3;
    QAction* MenuItem4;
    QAction* MenuItem5;
    platform::SelectDirectoryDialog* SelectDirectoryDialog;

    void FormActivate();
    void FormClose();
    void FormCreate();
    void FormResize();
    void ListBoxDblClick();
    void MemoClick();
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem5Click();

    // Books opened from outside the list: dropped on the window, or named on the command line
    // (opened at the first activation, right after the restore).
    void FormDropFiles(const QStringList& fileNames);
    void OpenBook(const QString& path);
    void setBookToOpen(const QString& path);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDesign();
    void designMemo(QWidget* client);
    void designListBox(QWidget* client);
    void designMenu();
    QAction* addMenuItem(const QString& caption, void (TForm1::*handler)());
    bool takeFileDrop(QEvent* event);

    bool activatedBefore = false;
    QString bookToOpen;
};
