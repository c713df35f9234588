// The solve on a puzzle: candidates, listing and search, as "Solve it" runs them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/Coverage.h"
#include "solver/CandidateCount.h"
#include "solver/FirstByCount.h"
#include "solver/SearchBase.h"
#include "solver/SolverLimits.h"
#include "solver/Solver.h"

namespace zksolve {

// A cage may hold millions of candidates: the log's bound stops the listing too.
void ListCandidates(const TPuzzle& Puzzle, TTraceLog& Log) {
    for (const TCagerec& Cage : Puzzle.Cages) {
        if (Log.Stopped()) return;
        // A cage without cells has no first cell to name.
        const int Col = Cage.Cells.empty() ? -1 : Cage.Cells[0].Col;
        const int Row = Cage.Cells.empty() ? -1 : Cage.Cells[0].Row;
        const char Op[2] = {Cage.Op, '\0'};
        char Head[160];
        std::snprintf(Head, sizeof Head, "Cage at (%d,%d) operation %s, Target %d", Col, Row, Op, Cage.Target);
        Log.Add(Head);
        Log.Add("Candidates:");
        const size_t Count = Cage.Cells.empty() ? 0 : Cage.Cells[0].Candidates.size();
        for (size_t K = 0; K < Count && !Log.Stopped(); ++K) {
            std::string Line;
            Line.reserve(Cage.Cells.size() * 2);
            for (size_t J = 0; J < Cage.Cells.size(); ++J) {
                if (J) Line += ',';
                if (K < Cage.Cells[J].Candidates.size()) AppendNumber(Line, Cage.Cells[J].Candidates[K]);
            }
            Log.Add(std::move(Line));
        }
    }
}

namespace {

// A cage of this many cells or more may have millions of candidates.
constexpr size_t ManyCells = 7;
// Past this many candidates a cage is not listed for an untraced solve: the search would
// spend seconds in its list, and the subtree oracle holds no list this long.
constexpr int64_t LongestListed = int64_t{1} << 20;
// Past this many the counter finds the solution even for a listed cage: a list this long
// already costs the search and the oracle's bit sets more than one count.
constexpr int64_t LongestSearched = int64_t{1} << 17;
// The counter's work for the first solution without those lists; past it, the lists are
// built after all and the search answers.
constexpr int64_t CountingWork = 400'000'000;

// A sum or product cage of many cells on a board: counting it shows no message that
// listing it would not show once, as its set-up of the combination set is never refused
// for its length (the refusal's message would come twice, once for the count and once
// for the lists).
bool MayHaveMillions(const TCagerec& Cage, int32_t N) {
    if ((Cage.Op != '+' && Cage.Op != 'x') || Cage.Cells.size() < ManyCells || N < 1 || N > 9) return false;
    if (Cage.Cells.size() > static_cast<size_t>(N * N)) return false;
    for (const TCellrec& Cell : Cage.Cells)
        if (Cell.Col < 0 || Cell.Col >= N || Cell.Row < 0 || Cell.Row >= N) return false;
    return true;
}

}  // namespace

TSolveResult Solve(TPuzzle& Puzzle, TCandidateScratch& Scratch, TTraceLog& Log, TTraceSink* TraceTo,
                   const std::function<void()>& BeforeListing) {
    TSolveResult Result;
    // Untraced, nothing shows the lists: a cage with too many to search through is counted
    // instead (with the same messages and errors), and the counter finds the solution.
    std::vector<size_t> Counted;  // the cages the counter takes by their arithmetic
    for (size_t C = 0; C < Puzzle.Cages.size(); ++C) {
        TCagerec& Cage = Puzzle.Cages[C];
        if (!TraceTo && MayHaveMillions(Cage, Puzzle.Size)) {
            const int64_t Count = CountCageCandidates(Cage, Puzzle.Size);
            if (Count > MaxCageCandidates) {
                for (TCellrec& Cell : Cage.Cells) std::vector<uint8_t>().swap(Cell.Candidates);
                Result.TooManyCandidates = true;
                break;
            }
            if (Count > LongestSearched) Counted.push_back(C);
            if (Count > LongestListed) {
                for (TCellrec& Cell : Cage.Cells) std::vector<uint8_t>().swap(Cell.Candidates);
                Result.CandidateCount += Count;
                continue;
            }
        }
        if (BuildCandidates(Cage, Puzzle.Size, Scratch) > MaxCageCandidates) {
            Result.TooManyCandidates = true;
            break;
        }
    }
    for (const TCagerec& Cage : Puzzle.Cages)
        if (!Cage.Cells.empty()) Result.CandidateCount += static_cast<int64_t>(Cage.Cells[0].Candidates.size());
    if (Result.TooManyCandidates) return Result;

    Result.Board = EmptyBoard(std::max(Puzzle.Size, 0));
    // A cell off the board is left to the search, which refuses such a puzzle outright.
    const TCoverageFault Fault = FirstCoverageFault(Puzzle);
    const bool Covered = Fault.Kind != TCoverageFault::cfTwice && Fault.Kind != TCoverageFault::cfNoCage;
    if (!TraceTo && !Covered) return Result;
    if (!TraceTo) {
        if (!Counted.empty()) {
            zksearch::TSearchPulse Pulse;
            int64_t Work = 0;
            const TAnswer Answer =
                FirstSolutionByCount(Puzzle, Counted, Result.Board, CountingWork, Work, [&] { Pulse.Look(); });
            if (Answer != TAnswer::Unknown) {
                Result.Solved = Answer == TAnswer::Yes;
                return Result;
            }
            for (const size_t C : Counted)
                if (Puzzle.Cages[C].Cells[0].Candidates.empty()) BuildCandidates(Puzzle.Cages[C], Puzzle.Size, Scratch);
        }
        Result.Solved = SearchCages(Puzzle, Result.Board, 0, 0, nullptr, Result.SearchSteps);
        return Result;
    }
    // The listing and the trace share one bound; what waits reaches the sink before the
    // answer, or, when an error ends the solve, on its way out.
    TTraceLog::TScope Trace(Log, *TraceTo);
    if (BeforeListing) BeforeListing();
    ListCandidates(Puzzle, Log);
    if (Covered) {
        Result.Solved = SearchCages(Puzzle, Result.Board, 0, 0, &Log, Result.SearchSteps);
    } else if (!Log.Stopped()) {
        // The trace is written as for any puzzle, but nothing it finds is a solution.
        bool Stopped = false;
        TracedSearch(Puzzle, Result.Board, 0, 0, Log, Result.SearchSteps, Stopped);
        Result.Board = EmptyBoard(std::max(Puzzle.Size, 0));
    }
    Log.End();
    return Result;
}

}  // namespace zksolve
