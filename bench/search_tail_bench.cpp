// The untraced search's tail on puzzles from our own generator: the 500 extreme 9 x 9 of
// seeds 1-500, and hard 9 x 9 puzzles spoilt by one moved line (no solution, as a rule).
// Each benchmark makes one pass over its puzzles and reports the median, the 99th
// percentile and the worst search time, with CountSolutions (limit 2, as verify counts)
// on the same puzzles beside it. Figures: docs/performance.md, "Search tail".
//
// ZELKAN_TAIL_SEEDS sets how many seeds each benchmark takes (default 500 extreme
// puzzles; the spoilt ones take a quarter as many hard puzzles, four spoilings each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "GeneratedCases.h"
#include "generator/SolutionCounter.h"
#include "platform/headless/HeadlessFace.h"
#include "ui/U_Zelkan2.h"

namespace {

struct TWindow {
    THeadlessFace Face;
    TForm1 Form;
};
TWindow& Window() {
    static TWindow* W = new TWindow;
    return *W;
}

int Seeds() {
    const char* Knob = std::getenv("ZELKAN_TAIL_SEEDS");
    return Knob ? std::max(1, std::atoi(Knob)) : 500;
}

const std::vector<TGeneratedCase>& Extreme() {
    static const std::vector<TGeneratedCase> Cases = [] {
        std::vector<TGeneratedCase> Out;
        for (int S = 1; S <= Seeds(); ++S) Out.push_back(GeneratedCase(9, 4, static_cast<uint64_t>(S)));
        return Out;
    }();
    return Cases;
}

const std::vector<TGeneratedCase>& Spoilt() {
    static const std::vector<TGeneratedCase> Cases = [] {
        std::vector<TGeneratedCase> Out;
        for (int S = 1; S <= std::max(1, Seeds() / 4); ++S) {
            const TGeneratedCase P = GeneratedCase(9, 3, static_cast<uint64_t>(S));
            for (uint64_t V = 0; V < 2; ++V)
                for (TSpoil How : {spCellListMoved, spCellMoved}) {
                    TGeneratedCase C = SpoiltCase(P, How, V);
                    // Two variants may make the same edit.
                    const bool Seen =
                        std::any_of(Out.begin(), Out.end(), [&](const TGeneratedCase& X) { return X.Name == C.Name; });
                    if (!C.Cages.empty() && !Seen) Out.push_back(std::move(C));
                }
        }
        return Out;
    }();
    return Cases;
}

double Ms(std::chrono::steady_clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

double Percentile(std::vector<double> V, double P) {
    std::sort(V.begin(), V.end());
    const size_t I = std::min(V.size() - 1, static_cast<size_t>(P * static_cast<double>(V.size() - 1) + 0.5));
    return V[I];
}

// One pass: per case the candidates, then the timed search, then the timed count.
void Pass(benchmark::State& State, const std::vector<TGeneratedCase>& Cases, bool MustSolve) {
    TForm1& F = Window().Form;
    F.Verbosebox.SetChecked(false);
    std::vector<double> Search, Count;
    double Worst = -1;
    std::string WorstName;
    int64_t WorstSteps = 0, Solved = 0;
    for (auto _ : State) {
        Search.clear();
        Count.clear();
        Solved = 0;
        for (const TGeneratedCase& C : Cases) {
            F.BoardSize = C.N;
            F.Cages = C.Cages;
            for (TCagerec& Cage : F.Cages) F.BuildCandidates(Cage);
            TBoardArray Board(static_cast<size_t>(C.N), std::vector<uint8_t>(static_cast<size_t>(C.N), 0));
            const auto T0 = std::chrono::steady_clock::now();
            const bool Found = F.SearchCages(Board, 0, 0);
            const auto T1 = std::chrono::steady_clock::now();
            const TCountResult R = CountSolutions(C.N, C.Cages, 2);
            const auto T2 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(R);
            Search.push_back(Ms(T1 - T0));
            Count.push_back(Ms(T2 - T1));
            Solved += Found;
            if (Found != (R.Solutions > 0) || (MustSolve && (!Found || Board != C.Solution))) {
                State.SkipWithError(("the search and the count disagree on " + C.Name).c_str());
                return;
            }
            if (Search.back() > Worst) {
                Worst = Search.back();
                WorstName = C.Name;
                WorstSteps = F.LastSearchSteps;
            }
        }
    }
    State.SetLabel("worst " + WorstName);
    State.counters["cases"] = static_cast<double>(Cases.size());
    State.counters["solved"] = static_cast<double>(Solved);
    State.counters["search_median_ms"] = Percentile(Search, 0.5);
    State.counters["search_p99_ms"] = Percentile(Search, 0.99);
    State.counters["search_worst_ms"] = Worst;
    State.counters["worst_steps"] = static_cast<double>(WorstSteps);
    State.counters["count_median_ms"] = Percentile(Count, 0.5);
    State.counters["count_p99_ms"] = Percentile(Count, 0.99);
    State.counters["count_worst_ms"] = Percentile(Count, 1.0);
    State.counters["over_100ms"] =
        static_cast<double>(std::count_if(Search.begin(), Search.end(), [](double X) { return X > 100; }));
}

void ExtremeSeeds(benchmark::State& State) { Pass(State, Extreme(), true); }
void SpoiltHard(benchmark::State& State) { Pass(State, Spoilt(), false); }

BENCHMARK(ExtremeSeeds)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SpoiltHard)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
