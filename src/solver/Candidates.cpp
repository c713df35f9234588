// Cage candidates: every tuple of values for a cage's cells, in the order of its cell
// list, that meets the operator and target and repeats no value in a row or column of
// the cage. The order is the lexicographic order of SharedComboSet's selections, since
// the search tries candidates in exactly this order.
//
// '+' and 'x' cages would mean walking all N^R tuples of the generator (43 million for
// eight spread cells on 9 x 9). Instead the same tuples are visited depth first, position
// by position with values counting upward, which is the generator's lexicographic order,
// and a subtree is left out only when bounds prove that no tuple in it is accepted. The
// generator is still prepared for every cage: its set-up decides the effective R and N,
// shows its capacity message and raises its overflow error, exactly as for a full walk.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "combo/UcomboV2.h"
#include "solver/CandidateScratch.h"
#include "model/CageRules.h"
#include "model/ValueBits.h"
#include "platform/Services.h"
#include "solver/CandidateCount.h"
#include "solver/SolverLimits.h"
#include "solver/Solver.h"

#include "TupleWalk.h"

namespace {

using namespace zkwalk;

// The in-cage test on one tuple, without comparing every pair: two cells clash when they
// share a row or a column and hold the same value.
bool TupleFitsCage(const TCagerec& Cage, const uint8_t* Values) {
    const size_t R = Cage.Cells.size();
    if (R <= 16) {
        for (size_t I = 0; I + 1 < R; ++I)
            for (size_t J = I + 1; J < R; ++J)
                if (Values[I] == Values[J] &&
                    (Cage.Cells[I].Col == Cage.Cells[J].Col || Cage.Cells[I].Row == Cage.Cells[J].Row))
                    return false;
        return true;
    }
    // (line, value) keys: a key met twice is a clash.
    std::vector<int64_t> Keys;
    Keys.reserve(2 * R);
    for (size_t I = 0; I < R; ++I) {
        const int64_t V = Values[I];
        Keys.push_back((static_cast<int64_t>(Cage.Cells[I].Col) * 2) << 8 | V);
        Keys.push_back((static_cast<int64_t>(Cage.Cells[I].Row) * 2 + 1) << 8 | V);
    }
    std::sort(Keys.begin(), Keys.end());
    return std::adjacent_find(Keys.begin(), Keys.end()) == Keys.end();
}

// Some pair differs in both column and row exactly when the cells share neither one
// column nor one row: if they did not, the first cell, a cell off its column and a cell
// off its row would give such a pair.
bool SpreadOverLines(const TCagerec& Cage) {
    const TCellList& C = Cage.Cells;
    bool SameCol = true, SameRow = true;
    for (size_t I = 1; I < C.size() && (SameCol || SameRow); ++I) {
        SameCol = SameCol && C[I].Col == C[0].Col;
        SameRow = SameRow && C[I].Row == C[0].Row;
    }
    return !SameCol && !SameRow;
}

}  // namespace

bool zksolve::NotOnOneLine(const TCagerec& Cage) { return SpreadOverLines(Cage); }

bool zksolve::CandidateFitsCage(const TCagerec& Cage, int32_t K) {
    if (K < 0) return false;
    const size_t Index = static_cast<size_t>(K);
    std::vector<uint8_t> Values;
    Values.reserve(Cage.Cells.size());
    for (const TCellrec& Cell : Cage.Cells) {
        if (Index >= Cell.Candidates.size()) return false;
        Values.push_back(Cell.Candidates[Index]);
    }
    return TupleFitsCage(Cage, Values.data());
}

