// The program's parser holds only the command that a line names first; whatever the line,
// it must answer as the parser with every command does: the same status, the same bytes on
// standard output and on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// One row of the table. Name becomes part of the test's own name, so it must be unique within the
// table and made of letters, digits or underscores; gtest refuses to register anything else.
struct TLine {
    const char* Name;
    Strings Args;           // "@name" is the fixture of that name, "%name" a path in a folder of the test's own
    std::string Input = {};  // standard input, for "script -"
    // gtest finds this by argument-dependent lookup when it prints a parameter. Without it a
    // failure would show the row as raw bytes, pointers among them, instead of its name.
    friend void PrintTo(const TLine& L, std::ostream* Os) { *Os << L.Name; }
};

// What one run gives back to its caller. Files that a command writes are not part of it, so the
// comparison below rests on the status and the two streams.
struct TAnswer {
    int Status;
    std::string Out, Err;
};

// Runs the program inside this process. Each call has streams of its own: the second run reads
// Input from its start again, even if the first used it up, and the output of one run cannot mix
// with the other's.
TAnswer Answer(const Strings& Args, const std::string& Input, zkcli::TCommandBuild Build) {
    std::istringstream In(Input);
    std::ostringstream Out, Err;
    const int Status = zkcli::RunCli(Args, In, Out, Err, Build);
    return {Status, Out.str(), Err.str()};
}

class NamedCommandAlone : public ::testing::TestWithParam<TLine> {};

TEST_P(NamedCommandAlone, AnswersAsTheParserWithEveryCommand) {
    // One folder serves both runs. A path made from "%name" is then the same text each time, so
    // messages that quote it can be compared byte for byte; a folder for each run would make them
    // differ.
    const TTempDir D;
    Strings Args;
    for (const std::string& A : GetParam().Args) {
        // Only a mark in first place is replaced: "@example4.txt" becomes the fixture's path and
        // "%made" becomes "made" below D.Path, while "--trace" goes through as it stands. An empty
        // argument has no mark to look at and is passed on empty, which the row SolveAnEmptyName
        // needs.
        if (!A.empty() && A[0] == '@')
            Args.push_back(FixturePath(A.substr(1)));
        else if (!A.empty() && A[0] == '%')
            Args.push_back((D.Path / A.substr(1)).string());
        else
            Args.push_back(A);
    }
    // Every first: what a command writes is there again for the second run, which then
    // meets the same files.
    const TAnswer Every = Answer(Args, GetParam().Input, zkcli::TCommandBuild::Every);
    // Args and Input are the same as above, so Build is the only argument in which the two calls
    // differ.
    const TAnswer Alone = Answer(Args, GetParam().Input, zkcli::TCommandBuild::NamedOnly);
    // EXPECT rather than ASSERT, so that a failing row reports the status and both streams
    // together; a wrong status is easier to explain with the text of standard error beside it.
    EXPECT_EQ(Alone.Status, Every.Status);
    EXPECT_EQ(Alone.Out, Every.Out);
    EXPECT_EQ(Alone.Err, Every.Err);
    // A line that neither says nor makes anything would pass above whatever the parser did.
    EXPECT_TRUE(!Every.Out.empty() || !Every.Err.empty() || !std::filesystem::is_empty(D.Path));
}

