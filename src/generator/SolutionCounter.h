// Counting the solutions of a puzzle, independent of the window's search order: how
// case authors and the generator learn whether a puzzle has exactly one solution.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Puzzle.h"

struct TCountResult {
    int64_t Solutions = 0;       // counted up to the limit
    bool Complete = true;        // false when the count stopped at the limit
    TBoardArray First;           // the first solution found as values 1..N, empty when none
};

// Counts the N x N Latin squares that meet every cage, stopping at Limit solutions.
// Cages are read as the solver reads them ('+', 'x', '-', '/', '='); a puzzle whose
// cages overlap or leave cells out counts 0 solutions. A Limit of 0 or less counts them all.
TCountResult CountSolutions(int32_t N, const std::vector<TCagerec>& Cages, int64_t Limit);
