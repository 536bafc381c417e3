// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace platform {

// The program's icon, drawn from the same picture that is installed for the desktop.
QIcon applicationIcon();

} // namespace platform
