// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fileworkguard.h"

#include "platform/beep.h"

#include <exception>

// Runs the work and turns a std::exception into one beep and false; anything else thrown passes
// through.
bool runFileWork(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception&) {
        platform::beep();
        return false;
    }
}
