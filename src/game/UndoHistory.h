// The player's moves, for undo and redo. A move is what one action did to the board: a
// value typed or cleared, a note toggled, a value that also took its digit out of the
// notes of its row and column. Each change keeps the cell's state before and after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/BoardNotes.h"

struct TCellChange {
    int32_t Col = 0, Row = 0;
    char OldValue = ' ', NewValue = ' ';  // the value character of the cell text
    TNoteMask OldNotes = 0, NewNotes = 0;
    bool operator==(const TCellChange&) const = default;
};

using TMove = std::vector<TCellChange>;

class TUndoHistory {
public:
    // A new move drops whatever could have been redone.
    void Record(TMove Move);
    bool CanUndo() const { return Cursor > 0; }
    bool CanRedo() const { return Cursor < Moves.size(); }
    // The move to take back, or nullptr; the cursor steps back over it.
    const TMove* Undo();
    // The move to make again, or nullptr; the cursor steps over it.
    const TMove* Redo();
    void Clear();
    // Forgets the moves that could be redone.
    void DropRedo();

    // For saving and restoring: every move, and how many of them are in effect.
    const std::vector<TMove>& Moves_() const { return Moves; }
    size_t Cursor_() const { return Cursor; }
    // False, and the history left empty, when the cursor lies past the moves.
    bool Restore(std::vector<TMove> AllMoves, size_t InEffect);

private:
    std::vector<TMove> Moves;
    size_t Cursor = 0;
};
