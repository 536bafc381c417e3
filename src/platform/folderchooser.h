#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace platform {

// The folder chooser: a modal folder-picking dialog that opens in initialDir when it is set.
class SelectDirectoryDialog : public QObject {
    Q_OBJECT
public:
    explicit SelectDirectoryDialog(QWidget* parent);

    // True only when the user confirmed a choice; fileName() then holds the chosen folder.
    bool execute();

    QString initialDir() const { return startFolder; }
    void setInitialDir(const QString& folder) { startFolder = folder; }
    QString fileName() const { return chosenFolder; }

private:
    QWidget* owner;
    QString startFolder;
    QString chosenFolder;
};

} // namespace platform
