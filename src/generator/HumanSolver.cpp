#include "generator/HumanSolver.h"

#include <algorithm>

#include "generator/Reasoning.h"

namespace zkgen {

THumanSolver::THumanSolver(const TPuzzleShape& Shape)
    : S(Shape),
      N(Shape.N),
      D(Shape.Start),
      Seen(Shape.Start.size(), FullDomain(Shape.N)),
      Residue(std::make_shared<std::vector<std::vector<uint16_t>>>()) {
    size_t Words = 0;
    for (const TCageShape& Cage : S.Cages) {
        Offset.push_back(Words);
        Words += static_cast<size_t>(Cage.Words);
        Residue->emplace_back(Cage.Cells.size() * 10, 0);
    }
    Store.resize(Words);
    Live.resize(S.Cages.size());
    Range.resize(S.Cages.size());
    for (size_t K = 0; K < S.Cages.size(); ++K) {
        Live[K] = Store.data() + Offset[K];
        if (S.Cages[K].Listed) Range[K] = SetAllLive(S.Cages[K], Store.data() + Offset[K]);
    }
    Dirty.assign(S.Cages.size(), 1);
    LinesDirty.assign(S.Cages.size(), 1);
    LineDirty.assign(static_cast<size_t>(2 * N), 1);
    Cleared.assign(D.size(), 0);
    SinglesDirty.assign(static_cast<size_t>(2 * N), 1);
}

// An assumption starts from the solver's state; it reads the live fillings of its
// origin, which stands still meanwhile, and keeps its own only where it revises a cage.
THumanSolver::THumanSolver(const THumanSolver& Origin, int Cell, TDomain Value)
    : S(Origin.S),
      N(Origin.N),
      D(Origin.D),
      Seen(Origin.Seen),
      Live(Origin.Live),
      Range(Origin.Range),
      Offset(Origin.Offset),
      Residue(Origin.Residue),
      Dirty(Origin.Dirty),
      LinesDirty(Origin.LinesDirty),
      LineDirty(Origin.LineDirty),
      Cleared(Origin.Cleared),
      SinglesDirty(Origin.SinglesDirty) {
    Narrow(Cell, Value);
}

uint64_t* THumanSolver::OwnLive(size_t K) {
    if (Store.empty()) Store.resize(Offset.empty() ? 0 : Offset.back() + static_cast<size_t>(S.Cages.back().Words));
    uint64_t* Mine = Store.data() + Offset[K];
    if (Live[K] != Mine) {
        std::copy(Live[K], Live[K] + S.Cages[K].Words, Mine);
        Live[K] = Mine;
    }
    return Mine;
}

bool THumanSolver::Narrow(int Cell, TDomain Keep) {
    const TDomain Next = D[static_cast<size_t>(Cell)] & Keep;
    if (Next == D[static_cast<size_t>(Cell)]) return true;
    D[static_cast<size_t>(Cell)] = Next;
    const size_t Cage = static_cast<size_t>(S.CellCage[static_cast<size_t>(Cell)]);
    Dirty[Cage] = LinesDirty[Cage] = 1;
    LineDirty[static_cast<size_t>(Cell / N)] = LineDirty[static_cast<size_t>(N + Cell % N)] = 1;
    SinglesDirty[static_cast<size_t>(Cell / N)] = SinglesDirty[static_cast<size_t>(N + Cell % N)] = 1;
    Changed = true;
    return Next != 0;
}

bool THumanSolver::Solved() const {
    return std::all_of(D.begin(), D.end(), [](TDomain X) { return PopCount(X) == 1; });
}

// Drops the fillings that no longer fit and gives each cell the values left to it.
bool THumanSolver::ReviseCage(size_t K, TDomain* Support) {
    const TCageShape& Cage = S.Cages[K];
    const size_t R = Cage.Cells.size();
    // What a cage must place in its lines follows its fillings, which can drop here even
    // when no cell of the cage changes.
    LinesDirty[K] = 1;
    if (!Cage.Listed) return CageSupport(Cage, D.data(), Support);
    TDomain Before[MaxCells], Now[MaxCells];
    bool Moved = false;
    for (size_t J = 0; J < R; ++J) {
        Before[J] = Seen[static_cast<size_t>(Cage.Cells[J])];
        Now[J] = D[static_cast<size_t>(Cage.Cells[J])];
        Moved |= Before[J] != Now[J];
    }
    if (Moved) {
        if (!FilterLive(Cage, OwnLive(K), Range[K], Before, Now)) return false;
        for (size_t J = 0; J < R; ++J) Seen[static_cast<size_t>(Cage.Cells[J])] = Now[J];
    }
    LiveSupport(Cage, Live[K], Range[K], Now, Support, (*Residue)[K].data());
    return true;
}

// Level 1: what each cage's arithmetic allows, a placed value leaving its row and
// column, and a value with one place left in a line going there; to the end.
bool THumanSolver::CageFillings() {
    for (;;) {
        Changed = false;
        for (size_t K = 0; K < S.Cages.size(); ++K) {
            if (!Dirty[K]) continue;
            Dirty[K] = 0;
            TDomain Support[MaxCells];
            if (!ReviseCage(K, Support)) return false;
            const TCageShape& Cage = S.Cages[K];
            for (size_t J = 0; J < Cage.Cells.size(); ++J)
                if (!Narrow(Cage.Cells[J], Support[J])) return false;
        }
        // A placed value leaves its row and column once and for all, so each cell is
        // cleared once; a line with no cell changed since its last look has no news.
        for (int C = 0; C < N * N; ++C) {
            const TDomain X = D[static_cast<size_t>(C)];
            if (Cleared[static_cast<size_t>(C)] || PopCount(X) != 1) continue;
            Cleared[static_cast<size_t>(C)] = 1;
            for (int K = 0; K < N; ++K) {
                const int RowPeer = (C / N) * N + K, ColPeer = K * N + C % N;
                if (RowPeer != C && !Narrow(RowPeer, static_cast<TDomain>(~X))) return false;
                if (ColPeer != C && !Narrow(ColPeer, static_cast<TDomain>(~X))) return false;
            }
        }
        for (int Line = 0; Line < 2 * N; ++Line) {
            if (!SinglesDirty[static_cast<size_t>(Line)]) continue;
            SinglesDirty[static_cast<size_t>(Line)] = 0;
            TDomain Once = 0, Twice = 0;
            for (int K = 0; K < N; ++K) {
                const TDomain X = D[static_cast<size_t>(LineCell(N, Line, K))];
                Twice |= Once & X;
                Once |= X;
            }
            if (Once != FullDomain(N)) return false;
            for (int K = 0; K < N; ++K) {
                const int C = LineCell(N, Line, K);
                const TDomain Only = D[static_cast<size_t>(C)] & static_cast<TDomain>(~Twice);
                if (Only && PopCount(D[static_cast<size_t>(C)]) > 1) {
                    if (PopCount(Only) > 1) return false;  // two values that both need this cell
                    Narrow(C, Only);
                }
            }
        }
        if (!Changed) return true;
    }
}

// Level 2: a value that every filling of a cage puts into one of its rows or columns
// cannot stand in that line outside the cage.
bool THumanSolver::CageLines() {
    for (size_t K = 0; K < S.Cages.size(); ++K) {
        const TCageShape& Cage = S.Cages[K];
        if (Cage.WideSlots.empty() || !LinesDirty[K]) continue;
        LinesDirty[K] = 0;
        TDomain Must[MaxSlots];
        if (Cage.Listed) {
            LiveMust(Cage, Live[K], Range[K], Must);
        } else if (!CageLineMust(Cage, N, D.data(), Must)) {
            return false;
        }
        for (size_t W = 0; W < Cage.WideSlots.size(); ++W)
            if (Must[W])
                for (int C : Cage.Outside[Cage.WideSlots[W].first])
                    if (!Narrow(C, static_cast<TDomain>(~Must[W]))) return false;
    }
    return true;
}

// Level 3: k open cells of a line that hold only k values between them keep those values
// to themselves. Taken over every subset, this covers hidden subsets too: k values with
// only k places in a line leave the other open cells holding the other values alone.
bool THumanSolver::Subsets() {
    TDomain Union[1 << 9];
    for (int Line = 0; Line < 2 * N; ++Line) {
        if (!LineDirty[static_cast<size_t>(Line)]) continue;
        LineDirty[static_cast<size_t>(Line)] = 0;
        int Open[9];
        int M = 0;
        for (int K = 0; K < N; ++K) {
            const int C = LineCell(N, Line, K);
            if (PopCount(D[static_cast<size_t>(C)]) > 1) Open[M++] = C;
        }
        if (M < 4) continue;  // with three open cells or fewer, singles say it all
        const uint32_t All = (1u << M) - 1;
        Union[0] = 0;
        for (uint32_t Subset = 1; Subset <= All; ++Subset)
            Union[Subset] = Union[Subset & (Subset - 1)] | D[static_cast<size_t>(Open[__builtin_ctz(Subset)])];
        for (uint32_t Subset = 1; Subset < All; ++Subset) {
            const int Size = PopCount(static_cast<TDomain>(Subset));
            if (Size < 2 || Size > M - 2) continue;
            const int Values = PopCount(Union[Subset]);
            if (Values < Size) return false;
            if (Values != Size || !(Union[All & ~Subset] & Union[Subset])) continue;
            for (int I = 0; I < M; ++I)
                if (!(Subset & (1u << I)) && !Narrow(Open[I], static_cast<TDomain>(~Union[Subset]))) return false;
            break;  // the line changed under its table; the next round looks at it again
        }
    }
    return true;
}

// Level 4: assume a value and follow it with the easier levels; one that ends in a
// contradiction goes. Cells with the fewest candidates are tried first.
bool THumanSolver::Trial(const std::vector<int>* Solution) {
    std::vector<int> Open;
    for (int C = 0; C < N * N; ++C)
        if (PopCount(D[static_cast<size_t>(C)]) > 1) Open.push_back(C);
    if (Open.empty()) return true;
    // Each assumption is followed with the fillings and singles alone: that is how far a
    // person carries one in the head. Every value that fails this way goes at once.
    std::vector<TDomain> Failed(static_cast<size_t>(N * N), 0);
    bool AnyFailed = false;
    for (int C : Open) {
        TDomain Values = D[static_cast<size_t>(C)];
        while (Values) {
            const TDomain Bit = Values & static_cast<TDomain>(-Values);
            Values &= static_cast<TDomain>(Values - 1);
            THumanSolver Assumed(*this, C, Bit);
            const int32_t Outcome = Assumed.Solve(tqCageFillings);
            if (Outcome == 0) {
                Failed[static_cast<size_t>(C)] |= Bit;
                AnyFailed = true;
            } else if (Outcome == tqCageFillings) {  // the assumption solved the puzzle
                for (int X = 0; X < N * N; ++X) Narrow(X, Assumed.D[static_cast<size_t>(X)]);
                return true;
            }
        }
    }
    if (AnyFailed) {
        for (int C : Open)
            if (!Narrow(C, static_cast<TDomain>(~Failed[static_cast<size_t>(C)]))) return false;
        return true;
    }
    // No assumption fails at once: a lucky guess in the cell with the fewest candidates,
    // as a person would finally make.
    if (!Solution) return false;
    const int C = *std::min_element(Open.begin(), Open.end(), [&](int A, int B) {
        return PopCount(D[static_cast<size_t>(A)]) < PopCount(D[static_cast<size_t>(B)]);
    });
    return Narrow(C, static_cast<TDomain>(1u << (*Solution)[static_cast<size_t>(C)]));
}

int32_t THumanSolver::Solve(int32_t MaxLevel, const std::vector<int>* Solution) {
    int32_t Hardest = tqCageFillings;
    for (;;) {
        const std::vector<TDomain> Before(D);
        if (!CageFillings()) return 0;
        if (D != Before) ++Steps[tqCageFillings];
        if (Solved()) return Hardest;
        int32_t Level = tqCageLines;
        for (; Level <= MaxLevel; ++Level) {
            Changed = false;
            bool Ok = true;
            switch (Level) {
                case tqCageLines:
                    Ok = CageLines();
                    break;
                case tqSubsets:
                    Ok = Subsets();
                    break;
                default:
                    // Levels 1 to 3 are stuck, which is all a rating needs to know.
                    if (!Solution) return tqTrial;
                    Ok = Trial(Solution);
                    break;
            }
            if (!Ok) return 0;
            if (Changed) break;
        }
        if (Level > MaxLevel) return MaxLevel + 1;
        ++Steps[static_cast<size_t>(Level)];
        Hardest = std::max(Hardest, Level);
    }
}

}  // namespace zkgen
