/*
 * Runs whole command lines through the program in-process and checks the exit status and which of
 * the two streams the text goes to. Wrong usage must give status 2 with standard output left
 * empty, help and version go to standard output with status 0, and a few commands are run with
 * their options against fixture puzzles. A second table gives each number once with leading zeros
 * and once without and wants the same answer to both. The last test applies only to a build that
 * cannot draw pictures.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "cli/Commands.h"
#include "support/CliCall.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct TUsage {
    const char* Name;
    Strings Args;
    friend void PrintTo(const TUsage& U, std::ostream* Os) { *Os << U.Name; }
};

class UsageErrors : public ::testing::TestWithParam<TUsage> {};

TEST_P(UsageErrors, GiveStatusTwoAndAMessageOnStandardError) {
    const TCall C = Call(GetParam().Args);
    EXPECT_EQ(C.Status, 2);
    // Standard output must stay empty on a usage error, so that a caller who pipes it onwards
    // never takes a message for a result.
    EXPECT_EQ(C.Out, "");
    EXPECT_NE(C.Err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, UsageErrors,
    ::testing::Values(TUsage{"NoCommand", {}}, TUsage{"UnknownCommand", {"play"}},
                      TUsage{"UnknownOption", {"solve", "--fast", FixturePath("example4.txt")}},
                      TUsage{"SolveWithoutFile", {"solve"}}, TUsage{"ScriptWithTwoFiles", {"script", "a", "b"}},
                      TUsage{"LimitBelowTwo", {"verify", "--limit", "1", FixturePath("example4.txt")}},
                      TUsage{"LimitNotANumber", {"verify", "--limit", "many", FixturePath("example4.txt")}},
                      TUsage{"RenderWithoutOutput", {"render", FixturePath("example4.txt")}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CommandLine, HelpForTheProgramAndEachCommandGoesToStandardOutput) {
    const TCall Top = Call({"--help"});
    EXPECT_EQ(Top.Status, 0);
    for (const char* Command : {"script", "solve", "verify", "render"}) {
        EXPECT_NE(Top.Out.find(Command), std::string::npos) << Command;
        const TCall Sub = Call({Command, "--help"});
        EXPECT_EQ(Sub.Status, 0);
        // The usage line must name the program and the command together; the command's name alone
        // could also come from a general help text.
        EXPECT_NE(Sub.Out.find(std::string("zelkan-cli ") + Command), std::string::npos) << Sub.Out;
        EXPECT_NE(Sub.Out.find("Exit status"), std::string::npos);
    }
    const TCall Version = Call({"--version"});
    EXPECT_EQ(Version.Status, 0);
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // text starts with the program's name without fixing what follows it.
    EXPECT_EQ(Version.Out.rfind("zelkan-cli ", 0), 0u);
    // Alone it is answered before the parser is built; among other options, by the parser.
    const TCall ParsedVersion = Call({"--version", "--help"});
    EXPECT_EQ(ParsedVersion.Status, 0);
    EXPECT_EQ(ParsedVersion.Out, Version.Out);
    EXPECT_EQ(Version.Err, "");
}

TEST(CommandLine, CommandsRunWithTheirOptions) {
    const TCall Script = Call({"script", "-"}, "load " + FixturePath("example4.txt") + "\nbogus\n");
    EXPECT_EQ(Script.Status, 2);
    EXPECT_EQ(Script.Out, "{\"scriptError\":\"line 2: bogus\"}\n");

    const TCall Solve = Call({"solve", "--stats", FixturePath("example4.txt")});
    EXPECT_EQ(Solve.Status, 0);
    // The grid stands alone on standard output even with --stats; the figures go to standard
    // error, so the solution can be piped without them.
    EXPECT_EQ(Solve.Out, "1234\n3412\n4123\n2341\n");
    EXPECT_NE(Solve.Err.find("candidates"), std::string::npos);

    // The limit of 1000 lies above the 576 solutions expected, so the count is not cut short. More
    // than one solution is status 1, apart from the 2 of a usage error.
    const TCall Verify = Call({"verify", "--limit", "1000", FixturePath("cli-several4.txt")});
    EXPECT_EQ(Verify.Status, 1);
    EXPECT_NE(Verify.Out.find("solutions: 576\n"), std::string::npos);
}

// Two spellings of one command line, which may differ only in the zeros before their numbers; any
// other difference would make the comparison meaningless.
struct TNumberForms {
    const char* Name;
    Strings WithZeros, Plain;  // "%name" is a path in a folder of the test's own
    friend void PrintTo(const TNumberForms& F, std::ostream* Os) { *Os << F.Name; }
};

class LeadingZeros : public ::testing::TestWithParam<TNumberForms> {};

// Every number option is decimal as its help says: a leading 0 changes nothing (the
// parser's conversion would take "010" as octal 8 and refuse "09").
TEST_P(LeadingZeros, ReadTheNumberAsWithoutThem) {
    const TTempDir D;
    // Takes Args by value, since the test's parameter is const and must keep its marks. Both lines
    // resolve "%new" to the same path, so the file names they print can be equal; the second run
    // therefore meets the files of the first.
    auto Resolve = [&](Strings Args) {
        for (std::string& A : Args)
            if (!A.empty() && A[0] == '%') A = (D.Path / A.substr(1)).string();
        return Args;
    };
    const TCall Plain = Call(Resolve(GetParam().Plain));
    const TCall WithZeros = Call(Resolve(GetParam().WithZeros));
    // Two lines refused in the same way would be equal and prove nothing, so the plain one must
    // first be accepted. Status 1 is allowed because verify gives it for a puzzle with several
    // solutions.
    ASSERT_NE(Plain.Status, 2) << Plain.Err;
    EXPECT_EQ(WithZeros.Status, Plain.Status);
    EXPECT_EQ(WithZeros.Out, Plain.Out);
    EXPECT_EQ(WithZeros.Err, Plain.Err);
}

// "010" tells the bases apart, as octal would make it 8, and "09" is no octal number at all.
// "0007" or "04" have the same value in both bases and check only that the zeros are accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, LeadingZeros,
    ::testing::Values(
        TNumberForms{"VerifyLimit",
                     {"verify", "--limit", "010", FixturePath("cli-several4.txt")},
                     {"verify", "--limit", "10", FixturePath("cli-several4.txt")}},
        TNumberForms{"TraceLimit",
                     {"solve", "--trace", "--trace-limit", "0007", FixturePath("example4.txt")},
                     {"solve", "--trace", "--trace-limit", "7", FixturePath("example4.txt")}},
        TNumberForms{"GenerateSeedNotOctal", {"generate", "--size", "4", "--seed", "09", "-o", "%new"},
                     {"generate", "--size", "4", "--seed", "9", "-o", "%new"}},
        TNumberForms{"GenerateEveryNumber",
                     {"generate", "--size", "04", "--seed", "010", "--count", "02", "--max-cage", "03", "--jobs", "01",
                      "-o", "%new"},
                     {"generate", "--size", "4", "--seed", "10", "--count", "2", "--max-cage", "3", "--jobs", "1", "-o",
                      "%new"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CommandLine, RenderSaysSoWhenTheBuildHasNoQtFace) {
    if (zkcli::RenderAvailable()) GTEST_SKIP() << "this build draws pictures";
    TTempDir D;
    const TCall C = Call({"render", FixturePath("example4.txt"), "-o", D.Dir() + "board.png"});
    EXPECT_EQ(C.Status, 2);
    EXPECT_NE(C.Err.find("not available"), std::string::npos);
    // A refusal must come without leaving an empty or partial picture behind.
    EXPECT_FALSE(std::filesystem::exists(D.Path / "board.png"));
}

}  // namespace
