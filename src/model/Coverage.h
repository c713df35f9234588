// Whether the cages of a puzzle name every cell of its board exactly once, and if not,
// the first cell where they do not. The reader takes such files without a word (the
// window has always loaded them); the tools that judge a file whole refuse them, and the
// solver knows no board can then meet the cages.
#pragma once

#include <cstdint>

#include "model/Puzzle.h"

struct TCoverageFault {
    enum TKind : uint8_t {
        cfNone,     // every cell in exactly one cage
        cfTwice,    // Col, Row listed a second time, in FirstCage and again in SecondCage
        cfNoCage,   // Col, Row in no cage
        cfOutside,  // a cell of SecondCage lies off the board (never so for a read case)
    };
    TKind Kind = cfNone;
    int32_t Col = 0;  // zero-based
    int32_t Row = 0;
    // Zero-based indexes into the puzzle's cages: for cfTwice the cages of its first and
    // second listing (the same cage when it lists the cell twice);
    // for cfOutside SecondCage is the cage of that cell. -1 where they mean nothing.
    int32_t FirstCage = -1;
    int32_t SecondCage = -1;

    explicit operator bool() const { return Kind != cfNone; }
};

// The first fault of the puzzle's cover of its board, in the board's order: row by row
// from the top, left to right, the first cell that is listed twice or in no cage. A cell
// off the board comes before all of them. A puzzle of no size (0) has nothing to cover.
TCoverageFault FirstCoverageFault(const TPuzzle& Puzzle);
