// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

namespace document {

// One edit of a text: at the position, `removed` gave way to `inserted`.
struct Edit {
    qsizetype position;
    QString removed;
    QString inserted;
    bool typing;
};

// The edits that undo takes back, the newest first, and those that redo makes again. Typing a
// run of characters undoes as one step, as in any editor; a line break typed ends the run.
class EditHistory {
public:
    bool canUndo() const { return !undoable.empty(); }
    bool canRedo() const { return !redoable.empty(); }

    // An edit just made, after which nothing is left to redo.
    void record(Edit edit);
    // The newest edit, taken out to be undone; undone() then keeps it for redo.
    Edit takeToUndo();
    void undone(Edit edit);
    // The edit undo took back last, taken out to be made again; redone() then keeps it for undo,
    // as a step of its own that later typing does not join.
    Edit takeToRedo();
    void redone(Edit edit);
    void clear();

private:
    std::vector<Edit> undoable;
    std::vector<Edit> redoable;
};

} // namespace document
