// Combination generator: stepping speed (selections per second) and the cost of Prepare.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "combo/UcomboV2.h"

namespace {

// One iteration: Prepare, then every selection of the set-up, as the solver does it.
void SteppingWith(benchmark::State& State, TSelectionKind Kind) {
    const auto R = static_cast<uint16_t>(State.range(0));
    TComboSet& Set = SharedComboSet;
    int64_t Selections = 0;
    int64_t Check = 0;
    for (auto _ : State) {
        // The loop below runs until NextSelection returns false, so each iteration has to prepare
        // the shared set again before it can step.
        Set.Prepare(R, 9, Kind);
        while (Set.NextSelection()) {
            // Reading the first and last picks (Selected is indexed from 1 here) into Check gives
            // DoNotOptimize a result that depends on the stepping.
            Check += Set.Selected[1] ^ Set.Selected[R];
            ++Selections;
        }
        benchmark::DoNotOptimize(Check);
    }
    State.SetItemsProcessed(Selections);
    // Selections runs over all iterations, so dividing gives the count for one Prepare.
    State.counters["selections"] = static_cast<double>(Selections) / static_cast<double>(State.iterations());
}

void BM_StepOrderedDistinct(benchmark::State& State) { SteppingWith(State, skOrderedDistinct); }
void BM_StepOrderedRepeat(benchmark::State& State) { SteppingWith(State, skOrderedRepeat); }

void BM_Prepare(benchmark::State& State) {
    // The kind arrives as a bare number, so renumbering TSelectionKind changes what the registered
    // arguments measure.
    const auto Kind = static_cast<TSelectionKind>(State.range(0));
    const auto R = static_cast<uint16_t>(State.range(1));
    TComboSet& Set = SharedComboSet;
    for (auto _ : State) {
        Set.Prepare(R, 9, Kind);
        benchmark::DoNotOptimize(Set.Selected[1]);
    }
    State.SetItemsProcessed(State.iterations());
}

}  // namespace

BENCHMARK(BM_StepOrderedDistinct)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepOrderedRepeat)->DenseRange(2, 8)->Unit(benchmark::kMicrosecond);
// Kinds 1 and 7 are crossed with R of 2, 5 and 8, giving six runs.
BENCHMARK(BM_Prepare)->ArgsProduct({{1, 7}, {2, 5, 8}})->Unit(benchmark::kNanosecond);
