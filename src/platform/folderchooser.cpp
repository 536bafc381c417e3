#include "platform/folderchooser.h"

#include <QFileDialog>

namespace platform {

SelectDirectoryDialog::SelectDirectoryDialog(QWidget* parent)
    : QObject(parent)
    , owner(parent)
{
}

bool SelectDirectoryDialog::execute()
{
    QFileDialog dialog(owner, tr("Select Directory"), startFolder);
    dialog.setObjectName(QStringLiteral("SelectDirectoryDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    chosenFolder = dialog.selectedFiles().constFirst();
    return true;
}

} // namespace platform
