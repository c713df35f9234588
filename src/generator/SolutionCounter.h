// Counting the solutions of a puzzle, independent of the window's search order: how
// case authors and the generator learn whether a puzzle has exactly one solution.
#pragma once

#include <cstdint>
#include <vector>

#include "budget/WorkBudget.h"
#include "model/Puzzle.h"

struct TCountResult {
    int64_t Solutions = 0;  // counted up to the limit
    bool Complete = true;   // false when the count stopped at the limit
    TBoardArray First;      // the first solution found as values 1..N, empty when none
    bool Unknown = false;   // the work budget ran out first: Solutions says nothing
    int64_t Work = 0;       // steps of work the count took (with a budget)
};

// Counts the N x N Latin squares that meet every cage, stopping at Limit solutions.
// Cages are read as the solver reads them ('+', 'x', '-', '/', '='); a puzzle whose
// cages overlap or leave cells out counts 0 solutions. A Limit of 0 or less counts them all.
TCountResult CountSolutions(int32_t N, const std::vector<TCagerec>& Cages, int64_t Limit);

// The same with a bound on the work: after WorkBudget steps (nodes of the search and of
// the walks over cage fillings, BuildShape's included) the count gives up and answers
// Unknown. A WorkBudget of 0 or less sets no bound.
TCountResult CountSolutions(int32_t N, const std::vector<TCagerec>& Cages, int64_t Limit, int64_t WorkBudget);
// The same within a budget of steps, of time or of both.
TCountResult CountSolutions(int32_t N, const std::vector<TCagerec>& Cages, int64_t Limit, const TWorkBudget& Budget);
