// The solver on a puzzle alone: the cages' candidates, the search with its trace, and the
// solve that joins them. No window: "Solve it" and the window's solver methods are thin
// adapters over these, and every tool that solves calls them the same way.
//
// A puzzle's candidates are kept where a cage keeps them, in its cells' Candidates (entry
// k of each cell is its value in candidate k); building them writes the cage, and
// everything after reads the puzzle as it stands.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "model/Puzzle.h"
#include "solver/CandidateScratch.h"
#include "solver/TraceLog.h"

namespace zksolve {

// Some two cells of the cage differ both in column and in row.
bool NotOnOneLine(const TCagerec& Cage);
// In candidate K no two cells of the cage that share a row or a column hold equal values.
bool CandidateFitsCage(const TCagerec& Cage, int32_t K);
// Fills the cage's cells' candidates for a board of side BoardSize, showing the messages
// of a "-" or "/" cage without two cells and of a cage past the candidate limit. Answers
// the count, or MaxCageCandidates + 1 when the cage passed the limit (its lists are then
// empty). Prepares SharedComboSet for the cage.
int64_t BuildCandidates(TCagerec& Cage, int32_t BoardSize, TCandidateScratch& Scratch);

// The listing of every cage and its candidates into the log, within its bound.
void ListCandidates(const TPuzzle& Puzzle, TTraceLog& Log);
// The trace entry of one step of the search: its head line, the candidate's values and,
// WithBoard, the board as it stands.
void TraceStep(TTraceLog& Log, const TPuzzle& Puzzle, std::string_view Message, bool WithBoard, int32_t Cage,
               int32_t Candidate, const TBoardArray& Board);

// The search from candidate K of cage C on, the board holding what the earlier cages
// placed. Traced when a log is given that is active and not stopped; once its bound stops
// the trace, the search starts again untraced from where it began and finds the same first
// solution. Steps receives the steps made (see TForm1::LastSearchSteps).
bool SearchCages(const TPuzzle& Puzzle, TBoardArray& Board, int32_t C, int32_t K, TTraceLog* Trace, int64_t& Steps);

// The traced search alone: what SearchCages answers traced, unless the trace's bound
// stops it first; then Stopped is set, the answer is false and the board is as it was.
bool TracedSearch(const TPuzzle& Puzzle, TBoardArray& Board, int32_t C, int32_t K, TTraceLog& Trace, int64_t& Steps,
                  bool& Stopped);

struct TSolveResult {
    bool Solved = false;
    // A cage passed the candidate limit: nothing was listed or searched.
    bool TooManyCandidates = false;
    TBoardArray Board;  // the solution when solved
    int64_t SearchSteps = 0;
    int64_t CandidateCount = 0;  // the total length of the cages' lists
};

// What "Solve it" does between blanking the board and playing the solution back: every
// cage's candidates in list order, then, traced (TraceTo given), BeforeListing, the
// listing and the traced search, else the search alone. The log is begun on TraceTo
// unless it is active already, and what waits in it is handed over before the answer.
//
// When the cages leave a cell of the board out, or list one twice (in one cage or in
// two), no board the search reaches is a solution, and the solve is not solved: traced,
// the listing and the trace are written as for any puzzle until the search ends or the
// bound stops the trace; untraced, no search is made.
TSolveResult Solve(TPuzzle& Puzzle, TCandidateScratch& Scratch, TTraceLog& Log, TTraceSink* TraceTo,
                   const std::function<void()>& BeforeListing = {});

// The untraced solve, kept within the thread's work meter (zkgen::WorkMeter, a budget of
// steps): the candidates' walks, the counter's nodes and the search's steps all spend it.
// Where it answers, it answers as Solve does, with the plain order's first solution,
// which "Solve it" plays; the puzzle is left as it is.
struct TBoundedSolve {
    enum TVerdict { bsSolved, bsNoSolution, bsCannotTell };
    // Cannot tell: the meter ran out first, or a cage has more candidates than the solver
    // takes (MaxCageCandidates), so the puzzle may have a solution all the same.
    TVerdict Verdict = bsCannotTell;
    TBoardArray Board;  // the solution when solved, else empty
};
TBoundedSolve SolveWithinMeter(const TPuzzle& Puzzle);

}  // namespace zksolve
