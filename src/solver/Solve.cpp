// The solve on a puzzle: candidates, listing and search, as "Solve it" runs them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "generator/CageFillings.h"
#include "model/Coverage.h"
#include "solver/CandidateCount.h"
#include "solver/FirstByCount.h"
#include "solver/SearchBase.h"
#include "solver/SearchPlan.h"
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

// Every cage's candidates in list order, as a solve builds them: untraced, a cage with too
// many to search through is counted instead (with the same messages and errors), and
// Counted names the cages the counter is to take by their arithmetic. After each cage,
// GoOn may end the building (the lists built so far stay); answers false then. With
// CountWithin, a count keeps to what that budget has left (a count of a cage over most of
// the board may otherwise run for minutes before GoOn is asked), and one cut short spends
// the budget and ends the building too; a count that ends is left for GoOn to charge.
bool BuildEveryCage(TPuzzle& Puzzle, TCandidateScratch& Scratch, bool Untraced, TSolveResult& Result,
                    std::vector<size_t>& Counted, const std::function<bool()>& GoOn = {},
                    TWorkBudget* CountWithin = nullptr) {
    bool Ended = false;
    for (size_t C = 0; C < Puzzle.Cages.size(); ++C) {
        TCagerec& Cage = Puzzle.Cages[C];
        if (Untraced && MayHaveMillions(Cage, Puzzle.Size)) {
            int64_t Count = 0;
            if (CountWithin) {
                TWorkBudget Left = *CountWithin;
                Count = CountCageCandidates(Cage, Puzzle.Size, Left);
                if (Count == CandidatesUnknown) CountWithin->Join(Left);
            } else {
                Count = CountCageCandidates(Cage, Puzzle.Size);
            }
            if (Count == CandidatesUnknown) {
                Ended = true;
                break;
            }
            if (Count > MaxCageCandidates) {
                for (TCellrec& Cell : Cage.Cells) std::vector<uint8_t>().swap(Cell.Candidates);
                Result.TooManyCandidates = true;
                break;
            }
            if (Count > LongestSearched) Counted.push_back(C);
            if (Count > LongestListed) {
                for (TCellrec& Cell : Cage.Cells) std::vector<uint8_t>().swap(Cell.Candidates);
                Result.CandidateCount += Count;
                if (GoOn && !GoOn()) {
                    Ended = true;
                    break;
                }
                continue;
            }
        }
        if (BuildCandidates(Cage, Puzzle.Size, Scratch) > MaxCageCandidates) {
            Result.TooManyCandidates = true;
            break;
        }
        if (GoOn && !GoOn()) {
            Ended = true;
            break;
        }
    }
    for (const TCagerec& Cage : Puzzle.Cages)
        if (!Cage.Cells.empty()) Result.CandidateCount += static_cast<int64_t>(Cage.Cells[0].Candidates.size());
    return !Ended;
}

}  // namespace

TSolveResult Solve(TPuzzle& Puzzle, TCandidateScratch& Scratch, TTraceLog& Log, TTraceSink* TraceTo,
                   const std::function<void()>& BeforeListing) {
    TSolveResult Result;
    // Untraced, nothing shows the lists: a cage with too many to search through is counted
    // instead (with the same messages and errors), and the counter finds the solution.
    std::vector<size_t> Counted;  // the cages the counter takes by their arithmetic
    BuildEveryCage(Puzzle, Scratch, !TraceTo, Result, Counted);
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

TBoundedSolve SolveWithinMeter(const TPuzzle& Given) {
    TBoundedSolve Out;
    // No board can meet cages that leave a cell out, name one twice or reach off the board.
    if (Given.Size < 1 || FirstCoverageFault(Given)) {
        Out.Verdict = TBoundedSolve::bsNoSolution;
        return Out;
    }
    TWorkBudget& Meter = zkgen::WorkMeter();
    TPuzzle Puzzle = Given;
    TCandidateScratch Scratch;
    TSolveResult Built;
    std::vector<size_t> Counted;
    auto SpendOnCandidates = [&] {
        Meter.Spend(std::max<int64_t>(LastCandidateWork(), 1));
        return !Meter.Over();
    };
    if (!BuildEveryCage(Puzzle, Scratch, true, Built, Counted, SpendOnCandidates, &Meter) || Built.TooManyCandidates)
        return Out;

    TBoardArray Board = EmptyBoard(Puzzle.Size);
    zksearch::TSearchPulse Pulse;
    auto Answered = [&](bool Solved) {
        Out.Verdict = Solved ? TBoundedSolve::bsSolved : TBoundedSolve::bsNoSolution;
        if (Solved) Out.Board = std::move(Board);
        return Out;
    };
    if (!Counted.empty()) {
        // The counter keeps to the meter by itself, and answers Unknown once it is spent.
        int64_t Work = 0;
        const TAnswer Answer = FirstSolutionByCount(Puzzle, Counted, Board, CountingWork, Work, [&] { Pulse.Look(); });
        if (Answer != TAnswer::Unknown) return Answered(Answer == TAnswer::Yes);
        if (Meter.Over()) return Out;
        for (const size_t C : Counted)
            if (Puzzle.Cages[C].Cells[0].Candidates.empty()) {
                BuildCandidates(Puzzle.Cages[C], Puzzle.Size, Scratch);
                if (!SpendOnCandidates()) return Out;
            }
    }

    // The search in turns with the subtree oracle, as "Solve it" runs it, but each turn of
    // the search gets no more steps than the meter has left: a search without a bound of
    // its own (the oracle does not apply, or the turns have grown past any budget) would
    // otherwise run on unmetered.
    struct TMeterSpent {};
    bool Solved = false;
    try {
        int64_t Turns = 0;
        Solved = SearchTakingTurns(
            Puzzle, Board, Turns,
            [&](int64_t Budget, int64_t& Made) {
                if (Meter.Over()) throw TMeterSpent{};
                int64_t Steps = Budget;
                bool ByMeter = false;
                if (Meter.Limit() > 0) {
                    const int64_t Left = Meter.Limit() - Meter.Used();
                    if (Left <= 0) throw TMeterSpent{};
                    if (Steps <= 0 || Steps > Left) {
                        Steps = Left;
                        ByMeter = true;
                    }
                }
                Pulse.Budget = TWorkBudget(Steps);
                const std::unique_ptr<zksearch::TSearchBase> Search =
                    zksearch::PlanSearch(Puzzle, Board, Pulse, 0, zksearch::TSearchOrder::Pruned);
                TAnswer Answer = TAnswer::Unknown;
                try {
                    Answer = Search->Run(0, 0) ? TAnswer::Yes : TAnswer::No;
                } catch (const zksearch::TSearchPulse::TOutOfBudget&) {
                }
                Pulse.Budget = TWorkBudget();
                Made += Search->Steps;
                Meter.Spend(std::max<int64_t>(Search->Steps, 1));
                if (Answer == TAnswer::Unknown && (ByMeter || Meter.Over())) throw TMeterSpent{};
                return Answer;
            },
            [&] { Pulse.Look(); });
    } catch (const TMeterSpent&) {
        return Out;
    }
    // A no of either is a proof: the search went through its whole tree, the counter
    // answers Unknown rather than no once the meter is spent.
    return Answered(Solved);
}

}  // namespace zksolve
