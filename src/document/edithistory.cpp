// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/edithistory.h"

namespace document {

// Keeps edits on two stacks, the newest at the back. record() adds to the undo stack and empties
// the redo stack; an edit taken from one goes to the other through undone() or redone(). Taking
// from an empty stack is undefined, so canUndo() or canRedo() must hold first.
void EditHistory::record(Edit edit)
{
    redoable.clear();
    if (!undoable.empty() && edit.typing && edit.removed.isEmpty()) {
        Edit& last = undoable.back();
        // After "ab" typed at 5, a "c" at 7 joins it, as 5 + 2 = 7.
        if (last.typing && last.removed.isEmpty()
            && last.position + last.inserted.size() == edit.position
            && !last.inserted.contains(QLatin1Char('\n'))
            && !edit.inserted.contains(QLatin1Char('\n'))) {
            last.inserted += edit.inserted;
            return;
        }
    }
    undoable.push_back(std::move(edit));
}

Edit EditHistory::takeToUndo()
{
    Edit last = std::move(undoable.back());
    undoable.pop_back();
    return last;
}

void EditHistory::undone(Edit edit) { redoable.push_back(std::move(edit)); }

Edit EditHistory::takeToRedo()
{
    Edit next = std::move(redoable.back());
    redoable.pop_back();
    return next;
}

void EditHistory::redone(Edit edit)
{
    edit.typing = false;
    undoable.push_back(std::move(edit));
}

void EditHistory::clear()
{
    undoable.clear();
    redoable.clear();
}

} // namespace document
