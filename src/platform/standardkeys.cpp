// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/standardkeys.h"

namespace platform {

// Extends a copy of the caller's keys, testing each desktop binding against the growing list;
// repeats already in ours stay.
QList<QKeySequence> keysWith(QKeySequence::StandardKey standard, const QList<QKeySequence>& ours)
{
    QList<QKeySequence> keys = ours;
    for (const QKeySequence& key : QKeySequence::keyBindings(standard)) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

} // namespace platform
