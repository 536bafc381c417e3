// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/beep.h"

#include <QApplication>

namespace platform {

void beep() { QApplication::beep(); }

} // namespace platform
