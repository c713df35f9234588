// "Solve it" (untraced: candidates and search) on unique 9 x 9 puzzles with one big sum
// cage, made by merging neighbouring cages of generated hard puzzles into 7 to 12 cells
// (tests/solver/MergedCases.h). One pass over the puzzles; reports the median and the
// worst, and fails when a solution breaks the rules or differs from the generated one.
// Figures: docs/performance.md, "Big cages".
//
// ZELKAN_BIG_CAGES sets how many puzzles (default 100); ZELKAN_BIG_CAGE_FILES, a folder,
// writes them there as case files as well (to time whole processes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "MergedCases.h"
#include "generator/Generator.h"
#include "platform/headless/HeadlessFace.h"
#include "solver/Solver.h"

namespace {

int CaseCount() {
    const char* Knob = std::getenv("ZELKAN_BIG_CAGES");
    return Knob ? std::max(1, std::atoi(Knob)) : 100;
}

const std::vector<TGeneratedCase>& Cases() {
    static const std::vector<TGeneratedCase> All = [] {
        std::vector<TGeneratedCase> Out = MergedUniqueCases(1, CaseCount(), 7, 12);
        if (const char* Folder = std::getenv("ZELKAN_BIG_CAGE_FILES")) {
            for (const TGeneratedCase& C : Out) {
                TGeneratedPuzzle P;
                P.Size = C.N;
                P.Level = 3;
                P.Seed = C.Seed;
                P.Cages = C.Cages;
                std::ofstream(std::string(Folder) + "/" + C.Name + ".txt") << CaseFileText(P);
            }
        }
        return Out;
    }();
    return All;
}

double Ms(std::chrono::steady_clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

void MergedBigCages(benchmark::State& State) {
    THeadlessFace Face;
    TCandidateScratch Scratch;
    TTraceLog Log;
    std::vector<double> Times;
    double Worst = -1;
    std::string WorstName;
    for (auto _ : State) {
        Times.clear();
        for (const TGeneratedCase& C : Cases()) {
            TPuzzle Puzzle{C.N, C.Cages};
            // What "Solve it" runs untraced between blanking the board and the playback.
            const auto T0 = std::chrono::steady_clock::now();
            const zksolve::TSolveResult R = zksolve::Solve(Puzzle, Scratch, Log, nullptr);
            const auto T1 = std::chrono::steady_clock::now();
            if (!R.Solved || R.Board != C.Solution) {
                State.SkipWithError(("not the generated solution: " + C.Name).c_str());
                return;
            }
            Times.push_back(Ms(T1 - T0));
            if (Times.back() > Worst) {
                Worst = Times.back();
                WorstName = C.Name;
            }
        }
    }
    std::vector<double> Sorted = Times;
    std::sort(Sorted.begin(), Sorted.end());
    State.SetLabel("worst " + WorstName);
    State.counters["cases"] = static_cast<double>(Times.size());
    State.counters["median_ms"] = Sorted[Sorted.size() / 2];
    State.counters["p90_ms"] = Sorted[Sorted.size() * 9 / 10];
    State.counters["worst_ms"] = Worst;
    State.counters["over_1s"] =
        static_cast<double>(std::count_if(Times.begin(), Times.end(), [](double X) { return X > 1000; }));
}

BENCHMARK(MergedBigCages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
