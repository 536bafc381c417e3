// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QList>

namespace platform {

// Our own keys first (the first is the one menus show), then the desktop's standard keys for
// the same command, each once: one key bound twice to an action would make it ambiguous.
QList<QKeySequence> keysWith(QKeySequence::StandardKey standard, const QList<QKeySequence>& ours);

} // namespace platform
