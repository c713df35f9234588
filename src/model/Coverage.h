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
    // Zero-based indexes into the puzzle's cages: for cfTwice the cage of the earlier
    // listing and the cage of the repeat (the same cage when it lists the cell twice);
    // for cfOutside SecondCage is the cage of that cell. -1 where they mean nothing.
    int32_t FirstCage = -1;
    int32_t SecondCage = -1;

    explicit operator bool() const { return Kind != cfNone; }
};

// The first fault of the puzzle's cover of its board. Cages are walked in list order and
// cells in cage order, so the first repeat is the one a reader of the file meets first;
// only when nothing repeats is the board scanned, row by row from the top and left to
// right, for a cell in no cage. A puzzle of no size (0) has nothing to cover.
TCoverageFault FirstCoverageFault(const TPuzzle& Puzzle);
