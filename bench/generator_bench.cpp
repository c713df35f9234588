// The generator's hot paths: making a puzzle of a level, counting solutions, grading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generator/Generator.h"
#include "generator/Grader.h"
#include "generator/SolutionCounter.h"
#include "platform/headless/HeadlessFace.h"
#include "ui/U_Zelkan2.h"

namespace {

// One repetition makes the puzzle of one seed; the repetitions' median is the median over
// that many seeds.
void BM_Generate(benchmark::State& State) {
    const int32_t N = static_cast<int32_t>(State.range(0)), Level = static_cast<int32_t>(State.range(1));
    static uint64_t NextSeed[10][5] = {};
    for (auto _ : State) {
        TGeneratedPuzzle P;
        std::string Error;
        const bool Made = GeneratePuzzle(N, Level, 6, ++NextSeed[N][Level], P, Error);
        benchmark::DoNotOptimize(Made);
        if (!Made) State.SkipWithError(Error.c_str());
    }
}
BENCHMARK(BM_Generate)
    ->ArgsProduct({{4, 6, 9}, {1, 2, 3, 4}})
    ->ArgNames({"N", "level"})
    ->Iterations(1)
    ->Repetitions(50)
    ->ComputeStatistics("max", [](const std::vector<double>& V) { return *std::max_element(V.begin(), V.end()); })
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double> V, double P) {
    std::sort(V.begin(), V.end());
    return V[std::min(V.size() - 1, static_cast<size_t>(P * static_cast<double>(V.size())))];
}

// 9 x 9 puzzles of the levels whose making takes longest, seeds 1 to 100 as
// `zelkan-cli generate --size 9 --count 100 --seed 1` makes them: median, 90th
// percentile and slowest over the hundred.
void BM_Generate9(benchmark::State& State) {
    const int32_t Level = static_cast<int32_t>(State.range(0));
    static uint64_t NextSeed[5] = {};
    for (auto _ : State) {
        TGeneratedPuzzle P;
        std::string Error;
        const bool Made = GeneratePuzzle(9, Level, 6, ++NextSeed[Level], P, Error);
        benchmark::DoNotOptimize(Made);
        if (!Made) State.SkipWithError(Error.c_str());
    }
}
BENCHMARK(BM_Generate9)
    ->DenseRange(3, 4)
    ->ArgName("level")
    ->Iterations(1)
    ->Repetitions(100)
    ->ComputeStatistics("p90", [](const std::vector<double>& V) { return Percentile(V, 0.9); })
    ->ComputeStatistics("max", [](const std::vector<double>& V) { return *std::max_element(V.begin(), V.end()); })
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

std::vector<TGeneratedPuzzle> Generated(int32_t N, int32_t Level) {
    std::vector<TGeneratedPuzzle> Out(10);
    std::string Error;
    for (size_t I = 0; I < Out.size(); ++I) GeneratePuzzle(N, Level, 6, 1000 + I, Out[I], Error);
    return Out;
}

// Ten generated puzzles in turn, counted to 2 as `verify` counts.
void BM_CountGenerated(benchmark::State& State) {
    const auto Puzzles = Generated(9, static_cast<int32_t>(State.range(0)));
    size_t I = 0;
    for (auto _ : State) {
        const TGeneratedPuzzle& P = Puzzles[I++ % Puzzles.size()];
        benchmark::DoNotOptimize(CountSolutions(P.Size, P.Cages, 2));
    }
}
BENCHMARK(BM_CountGenerated)->DenseRange(1, 4)->ArgName("level")->Unit(benchmark::kMicrosecond);

// The 9 x 9 cases of bench/cases, each on its own.
void BM_CountCase(benchmark::State& State) {
    THeadlessFace Face;
    TForm1 Form;
    Form.LoadCaseFile(std::string(ZELKAN_BENCH_CASES) + "/public9x9-" + std::to_string(State.range(0)) + ".txt");
    for (auto _ : State) benchmark::DoNotOptimize(CountSolutions(Form.BoardSize, Form.Cages, 2));
}
BENCHMARK(BM_CountCase)->DenseRange(1, 8)->ArgName("case")->Unit(benchmark::kMicrosecond);

void BM_GradeGenerated(benchmark::State& State) {
    const auto Puzzles = Generated(9, static_cast<int32_t>(State.range(0)));
    size_t I = 0;
    for (auto _ : State) {
        const TGeneratedPuzzle& P = Puzzles[I++ % Puzzles.size()];
        benchmark::DoNotOptimize(GradePuzzle(P.Size, P.Cages));
    }
}
BENCHMARK(BM_GradeGenerated)->DenseRange(1, 4)->ArgName("level")->Unit(benchmark::kMicrosecond);

// The rating as verify asks for it: the level alone, given the solution its count found.
void BM_GradeLevelGenerated(benchmark::State& State) {
    const auto Puzzles = Generated(9, static_cast<int32_t>(State.range(0)));
    size_t I = 0;
    for (auto _ : State) {
        const TGeneratedPuzzle& P = Puzzles[I++ % Puzzles.size()];
        benchmark::DoNotOptimize(GradeLevel(P.Size, P.Cages, &P.Solution));
    }
}
BENCHMARK(BM_GradeLevelGenerated)->DenseRange(1, 4)->ArgName("level")->Unit(benchmark::kMicrosecond);

}  // namespace
