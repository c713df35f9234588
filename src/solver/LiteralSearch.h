// The search in literal mode, untraced: some cell is listed by two cages (or twice by one),
// or the board held values on cage cells when the search began. An undo can then wipe an
// earlier cage's value, so every attempt writes the board and is tested on the rows and
// columns as they stand, as the plain order makes it. A failed branch leaves its mark
// (wiped cells), so a branch is only left out where it could wipe nothing: where no filled
// cell lies in the cages it would reach.
//
// Two ways to leave work out:
// - a stretch of later cages that list no cell twice and hold no filled cell is checked as
//   the mask search would start it; if no choice of candidates gets through it, the
//   branch fails without a mark;
// - once the cages left list no cell twice and none holds a filled cell, what remains is a
//   search in mask mode on the board as it stands, and it is handed to one.
#pragma once

#include <memory>
#include <utility>

#include "solver/MaskSearch.h"

namespace zksearch {

class TLiteralSearch final : public TSearchBase {
public:
    // Every value must fit the masks (SearchPlan tells).
    TLiteralSearch(const TPuzzle& APuzzle, TBoardArray& ABoard, TSearchPulse& APulse, int32_t AFirst, int32_t AEnd);
    bool Run(int32_t C, int32_t K) override;

private:
    bool Pruned(int32_t C, int32_t K);
    int32_t FirstExposedCage(int32_t C) const;
    bool LaterCagesSupported(int32_t C);
    bool StretchBlocked(int32_t C);
    bool HandToMaskSearch(int32_t D, bool& Result);

    // For every board cell (column * N + row) the cages from First on that list it, ascending.
    std::vector<std::vector<int32_t>> CellCages;
    // From this cage on no cell is listed twice.
    int32_t OverlapFreeFrom = 0;
    // For the cages from S on: where the first cell listed a second time lies (the cages
    // S..RepeatFrom[S]-1 list every cell once).
    std::vector<int32_t> RepeatFrom;
    // The mask searches that take over the cages from D on, kept per D for the next time
    // (made once; null where the cages do not fit the masks).
    std::vector<std::unique_ptr<TMaskSearch>> TailSearches;
    std::vector<uint8_t> TailTried;
    // The checks of stretches, kept per (first cage, end); null where the stretch does not
    // fit the masks.
    std::vector<std::pair<int64_t, std::unique_ptr<TMaskSearch>>> StretchChecks;
};

}  // namespace zksearch
