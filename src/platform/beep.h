// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// The system's alert sound. Counted, so that tests can tell how often a command failed.
void beep();
int beepCount();

} // namespace platform
