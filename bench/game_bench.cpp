// The player's aids on the window's thread: a new puzzle from the choice to the board, the
// error marks after each key, saving progress and a solution page's solve.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <string>

#include "game/ErrorMarks.h"
#include "game/GameSession.h"
#include "game/NewPuzzle.h"
#include "game/PrintedBoard.h"
#include "game/ProgressStore.h"
#include "generator/Generator.h"
#include "model/CaseReader.h"
#include "platform/headless/HeadlessFace.h"
#include "solver/Solver.h"
#include "ui/U_Zelkan2.h"

#ifndef ZELKAN_BENCH_CASES
#define ZELKAN_BENCH_CASES "bench/cases"
#endif
#ifndef ZELKAN_CASES
#define ZELKAN_CASES "cases"
#endif

namespace {

std::string ScratchFolder() {
    const auto Dir = std::filesystem::temp_directory_path() / ("zelkan-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
    return Dir.string();
}

// What Ctrl+N costs from the dialog's OK to the board: making the puzzle (on the worker
// thread in the window) and reading it in (on the window's thread). One repetition per seed.
void BM_NewPuzzleToBoard(benchmark::State& State) {
    THeadlessFace Face;
    TForm1 Form;
    const std::string Folder = ScratchFolder();
    TGameSession Session(
        Form, [] { return int64_t{0}; }, "");
    uint64_t Seed = 0;
    for (auto _ : State) {
        TNewPuzzle P;
        std::string Error;
        if (!MakeNewPuzzle({9, static_cast<int32_t>(State.range(0)), true, ++Seed}, P, Error)) {
            State.SkipWithError(Error.c_str());
            break;
        }
        Session.OpenNewPuzzle(P, Folder);
        benchmark::DoNotOptimize(Form.BoardSize);
    }
    std::filesystem::remove_all(Folder);
}
BENCHMARK(BM_NewPuzzleToBoard)
    ->DenseRange(1, 4)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(1)
    ->Iterations(50);

// Mark errors recomputes the marks of the whole board after every key.
void BM_ErrorMarks9x9(benchmark::State& State) {
    TGeneratedPuzzle P;
    std::string Error;
    GeneratePuzzle(9, 3, 6, 42, P, Error);
    TBoardValues V;
    V.N = 9;
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C) V.Cells.push_back(P.Solution[static_cast<size_t>(C)][static_cast<size_t>(R)]);
    for (auto _ : State) benchmark::DoNotOptimize(FindErrorMarks(V, P.Cages));
}
BENCHMARK(BM_ErrorMarks9x9)->Unit(benchmark::kMicrosecond);

// A long game's progress: 9 x 9, every cell noted, 2,000 moves of history.
void BM_ProgressEncodeDecode(benchmark::State& State) {
    TProgress P;
    P.PuzzleKey = "0123456789abcdef";
    P.N = 9;
    P.Values.assign(81, ' ');
    P.Notes.assign(81, 0x1ff);
    for (int I = 0; I < 2000; ++I) P.Moves.push_back({{I % 9, I / 9 % 9, ' ', '5', 0x1ff, 0x0ef}});
    P.Cursor = P.Moves.size();
    for (auto _ : State) {
        const std::string Bytes = EncodeProgress(P);
        benchmark::DoNotOptimize(DecodeProgress(Bytes, P.PuzzleKey, 9));
    }
}
BENCHMARK(BM_ProgressEncodeDecode)->Unit(benchmark::kMicrosecond);

// The sample and public 9 x 9 cases of the solver's benchmark, and the 6 x 6 sample.
const std::vector<std::string>& PageCases() {
    static const std::vector<std::string> Paths = [] {
        std::vector<std::string> P;
        for (int I = 1; I <= 8; ++I) P.push_back(ZELKAN_BENCH_CASES "/public9x9-" + std::to_string(I) + ".txt");
        P.push_back(ZELKAN_CASES "/hard9x9.txt");
        P.push_back(ZELKAN_BENCH_CASES "/generated9x9-1.txt");
        P.push_back(ZELKAN_CASES "/medium6x6.txt");
        return P;
    }();
    return Paths;
}

TPuzzle PageCase(benchmark::State& State) {
    const std::string& Path = PageCases()[static_cast<size_t>(State.range(0))];
    State.SetLabel(Path.substr(Path.find_last_of('/') + 1));
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    return ReadCase(Text.str()).Puzzle;
}

// The solution of a printed page: the solver on a thread of its own, its work metered
// under the aids' budget, while this thread waits as the window's does.
void BM_SolutionToPrint(benchmark::State& State) {
    const TPuzzle Puzzle = PageCase(State);
    for (auto _ : State) {
        const TPrintSolution S = SolutionToPrint(Puzzle);
        if (S.State != TPrintSolution::psFound) {
            State.SkipWithError("no solution found");
            break;
        }
        benchmark::DoNotOptimize(S.Board);
    }
}

// The same solve unbounded on the calling thread, as "Solve it" makes it.
void BM_SolveUnbounded(benchmark::State& State) {
    const TPuzzle Puzzle = PageCase(State);
    for (auto _ : State) {
        TPuzzle P = Puzzle;
        TCandidateScratch Scratch;
        TTraceLog Log;
        const zksolve::TSolveResult R = zksolve::Solve(P, Scratch, Log, nullptr);
        if (!R.Solved) {
            State.SkipWithError("not solved");
            break;
        }
        benchmark::DoNotOptimize(R.Board);
    }
}

void PageCaseArgs(benchmark::internal::Benchmark* B) {
    for (int I = 0; I < static_cast<int>(PageCases().size()); ++I) B->Arg(I);
    B->Unit(benchmark::kMillisecond);
}
// Timed by the clock on the wall: the calling thread only waits.
BENCHMARK(BM_SolutionToPrint)->Apply(PageCaseArgs)->UseRealTime();
BENCHMARK(BM_SolveUnbounded)->Apply(PageCaseArgs);

}  // namespace
