/*
 * Holds one mask of noted digits per cell, row by row; Reset sizes the store, and until then Set
 * stores nothing.
 */
#include "game/BoardNotes.h"

#include <algorithm>

void TBoardNotes::Reset(int32_t N) {
    FSize = std::clamp(N, 0, 9);
    Masks.assign(static_cast<size_t>(FSize * FSize), 0);
}

TNoteMask TBoardNotes::At(int32_t Col, int32_t Row) const {
    return Inside(Col, Row) ? Masks[static_cast<size_t>(Row * FSize + Col)] : TNoteMask{0};
}

void TBoardNotes::Set(int32_t Col, int32_t Row, TNoteMask Mask) {
    // On a 4 x 4 board Allowed() is 0b1111, so a bit for digit 5 is dropped.
    if (Inside(Col, Row)) Masks[static_cast<size_t>(Row * FSize + Col)] = static_cast<TNoteMask>(Mask & Allowed());
}

bool TBoardNotes::Any() const {
    return std::any_of(Masks.begin(), Masks.end(), [](TNoteMask M) { return M != 0; });
}