// Some numbers sit on both sides of a border: 9223372036854775807 is the largest signed 64-bit
// value and 9223372036854775808 is one past it; 18446744073709551615 and 18446744073709551616 do
// the same for unsigned 64 bits. "010" is 8 when read as octal and 10 as decimal, so a parser that
// reads it differently can be noticed. A new row must give the same output on each run, and must
// print something or leave something in the test's folder, or the checks above fail.
INSTANTIATE_TEST_SUITE_P(
    Table, NamedCommandAlone,
    ::testing::Values(
        // Lines the command takes as they stand.
        TLine{"Solve", {"solve", "@example4.txt"}},
        TLine{"SolveTraced", {"solve", "@example4.txt", "--trace"}},
        TLine{"SolveTracedWithALimit", {"solve", "--trace", "--trace-limit", "5", "@example4.txt"}},
        TLine{"SolveTwoCasesOnTwoJobs", {"solve", "@example4.txt", "--jobs=2", "@cli-several4.txt"}},
        TLine{"SolveAFileNamedAsACommand", {"solve", "@example4.txt", "verify", "@cli-none4.txt"}},
        TLine{"SolveAFileNamedAsAnOption", {"solve", "--", "--trace"}},
        TLine{"VerifyWithALimit", {"verify", "--limit", "1000", "@cli-several4.txt"}},
        TLine{"VerifyWithTheLimitTwice", {"verify", "--limit", "5", "@example4.txt", "--limit=6"}},
        TLine{"VerifyBadLines", {"verify", "@cli-bad-lines.txt", "--jobs", "1"}},
        TLine{"ScriptFromStandardInput", {"script", "-"}, "load " + FixturePath("example4.txt") + "\nclick solve\nbogus\n"},
        TLine{"GenerateWithEveryOption",
              {"generate", "--size", "4", "--difficulty", "hard", "--seed", "5", "--count", "2", "--max-cage", "3",
               "-o", "%made", "--jobs", "2"}},
        TLine{"GenerateWithTheSizeTwice", {"generate", "--size", "5", "--seed", "1", "--size=4", "-o%made"}},
        TLine{"Explain", {"explain", "@example4.txt"}},
        TLine{"ExplainAsJson", {"explain", "--json", "@example4.txt"}},
        TLine{"RenderWithTheSolution", {"render", "-o", "%board.png", "@example4.txt", "--solution"}},
        // --stats is left out: its times differ from run to run.
        TLine{"SolveWithEveryOption",
              {"solve", "@example4.txt", "--jobs", "2", "--trace-limit", "9223372036854775807", "--trace",
               "@cli-none4.txt"}},
        TLine{"SolveAFlagTwice", {"solve", "--trace", "@example4.txt", "--trace"}},
        TLine{"SolveAFileNamedAfterItself", {"solve", "solve"}},
        TLine{"SolveAnEmptyName", {"solve", ""}},
        TLine{"SolveAfterTheEndOfTheCommand", {"solve", "@example4.txt", "++", "@cli-none4.txt"}},
        TLine{"VerifyWithTheLargestLimit", {"verify", "@cli-several4.txt", "--limit", "9223372036854775807"}},
        TLine{"VerifyWithALimitWrittenInOctal", {"verify", "--limit", "010", "@cli-several4.txt"}},
        TLine{"VerifyWithALimitTooLarge", {"verify", "--limit", "9223372036854775808", "@cli-several4.txt"}},
        TLine{"GenerateWithTheLargestSeed",
              {"generate", "--seed", "18446744073709551615", "--size", "4", "-o", "%made"}},
        TLine{"GenerateWithASeedTooLarge",
              {"generate", "--seed", "18446744073709551616", "--size", "4", "-o", "%made"}},
        TLine{"GenerateWithAJobsWrittenInOctal", {"generate", "--size", "4", "--seed", "3", "--jobs", "07", "-o", "%made"}},
        TLine{"GenerateIntoBothNames", {"generate", "--size", "4", "--seed", "3", "-o", "%a", "--output", "%b"}},
        TLine{"GenerateIntoAnOptionsName", {"generate", "--size", "4", "--seed", "3", "-o", "--count"}},
        TLine{"GenerateWithAFile", {"generate", "--size", "4", "@example4.txt"}},
        TLine{"GenerateTheDefaultFolder", {"generate", "--size", "4", "--seed", "8", "--count", "0"}},
        // Lines the parser has something to say about.
        TLine{"ProgramHelp", {"--help"}},
        TLine{"NothingAtAll", {}},
        TLine{"VersionAmongOthers", {"--version", "--help"}},
        TLine{"UnknownCommand", {"play", "@example4.txt"}},
        TLine{"CommandHelp", {"solve", "-h"}},
        TLine{"CommandHelpAfterAFile", {"verify", "@example4.txt", "--help"}},
        TLine{"HelpOfEachCommand", {"generate", "--help"}},
        TLine{"BookHelp", {"book", "--help"}},
        TLine{"VersionAfterACommand", {"solve", "--version"}},
        TLine{"SolveWithoutAFile", {"solve"}},
        TLine{"NoJobs", {"solve", "--jobs", "0", "@example4.txt"}},
        TLine{"NegativeTraceLimit", {"solve", "--trace-limit", "-1", "@example4.txt"}},
        TLine{"AFlagGivenAValue", {"solve", "--trace=yes", "@example4.txt"}},
        TLine{"UnknownOption", {"verify", "--fast", "@example4.txt"}},
        TLine{"LimitWithoutANumber", {"verify", "@example4.txt", "--limit"}},
        TLine{"ScriptWithTwoFiles", {"script", "a", "b"}},
        TLine{"RenderWithoutOutput", {"render", "@example4.txt"}},
        TLine{"RenderThenAnotherCommand", {"render", "@example4.txt", "-o", "%b.png", "generate", "--size", "4"}},
        TLine{"GenerateTooLarge", {"generate", "--size", "10", "-o", "%made"}},
        TLine{"GenerateWithoutASize", {"generate", "--seed", "1", "-o", "%made"}},
        TLine{"GenerateUnknownDifficulty", {"generate", "--size", "4", "--difficulty", "impossible"}},
        TLine{"BookWithoutACount", {"book", "--size", "4", "-o", "%book.pdf"}},
        TLine{"BookTooLong", {"book", "--size", "4", "--count", "2000", "-o", "%book.pdf"}},
        TLine{"ExplainTwoFiles", {"explain", "@example4.txt", "@cli-several4.txt"}},
        TLine{"ExplainAfterExplain", {"explain", "@example4.txt", "explain"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
