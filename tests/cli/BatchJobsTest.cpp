// Batches on several jobs write exactly what one job writes, byte for byte and in the
// same order: reports, diagnostics, exit status and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct TRun {
    int Status;
    std::string Out, Err;
};

TRun RunWithJobs(Strings Args, const std::string& Jobs) {
    Args.push_back("--jobs");
    Args.push_back(Jobs);
    std::istringstream In;
    std::ostringstream Out, Err;
    const int Status = zkcli::RunCli(Args, In, Out, Err);
    return {Status, Out.str(), Err.str()};
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> Files(const std::string& Dir) {
    std::map<std::string, std::string> Out;
    for (const auto& Entry : std::filesystem::directory_iterator(Dir)) {
        std::ifstream In(Entry.path(), std::ios::binary);
        std::stringstream S;
        S << In.rdbuf();
        Out[Entry.path().filename().string()] = S.str();
    }
    return Out;
}

std::string Replace(std::string Text, const std::string& From, const std::string& To) {
    for (size_t At = Text.find(From); At != std::string::npos; At = Text.find(From, At + To.size()))
        Text.replace(At, From.size(), To);
    return Text;
}

// Cases of every kind of outcome: solved, several solutions, none, lines that do not
// read, a file that is missing, and 9 x 9 cases that take a while, so that jobs finish
// out of order.
const Strings Cases = {FixturePath("example4.txt"),
                       FixturePath("cli-several4.txt"),
                       std::string(ZELKAN_BENCH_CASES) + "/public9x9-3.txt",
                       FixturePath("cli-none4.txt"),
                       FixturePath("cli-bad-lines.txt"),
                       FixturePath("no-such-case.txt"),
                       std::string(ZELKAN_BENCH_CASES) + "/public9x9-8.txt",
                       std::string(ZELKAN_BENCH_CASES) + "/public9x9-1.txt",
                       FixturePath("example4.txt"),
                       std::string(ZELKAN_CASES) + "/medium6x6.txt"};

TEST(BatchJobs, SolveAndVerifyReportWhatOneJobReports) {
    for (const char* Command : {"solve", "verify"}) {
        Strings Args{Command};
        Args.insert(Args.end(), Cases.begin(), Cases.end());
        const TRun One = RunWithJobs(Args, "1");
        EXPECT_EQ(One.Status, 2) << Command;  // the missing file and the bad lines
        ASSERT_NE(One.Out.find("public9x9-8.txt:"), std::string::npos) << Command;
        for (const char* Jobs : {"2", "5", "64"}) {
            SCOPED_TRACE(std::string(Command) + " with " + Jobs + " jobs");
            const TRun Many = RunWithJobs(Args, Jobs);
            EXPECT_EQ(Many.Status, One.Status);
            EXPECT_EQ(Many.Out, One.Out);
            EXPECT_EQ(Many.Err, One.Err);
        }
    }
}

TEST(BatchJobs, GenerateWritesTheFilesAndLinesOfOneJob) {
    struct TCase {
        const char* What;
        Strings Args;
        int Status;
    };
    const TCase Runs[] = {
        {"a run that succeeds",
         {"generate", "--size", "6", "--difficulty", "hard", "--count", "16", "--seed", "40"},
         0},
        // Seed 1 gives a puzzle and seed 2 none: one job stops there, and so must several,
        // though they have made later puzzles meanwhile.
        {"a run that stops",
         {"generate", "--size", "5", "--difficulty", "hard", "--max-cage", "2", "--count", "6", "--seed", "1"},
         1},
    };
    for (const TCase& C : Runs) {
        SCOPED_TRACE(C.What);
        TTempDir D;
        Strings OneArgs = C.Args, ManyArgs = C.Args;
        OneArgs.insert(OneArgs.end(), {"-o", D.Dir() + "one"});
        ManyArgs.insert(ManyArgs.end(), {"-o", D.Dir() + "many"});
        const TRun One = RunWithJobs(OneArgs, "1");
        const TRun Many = RunWithJobs(ManyArgs, "4");
        EXPECT_EQ(One.Status, C.Status) << One.Err;
        EXPECT_EQ(Many.Status, One.Status);
        EXPECT_EQ(Replace(Many.Out, D.Dir() + "many", D.Dir() + "one"), One.Out);
        EXPECT_EQ(Many.Err, One.Err);
        const auto Made = Files(D.Dir() + "one");
        EXPECT_FALSE(Made.empty());
        EXPECT_EQ(Files(D.Dir() + "many"), Made);
    }
}

}  // namespace
