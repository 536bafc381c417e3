// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <functional>

namespace book {

// Whether work may go on two processors at once: the machine has two, and the program may use
// both (a program confined to one, with taskset say, is not).
bool hasSecondProcessor();

// Runs first() and second(), and returns when both are done: first() on the calling thread,
// second() beside it on a thread of the program's own pool where there is a second processor.
// If second() has not started by the time first() is done, as when the pool is busy, the calling
// thread runs it too: nothing waits for a thread that is not to be had. Neither may wait for the
// other. An exception from either is thrown here once both are done (the first's, if both
// throw); if first() throws, a second() not yet started never runs.
void runHalves(const std::function<void()>& first, const std::function<void()>& second);

// Runs the work, which must throw nothing, on a thread of the program's own pool; before the
// application exists, on the calling thread, done when this returns.
QFuture<void> runAside(std::function<void()> work);

} // namespace book
