#include "generator/Grader.h"

#include <algorithm>
#include <optional>

#include "generator/CageFillings.h"
#include "generator/Reasoning.h"
#include "generator/SolutionCounter.h"

TGrade GradePuzzle(int32_t N, const std::vector<TCagerec>& Cages) {
    TGrade Grade;
    const TCountResult Count = CountSolutions(N, Cages, 2);
    if (Count.Solutions != 1) return Grade;
    std::vector<int> Solution(static_cast<size_t>(N * N));
    for (int C = 0; C < N * N; ++C)
        Solution[static_cast<size_t>(C)] = Count.First[static_cast<size_t>(C % N)][static_cast<size_t>(C / N)];
    // The rating is the hardest step on the engine's path from the empty board: the path
    // that "explain" says step by step.
    zkgen::TReasoner Reasoner(zkgen::BuildShape(N, Cages), std::move(Solution));
    zkgen::TReasonState State;
    State.N = N;
    State.D.assign(static_cast<size_t>(N * N), zkgen::FullDomain(N));
    State.Placed.assign(static_cast<size_t>(N * N), 0);
    // Every step places a value or takes a candidate away, so this many are always enough.
    for (int Taken = 0; Taken <= N * N * 10; ++Taken) {
        const std::optional<zkgen::TDeduction> Step = Reasoner.Next(State);
        if (!Step) return Grade;
        Grade.Level = std::max(Grade.Level, Step->Level);
        ++Grade.Steps[static_cast<size_t>(Step->Level)];
        zkgen::TReasoner::Apply(State, *Step);
    }
    return TGrade();
}
