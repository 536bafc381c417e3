// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace platform {

// The folder chooser: a modal folder-picking dialog that opens in the folder it is given (the
// working folder when that is empty). Returns the folder the user confirmed, empty when none.
QString chooseFolder(QWidget* parent, const QString& startFolder);

} // namespace platform
