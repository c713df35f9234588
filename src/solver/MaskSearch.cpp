#include "solver/MaskSearch.h"

#include <algorithm>
#include <bit>

namespace zksearch {

TMaskSearch::TMaskSearch(const TPuzzle& APuzzle, TBoardArray& ABoard, TSearchPulse& APulse, int32_t AFirst, int32_t AEnd)
    : TSearchBase(APuzzle, ABoard, APulse, AFirst, AEnd) {
    HoldBoard();
    BuildLineTables();
    PrepareLive();
}

bool TMaskSearch::Run(int32_t C, int32_t K) {
    if (Propagating) {
        ++Steps;
        if (!StartLive(C, K)) return false;
        --Steps;
        return SearchLive(C);
    }
    return EveryCageCanFit(C) && Pruned(C, K);
}

void TMaskSearch::Restart() {
    Steps = 0;
    HoldBoard();
    for (TSearchCage& Cage : Cages) Cage.LastFitting = 0;
    if (!Propagating) return;
    std::fill(Live.begin(), Live.end(), 0);
    std::fill(Forced.begin(), Forced.end(), 0);
    Queue.clear();
    std::fill(StaleSlots.begin(), StaleSlots.end(), ~0u);
    Coverage = CoversBoard();
}

// The order of the plain search, leaving out a candidate after which some later cage on a
// line of the cage has no candidate that fits.
bool TMaskSearch::Pruned(int32_t C, int32_t K) {
    if (C >= CageCount) return Complete();
    TSearchCage& Cage = CageAt(C);
    if (K >= Cage.CandidateCount) {
        ++Steps;
        return false;
    }
    for (; K < Cage.CandidateCount; ++K) {
        CountStep();
        if (!Fits(Cage, K)) continue;
        Write(Cage, K);
        Hold(Cage, K);
        if (LaterCagesSupported(C) && MayHoldSolution(C + 1) && Pruned(C + 1, 0)) return true;
        Release(Cage, K);
        Clear(Cage);
    }
    return false;
}

bool TMaskSearch::LaterCagesSupported(int32_t C) {
    for (int32_t D : CageAt(C).Neighbours)
        if (!HasFittingCandidate(CageAt(D))) return false;
    return true;
}

// Every cell is filled or in a cage searched, with values 1..N everywhere (the board
// changes between uses of a kept search, so this is asked again each time).
bool TMaskSearch::CoversBoard() const {
    if (!ValuesInRange) return false;
    for (int32_t C = 0; C < N; ++C)
        for (int32_t R = 0; R < N; ++R) {
            const uint8_t V = BoardAt(C, R);
            if (V > N || (V == 0 && !InCages[static_cast<size_t>(C * N + R)])) return false;
        }
    return true;
}

uint16_t TMaskSearch::Possible(int32_t D, int Slot) {
    const size_t I = static_cast<size_t>(D);
    uint16_t& P = PossiblePool[PossibleAt[I] + static_cast<size_t>(Slot)];
    if (StaleSlots[I] & (1u << Slot)) {
        const uint64_t* L = LiveSet(D);
        const uint32_t W = Words[I];
        uint16_t Mask = 0;
        for (int V = 1; V <= N; ++V) {
            const uint64_t* M = ValueSet(D, Slot, V);
            for (uint32_t X = 0; X < W; ++X)
                if (L[X] & M[X]) {
                    Mask |= static_cast<uint16_t>(1u << V);
                    break;
                }
        }
        P = Mask;
        StaleSlots[I] &= ~(1u << Slot);
    }
    return P;
}

void TMaskSearch::PrepareLive() {
    // Beyond these sizes the sets cost more memory than they save time; the check of later
    // cages for a fitting candidate stays.
    // Every level of the search keeps a copy of the sets of the cages after it.
    constexpr size_t MaxWords = size_t{1} << 23;
    size_t Saves = 0, TotalValueSets = 0;
    for (int32_t C = First; C < CageCount; ++C) {
        const TSearchCage& Cage = CageAt(C);
        const size_t W = (static_cast<size_t>(Cage.CandidateCount) + 63) / 64;
        Saves += W * static_cast<size_t>(C - First + 1);
        TotalValueSets += Cage.Lines.size() * static_cast<size_t>(N + 1) * W;
    }
    if (Saves > MaxWords || TotalValueSets > MaxWords) return;
    // A cage without candidates fails the search at once; with none, every cage has a cell
    // of its own, so there are at most N * N of them.
    for (int32_t C = First; C < CageCount; ++C)
        if (CageAt(C).CandidateCount == 0) return;
    Propagating = true;
    AllValues = static_cast<uint16_t>(((1u << (N + 1)) - 1u) & ~1u);
    LiveAt.assign(static_cast<size_t>(CageCount) + 1, 0);
    Words.assign(static_cast<size_t>(CageCount), 0);
    ValueSetsAt.assign(static_cast<size_t>(CageCount), 0);
    size_t At = 0, VAt = 0;
    for (int32_t C = 0; C < CageCount; ++C) {
        LiveAt[static_cast<size_t>(C)] = At;
        ValueSetsAt[static_cast<size_t>(C)] = VAt;
        if (C < First) continue;
        const TSearchCage& Cage = CageAt(C);
        const uint32_t W = static_cast<uint32_t>((static_cast<size_t>(Cage.CandidateCount) + 63) / 64);
        Words[static_cast<size_t>(C)] = W;
        At += W;
        VAt += Cage.Lines.size() * static_cast<size_t>(N + 1) * W;
    }
    LiveAt[static_cast<size_t>(CageCount)] = At;
    Live.assign(At, 0);
    ValueSets.assign(VAt, 0);
    // Every line must end up holding every value when all cells are in cages (or on the
    // board already) and every value lies in 1..N.
    ValuesInRange = true;
    InCages.assign(static_cast<size_t>(N) * static_cast<size_t>(N), 0);
    for (int32_t C = First; C < CageCount; ++C)
        for (uint8_t Line : CageAt(C).Lines) ++OnLineAt[Line + 1];
    for (int L = 0; L < 32; ++L) OnLineAt[L + 1] += OnLineAt[L];
    OnLinePool.resize(OnLineAt[32]);
    {
        uint32_t Next[32];
        std::copy(OnLineAt, OnLineAt + 32, Next);
        for (int32_t C = First; C < CageCount; ++C) {
            const TSearchCage& Cage = CageAt(C);
            for (size_t S = 0; S < Cage.Lines.size(); ++S)
                OnLinePool[Next[Cage.Lines[S]]++] = {C, static_cast<uint8_t>(S)};
        }
    }
    for (int32_t C = First; C < CageCount; ++C) {
        const TSearchCage& Cage = CageAt(C);
        for (const TCellrec& Cell : Cage.Rec->Cells) InCages[static_cast<size_t>(Cell.Col * N + Cell.Row)] = 1;
        const size_t L = Cage.Lines.size();
        const size_t W = Words[static_cast<size_t>(C)];
        uint64_t* Sets = ValueSets.data() + ValueSetsAt[static_cast<size_t>(C)];
        for (int32_t K = 0; K < Cage.CandidateCount; ++K) {
            const uint16_t* B = Cage.LineBits.Data + static_cast<size_t>(K) * L;
            const size_t Word = static_cast<size_t>(K) / 64;
            const uint64_t Mask = uint64_t{1} << (K % 64);
            for (size_t S = 0; S < L; ++S) {
                if (B[S] & ~AllValues) ValuesInRange = false;
                for (unsigned Rest = B[S] & AllValues; Rest; Rest &= Rest - 1)
                    Sets[(S * static_cast<size_t>(N + 1) + static_cast<size_t>(std::countr_zero(Rest))) * W + Word] |=
                        Mask;
            }
        }
    }
    Coverage = CoversBoard();
    Forced.assign(static_cast<size_t>(CageCount), 0);
    PossibleAt.assign(static_cast<size_t>(CageCount) + 1, 0);
    for (int32_t C = 0; C < CageCount; ++C)
        PossibleAt[static_cast<size_t>(C) + 1] =
            PossibleAt[static_cast<size_t>(C)] + (C < First ? 0 : CageAt(C).Lines.size());
    PossiblePool.assign(PossibleAt.back(), 0);
    StaleSlots.assign(static_cast<size_t>(CageCount), ~0u);
    SavedPossible.resize(static_cast<size_t>(CageCount) * PossiblePool.size());
    SavedStale.resize(static_cast<size_t>(CageCount) * static_cast<size_t>(CageCount));
    SavedLiveAt.assign(static_cast<size_t>(CageCount) + 1, 0);
    SavedTriedAt.assign(static_cast<size_t>(CageCount) + 1, 0);
    for (int32_t C = 0; C < CageCount; ++C) {
        SavedLiveAt[static_cast<size_t>(C) + 1] =
            SavedLiveAt[static_cast<size_t>(C)] + (C < First ? 0 : Live.size() - LiveAt[static_cast<size_t>(C) + 1]);
        SavedTriedAt[static_cast<size_t>(C) + 1] = SavedTriedAt[static_cast<size_t>(C)] + Words[static_cast<size_t>(C)];
    }
    SavedLive.resize(SavedLiveAt.back());
    SavedTried.resize(SavedTriedAt.back());
    SavedForced.resize(static_cast<size_t>(CageCount) * static_cast<size_t>(CageCount));
    SavedHeld.resize(static_cast<size_t>(CageCount) * LineCount);
}

// Exactly one candidate left.
bool TMaskSearch::OneLeft(int32_t D) {
    const uint64_t* L = LiveSet(D);
    bool Seen = false;
    for (uint32_t W = 0; W < Words[static_cast<size_t>(D)]; ++W) {
        if (!L[W]) continue;
        if (Seen || (L[W] & (L[W] - 1))) return false;
        Seen = true;
    }
    return Seen;
}

// Puts a candidate's values into the held lines and queues them; false on a clash.
bool TMaskSearch::HoldValues(const TSearchCage& Cage, int32_t K) {
    const size_t L = Cage.Lines.size();
    const uint16_t* B = Cage.LineBits.Data + static_cast<size_t>(K) * L;
    for (size_t S = 0; S < L; ++S) {
        const uint8_t Line = Cage.Lines[S];
        if (Held[Line] & B[S]) return false;
        Held[Line] |= B[S];
        for (uint16_t Rest = B[S]; Rest; Rest &= static_cast<uint16_t>(Rest - 1))
            Queue.push_back({Line, static_cast<uint8_t>(std::countr_zero(Rest))});
    }
    return true;
}

// Cage D has one candidate left: its values are as good as placed.
bool TMaskSearch::PlaceOnlyCandidate(int32_t D) {
    const uint64_t* L = LiveSet(D);
    int32_t K = -1;
    for (uint32_t W = 0; W < Words[static_cast<size_t>(D)]; ++W)
        if (L[W]) {
            K = static_cast<int32_t>(W * 64 + static_cast<uint32_t>(std::countr_zero(L[W])));
            break;
        }
    Forced[static_cast<size_t>(D)] = 1;
    return HoldValues(CageAt(D), K);
}

// Brings the live sets of the cages after C up to date with the queued values.
bool TMaskSearch::Propagate(int32_t C) {
    // Whether a line can still get a value changes only where a cage on it lost candidates
    // or was placed; at the start, every line is in question.
    Dirty = C >= First ? CageAt(C).LineMask : ~0u;
    for (;;) {
        while (!Queue.empty()) {
            const auto [Line, V] = Queue.back();
            Queue.pop_back();
            for (const TOnLine& O : LineCages(Line)) {
                if (O.Cage <= C || Forced[static_cast<size_t>(O.Cage)]) continue;
                uint64_t* L = LiveSet(O.Cage);
                const uint64_t* M = ValueSet(O.Cage, O.Slot, V);
                uint64_t Changed = 0, Any = 0;
                for (uint32_t W = 0; W < Words[static_cast<size_t>(O.Cage)]; ++W) {
                    Changed |= L[W] & M[W];
                    L[W] &= ~M[W];
                    Any |= L[W];
                }
                if (!Changed) continue;
                if (!Any) return false;
                LiveSetShrank(O.Cage);
                if (OneLeft(O.Cage) && !PlaceOnlyCandidate(O.Cage)) return false;
            }
        }
        if (!Coverage) return true;
        bool Changed = false;
        const uint32_t Lines = Dirty;
        Dirty = 0;
        for (int Line = 0; Line < 32; ++Line) {
            if (!(Lines & (1u << Line)) || LineCages(Line).empty()) continue;
            const uint16_t Missing = AllValues & ~Held[Line];
            if (!Missing) continue;
            // The values the cages still on this line can bring, and those two or more can.
            uint16_t Any = 0, Twice = 0;
            for (const TOnLine& O : LineCages(Line)) {
                if (O.Cage <= C || Forced[static_cast<size_t>(O.Cage)]) continue;
                const uint16_t P = Possible(O.Cage, O.Slot);
                Twice |= Any & P;
                Any |= P;
            }
            if (Missing & ~Any) return false;
            for (uint16_t Once = Missing & ~Twice; Once; Once &= static_cast<uint16_t>(Once - 1)) {
                const int V = std::countr_zero(Once);
                // A cage forced on the way may have brought V meanwhile.
                if (Held[Line] & (1u << V)) continue;
                const TOnLine* Only = nullptr;
                for (const TOnLine& O : LineCages(Line))
                    if (O.Cage > C && !Forced[static_cast<size_t>(O.Cage)] && (Possible(O.Cage, O.Slot) & (1u << V)))
                        Only = &O;
                if (!Only) return false;
                // The one cage that can bring V to this line must.
                uint64_t* L = LiveSet(Only->Cage);
                const uint64_t* M = ValueSet(Only->Cage, Only->Slot, V);
                uint64_t Dropped = 0, Left = 0;
                for (uint32_t W = 0; W < Words[static_cast<size_t>(Only->Cage)]; ++W) {
                    Dropped |= L[W] & ~M[W];
                    L[W] &= M[W];
                    Left |= L[W];
                }
                if (!Dropped) continue;
                if (!Left) return false;
                Changed = true;
                LiveSetShrank(Only->Cage);
                if (OneLeft(Only->Cage) && !PlaceOnlyCandidate(Only->Cage)) return false;
            }
        }
        if (!Changed && Queue.empty() && !Dirty) return true;
    }
}

// The live sets before the first placement: what fits the board, from candidate K on for
// cage C.
bool TMaskSearch::StartLive(int32_t C, int32_t K) {
    Queue.clear();
    for (int32_t D = C; D < CageCount; ++D) {
        TSearchCage& Cage = CageAt(D);
        uint64_t* L = LiveSet(D);
        bool Any = false;
        for (int32_t J = D == C ? K : 0; J < Cage.CandidateCount; ++J)
            if (Fits(Cage, J)) {
                L[J / 64] |= uint64_t{1} << (J % 64);
                Any = true;
            }
        if (!Any) return false;
    }
    for (int32_t D = C; D < CageCount; ++D)
        if (OneLeft(D) && !Forced[static_cast<size_t>(D)] && !PlaceOnlyCandidate(D)) return false;
    return Propagate(C - 1);
}

bool TMaskSearch::SearchLive(int32_t C) {
    if (C >= CageCount) return Complete();
    TSearchCage& Cage = CageAt(C);
    const size_t From = LiveAt[static_cast<size_t>(C) + 1];
    const size_t Tail = Live.size() - From, Later = static_cast<size_t>(CageCount - C - 1);
    uint64_t* Tried = SavedTried.data() + SavedTriedAt[static_cast<size_t>(C)];
    uint64_t* LiveCopy = SavedLive.data() + SavedLiveAt[static_cast<size_t>(C)];
    uint8_t* ForcedCopy = SavedForced.data() + static_cast<size_t>(C) * static_cast<size_t>(CageCount);
    uint16_t* HeldCopy = SavedHeld.data() + static_cast<size_t>(C) * LineCount;
    std::copy(LiveSet(C), LiveSet(C) + Words[static_cast<size_t>(C)], Tried);
    const bool WasForced = Forced[static_cast<size_t>(C)];
    std::copy(Live.begin() + static_cast<std::ptrdiff_t>(From), Live.end(), LiveCopy);
    std::copy(Forced.begin() + C + 1, Forced.end(), ForcedCopy);
    std::copy(std::begin(Held), std::end(Held), HeldCopy);
    const size_t PossibleFrom = PossibleAt[static_cast<size_t>(C) + 1],
                 PossibleTail = PossiblePool.size() - PossibleFrom;
    uint16_t* PossibleCopy = SavedPossible.data() + static_cast<size_t>(C) * PossiblePool.size();
    uint32_t* StaleCopy = SavedStale.data() + static_cast<size_t>(C) * static_cast<size_t>(CageCount);
    std::copy(PossiblePool.begin() + static_cast<std::ptrdiff_t>(PossibleFrom), PossiblePool.end(), PossibleCopy);
    std::copy(StaleSlots.begin() + C + 1, StaleSlots.end(), StaleCopy);
    for (uint32_t W = 0; W < Words[static_cast<size_t>(C)]; ++W) {
        for (uint64_t Rest = Tried[W]; Rest; Rest &= Rest - 1) {
            const int32_t K = static_cast<int32_t>(W * 64 + static_cast<uint32_t>(std::countr_zero(Rest)));
            CountStep();
            Write(Cage, K);
            Queue.clear();
            // A forced cage's values are held already.
            const bool Ok = (WasForced || HoldValues(Cage, K)) && Propagate(C);
            if (Ok && MayHoldSolution(C + 1) && SearchLive(C + 1)) return true;
            std::copy(LiveCopy, LiveCopy + Tail, Live.begin() + static_cast<std::ptrdiff_t>(From));
            std::copy(ForcedCopy, ForcedCopy + Later, Forced.begin() + C + 1);
            std::copy(PossibleCopy, PossibleCopy + PossibleTail,
                      PossiblePool.begin() + static_cast<std::ptrdiff_t>(PossibleFrom));
            std::copy(StaleCopy, StaleCopy + Later, StaleSlots.begin() + C + 1);
            std::copy(HeldCopy, HeldCopy + LineCount, Held);
            Clear(Cage);
        }
    }
    return false;
}

}  // namespace zksearch
