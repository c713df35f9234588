// Puzzles from our own generator, and the same puzzles spoilt the way a slip of the hand
// spoils a case file that still reads cleanly: shared by the solver's tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/U_Zelkan2.h"

struct TGeneratedCase {
    int32_t N = 0;
    uint64_t Seed = 0;
    std::string Name;  // "9x9-extreme-395", spoilt ones with what was done
    std::vector<TCagerec> Cages;
    TBoardArray Solution;  // [column][row]; empty for a spoilt case
};

// The puzzle `zelkan-cli generate --size N --difficulty LEVEL --seed S` makes (largest cage
// 6); Level 1..4 is easy..extreme. Throws std::runtime_error when the generator finds none.
TGeneratedCase GeneratedCase(int32_t N, int32_t Level, uint64_t Seed);

// How a case gets spoilt.
enum TSpoil {
    // One cell-list line moved a few cages on: the cell lists between its old and its new
    // place each take the target line of the cage before them.
    spCellListMoved,
    // One cage wall moved: a cell on a wall between two sum or product cages goes over to
    // its neighbour, both targets unchanged.
    spCellMoved,
    // The other way: two neighbouring cages made one sum cage with the sum of their values,
    // so that the solution stays and others join it (the cage list gets one shorter).
    spCagesMerged,
};

// The puzzle spoilt in one way, the choice drawn from Variant; every cell stays in exactly
// one cage. No cages at all when the puzzle has no wall of that kind.
TGeneratedCase SpoiltCase(const TGeneratedCase& Puzzle, TSpoil How, uint64_t Variant);
