// The search's own order and duplicate test, put to other uses than "Solve it": case
// authors count the solutions of a puzzle with it, and the benchmarks measure what its
// pruning buys. The cages' candidates must have been built.
#pragma once

#include <cstdint>

#include "model/Puzzle.h"

// The complete assignments (one candidate per cage, every duplicate test passed) in the
// search's order, counted up to Limit. First, when given, receives the first one, which is
// the one "Solve it" finds.
int64_t CountSearchSolutions(const TPuzzle& Puzzle, int64_t Limit, TBoardArray* First = nullptr);

// The search from the first cage with the duplicate test by masks (or the literal test)
// but no pruning: the untraced steps of the plain algorithm, for comparison. Steps, when
// given, receives the steps made. With a Budget the search gives up after that many steps,
// answering false with Steps at the budget.
bool SearchWithoutPruning(const TPuzzle& Puzzle, TBoardArray& Board, int64_t* Steps = nullptr, int64_t Budget = 0);
