// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "book/textedit.h"

#include <QtGlobal>
#include <optional>
#include <vector>

namespace commands {

// Where the reader was in the view: the selection, from its anchor to the caret, and the
// view's top line.
struct JumpPoint {
    qsizetype anchor = 0;
    qsizetype cursor = 0;
    qsizetype top = 0;

    bool operator==(const JumpPoint& other) const
    {
        return anchor == other.anchor && cursor == other.cursor && top == other.top;
    }
    bool operator!=(const JumpPoint& other) const { return !(*this == other); }
};

// Back and forward over the reader's jumps in one book, as in a web browser: each jump
// remembers the place it left; going back returns there and keeps the place it left for going
// forward; a new jump forgets the places ahead.
class JumpHistory {
public:
    void recordJump(const JumpPoint& left);
    // The place to go back or forward to, from the place the reader is at; none at either end.
    std::optional<JumpPoint> back(const JumpPoint& current);
    std::optional<JumpPoint> forward(const JumpPoint& current);
    bool canGoBack() const { return !behind.empty(); }
    bool canGoForward() const { return !ahead.empty(); }
    void clear();
    // The reader edited the book: the places behind and ahead move with the edit.
    void moveWith(const book::TextEdit& edit);

private:
    // A long evening of jumps back and forth stays small.
    static constexpr size_t mostKept = 100;
    std::vector<JumpPoint> behind;
    std::vector<JumpPoint> ahead;
};

} // namespace commands
