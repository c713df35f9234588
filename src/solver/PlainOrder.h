// The plain order: every candidate of every cage in turn, each attempt made and, with the
// trace on, written. The duplicate test reads the values held per line when each cell lies
// in one cage; otherwise it rescans the cage's rows and columns on the board as they stand.
#pragma once

#include "solver/SearchBase.h"

class TTraceLog;

namespace zksearch {

class TPlainOrder final : public TSearchBase {
public:
    // Traced when given a log: every attempt is written into it.
    TPlainOrder(const TPuzzle& APuzzle, TBoardArray& ABoard, TSearchPulse& APulse, int32_t AFirst, int32_t AEnd,
                bool AByMasks, TTraceLog* ATrace);
    // Keeps to the pulse's budget: gives up at the step that uses it up, by throwing
    // TSearchPulse::TOutOfBudget.
    bool Run(int32_t C, int32_t K) override;
    // Thrown once the trace has reached its bound: the rest of the search is made untraced.
    struct TTraceStopped {};

private:
    // The pulse's budget and its clock, looked at in one test per step.
    void CheckPoint();
    int64_t NextCheck = 1;
    void Note(int32_t C, int32_t K, const char* Message, bool WithBoard);
    const bool ByMasks;
    TTraceLog* const Trace;
    const bool Traced;
};

}  // namespace zksearch