namespace {

// What BuildCandidates does for a cage, on a board of side BoardSize: with a cage to fill
// (Lists) the candidates go into its cells' lists; without, they are only counted. Both
// show the same messages and raise the same errors. The count, or MaxCageCandidates + 1
// when the cage passes the limit (the lists then stay empty and the message is shown). A
// count alone may be given a budget; spent, the answer is CandidatesUnknown and no message
// is shown, since nothing is known of the limit.
int64_t MakeCandidates(const TCagerec& Cage, TCagerec* Lists, int32_t BoardSize, TCandidateScratch& Scratch,
                       TWorkBudget* Budget = nullptr) {
    CandidateWork = 0;
    const size_t Cells = Cage.Cells.size();
    TCandidateSink Sink(Lists, Cells, false, Scratch);

    switch (Cage.Op) {
        case '+':
        case 'x': {
            if (Cells == 0) break;
            const bool Spread = SpreadOverLines(Cage);
            // R is a 16-bit count for the generator; a longer cell list is beyond its capacity
            // anyway, and saturating keeps it so (a wrapped count could look small).
            const uint16_t R = static_cast<uint16_t>(std::min<size_t>(Cells, 65535));
            SharedComboSet.Prepare(R, static_cast<uint16_t>(BoardSize), Spread ? skOrderedRepeat : skOrderedDistinct);
            const int GenR = SharedComboSet.R, GenN = SharedComboSet.N;
            // Positions beyond the generator's R hold 0, and a tuple with a 0 is never a
            // candidate: a refused set-up, or a line longer than N, gives none.
            if (GenR == 0 || static_cast<size_t>(GenR) < Cells) break;
            bool InRange = GenN <= 9;
            for (const TCellrec& Cell : Cage.Cells)
                InRange = InRange && Cell.Col >= 0 && Cell.Col < 9 && Cell.Row >= 0 && Cell.Row < 9;
            if (InRange) {
                // A line with more cells than values takes no tuple at all; past this check no
                // cage has more than 9 N positions.
                int OnLine[18] = {};
                bool Crowded = false;
                for (const TCellrec& Cell : Cage.Cells)
                    Crowded = Crowded || ++OnLine[Cell.Row] > GenN || ++OnLine[9 + Cell.Col] > GenN;
                if (Crowded) break;
                TCandidateSink Buffered(Lists, Cells, true, Scratch);
                auto Walk = [&] {
                    TTupleWalk W(Cage, GenN, !Spread, Buffered);
                    if (Cage.Op == '+')
                        W.RunSum();
                    else
                        W.RunProduct();
                };
                auto Count = [&](TWorkBudget* Within) {
                    TTupleWalk W(Cage, GenN, !Spread, Buffered);
                    const uint64_t Cap = static_cast<uint64_t>(MaxCageCandidates) + 1;
                    const auto Found =
                        static_cast<int64_t>(Cage.Op == '+' ? W.CountSums(Cap, Within) : W.CountProducts(Cap, Within));
                    return W.Spent() ? CandidatesUnknown : Found;
                };
                if (Lists == nullptr) {
                    const int64_t Found = Count(Budget);
                    if (Found == CandidatesUnknown) return CandidatesUnknown;
                    if (Found > MaxCageCandidates) Sink.Overflow = true;
                    Sink.Count = std::min(Found, MaxCageCandidates);
                    break;
                }
                // A cage of two lines' worth of cells or more is counted straight away: such
                // cages are where the counts run into millions, and a first walk would only
                // delay the count.
                const bool CountFirst = static_cast<int>(Cells) >= 2 * GenN;
                if (!CountFirst) Walk();
                if (CountFirst || !Buffered.Finish()) {
                    const int64_t Found = Count(nullptr);
                    if (Found > MaxCageCandidates) {
                        Sink.Overflow = true;
                        break;
                    }
                    Buffered.Restart(Found);
                    if (Found > 0) Walk();
                }
                Sink.Overflow = Buffered.Overflow;
                Sink.Count = Buffered.Count;
                break;
            }
            // Outside what the walk handles (not reached from a case file): the generator's
            // own walk over every selection.
            std::vector<uint8_t> Tuple(Cells);
            while (SharedComboSet.NextSelection()) {
                ++CandidateWork;
                int32_t Value = Cage.Op == '+' ? 0 : 1;
                for (int J = 1; J <= GenR; ++J) {
                    const int32_t S = static_cast<int32_t>(SharedComboSet.Selected[J]);
                    Value = Cage.Op == '+' ? zkrules::WrapAdd(Value, S) : zkrules::WrapMul(Value, S);
                }
                if (Value != Cage.Target) continue;
                bool Zero = false;
                for (size_t J = 0; J < Cells; ++J) {
                    Tuple[J] = static_cast<uint8_t>(SharedComboSet.Selected[J + 1]);
                    Zero = Zero || Tuple[J] == 0;
                }
                if (Zero || (Spread && !TupleFitsCage(Cage, Tuple.data()))) continue;
                if (!Sink.Add(Tuple.data())) break;
            }
            break;
        }
        case '-':
        case '/': {
            if (Cells != 2) {
                ShowMessage(Cage.Op == '-' ? "Minus operator with more than two cells?"
                                           : "Divide operator with more than two cells?");
                break;
            }
            SharedComboSet.Prepare(2, static_cast<uint16_t>(BoardSize), skOrderedDistinct);
            while (SharedComboSet.NextOrderedDistinct()) {
                const int32_t A = static_cast<int32_t>(SharedComboSet.Selected[1]);
                const int32_t B = static_cast<int32_t>(SharedComboSet.Selected[2]);
                if (A <= 0 || B <= 0) continue;
                if (!(Cage.Op == '-' ? zkrules::DifferenceMeets(A, B, Cage.Target)
                                     : zkrules::QuotientMeets(A, B, Cage.Target)))
                    continue;
                const uint8_t Pair[2] = {static_cast<uint8_t>(A), static_cast<uint8_t>(B)};
                Sink.Add(Pair);
            }
            break;
        }
        case '=':
            if (Cells == 1 && Cage.Target >= 1 && Cage.Target <= BoardSize) {
                const uint8_t One = static_cast<uint8_t>(Cage.Target);
                Sink.Add(&One);
            }
            break;
        default:
            break;
    }

    if (Sink.Overflow) {
        if (Lists != nullptr)
            for (TCellrec& Cell : Lists->Cells) std::vector<uint8_t>().swap(Cell.Candidates);
        char Text[96];
        std::snprintf(Text, sizeof Text, "Too many candidates for cage at (%d,%d)", Cage.Cells[0].Col + 1,
                      Cage.Cells[0].Row + 1);
        ShowMessage(Text);
        return MaxCageCandidates + 1;
    }
    return Sink.Count;
}

// A count is made outside any window (verify, on any thread): its walks keep their own buffers.
TCandidateScratch& CountScratch() {
    thread_local TCandidateScratch Scratch;
    return Scratch;
}

}  // namespace

int64_t CountCageCandidates(const TCagerec& Cage, int32_t BoardSize) {
    return MakeCandidates(Cage, nullptr, BoardSize, CountScratch());
}

int64_t CountCageCandidates(const TCagerec& Cage, int32_t BoardSize, TWorkBudget& Budget) {
    return MakeCandidates(Cage, nullptr, BoardSize, CountScratch(), &Budget);
}

int64_t LastCandidateWork() { return CandidateWork; }

int64_t zksolve::BuildCandidates(TCagerec& Cage, int32_t BoardSize, TCandidateScratch& Scratch) {
    // The lists keep their room for the next solve of the same case.
    for (TCellrec& Cell : Cage.Cells) Cell.Candidates.clear();
    const int64_t Count = MakeCandidates(Cage, &Cage, BoardSize, Scratch);
    if (Count > MaxCageCandidates) return Count;
    for (TCellrec& Cell : Cage.Cells)
        if (Cell.Candidates.capacity() > 2 * Cell.Candidates.size() + 64) Cell.Candidates.shrink_to_fit();
    return Count;
}
