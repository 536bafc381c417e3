// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>

namespace platform {

// Shows the wait cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Shows the wait cursor once a wait has lasted long enough to be noticed, until it ends. The
// first cursor set costs a few milliseconds of its own, its theme read from disk: a wait that
// ends sooner, such as a book already read ahead, need not pay them.
class WaitCursorOnceNoticed {
public:
    WaitCursorOnceNoticed() { waiting.start(); }
    ~WaitCursorOnceNoticed()
    {
        if (shown)
            QApplication::restoreOverrideCursor();
    }
    WaitCursorOnceNoticed(const WaitCursorOnceNoticed&) = delete;
    WaitCursorOnceNoticed& operator=(const WaitCursorOnceNoticed&) = delete;

    // Called now and then while the wait goes on.
    void stillWaiting()
    {
        if (shown || waiting.elapsed() < noticedAfterMs)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        shown = true;
    }

private:
    static constexpr int noticedAfterMs = 50;
    QElapsedTimer waiting;
    bool shown = false;
};

} // namespace platform
