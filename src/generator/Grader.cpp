#include "generator/Grader.h"

#include "generator/CageFillings.h"
#include "generator/HumanSolver.h"
#include "generator/SolutionCounter.h"

TGrade GradePuzzle(int32_t N, const std::vector<TCagerec>& Cages) {
    TGrade Grade;
    const TCountResult Count = CountSolutions(N, Cages, 2);
    if (Count.Solutions != 1) return Grade;
    const zkgen::TPuzzleShape Shape = zkgen::BuildShape(N, Cages);
    std::vector<int> Solution(static_cast<size_t>(N * N));
    for (int C = 0; C < N * N; ++C)
        Solution[static_cast<size_t>(C)] = Count.First[static_cast<size_t>(C % N)][static_cast<size_t>(C / N)];
    zkgen::THumanSolver Solver(Shape);
    Grade.Level = Solver.Solve(zkgen::tqTrial, &Solution);
    Grade.Steps = Solver.Steps;
    return Grade;
}
