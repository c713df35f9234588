/*
 * Solves cage puzzles in two stages: BuildCandidates lists the value tuples that meet a cage's
 * target, and Search places them cage by cage, backtracking on conflicts. A tuple is spread over
 * the cells, candidate K being entry K of each cell's list, so the lists of a cage must stay
 * equally long. Search makes no candidates itself; the lists have to be built for each cage
 * beforehand. Sum and product cages run through the one SharedComboSet, whose state each such
 * build sets anew.
 */
#include "Reference.h"

#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <functional>
#include <stdexcept>

#include "combo/UcomboV2.h"
#include "platform/Services.h"
#include "solver/SolverLimits.h"

namespace ref {

// One pair differing in both column and row is enough. The L of (0,0), (1,0) and (0,1) answers
// true through its last two cells.
bool NotOnOneLine(const TCagerec& Cage) {
    const auto& C = Cage.Cells;
    for (size_t I = 0; I < C.size(); ++I)
        for (size_t J = I + 1; J < C.size(); ++J)
            if (C[I].Col != C[J].Col && C[I].Row != C[J].Row) return true;
    return false;
}

// Equal values are refused only for two cells on a common line. Index must be present in every
// cell's list; BuildCandidates passes the entry just stored, before it is accepted.
bool CandidateFitsCage(const TCagerec& Cage, int32_t Index) {
    const auto& C = Cage.Cells;
    const size_t K = static_cast<size_t>(Index);
    for (size_t I = 0; I < C.size(); ++I)
        for (size_t J = I + 1; J < C.size(); ++J)
            if (C[I].Candidates[K] == C[J].Candidates[K] && (C[I].Col == C[J].Col || C[I].Row == C[J].Row))
                return false;
    return true;
}

void BuildCandidates(TCagerec& Cage, int32_t BoardSize, bool& Overflow) {
    Overflow = false;
    for (TCellrec& Cell : Cage.Cells) Cell.Candidates.clear();
    const size_t Cells = Cage.Cells.size();
    int64_t Accepted = 0;
    // Writes the tuple at entry Accepted; it is accepted by advancing the count.
    auto Store = [&](size_t J, int64_t V) {
        std::vector<uint8_t>& List = Cage.Cells[J].Candidates;
        // A rejected tuple leaves its entry in place and the next one overwrites it, so a list can
        // be one longer than the accepted count.
        if (List.size() <= static_cast<size_t>(Accepted)) List.resize(static_cast<size_t>(Accepted) + 1);
        List[static_cast<size_t>(Accepted)] = static_cast<uint8_t>(V);
    };
    auto Advance = [&]() {
        // Tested before counting, so exactly MaxCageCandidates tuples are fine and only one more
        // sets Overflow.
        if (Accepted == MaxCageCandidates) {
            Overflow = true;
            return false;
        }
        ++Accepted;
        return true;
    };
    switch (Cage.Op) {
        case '+':
        case 'x': {
            if (Cells == 0) break;
            // Cells on one line must all differ, so distinct selections suffice there. Any other
            // cage may repeat a value and needs the pair test below.
            const bool Spread = NotOnOneLine(Cage);
            // Clamped before narrowing, as 65536 cells would otherwise turn into 0.
            const uint16_t R = static_cast<uint16_t>(Cells > 65535 ? 65535 : Cells);
            SharedComboSet.Prepare(R, static_cast<uint16_t>(BoardSize), Spread ? skOrderedRepeat : skOrderedDistinct);
            const int GenR = SharedComboSet.R;
            while (SharedComboSet.NextSelection()) {
                // Unsigned, so that a product too large wraps instead of being undefined
                // behaviour.
                uint32_t Value = Cage.Op == '+' ? 0u : 1u;
                for (int J = 1; J <= GenR; ++J) {
                    const uint32_t S = static_cast<uint32_t>(SharedComboSet.Selected[J]);
                    Value = Cage.Op == '+' ? Value + S : Value * S;
                }
                if (static_cast<int32_t>(Value) != Cage.Target) continue;
                bool Zero = false;
                for (size_t J = 0; J < Cells; ++J) {
                    // Selected is read from 1, so cell J takes entry J + 1. Past entry MaxN + 2 a
                    // zero stands in, which rejects the tuple.
                    const int64_t V = J + 1 <= static_cast<size_t>(MaxN + 2) ? SharedComboSet.Selected[J + 1] : 0;
                    Store(J, V);
                    Zero = Zero || V == 0;
                }
                if (Zero) continue;
                // Has to come after Store and before Advance, since it reads the tuple at entry
                // Accepted.
                if (Spread && !CandidateFitsCage(Cage, static_cast<int32_t>(Accepted))) continue;
                if (!Advance()) break;
            }
            break;
        }
        case '-':
        case '/': {
            // Only a pair of cells has a difference or a quotient.
            const char* const NotAPair = Cage.Op == '-' ? "Minus operator with more than two cells?"
                                                        : "Divide operator with more than two cells?";
            if (Cells != 2) {
                ShowMessage(NotAPair);
                break;
            }
            // Not a filter over the generator's pairs but the partners worked out from the
            // first value: b = a - t or a + t, b = a / t or a * t. Ascending a, then ascending
            // b, is the generator's lexicographic order.
            const int64_t T = Cage.Target;
            // Also keeps a zero target away from the remainder and division below.
            if (T <= 0) break;
            for (int64_t A = 1; A <= BoardSize; ++A) {
                int64_t Partners[2];
                int Count = 0;
                if (Cage.Op == '-') {
                    Partners[Count++] = A - T;
                    Partners[Count++] = A + T;
                } else {
                    // For target 2 on a board of 6, A = 4 gives 2 and 8, and 8 is dropped as off
                    // the board. For target 1 both partners equal A, so such a cage gets no
                    // candidates.
                    if (A % T == 0) Partners[Count++] = A / T;
                    Partners[Count++] = A * T;
                }
                for (int I = 0; I < Count; ++I) {
                    const int64_t B = Partners[I];
                    if (B < 1 || B > BoardSize || B == A) continue;
                    Store(0, A);
                    Store(1, B);
                    Advance();
                }
            }
            break;
        }
        case '=':
            if (Cells == 1 && Cage.Target >= 1 && Cage.Target <= BoardSize) {
                Store(0, Cage.Target);
                Advance();
            }
            break;
        default:
            break;
    }
    // After an overflow the lists stay untrimmed, still holding the tuple that went past the
    // limit.
    if (Overflow) return;
    // Cuts off the entry of a last rejected tuple. With nothing accepted the lists end empty, and
    // the search fails at that cage.
    for (TCellrec& Cell : Cage.Cells) Cell.Candidates.resize(static_cast<size_t>(Accepted));
}

namespace {

// Thrown to leave all nested steps at once, however deep; Search turns it into an unfinished
// result.
struct TOutOfBudget {};

// Holds references to the cages and the board, so both must outlive it, and the caller's board
// receives the values directly.
class TPlainSearch {
public:
    TPlainSearch(const std::vector<TCagerec>& ACages, int32_t AN, TBoardArray& ABoard, std::vector<std::string>* ATrace,
                 int64_t ABudget)
        : Cages(ACages), N(AN), Board(ABoard), Trace(ATrace), Budget(ABudget) {}

