// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/fileworkguard.h"

#include "platform/beep.h"

#include <exception>

namespace commands {

bool runFileWork(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception&) {
        // The exception's own text is dropped here: the caller learns of the failure only from the
        // beep and false.
        reportFailedFileWork();
        return false;
    }
}

void reportFailedFileWork() { platform::beep(); }

} // namespace commands
