#include "generator/Grader.h"

#include <algorithm>
#include <optional>

#include "generator/CageFillings.h"
#include "generator/Reasoning.h"
#include "generator/SolutionCounter.h"

namespace {

// The engine's path from the empty board, step by step, until it ends or a step of level
// StopAt is met: no harder level exists once trial and error is needed, so a caller that
// wants only the level need not walk the rest of the path.
TGrade WalkPath(int32_t N, const std::vector<TCagerec>& Cages, const TBoardArray& Only, int32_t StopAt) {
    TGrade Grade;
    std::vector<int> Solution(static_cast<size_t>(N * N));
    for (int C = 0; C < N * N; ++C)
        Solution[static_cast<size_t>(C)] = Only[static_cast<size_t>(C % N)][static_cast<size_t>(C / N)];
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
        // Every step keeps to the one solution, so the path from here reaches its end.
        if (Grade.Level >= StopAt) return Grade;
        zkgen::TReasoner::Apply(State, *Step);
    }
    return TGrade();
}

bool IsBoardOf(int32_t N, const TBoardArray& Board) {
    if (N < 1 || Board.size() != static_cast<size_t>(N)) return false;
    return std::all_of(Board.begin(), Board.end(),
                       [N](const std::vector<uint8_t>& Col) { return Col.size() == static_cast<size_t>(N); });
}

}  // namespace

TGrade GradePuzzle(int32_t N, const std::vector<TCagerec>& Cages) {
    const TCountResult Count = CountSolutions(N, Cages, 2);
    if (Count.Solutions != 1) return TGrade();
    // The rating is the hardest step on the engine's path from the empty board: the path
    // that "explain" says step by step.
    return WalkPath(N, Cages, Count.First, 5);
}

int32_t GradeLevel(int32_t N, const std::vector<TCagerec>& Cages, const TBoardArray* OnlySolution) {
    if (OnlySolution && IsBoardOf(N, *OnlySolution)) return WalkPath(N, Cages, *OnlySolution, 4).Level;
    const TCountResult Count = CountSolutions(N, Cages, 2);
    if (Count.Solutions != 1) return 0;
    return WalkPath(N, Cages, Count.First, 4).Level;
}
