// The plan of a search: what the cages and the board allow, and the strategy that follows
// from it. Traced, or asked for the plain order, it is the plain order; untraced, the mask
// search where every cage cell lies in one cage, the literal search where not, and the
// plain order where values too large for the masks leave no pruning. "Solve it" (from the
// first cage, on an empty board, untraced) runs the chosen search in turns with the
// subtree oracle (SubtreeOracle.h).
#pragma once

#include <memory>

#include "solver/MaskSearch.h"

class TTraceLog;

namespace zksearch {

struct TSearchSurvey {
    bool MasksFit = false;     // every cell in one cage, nothing on them yet, values fit
    bool ValuesSmall = false;  // every value on the board and in the candidates fits the masks
};

// Reads cages First..End-1 and the board; throws std::out_of_range for a board smaller
// than the puzzle or a cage cell outside it.
TSearchSurvey Survey(const TPuzzle& Puzzle, const TBoardArray& Board, int32_t First, int32_t End);

std::unique_ptr<TMaskSearch> MaskSearchIfFits(const TPuzzle& Puzzle, TBoardArray& Board, TSearchPulse& Pulse, int32_t First,
                                              int32_t End);

// Traced writes every attempt into Trace.
enum class TSearchOrder { Pruned, Plain, Traced };
std::unique_ptr<TSearchBase> PlanSearch(const TPuzzle& Puzzle, TBoardArray& Board, TSearchPulse& Pulse, int32_t First,
                                        TSearchOrder Order, TTraceLog* Trace = nullptr);

}  // namespace zksearch
