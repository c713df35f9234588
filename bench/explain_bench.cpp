// The explanation of the next step, as Explain next step asks for it: one step on each
// board of a generated puzzle's solving path, and the slowest of them, which the window's
// 100 ms must cover.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "explain/Explainer.h"
#include "generator/Generator.h"

namespace {

struct TPath {
    TGeneratedPuzzle Puzzle;
    std::vector<zkexp::TBoardState> Boards;  // the board before each step
};

// Ten 9 x 9 puzzles of a level (seeds 1000 to 1009) and the boards along their paths.
const std::vector<TPath>& Paths(int32_t Level) {
    static std::vector<TPath> ByLevel[5];
    std::vector<TPath>& Out = ByLevel[Level];
    if (!Out.empty()) return Out;
    for (uint64_t Seed = 1000; Seed < 1010; ++Seed) {
        TPath P;
        std::string Error;
        if (!GeneratePuzzle(9, Level, 6, Seed, P.Puzzle, Error)) continue;
        const zkexp::TExplainer E(9, P.Puzzle.Cages);
        zkexp::TBoardState B = E.EmptyState();
        for (;;) {
            const zkexp::TStep S = E.Next(B);
            if (S.Kind != zkexp::TStepKind::Deduction) break;
            P.Boards.push_back(B);
            B = zkexp::ApplyStep(B, S);
        }
        Out.push_back(std::move(P));
    }
    return Out;
}

// A fresh explainer per puzzle, as the window makes one per puzzle it opens; its count of
// the solutions is timed in BM_ExplainerStart.
void BM_ExplainStep(benchmark::State& State) {
    const auto& All = Paths(static_cast<int32_t>(State.range(0)));
    std::vector<std::unique_ptr<zkexp::TExplainer>> Explainers;
    for (const TPath& P : All) Explainers.push_back(std::make_unique<zkexp::TExplainer>(9, P.Puzzle.Cages));
    size_t Puzzle = 0, Step = 0;
    double Slowest = 0;
    int64_t Steps = 0;
    for (auto _ : State) {
        const auto Start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Explainers[Puzzle]->Next(All[Puzzle].Boards[Step]));
        Slowest = std::max(Slowest,
                           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
        ++Steps;
        if (++Step == All[Puzzle].Boards.size()) Step = 0, Puzzle = (Puzzle + 1) % All.size();
    }
    State.counters["slowest_ms"] = Slowest;
    State.SetItemsProcessed(Steps);
}
BENCHMARK(BM_ExplainStep)->DenseRange(1, 4)->ArgName("level")->Unit(benchmark::kMicrosecond);

void BM_ExplainerStart(benchmark::State& State) {
    const auto& All = Paths(static_cast<int32_t>(State.range(0)));
    size_t I = 0;
    for (auto _ : State) benchmark::DoNotOptimize(zkexp::TExplainer(9, All[I++ % All.size()].Puzzle.Cages).Solution());
}
BENCHMARK(BM_ExplainerStart)->DenseRange(1, 4)->ArgName("level")->Unit(benchmark::kMicrosecond);

}  // namespace
