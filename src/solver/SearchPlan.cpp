/*
 * Chooses a search strategy from what the cages and the board allow, then runs it for the solver
 * and the tools. Survey only reads the puzzle and the board, and PlanSearch turns its findings
 * into a search object that works directly on the caller's board by reference. The entry points
 * create the pulse first, then plan, run, and read the step count from the search object. That
 * object is declared outside the try blocks, so its count can still be read after an exception has
 * ended the run.
 */
#include "solver/SearchPlan.h"

#include <algorithm>
#include <stdexcept>

#include "solver/LiteralSearch.h"
#include "solver/PlainOrder.h"
#include "solver/SearchTools.h"
#include "solver/Solver.h"
#include "solver/SubtreeOracle.h"

namespace zksearch {

// Two passes: the cages give the cell counts and the candidate range, then the board is checked
// against both. MasksFit implies ValuesSmall, so a caller that finds MasksFit false can still ask
// for ValuesSmall.
TSearchSurvey Survey(const TPuzzle& Puzzle, const TBoardArray& Board, int32_t First, int32_t End) {
    const int32_t N = Puzzle.Size;
    if (N < 0 || Board.size() < static_cast<size_t>(N)) throw std::out_of_range("The board is smaller than the puzzle");
    for (int32_t C = 0; C < N; ++C)
        if (Board[static_cast<size_t>(C)].size() < static_cast<size_t>(N))
            throw std::out_of_range("The board is smaller than the puzzle");
    auto On = [&](int32_t Col, int32_t Row) { return Board[static_cast<size_t>(Col)][static_cast<size_t>(Row)]; };

    bool OnceEach = true, Small = N <= MaxMaskN;
    std::vector<int32_t> Occurrences(static_cast<size_t>(N) * static_cast<size_t>(N), 0);
    for (int32_t C = First; C < End; ++C) {
        const TCellList& Cells = Puzzle.Cages[static_cast<size_t>(C)].Cells;
        size_t K = Cells.empty() ? 0 : Cells[0].Candidates.size();
        for (const TCellrec& Cell : Cells) {
            if (Cell.Col < 0 || Cell.Col >= N || Cell.Row < 0 || Cell.Row >= N)
                throw std::out_of_range("A cage cell lies outside the board");
            K = std::min(K, Cell.Candidates.size());
            // The index is valid only because the range test above has passed. With N = 9, column
            // 2 and row 3 give 2 * 9 + 3 = 21, and the board pass below uses the same formula. A
            // cell named twice within one cage counts as a repeat too.
            if (++Occurrences[static_cast<size_t>(Cell.Col * N + Cell.Row)] > 1) OnceEach = false;
        }
        for (const TCellrec& Cell : Cells)
            for (size_t I = 0; I < K && Small; ++I)
                if (Cell.Candidates[I] > MaxMaskN) Small = false;
    }
    // In mask mode the board must hold no repeat and nothing on a cage cell, since the
    // masks start from it.
    bool BoardFits = true;
    uint16_t Held[LineCount] = {};
    // Small also guards the array: it implies N of at most 15, so the highest line used is 16 + 14
    // = 30, inside the 32 of Held.
    for (int32_t C = 0; C < N && Small; ++C)
        for (int32_t R = 0; R < N; ++R) {
            const uint8_t V = On(C, R);
            if (V == 0) continue;
            if (V > MaxMaskN) {
                Small = false;
                // This leaves only the row loop; the column loop then ends through its own test of
                // Small.
                break;
            }
            const uint16_t B = ValueBit(V);
            // A 3 has the bit 1 << 3 = 8. A second 3 in the same row or column finds that bit
            // already held, so the masks could not start from this board.
            if (Occurrences[static_cast<size_t>(C * N + R)] > 0 || ((Held[R] | Held[ColumnLine + C]) & B))
                BoardFits = false;
            Held[R] |= B;
            Held[ColumnLine + C] |= B;
        }
    return {OnceEach && Small && BoardFits, Small};
}

std::unique_ptr<TMaskSearch> MaskSearchIfFits(const TPuzzle& Puzzle, TBoardArray& Board, TSearchPulse& Pulse, int32_t First,
                                              int32_t End) {
    if (!Survey(Puzzle, Board, First, End).MasksFit) return nullptr;
    return std::make_unique<TMaskSearch>(Puzzle, Board, Pulse, First, End);
}

// The search covers the cages from First to the end of the list. The plain order is told whether
// the masks fit, and gets the trace only when the order is Traced.
std::unique_ptr<TSearchBase> PlanSearch(const TPuzzle& Puzzle, TBoardArray& Board, TSearchPulse& Pulse, int32_t First,
                                        TSearchOrder Order, TTraceLog* Trace) {
    const int32_t End = static_cast<int32_t>(Puzzle.Cages.size());
    const TSearchSurvey S = Survey(Puzzle, Board, First, End);
    if (Order != TSearchOrder::Pruned)
        return std::make_unique<TPlainOrder>(Puzzle, Board, Pulse, First, End, S.MasksFit,
                                             Order == TSearchOrder::Traced ? Trace : nullptr);
    if (S.MasksFit) return std::make_unique<TMaskSearch>(Puzzle, Board, Pulse, First, End);
    // Pruning works on value bits; values the masks cannot hold leave it out.
    if (S.ValuesSmall) return std::make_unique<TLiteralSearch>(Puzzle, Board, Pulse, First, End);
    return std::make_unique<TPlainOrder>(Puzzle, Board, Pulse, First, End, false, nullptr);
}

}  // namespace zksearch

