// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folderchooser.h"

#include <QFileDialog>

namespace platform {

QString chooseFolder(QWidget* parent, const QString& startFolder)
{
    // The title is looked up in QFileDialog's own translation context, so Qt's translations can
    // supply it.
    return QFileDialog::getExistingDirectory(
        parent, QFileDialog::tr("Select Directory"), startFolder);
}

} // namespace platform
