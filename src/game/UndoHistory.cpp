/*
 * Keeps moves in one list split by a cursor: those before it are in effect, the rest can be
 * redone.
 */
#include "game/UndoHistory.h"

void TUndoHistory::Record(TMove Move) {
    if (Move.empty()) return;
    // With three moves and one undone, Cursor is 2, so the third goes here.
    Moves.resize(Cursor);
    Moves.push_back(std::move(Move));
    Cursor = Moves.size();
}

const TMove* TUndoHistory::Undo() {
    if (!CanUndo()) return nullptr;
    return &Moves[--Cursor];
}

const TMove* TUndoHistory::Redo() {
    if (!CanRedo()) return nullptr;
    return &Moves[Cursor++];
}

void TUndoHistory::Clear() {
    Moves.clear();
    Cursor = 0;
}

bool TUndoHistory::Restore(std::vector<TMove> AllMoves, size_t InEffect) {
    Clear();
    if (InEffect > AllMoves.size()) return false;
    Moves = std::move(AllMoves);
    Cursor = InEffect;
    return true;
}

void TUndoHistory::DropRedo() { Moves.resize(Cursor); }
