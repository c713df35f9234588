#include "solver/LiteralSearch.h"

#include <algorithm>

#include "solver/SearchPlan.h"

namespace zksearch {

TLiteralSearch::TLiteralSearch(const TPuzzle& APuzzle, TBoardArray& ABoard, TSearchPulse& APulse, int32_t AFirst, int32_t AEnd)
    : TSearchBase(APuzzle, ABoard, APulse, AFirst, AEnd) {
    const size_t Cells = static_cast<size_t>(N) * static_cast<size_t>(N);
    CellCages.assign(Cells, {});
    for (int32_t C = First; C < CageCount; ++C)
        for (const TCellrec& Cell : Puzzle.Cages[static_cast<size_t>(C)].Cells) {
            std::vector<int32_t>& List = CellCages[static_cast<size_t>(Cell.Col * N + Cell.Row)];
            if (List.empty() || List.back() != C) List.push_back(C);
        }
    std::vector<uint8_t> Seen(Cells, 0);
    OverlapFreeFrom = CageCount;
    for (int32_t C = CageCount - 1; C >= First; --C) {
        bool Repeats = false;
        for (const TCellrec& Cell : Puzzle.Cages[static_cast<size_t>(C)].Cells) {
            uint8_t& S = Seen[static_cast<size_t>(Cell.Col * N + Cell.Row)];
            Repeats = Repeats || S;
            S = 1;
        }
        if (Repeats) break;
        OverlapFreeFrom = C;
    }
    RepeatFrom.assign(static_cast<size_t>(CageCount) + 1, CageCount);
    std::vector<int32_t> Owner(Cells, -1);
    for (int32_t S = First; S < CageCount; ++S) {
        std::fill(Owner.begin(), Owner.end(), -1);
        int32_t E = S;
        for (bool Clash = false; E < CageCount && !Clash; ++E) {
            for (const TCellrec& Cell : Puzzle.Cages[static_cast<size_t>(E)].Cells) {
                int32_t& O = Owner[static_cast<size_t>(Cell.Col * N + Cell.Row)];
                Clash = Clash || O >= 0;
                O = E;
            }
            if (Clash) break;
        }
        RepeatFrom[static_cast<size_t>(S)] = E;
    }
    // Values off every cage from First on stay for the whole search.
    for (int32_t C = 0; C < N; ++C)
        for (int32_t R = 0; R < N; ++R)
            if (CellCages[static_cast<size_t>(C * N + R)].empty()) {
                const uint16_t B = ValueBit(BoardAt(C, R));
                Held[R] |= B;
                Held[ColumnLine + C] |= B;
            }
    BuildLineTables();
}

bool TLiteralSearch::Run(int32_t C, int32_t K) {
    // (Failing at once, the scratch board keeps what it held instead of the plain order's
    // wiped cells; a failed search's board is dropped.)
    return EveryCageCanFit(C) && Pruned(C, K);
}

bool TLiteralSearch::Pruned(int32_t C, int32_t K) {
    if (C >= CageCount) return Complete();
    TSearchCage& Cage = CageAt(C);
    if (K >= Cage.CandidateCount) {
        ++Steps;
        return false;
    }
    for (; K < Cage.CandidateCount; ++K) {
        CountStep();
        // Every attempt writes the board, and a failed one wipes the cage's cells, also
        // where they overlap earlier cages; so each one is made as the plain order makes it.
        Write(Cage, K);
        if (!LiteralDuplicates(Cage)) {
            bool Handed = false, Result = false;
            if (C + 1 < CageCount && C + 1 >= OverlapFreeFrom && FirstExposedCage(C) == CageCount)
                Handed = HandToMaskSearch(C + 1, Result);
            if (Handed) {
                if (Result) return true;
                Clear(Cage);
                continue;
            }
            if (StretchBlocked(C)) {
                Clear(Cage);
                continue;
            }
            uint16_t Saved[LineCount];
            std::copy(std::begin(Held), std::end(Held), Saved);
            for (int32_t J : Cage.KeptCells) {
                const TCellrec& Cell = Cage.Rec->Cells[static_cast<size_t>(J)];
                const uint16_t B = ValueBit(Cage.Values[static_cast<size_t>(J)][K]);
                Held[Cell.Row] |= B;
                Held[ColumnLine + Cell.Col] |= B;
            }
            const bool Solved = LaterCagesSupported(C) && MayHoldSolution(C + 1) && Pruned(C + 1, 0);
            std::copy(std::begin(Saved), std::end(Saved), Held);
            if (Solved) return true;
        }
        Clear(Cage);
    }
    return false;
}

// A failed branch ends with the cells of the cages it reached at 0, also cells that an
// earlier cage had filled. Leaving a branch out is only exact when the cells it could wipe
// are empty already; this is the first cage after C with a filled cell.
int32_t TLiteralSearch::FirstExposedCage(int32_t C) const {
    int32_t Exposed = CageCount;
    for (int32_t Col = 0; Col < N; ++Col)
        for (int32_t Row = 0; Row < N; ++Row) {
            if (BoardAt(Col, Row) == 0) continue;
            const std::vector<int32_t>& List = CellCages[static_cast<size_t>(Col * N + Row)];
            const auto Next = std::upper_bound(List.begin(), List.end(), C);
            if (Next != List.end()) Exposed = std::min(Exposed, *Next);
        }
    return Exposed;
}

bool TLiteralSearch::LaterCagesSupported(int32_t C) {
    const int32_t Exposed = FirstExposedCage(C);
    for (int32_t D : CageAt(C).Neighbours) {
        if (D >= Exposed) break;
        if (!HasFittingCandidate(CageAt(D))) return false;
    }
    return true;
}

// The cages after C up to the first one that overlaps or holds a filled cell form a
// stretch that the search below C runs through as in mask mode, writing only cells that
// are empty now. If no choice of candidates gets through it, the search below fails
// without a mark and is left out.
bool TLiteralSearch::StretchBlocked(int32_t C) {
    const int32_t From = C + 1;
    if (From >= CageCount) return false;
    const int32_t To = std::min(FirstExposedCage(C), RepeatFrom[static_cast<size_t>(From)]);
    if (To <= From) return false;
    const int64_t Key = static_cast<int64_t>(From) * (CageCount + 1) + To;
    TMaskSearch* Check = nullptr;
    bool Known = false;
    for (auto& [K, E] : StretchChecks)
        if (K == Key) {
            Check = E.get();
            Known = true;
        }
    if (Known) {
        if (Check) Check->Restart();
    } else {
        StretchChecks.emplace_back(Key, MaskSearchIfFits(Puzzle, Board, Pulse, From, To));
        Check = StretchChecks.back().second.get();
    }
    if (!Check || !Check->KeepsLiveSets()) return false;
    return !Check->StartLive(From, 0);
}

bool TLiteralSearch::HandToMaskSearch(int32_t D, bool& Result) {
    if (TailSearches.empty()) {
        TailSearches.resize(static_cast<size_t>(CageCount) + 1);
        TailTried.assign(static_cast<size_t>(CageCount) + 1, 0);
    }
    std::unique_ptr<TMaskSearch>& Tail = TailSearches[static_cast<size_t>(D)];
    if (Tail) {
        Tail->Restart();
    } else if (!TailTried[static_cast<size_t>(D)]) {
        TailTried[static_cast<size_t>(D)] = 1;
        Tail = MaskSearchIfFits(Puzzle, Board, Pulse, D, CageCount);
    }
    if (!Tail) return false;
    Tail->CountFrom(Counting, Limit - Found, Found == 0 ? FirstFound : nullptr);
    Result = Tail->Run(D, 0);
    Steps += Tail->Steps;
    Found += Tail->FoundCount();
    return true;
}

}  // namespace zksearch
