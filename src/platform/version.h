// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace platform {

// The program's version, as the build names it.
QString tomelarkVersion();

} // namespace platform
