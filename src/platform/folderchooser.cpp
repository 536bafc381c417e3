// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folderchooser.h"

#include <QFileDialog>

namespace platform {

FolderChooser::FolderChooser(QWidget* parent, const QString& startFolder)
    : parent(parent)
    , startFolder(startFolder)
{
}

int FolderChooser::exec()
{
    QFileDialog dialog(parent, QFileDialog::tr("Select Directory"), startFolder);
    dialog.setObjectName(QStringLiteral("SelectDirectoryDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QDialog::Rejected;
    chosenFolder = dialog.selectedFiles().constFirst();
    return QDialog::Accepted;
}

} // namespace platform
