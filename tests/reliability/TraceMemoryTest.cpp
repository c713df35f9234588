// `zelkan-cli solve --trace` streams the listing and the trace as they are made: its peak
// memory stays small however long the trace (the bound of a million lines is reached by
// the hard sample and most of the bench cases). Each solve is a process of its own, so its
// high-water mark is its own.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Hostile.h"
#include "support/NineByNineCases.h"

namespace {

struct TTracedRun {
    int Status = -1;
    long PeakMb = -1;
    size_t Lines = 0;
    std::vector<std::string> Last;  // the last lines written
};

TTracedRun RunTraced(const std::string& File) {
    TTracedRun Run;
    int Pipe[2];
    if (pipe(Pipe) != 0) return Run;
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(Pipe[1], 1);
        close(Pipe[0]);
        close(Pipe[1]);
        execl(ZELKAN_CLI, ZELKAN_CLI, "solve", "--trace", File.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(Pipe[1]);
    std::string Line;
    char Buffer[65536];
    for (ssize_t Got; (Got = read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
        for (ssize_t I = 0; I < Got; ++I) {
            if (Buffer[I] != '\n') {
                Line += Buffer[I];
                continue;
            }
            ++Run.Lines;
            Run.Last.push_back(Line);
            if (Run.Last.size() > 12) Run.Last.erase(Run.Last.begin());
            Line.clear();
        }
    close(Pipe[0]);
    int Status = 0;
    rusage Usage{};
    if (wait4(Child, &Status, 0, &Usage) != Child) return Run;
    Run.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    Run.PeakMb = Usage.ru_maxrss / 1024;
    return Run;
}

class TracedSolveMemory : public ::testing::TestWithParam<std::string> {};

TEST_P(TracedSolveMemory, StaysUnderFiftyMegabytes) {
    const TTracedRun Run = RunTraced(GetParam());
    ASSERT_EQ(Run.Status, 0) << GetParam();
    ASSERT_GE(Run.Last.size(), 10u);
    // "Solved" and the nine rows close the output; a trace past the bound ends in its line.
    EXPECT_EQ(Run.Last[Run.Last.size() - 10], "Solved");
    if (Run.Lines > 1'000'000) {
        EXPECT_EQ(Run.Last[Run.Last.size() - 11], "Trace stopped after 1000000 lines");
    }
    RecordProperty("PeakMegabytes", std::to_string(Run.PeakMb));
    std::printf("%s: %zu lines, peak resident memory %ld MB\n", GetParam().c_str(), Run.Lines, Run.PeakMb);
    EXPECT_LT(Run.PeakMb, 50 + SanitizerSlackMb);
}

INSTANTIATE_TEST_SUITE_P(NineByNine, TracedSolveMemory, ::testing::ValuesIn(NineByNineCases()), CaseTestName);

}  // namespace