using namespace zksearch;

namespace {

bool BoardEmpty(const TBoardArray& Board) {
    for (const std::vector<uint8_t>& Column : Board)
        for (uint8_t V : Column)
            if (V) return false;
    return true;
}

}  // namespace

// A start past the last cage counts as solved, with no steps made and the board untouched. When
// the trace stops the search, the answer is false with Stopped set, so the caller can tell this
// from a search that found nothing.
bool zksolve::TracedSearch(const TPuzzle& Puzzle, TBoardArray& Board, int32_t C, int32_t K, TTraceLog& Trace,
                           int64_t& Steps, bool& Stopped) {
    C = std::max(C, 0);
    K = std::max(K, 0);
    Steps = 0;
    Stopped = false;
    if (C >= static_cast<int32_t>(Puzzle.Cages.size())) return true;
    TSearchPulse Pulse;
    // Copied before the search can write, since a stopped run leaves its attempts on the board.
    const TBoardArray AtEntry = Board;
    const std::unique_ptr<TSearchBase> Search = PlanSearch(Puzzle, Board, Pulse, C, TSearchOrder::Traced, &Trace);
    try {
        const bool Result = Search->Run(C, K);
        Steps = Search->Steps;
        return Result;
    } catch (const TPlainOrder::TTraceStopped&) {
        Steps = Search->Steps;
        Stopped = true;
        Board = AtEntry;
        return false;
    }
}

bool zksolve::SearchCages(const TPuzzle& Puzzle, TBoardArray& Board, int32_t C, int32_t K, TTraceLog* Trace,
                          int64_t& Steps) {
    C = std::max(C, 0);
    K = std::max(K, 0);
    Steps = 0;
    if (C >= static_cast<int32_t>(Puzzle.Cages.size())) return true;
    if (Trace && Trace->Active() && !Trace->Stopped()) {
        bool Stopped = false;
        const bool Result = TracedSearch(Puzzle, Board, C, K, *Trace, Steps, Stopped);
        // The rest goes untraced, and the untraced search finds the plain order's first
        // solution: it starts again from where this one began.
        if (!Stopped) return Result;
    }
    TSearchPulse Pulse;
    // From the first cage on an empty board, the search takes turns with the subtree
    // oracle, which proves that there is no solution or settles the plain order's first
    // one cage by cage where the search alone would walk for long.
    if (C == 0 && K == 0 && BoardEmpty(Board)) {
        int64_t Turns = 0;
        const bool Result = SearchTakingTurns(
            Puzzle, Board, Turns,
            [&](int64_t Budget, int64_t& Made) {
                // Each turn plans a new search whose steps count from zero, so the budget applies
                // to that turn alone. Running out leaves the answer Unknown, which is not a no.
                Pulse.Budget = TWorkBudget(Budget);
                const std::unique_ptr<TSearchBase> Search = PlanSearch(Puzzle, Board, Pulse, C, TSearchOrder::Pruned);
                TAnswer Answer = TAnswer::Unknown;
                try {
                    Answer = Search->Run(C, K) ? TAnswer::Yes : TAnswer::No;
                } catch (const TSearchPulse::TOutOfBudget&) {
                }
                Pulse.Budget = TWorkBudget();
                // Steps of a turn cut short count as well, including the one that used up the
                // budget, as a step is counted before the pulse can throw.
                Made += Search->Steps;
                return Answer;
            },
            [&] { Pulse.Look(); });
        Steps += Turns;
        return Result;
    }
    const std::unique_ptr<TSearchBase> Search = PlanSearch(Puzzle, Board, Pulse, C, TSearchOrder::Pruned);
    const bool Result = Search->Run(C, K);
    Steps += Search->Steps;
    return Result;
}

// ---- tools

int64_t CountSearchSolutions(const TPuzzle& Puzzle, int64_t Limit, TBoardArray* First) {
    // A negative size gives an empty board here, and Survey then refuses the puzzle with
    // std::out_of_range.
    TBoardArray Board = EmptyBoard(std::max(Puzzle.Size, 0));
    TSearchPulse Pulse;
    return PlanSearch(Puzzle, Board, Pulse, 0, TSearchOrder::Pruned)->CountAll(Limit, First);
}

bool SearchWithoutPruning(const TPuzzle& Puzzle, TBoardArray& Board, int64_t* Steps, int64_t Budget) {
    if (Puzzle.Cages.empty()) return true;
    TSearchPulse Pulse;
    Pulse.Budget = TWorkBudget(Budget);
    const std::unique_ptr<TSearchBase> Search = PlanSearch(Puzzle, Board, Pulse, 0, TSearchOrder::Plain);
    bool Result = false;
    try {
        Result = Search->Run(0, 0);
    } catch (const TSearchPulse::TOutOfBudget&) {
        // Giving up and finding no solution both answer false; only the step count, written below
        // in either case, tells them apart.
        Result = false;
    }
    if (Steps) *Steps = Search->Steps;
    return Result;
}
