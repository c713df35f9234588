// The solve on a puzzle: candidates, listing and search, as "Solve it" runs them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/Coverage.h"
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

TSolveResult Solve(TPuzzle& Puzzle, TCandidateScratch& Scratch, TTraceLog& Log, TTraceSink* TraceTo,
                   const std::function<void()>& BeforeListing) {
    TSolveResult Result;
    for (TCagerec& Cage : Puzzle.Cages)
        if (BuildCandidates(Cage, Puzzle.Size, Scratch) > MaxCageCandidates) {
            Result.TooManyCandidates = true;
            break;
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
