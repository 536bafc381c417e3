// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// The system's alert sound.
void beep();

} // namespace platform
