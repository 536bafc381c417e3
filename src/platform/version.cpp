// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/version.h"

namespace platform {

QString tomelarkVersion() { return QStringLiteral(TOMELARK_VERSION); }

} // namespace platform
