// The plain algorithm, kept as the yardstick for the window's solver: candidates of '+' and
// 'x' from a walk over every selection of SharedComboSet with filtering, those of '-' and
// '/' worked out from the first value, the duplicate test as a literal rescan of the board,
// and the next candidate by a nested step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/U_Zelkan2.h"

namespace ref {

bool NotOnOneLine(const TCagerec& Cage);
bool CandidateFitsCage(const TCagerec& Cage, int32_t K);

// Fills the cage's candidate lists; Overflow is set when they would pass the limit (the
// lists are then left as they stood). Shows the generator's and the "more than two
// cells" messages through the platform.
void BuildCandidates(TCagerec& Cage, int32_t BoardSize, bool& Overflow);

struct TSearchResult {
    bool Finished = true;  // false when the step budget ran out
    bool Solved = false;
    int64_t Steps = 0;  // "Entered: " entries
};

// SearchCages(board, 0, 0) on a fresh board. Trace, when given, receives every trace line.
// Budget bounds the steps (0: none).
TSearchResult Search(const std::vector<TCagerec>& Cages, int32_t N, TBoardArray& Board, std::vector<std::string>* Trace,
                     int64_t Budget = 0);

}  // namespace ref
