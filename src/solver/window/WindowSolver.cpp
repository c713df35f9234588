// The window's solver methods, over the solver on its puzzle: the same candidates, search
// and trace, with the window's memo (or the sink set in its place) taking the lines.
#include "MemoTrace.h"
#include "solver/Solver.h"
#include "solver/SolverLimits.h"

bool TForm1::NotOnOneLine(const TCagerec& Cage) { return zksolve::NotOnOneLine(Cage); }

bool TForm1::CandidateFitsCage(const TCagerec& Cage, int32_t K) { return zksolve::CandidateFitsCage(Cage, K); }

void TForm1::BuildCandidates(TCagerec& Cage) {
    // Cleared first, so that an error on the way leaves no stale stop behind.
    CandidateLimitHit = false;
    CandidateLimitHit = zksolve::BuildCandidates(Cage, BoardSize, CandidateScratch) > MaxCageCandidates;
}

bool TForm1::SearchCages(TBoardArray& Board, int32_t C, int32_t K) {
    ErrLbl.SetVisible(false);
    LastSearchSteps = 0;
    TMemoTrace Memo(Memo2.Lines);
    TTraceLog::TScope Scope(TraceLog, TraceTarget(*this, Memo));
    return zksolve::SearchCages(Puzzle, Board, C, K, Verbosebox.Checked() ? &TraceLog : nullptr, LastSearchSteps);
}

void TForm1::TraceStep(const std::string& Message, bool WithBoard, int32_t Cage, int32_t Candidate,
                       const TBoardArray& Board) {
    if (!Verbosebox.Checked()) return;
    TMemoTrace Memo(Memo2.Lines);
    TTraceLog::TScope Scope(TraceLog, TraceTarget(*this, Memo));
    zksolve::TraceStep(TraceLog, Puzzle, Message, WithBoard, Cage, Candidate, Board);
}
