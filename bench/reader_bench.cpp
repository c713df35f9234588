// Reading case files with no window: the reader that takes lines in pieces beside the one
// written plainly (every line copied, every cell kept; kept with the reader's tests), on a
// real case and on files near the size limit made of the shapes that cost most.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "LineByLineReader.h"
#include "model/CaseReader.h"

namespace {

std::string FileText(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

std::string Filled(const std::string& Head, const std::string& Unit, const std::string& Tail) {
    std::string Text = Head;
    while (Text.size() + Unit.size() + Tail.size() <= CaseFileLimit - 64) Text += Unit;
    return Text + Tail;
}

const std::string& Shape(int64_t Which) {
    static const std::string Texts[] = {
        FileText(std::string(ZELKAN_BENCH_CASES) + "/public9x9-1.txt"),
        Filled("4\n", " \n1 +\n", ""),
        Filled("4\n(1,1)", "(1,1)", "\n1 +\n"),
        Filled("", "{ a comment of a line\n", "4\n(1,1)\n1 =\n"),
    };
    return Texts[Which];
}

void ShapeNames(benchmark::internal::Benchmark* B) {
    B->ArgNames({"shape"});
    for (int S = 0; S < 4; ++S) B->Arg(S);
}

void ReadInPieces(benchmark::State& State) {
    const std::string& Text = Shape(State.range(0));
    for (auto _ : State) benchmark::DoNotOptimize(ReadCase(Text).Puzzle.Cages.size());
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Text.size()));
}

void ReadLineByLinePlainly(benchmark::State& State) {
    const std::string& Text = Shape(State.range(0));
    for (auto _ : State) benchmark::DoNotOptimize(ReadLineByLine(Text).Puzzle.Cages.size());
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Text.size()));
}

}  // namespace

// Shapes: 0 a 9 x 9 case, 1 cages without cells, 2 one cell listed millions of times,
// 3 comment lines; all but the first 16 MiB.
BENCHMARK(ReadInPieces)->Apply(ShapeNames)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLineByLinePlainly)->Apply(ShapeNames)->Unit(benchmark::kMillisecond);
