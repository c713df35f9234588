// The plain order's first solution of a puzzle whose largest cages are too long to list:
// found by the solution counter, which takes those cages by their arithmetic, and the
// other cages by their lists.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/Puzzle.h"
#include "solver/SubtreeOracle.h"

namespace zksolve {

// The search's order tries each cage's candidates in list order, the lists in the
// lexicographic order of the cage's cells, and cage after cage: its first solution is the
// solution that is least read cell by cell, cage by cage. That one is found by fixing the
// cells one at a time to the least value that still leaves a solution, which the counter
// tells.
//
// Unlisted names the '+' and 'x' cages taken by their arithmetic (their lists need not
// be built); every other cage's lists must be. Answers Unknown, with the board untouched, where the counter cannot stand
// in for the search (a cell outside the board or not in exactly one cage, a value outside
// 1..N, another kind of cage unlisted) or when NodeBudget counter nodes in all did not
// settle it; the search must then answer. EveryFewNodes is handed to the counter.
TAnswer FirstSolutionByCount(const TPuzzle& Puzzle, const std::vector<size_t>& Unlisted, TBoardArray& Board,
                             int64_t NodeBudget, int64_t& Nodes, const std::function<void()>& EveryFewNodes = {});

}  // namespace zksolve
