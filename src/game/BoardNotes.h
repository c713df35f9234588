// Pencil marks: the digits a player keeps as possible in a cell. They live apart from the
// cell texts, which stay the one store of the values that the checker and the solver read.
#pragma once

#include <cstdint>
#include <vector>

// Bit d - 1 set: digit d is noted.
using TNoteMask = uint16_t;

class TBoardNotes {
public:
    // An empty store for an N x N board (0 for no board).
    void Reset(int32_t N);
    int32_t Size() const { return FSize; }
    // Cells outside the board hold no notes, and setting them does nothing.
    TNoteMask At(int32_t Col, int32_t Row) const;
    void Set(int32_t Col, int32_t Row, TNoteMask Mask);
    bool Any() const;
    // The digits a mask allows on this board: 1..N.
    TNoteMask Allowed() const { return static_cast<TNoteMask>((1u << FSize) - 1u); }

private:
    bool Inside(int32_t Col, int32_t Row) const { return Col >= 0 && Row >= 0 && Col < FSize && Row < FSize; }
    int32_t FSize = 0;
    std::vector<TNoteMask> Masks;  // row by row
};

constexpr TNoteMask NoteBit(int32_t Digit) { return static_cast<TNoteMask>(1u << (Digit - 1)); }
