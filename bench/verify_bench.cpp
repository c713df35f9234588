// verify of one case, in-process, as `zelkan-cli verify FILE` runs it (reading, the counts
// of the cages' candidates, the count of solutions, the rating), on shapes made to exhaust
// it: cages over most of the board or over big blocks, with each operator, and several big
// cages at once. Every case must be answered within the case's time (0.9 s, then the
// answer); `unknown` counts the cases whose verdict the time left unknown, `cut_cages` the
// cages whose candidates it left uncounted. Figures: docs/performance.md, "Hostile
// shapes".
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"

namespace {

struct TBlock {
    int Col, Row, Cols, Rows;
    char Op;
};

// The blocks as cages of the Latin square (r + c) mod N + 1, with the targets it gives
// (a product wrapped in 32 bits, or 2^30 where that is no positive target, which a case
// file cannot hold), every other cell a '=' cage of that square.
std::string CaseText(int N, const std::vector<TBlock>& Blocks) {
    std::string Text = std::to_string(N) + "\n";
    std::vector<bool> Taken(static_cast<size_t>(N * N), false);
    for (const TBlock& B : Blocks) {
        std::string Cells;
        int64_t Sum = 0;
        uint32_t Product = 1;
        std::vector<int> Values;
        for (int R = B.Row; R < B.Row + B.Rows; ++R)
            for (int C = B.Col; C < B.Col + B.Cols; ++C) {
                Cells += (Cells.empty() ? "(" : ",(") + std::to_string(C + 1) + "," + std::to_string(R + 1) + ")";
                const int V = (R + C) % N + 1;
                Values.push_back(V);
                Sum += V;
                Product *= static_cast<uint32_t>(V);
                Taken[static_cast<size_t>(R * N + C)] = true;
            }
        int64_t Target = Sum;
        if (B.Op == 'x') Target = static_cast<int32_t>(Product) > 0 ? static_cast<int32_t>(Product) : 1 << 30;
        if (B.Op == '-' || B.Op == '/') Target = 1;
        if (B.Op == '=') Target = Values.front();
        Text += Cells + "\n" + std::to_string(Target) + " " + B.Op + "\n";
    }
    for (int R = 0; R < N; ++R)
        for (int C = 0; C < N; ++C)
            if (!Taken[static_cast<size_t>(R * N + C)])
                Text += "(" + std::to_string(C + 1) + "," + std::to_string(R + 1) + ")\n" +
                        std::to_string((R + C) % N + 1) + " =\n";
    return Text;
}

std::string CaseFile(const std::string& Name, const std::string& Text) {
    static const std::string Folder = [] {
        char Template[] = "/tmp/zelkan-verify-bench-XXXXXX";
        const char* Made = mkdtemp(Template);
        if (Made == nullptr) std::abort();
        return std::string(Made);
    }();
    const std::string Path = Folder + "/" + Name + ".txt";
    std::ofstream(Path) << Text;
    return Path;
}

void Verify(benchmark::State& State, const std::string& Name, int N, const std::vector<TBlock>& Blocks) {
    const std::string File = CaseFile(Name, CaseText(N, Blocks));
    double Unknown = 0, Cut = 0, Slowest = 0;
    for (auto _ : State) {
        std::ostringstream Out, Err;
        zkcli::TVerifyOptions Options;
        Options.Files = {File};
        Options.Jobs = 1;
        const auto T0 = std::chrono::steady_clock::now();
        const int Status = zkcli::RunVerify(Options, Out, Err);
        const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count();
        Slowest = std::max(Slowest, Ms);
        Unknown = Status == zkcli::exUnknown ? 1 : 0;
        Cut = 0;
        std::istringstream Lines(Out.str());
        for (std::string L; std::getline(Lines, L);)
            if (L.ends_with("candidates unknown, work budget spent")) ++Cut;
    }
    State.counters["unknown"] = Unknown;
    State.counters["cut_cages"] = Cut;
    State.counters["slowest_ms"] = Slowest;
}

struct TShape {
    const char* Name;
    int N;
    std::vector<TBlock> Blocks;
};

const std::vector<TShape>& Shapes() {
    static const std::vector<TShape> All = {
        {"Whole7x7Sum", 7, {{0, 0, 7, 7, '+'}}},
        {"Whole7x7Product", 7, {{0, 0, 7, 7, 'x'}}},
        {"Whole8x8Sum", 8, {{0, 0, 8, 8, '+'}}},
        {"Whole8x8Product", 8, {{0, 0, 8, 8, 'x'}}},
        {"Whole9x9Sum", 9, {{0, 0, 9, 9, '+'}}},
        {"Whole9x9Product", 9, {{0, 0, 9, 9, 'x'}}},
        {"Whole9x9Minus", 9, {{0, 0, 9, 9, '-'}}},
        {"Whole9x9Divide", 9, {{0, 0, 9, 9, '/'}}},
        {"Block4x4ProductOn9x9", 9, {{0, 0, 4, 4, 'x'}}},
        {"Block4x4SumOn9x9", 9, {{0, 0, 4, 4, '+'}}},
        {"Block6x6SumOn9x9", 9, {{0, 0, 6, 6, '+'}}},
        {"Block6x6ProductOn9x9", 9, {{0, 0, 6, 6, 'x'}}},
        {"Block7x7ProductOn9x9", 9, {{0, 0, 7, 7, 'x'}}},
        {"EightRowsProductOn9x9", 9, {{0, 0, 9, 8, 'x'}}},
        {"FourBlocks4x4Product", 9, {{0, 0, 4, 4, 'x'}, {4, 0, 4, 4, 'x'}, {0, 4, 4, 4, 'x'}, {4, 4, 4, 4, 'x'}}},
        {"FourBlocks4x4Sum", 9, {{0, 0, 4, 4, '+'}, {4, 0, 4, 4, '+'}, {0, 4, 4, 4, '+'}, {4, 4, 4, 4, '+'}}},
        {"SixBlocks4x3Sum",
         9,
         {{0, 0, 4, 3, '+'}, {4, 0, 4, 3, '+'}, {0, 3, 4, 3, '+'}, {4, 3, 4, 3, '+'}, {0, 6, 4, 3, '+'},
          {4, 6, 4, 3, '+'}}},
    };
    return All;
}

const bool Registered = [] {
    for (const TShape& S : Shapes())
        benchmark::RegisterBenchmark(S.Name, [&S](benchmark::State& State) { Verify(State, S.Name, S.N, S.Blocks); })
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