    // Tries candidate K of cage C, then the cages after it, then candidate K + 1 by calling
    // itself. Depth therefore grows with the candidates tried, not just with the cages. On true
    // the values stay on the board; on false the cells of this cage are back at 0.
    bool SearchCages(int32_t C, int32_t K) {
        if (C >= static_cast<int32_t>(Cages.size())) return true;
        ++Steps;
        // With a budget of 5 the sixth entry throws, leaving Steps at 6 and the values placed so
        // far on the board.
        if (Budget && Steps > Budget) throw TOutOfBudget{};
        const TCagerec& Cage = Cages[static_cast<size_t>(C)];
        // Traced before the count is tested, so a cage without candidates still leaves its entry.
        TraceStep("Entered: ", C, K, true);
        const int32_t Count = Cage.Cells.empty() ? 0 : static_cast<int32_t>(Cage.Cells[0].Candidates.size());
        if (K >= Count) return false;
        // Written before the test, so the rescan compares the new values with each other as well
        // as with earlier cages.
        for (const TCellrec& Cell : Cage.Cells) At(Cell.Col, Cell.Row) = Cell.Candidates[static_cast<size_t>(K)];
        bool Conflict = false;
        for (size_t P = 0; P < Cage.Cells.size() && !Conflict; ++P) {
            const TCellrec& Cell = Cage.Cells[P];
            for (int32_t I = 0; I < N && !Conflict; ++I)
                for (int32_t J = I + 1; J < N && !Conflict; ++J) {
                    // Zero means an empty cell and does not clash with another zero.
                    if (At(Cell.Col, I) != 0 && At(Cell.Col, I) == At(Cell.Col, J)) Conflict = true;
                    if (At(I, Cell.Row) != 0 && At(I, Cell.Row) == At(J, Cell.Row)) Conflict = true;
                }
        }
        if (!Conflict) {
            TraceStep("Fit OK for", C, K, false);
            if (SearchCages(C + 1, 0)) return true;
            // Clearing to 0 undoes the step only as long as cages share no cells; a shared cell
            // would lose the earlier cage's value.
            for (const TCellrec& Cell : Cage.Cells) At(Cell.Col, Cell.Row) = 0;
            TraceStep("Next cage failed, try another candidate ", C, K, false);
        } else {
            for (const TCellrec& Cell : Cage.Cells) At(Cell.Col, Cell.Row) = 0;
            TraceStep("Dups, undo", C, K, false);
        }
        if (K + 1 < Count) return SearchCages(C, K + 1);
        return false;
    }

