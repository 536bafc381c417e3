// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace platform {

// The folder chooser: a modal folder-picking dialog that opens in the folder it is given (the
// working folder when that is empty).
class FolderChooser {
public:
    FolderChooser(QWidget* parent, const QString& startFolder);

    // QDialog::Accepted only when the user confirmed a choice; folder() then holds it.
    int exec();
    QString folder() const { return chosenFolder; }

private:
    QWidget* parent;
    QString startFolder;
    QString chosenFolder;
};

} // namespace platform
