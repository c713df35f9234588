// The player's aids on the window's thread: a new puzzle from the choice to the board, the
// error marks after each key, and saving progress.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "game/ErrorMarks.h"
#include "game/GameSession.h"
#include "game/NewPuzzle.h"
#include "game/ProgressStore.h"
#include "generator/Generator.h"
#include "platform/headless/HeadlessFace.h"
#include "ui/U_Zelkan2.h"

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

}  // namespace