    int64_t Steps = 0;

private:
    // The board is indexed column first, as are the cells of the cages.
    uint8_t& At(int32_t Col, int32_t Row) { return Board[static_cast<size_t>(Col)][static_cast<size_t>(Row)]; }

    void TraceStep(const char* Message, int32_t C, int32_t K, bool WithBoard) {
        if (!Trace) return;
        char Line[256];
        std::snprintf(Line, sizeof Line, "%s Cage #: %d, Candidate #: %d", Message, C, K);
        Trace->push_back(Line);
        std::string Values = "Candidate: ";
        // An index past the list adds no value, so a cage without candidates traces as a bare
        // "Candidate: ".
        for (const TCellrec& Cell : Cages[static_cast<size_t>(C)].Cells)
            if (static_cast<size_t>(K) < Cell.Candidates.size()) {
                Values += ' ';
                Values += std::to_string(Cell.Candidates[static_cast<size_t>(K)]);
            }
        Trace->push_back(Values);
        if (!WithBoard) return;
        Trace->push_back("Board at entry time");
        for (int32_t R = 0; R < N; ++R) {
            std::string Row;
            for (int32_t Col = 0; Col < N; ++Col) Row += std::to_string(At(Col, R));
            Trace->push_back(Row);
        }
    }

    const std::vector<TCagerec>& Cages;
    int32_t N;
    TBoardArray& Board;
    std::vector<std::string>* Trace;
    int64_t Budget;
};

// Nested steps nest one level per candidate tried; a thread with a deep stack keeps
// clear of the limit of the test's own.
void OnDeepStack(const std::function<void()>& Work) {
    // Lives in this frame and is handed over by pointer, which holds because the thread is joined
    // before the function returns.
    struct TJob {
        const std::function<void()>* Work;
        std::exception_ptr Error;
    } Job{&Work, nullptr};
    pthread_attr_t Attr;
    pthread_attr_init(&Attr);
    pthread_attr_setstacksize(&Attr, size_t{1} << 30);
    pthread_t Thread;
    // Captures nothing, so that it converts to the plain function pointer pthread_create takes;
    // the work arrives through the void pointer.
    auto Run = [](void* P) -> void* {
        auto* J = static_cast<TJob*>(P);
        try {
            (*J->Work)();
        } catch (...) {
            // An exception leaving the thread's function would end the process, so it is kept and
            // rethrown in the calling thread after the join.
            J->Error = std::current_exception();
        }
        return nullptr;
    };
    if (pthread_create(&Thread, &Attr, Run, &Job) != 0) throw std::runtime_error("no thread for the reference search");
    pthread_join(Thread, nullptr);
    pthread_attr_destroy(&Attr);
    if (Job.Error) std::rethrow_exception(Job.Error);
}

}  // namespace

TSearchResult Search(const std::vector<TCagerec>& Cages, int32_t N, TBoardArray& Board, std::vector<std::string>* Trace,
                     int64_t Budget) {
    TSearchResult Result;
    TPlainSearch S(Cages, N, Board, Trace, Budget);
    OnDeepStack([&] {
        // The budget exception is caught inside the work and becomes a result, with Solved still
        // false; any other travels on through OnDeepStack to the caller.
        try {
            Result.Solved = S.SearchCages(0, 0);
        } catch (const TOutOfBudget&) {
            Result.Finished = false;
        }
    });
    Result.Steps = S.Steps;
    return Result;
}

}  // namespace ref
