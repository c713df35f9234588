// The solver's hot paths beside the plain algorithm they must agree with: candidate
// building for the largest cages, the search on the sample and public cases (first
// solution, no trace, candidates included), the search with masks alone, and the trace
// into the memo. Figures and ratios: docs/performance.md, "Solver".
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Reference.h"
#include "support/TestSupport.h"
#include "platform/headless/HeadlessFace.h"
#include "solver/CandidateCount.h"
#include "solver/SearchTools.h"
#include "ui/U_Zelkan2.h"

#ifndef ZELKAN_BENCH_CASES
#define ZELKAN_BENCH_CASES "bench/cases"
#endif
#ifndef ZELKAN_CASES
#define ZELKAN_CASES "cases"
#endif

namespace {

// One window per process on the recording face; each case is loaded into it afresh.
struct TWindow {
    THeadlessFace Face;
    TForm1 Form;
};
TWindow& Window() {
    static TWindow* W = new TWindow;
    return *W;
}

TForm1& Load(const std::string& Path) {
    TForm1& F = Window().Form;
    F.LoadCaseFile(Path);
    F.Verbosebox.SetChecked(false);
    return F;
}

TBoardArray Empty(const TForm1& F) {
    return TBoardArray(static_cast<size_t>(F.BoardSize), std::vector<uint8_t>(static_cast<size_t>(F.BoardSize), 0));
}

const std::vector<std::string>& CasePaths() {
    static const std::vector<std::string> Paths = [] {
        std::vector<std::string> P;
        for (int I = 1; I <= 8; ++I) P.push_back(ZELKAN_BENCH_CASES "/public9x9-" + std::to_string(I) + ".txt");
        P.push_back(ZELKAN_CASES "/hard9x9.txt");
        P.push_back(ZELKAN_BENCH_CASES "/generated9x9-1.txt");
        P.push_back(ZELKAN_BENCH_CASES "/generated9x9-2.txt");
        P.push_back(ZELKAN_CASES "/medium6x6.txt");
        P.push_back(ZELKAN_CASES "/vazo1.txt");
        return P;
    }();
    return Paths;
}

std::string CaseName(int I) {
    const std::string& P = CasePaths()[static_cast<size_t>(I)];
    return P.substr(P.find_last_of('/') + 1);
}

// ---- whole solves: candidates and search, no trace

void Solve(benchmark::State& State) {
    TForm1& F = Load(CasePaths()[static_cast<size_t>(State.range(0))]);
    State.SetLabel(CaseName(static_cast<int>(State.range(0))));
    bool Solved = false;
    for (auto _ : State) {
        for (TCagerec& Cage : F.Cages) F.BuildCandidates(Cage);
        TBoardArray Board = Empty(F);
        Solved = F.SearchCages(Board, 0, 0);
        benchmark::DoNotOptimize(Board);
    }
    State.counters["steps"] = static_cast<double>(F.LastSearchSteps);
    if (!Solved) State.SkipWithError("not solved");
}

void SolveMasksOnly(benchmark::State& State) {
    TForm1& F = Load(CasePaths()[static_cast<size_t>(State.range(0))]);
    State.SetLabel(CaseName(static_cast<int>(State.range(0))));
    int64_t Steps = 0;
    for (auto _ : State) {
        for (TCagerec& Cage : F.Cages) F.BuildCandidates(Cage);
        TBoardArray Board = Empty(F);
        benchmark::DoNotOptimize(SearchWithoutPruning(F.Puzzle, Board, &Steps));
    }
    State.counters["steps"] = static_cast<double>(Steps);
}

void SolveReference(benchmark::State& State) {
    TForm1& F = Load(CasePaths()[static_cast<size_t>(State.range(0))]);
    State.SetLabel(CaseName(static_cast<int>(State.range(0))));
    ref::TSearchResult R;
    for (auto _ : State) {
        std::vector<TCagerec> Cages = F.Cages;
        for (TCagerec& Cage : Cages) {
            bool Overflow = false;
            ref::BuildCandidates(Cage, F.BoardSize, Overflow);
        }
        TBoardArray Board = Empty(F);
        R = ref::Search(Cages, F.BoardSize, Board, nullptr);
        benchmark::DoNotOptimize(Board);
    }
    State.counters["steps"] = static_cast<double>(R.Steps);
}

void AllCases(benchmark::internal::Benchmark* B) {
    for (int I = 0; I < static_cast<int>(CasePaths().size()); ++I) B->Arg(I);
    B->Unit(benchmark::kMillisecond);
}

BENCHMARK(Solve)->Apply(AllCases);
BENCHMARK(SolveMasksOnly)->Apply(AllCases)->MinTime(0.2);
BENCHMARK(SolveReference)->Apply(AllCases)->MinTime(0.2);

// ---- candidates of the largest cages

const std::vector<TCagerec>& LargeCages() {
    static const std::vector<TCagerec> Cages = {
        // eight spread cells, 43 million tuples for the plain walk
        MakeCage({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}, '+', 40),
        MakeCage({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}, 'x', 2 * 3 * 4 * 5 * 6 * 7 * 8 * 9),
        // six spread cells (three columns of two rows), the cage with most candidates
        MakeCage({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, '+', 30),
        MakeCage({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, 'x', 4320),
        // nine cells on one line
        MakeCage({{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}}, '+', 45),
    };
    return Cages;
}

void Candidates(benchmark::State& State) {
    TForm1& F = Window().Form;
    F.BoardSize = 9;
    TCagerec C = LargeCages()[static_cast<size_t>(State.range(0))];
    for (auto _ : State) F.BuildCandidates(C);
    State.counters["candidates"] = static_cast<double>(C.Cells[0].Candidates.size());
    State.counters["nodes"] = static_cast<double>(LastCandidateWork());
}

void CandidatesReference(benchmark::State& State) {
    TCagerec C = LargeCages()[static_cast<size_t>(State.range(0))];
    for (auto _ : State) {
        bool Overflow = false;
        ref::BuildCandidates(C, 9, Overflow);
    }
    State.counters["candidates"] = static_cast<double>(C.Cells[0].Candidates.size());
}

void LargeCageArgs(benchmark::internal::Benchmark* B) {
    for (int I = 0; I < static_cast<int>(LargeCages().size()); ++I) B->Arg(I);
    B->Unit(benchmark::kMillisecond);
}

BENCHMARK(Candidates)->Apply(LargeCageArgs);
BENCHMARK(CandidatesReference)->Apply(LargeCageArgs)->MinTime(0.2);

// ---- cages past the candidate limit, and the largest just under it

// A block of Cols x Rows cells at the top left of a board of side N, '+' with the target
// its values reach in a Latin square, listed row by row.
TCagerec Block(int Cols, int Rows, int N) {
    std::vector<std::pair<int, int>> Cells;
    int Target = 0;
    for (int R = 0; R < Rows; ++R)
        for (int C = 0; C < Cols; ++C) {
            Cells.push_back({C, R});
            Target += (R + C) % N + 1;
        }
    return MakeCage(Cells, '+', Target);
}

struct THopeless {
    const char* Name;
    int N, Cols, Rows;
    char Op;
};
const THopeless HopelessCages[] = {
    {"whole 6x6, 126 +", 6, 6, 6, '+'},          {"whole 9x9, 405 +", 9, 9, 9, '+'},
    {"5x3 block on 9x9", 9, 5, 3, '+'},          {"6x2 block on 9x9", 9, 6, 2, '+'},
    {"whole 6x6, 720^6 x", 6, 6, 6, 'x'},        {"whole 9x9, 9!^9 x", 9, 9, 9, 'x'},
    {"whole 7x7, 196 +", 7, 7, 7, '+'},          {"whole 8x8, 288 +", 8, 8, 8, '+'},
    {"4x3 block on 9x9 (listed)", 9, 4, 3, '+'},
};

void CandidateLimit(benchmark::State& State) {
    const THopeless& H = HopelessCages[State.range(0)];
    TForm1& F = Window().Form;
    F.BoardSize = H.N;
    TCagerec C = Block(H.Cols, H.Rows, H.N);
    if (H.Op == 'x') {
        // Every row of a Latin square multiplies to N!; the product wraps in 32 bits.
        uint32_t P = 1;
        for (int I = 0; I < H.Rows; ++I)
            for (int V = 1; V <= H.N; ++V) P *= static_cast<uint32_t>(V);
        C.Op = 'x';
        C.Target = static_cast<int32_t>(P);
    }
    for (auto _ : State) F.BuildCandidates(C);
    State.SetLabel(H.Name);
    State.counters["candidates"] = F.CandidateLimitHit ? -1 : static_cast<double>(C.Cells[0].Candidates.size());
    State.counters["nodes"] = static_cast<double>(LastCandidateWork());
}
BENCHMARK(CandidateLimit)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the trace into the memo: public9x9-5 traces 105,200 steps, over a million lines

void TracedSearch(benchmark::State& State) {
    TForm1& F = Load(ZELKAN_BENCH_CASES "/public9x9-5.txt");
    for (TCagerec& Cage : F.Cages) F.BuildCandidates(Cage);
    F.Verbosebox.SetChecked(true);
    // The whole trace, past the bound a solve keeps to.
    F.TraceLog.Limit = 0;
    size_t Lines = 0;
    for (auto _ : State) {
        F.Memo2.Clear();
        TBoardArray Board = Empty(F);
        benchmark::DoNotOptimize(F.SearchCages(Board, 0, 0));
        Lines = F.Memo2.Lines.Items_().size();
    }
    F.Verbosebox.SetChecked(false);
    F.TraceLog.Limit = TTraceLog::DefaultLimit;
    State.counters["lines"] = static_cast<double>(Lines);
}
BENCHMARK(TracedSearch)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The same trace handed to the memo one line at a time, as the plain algorithm writes it.
void TracedSearchLineByLine(benchmark::State& State) {
    TForm1& F = Load(ZELKAN_BENCH_CASES "/public9x9-5.txt");
    std::vector<TCagerec> Cages = F.Cages;
    for (TCagerec& Cage : Cages) {
        bool Overflow = false;
        ref::BuildCandidates(Cage, F.BoardSize, Overflow);
    }
    size_t Lines = 0;
    for (auto _ : State) {
        F.Memo2.Clear();
        std::vector<std::string> Trace;
        TBoardArray Board = Empty(F);
        ref::Search(Cages, F.BoardSize, Board, &Trace);
        for (const std::string& L : Trace) F.Memo2.Lines.Add(L);
        Lines = F.Memo2.Lines.Items_().size();
    }
    State.counters["lines"] = static_cast<double>(Lines);
}
BENCHMARK(TracedSearchLineByLine)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
