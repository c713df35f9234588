/*
 * Backtracks over the cages by recursion, one level per cage, while a loop inside each level tries
 * that cage's candidates. A fitting candidate stays on the board while later cages are tried and
 * is cleared if they fail. Running out of budget or trace room leaves by exception, skipping that
 * undo.
 */
#include "solver/PlainOrder.h"

#include "solver/Solver.h"

namespace zksearch {

TPlainOrder::TPlainOrder(const TPuzzle& APuzzle, TBoardArray& ABoard, TSearchPulse& APulse, int32_t AFirst, int32_t AEnd,
                         bool AByMasks, TTraceLog* ATrace)
    : TSearchBase(APuzzle, ABoard, APulse, AFirst, AEnd), ByMasks(AByMasks), Trace(ATrace), Traced(ATrace != nullptr) {
    if (!ByMasks) return;
    HoldBoard();
    BuildLineTables();
}

// Dereferences Trace, so callers test Traced first.
void TPlainOrder::Note(int32_t C, int32_t K, const char* Message, bool WithBoard) {
    zksolve::TraceStep(*Trace, Puzzle, Message, WithBoard, C, K, Board);
    if (Trace->Stopped()) throw TTraceStopped{};
}

void TPlainOrder::CheckPoint() {
    if (Pulse.Budget.UsedUpBy(Steps)) throw TSearchPulse::TOutOfBudget{};
    Pulse.Look();
    NextCheck = Steps + 1024;
    const int64_t Allowed = Pulse.Budget.Limit();
    // A nearer limit pulls the check forward: at step 1000 with limit 1500, NextCheck becomes
    // 1500, not 2024.
    if (Allowed > 0 && Allowed < NextCheck) NextCheck = Allowed;
}

bool TPlainOrder::Run(int32_t C, int32_t K) {
    if (C >= CageCount) return true;
    TSearchCage& Cage = CageAt(C);
    for (;;) {
        if (++Steps >= NextCheck) CheckPoint();
        if (Traced) Note(C, K, "Entered: ", true);
        // Catches a cage without candidates, after the step is counted and traced.
        if (K >= Cage.CandidateCount) return false;
        bool Fit;
        if (ByMasks) {
            Fit = Fits(Cage, K);
            if (Fit) {
                Write(Cage, K);
                Hold(Cage, K);
            }
        } else {
            // The literal test reads the board, so the candidate must be written first.
            Write(Cage, K);
            Fit = !LiteralDuplicates(Cage);
            if (!Fit) Clear(Cage);
        }
        if (Fit) {
            if (Traced) Note(C, K, "Fit OK for", false);
            if (Run(C + 1, 0)) return true;
            Clear(Cage);
            if (ByMasks) Release(Cage, K);
            if (Traced) Note(C, K, "Next cage failed, try another candidate ", false);
        } else if (Traced) {
            Note(C, K, "Dups, undo", false);
        }
        if (K + 1 >= Cage.CandidateCount) return false;
        ++K;
    }
}

}  // namespace zksearch
