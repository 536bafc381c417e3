// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace commands {

// The one guard over a handler's file work: any error inside it beeps once and ends the work
// there, silently; what was done before the error stays done. Returns whether the work ran
// to its end.
bool runFileWork(const std::function<void()>& work);

// File work that failed outside the guard (a book read aside) ends as an error inside it does.
void reportFailedFileWork();

} // namespace commands
