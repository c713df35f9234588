// The search in mask mode, untraced: every cage cell lies in exactly one cage, so the board
// always holds the chosen candidates of the cages before the current one and nothing else,
// and the values held per line say all the duplicate test needs. A branch is left out when
// it can hold no solution; the branches left out would all have failed, so the first
// solution found is the plain order's.
//
// A solution is one candidate per cage with no value twice in a line, whatever the order
// of placing. So every later cage keeps the set of its candidates that still fit (its live
// set), a cage down to one candidate counts as placed, and when all cells are in cages
// every line must still be able to get every value. Where the live sets would cost more
// memory than they save time, the search asks only whether every later cage sharing a line
// with the cage just placed still has a candidate that fits.
#pragma once

#include <utility>

#include "solver/SearchBase.h"

namespace zksearch {

class TMaskSearch final : public TSearchBase {
public:
    // The board must hold no repeat and no value on a cell of the cages searched, and every
    // value must fit the masks (SearchPlan tells).
    TMaskSearch(const TPuzzle& APuzzle, TBoardArray& ABoard, TSearchPulse& APulse, int32_t AFirst, int32_t AEnd);
    bool Run(int32_t C, int32_t K) override;
    // For a search kept to be run again: the board has changed since, outside its cages.
    void Restart();
    bool KeepsLiveSets() const { return Propagating; }
    // The live sets before the first placement: what fits the board, from candidate K on
    // for cage C. False when some cage is left without a candidate.
    bool StartLive(int32_t C, int32_t K);

private:
    bool Pruned(int32_t C, int32_t K);
    bool LaterCagesSupported(int32_t C);
    // Live candidates.
    void PrepareLive();
    bool SearchLive(int32_t C);
    bool OneLeft(int32_t D);
    bool HoldValues(const TSearchCage& Cage, int32_t K);
    bool PlaceOnlyCandidate(int32_t D);
    bool Propagate(int32_t C);
    uint16_t Possible(int32_t D, int Slot);
    // Cage D's live set shrank: its lines are in question, its values to be asked again.
    void LiveSetShrank(int32_t D) {
        Dirty |= CageAt(D).LineMask;
        StaleSlots[static_cast<size_t>(D)] = ~0u;
    }
    bool CoversBoard() const;
    // By pointer arithmetic, not indexing: a cage without candidates has no words, and its
    // set may start at the end of the list, or the list may be empty.
    uint64_t* LiveSet(int32_t D) { return Live.data() + LiveAt[static_cast<size_t>(D)]; }
    const uint64_t* ValueSet(int32_t D, int Slot, int V) const {
        return ValueSets.data() + ValueSetsAt[static_cast<size_t>(D)] +
               (static_cast<size_t>(Slot) * static_cast<size_t>(N + 1) + static_cast<size_t>(V)) *
                   Words[static_cast<size_t>(D)];
    }

    // Live candidates (lists small enough): per cage the candidates that can still be part
    // of a solution, as bit sets, kept consistent after every placement. A candidate
    // clashing with a placed value, or with the only candidate left to some other cage, is
    // in no solution, and when every cell is in a cage every line must end up holding every
    // value.
    bool Propagating = false;
    bool Coverage = false;
    bool ValuesInRange = false;
    std::vector<uint8_t> InCages;  // per board cell: in one of the cages searched
    uint16_t AllValues = 0;
    std::vector<uint64_t> Live;       // all cages' sets, one after another
    std::vector<size_t> LiveAt;       // where cage d's set starts
    std::vector<uint32_t> Words;      // words in cage d's set
    std::vector<uint64_t> ValueSets;  // per cage, line slot and value: the candidates putting it there
    std::vector<size_t> ValueSetsAt;
    struct TOnLine {
        int32_t Cage;
        uint8_t Slot;
    };
    // Per line, the cages with a cell on it and the line's slot in each.
    std::vector<TOnLine> OnLinePool;
    uint32_t OnLineAt[LineCount + 1] = {};
    struct TOnLines {
        const TOnLine *First, *Last;
        const TOnLine* begin() const { return First; }
        const TOnLine* end() const { return Last; }
        bool empty() const { return First == Last; }
    };
    TOnLines LineCages(int Line) const {
        return {OnLinePool.data() + OnLineAt[Line], OnLinePool.data() + OnLineAt[Line + 1]};
    }
    std::vector<uint8_t> Forced;                     // down to one candidate, whose values are held already
    std::vector<std::pair<uint8_t, uint8_t>> Queue;  // (line, value) newly held
    uint32_t Dirty = 0;                              // lines whose coverage is in question
    // Per cage and line slot, the values its live candidates can bring to that line; asked
    // again, slot by slot, after the set changed.
    std::vector<uint16_t> PossiblePool;
    std::vector<size_t> PossibleAt;
    std::vector<uint32_t> StaleSlots;
    // What each level of the search puts back after every candidate it tries: the live sets
    // and forced marks of the cages after it and the held values; also the candidates it
    // tries. One pool each, with every level's place in it.
    std::vector<uint64_t> SavedLive, SavedTried;
    std::vector<uint8_t> SavedForced;
    std::vector<uint16_t> SavedHeld, SavedPossible;
    std::vector<uint32_t> SavedStale;
    std::vector<size_t> SavedLiveAt, SavedTriedAt;
};

}  // namespace zksearch
