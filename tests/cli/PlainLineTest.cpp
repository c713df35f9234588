// Which lines the program reads without the parser, and what it reads from them. That
// they then run as the parser's would is CommandBuildTest's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/PlainLine.h"

namespace {

using Strings = std::vector<std::string>;
using zkcli::TPlainLine;

TEST(PlainLine, SolveTakesItsFilesAndOptionsInAnyOrder) {
    TPlainLine L;
    ASSERT_TRUE(zkcli::ReadPlainLine({"solve", "a.txt"}, L));
    EXPECT_EQ(L.Command, TPlainLine::Solve);
    EXPECT_EQ(L.SolveOptions.Files, Strings{"a.txt"});
    // Compared with a freshly made options object rather than with fixed numbers, so a changed
    // default needs no change here.
    const zkcli::TSolveOptions Defaults;
    EXPECT_EQ(L.SolveOptions.Trace, Defaults.Trace);
    EXPECT_EQ(L.SolveOptions.Stats, Defaults.Stats);
    EXPECT_EQ(L.SolveOptions.TraceLimit, Defaults.TraceLimit);
    EXPECT_EQ(L.SolveOptions.Jobs, Defaults.Jobs);

    // L still holds the first line's result. The file list below has no "a.txt" in it, so a read
    // must replace what was there and not add to it. "verify" is just a file name here, as only
    // the first word is taken as the command.
    ASSERT_TRUE(zkcli::ReadPlainLine(
        {"solve", "--stats", "a", "--trace", "verify", "--jobs", "3", "--trace-limit", "0", "b"}, L));
    EXPECT_EQ(L.Command, TPlainLine::Solve);
    EXPECT_EQ(L.SolveOptions.Files, (Strings{"a", "verify", "b"}));
    EXPECT_TRUE(L.SolveOptions.Stats);
    EXPECT_TRUE(L.SolveOptions.Trace);
    EXPECT_EQ(L.SolveOptions.Jobs, 3);
    // 0 is accepted as a trace limit, though the same number is refused for --jobs.
    EXPECT_EQ(L.SolveOptions.TraceLimit, 0);
}

TEST(PlainLine, VerifyTakesItsLimitUpToTheLargest) {
    TPlainLine L;
    ASSERT_TRUE(zkcli::ReadPlainLine({"verify", "x", "--limit", "9223372036854775807", "--jobs", "1", "y"}, L));
    EXPECT_EQ(L.Command, TPlainLine::Verify);
    EXPECT_EQ(L.VerifyOptions.Files, (Strings{"x", "y"}));
    // The largest signed 64-bit value must be taken exactly; a reader that tests for overflow one
    // step too early would refuse it.
    EXPECT_EQ(L.VerifyOptions.Limit, INT64_MAX);
    EXPECT_EQ(L.VerifyOptions.Jobs, 1);
}

TEST(PlainLine, GenerateKeepsItsDefaultsAndSaysWhetherASeedWasGiven) {
    TPlainLine L;
    ASSERT_TRUE(zkcli::ReadPlainLine({"generate", "--size", "4"}, L));
    EXPECT_EQ(L.Command, TPlainLine::Generate);
    const zkcli::TGenerateOptions Defaults;
    EXPECT_EQ(L.GenerateOptions.Size, 4);
    // A separate flag is needed because each value of Seed, 0 included, is a seed that someone
    // could ask for.
    EXPECT_FALSE(L.GenerateOptions.SeedGiven);
    EXPECT_EQ(L.GenerateOptions.Difficulty, Defaults.Difficulty);
    EXPECT_EQ(L.GenerateOptions.Count, Defaults.Count);
    EXPECT_EQ(L.GenerateOptions.MaxCage, Defaults.MaxCage);
    EXPECT_EQ(L.GenerateOptions.Output, Defaults.Output);

    // Reads into the same L as before and sets each option to something that can be told apart.
    // The seed is the largest unsigned 64-bit value, which would not fit a signed conversion, and
    // size 9 is the largest allowed.
    ASSERT_TRUE(zkcli::ReadPlainLine({"generate", "--difficulty", "extreme", "--seed", "18446744073709551615", "-o",
                                      "new", "--count", "5", "--size", "9", "--max-cage", "2", "--jobs", "2"},
                                     L));
    EXPECT_EQ(L.GenerateOptions.Size, 9);
    EXPECT_EQ(L.GenerateOptions.Difficulty, "extreme");
    EXPECT_TRUE(L.GenerateOptions.SeedGiven);
    EXPECT_EQ(L.GenerateOptions.Seed, UINT64_MAX);
    EXPECT_EQ(L.GenerateOptions.Output, "new");
    EXPECT_EQ(L.GenerateOptions.Count, 5);
    EXPECT_EQ(L.GenerateOptions.MaxCage, 2);
    EXPECT_EQ(L.GenerateOptions.Jobs, 2);
}

// A line that must be left to the parser. That is not the same as a wrong line: some rows are
// valid commands written in a form the short reader does not take.
struct TRefused {
    const char* Name;
    Strings Args;
    friend void PrintTo(const TRefused& R, std::ostream* Os) { *Os << R.Name; }
};

class PlainLineRefuses : public ::testing::TestWithParam<TRefused> {};

// The parser has something to say about each, or takes it in a way of its own.
TEST_P(PlainLineRefuses, ALineForTheParser) {
    TPlainLine L;
    // Set to another command beforehand, so that the None expected below can only come from the
    // call itself.
    L.Command = TPlainLine::Verify;
    EXPECT_FALSE(zkcli::ReadPlainLine(GetParam().Args, L));
    EXPECT_EQ(L.Command, TPlainLine::None);
    // Files read before the refusal must be gone too. In {"solve", "a", "--trace", "--trace"} the
    // word "a" comes before the repeated flag, and it may not stay behind in a result that was
    // refused.
    EXPECT_TRUE(L.SolveOptions.Files.empty());
}

// The reader must refuse whatever it is not sure to read as the parser would: "--jobs=2" and "01"
// have a clear meaning but are still passed on. Others lie just past a border, such as size 10,
// limit 1, or the seed 18446744073709551616, one more than 64 bits can hold. A form that the
// reader learns to accept has to leave this table and should gain a row in CommandBuildTest's.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainLineRefuses,
    ::testing::Values(TRefused{"Nothing", {}}, TRefused{"AloneWithoutAFile", {"solve"}},
                      TRefused{"AnotherCommand", {"render", "a", "-o", "b"}}, TRefused{"Book", {"book", "--size", "4"}},
                      TRefused{"AValueJoinedOn", {"solve", "--jobs=2", "a"}},
                      TRefused{"AValueOutOfRange", {"solve", "a", "--jobs", "0"}},
                      TRefused{"ANumberWithALeadingZero", {"solve", "a", "--jobs", "01"}},
                      TRefused{"ANumberWithASign", {"solve", "a", "--trace-limit", "+5"}},
                      TRefused{"AFlagTwice", {"solve", "a", "--trace", "--trace"}},
                      TRefused{"AnOptionTwice", {"verify", "a", "--limit", "5", "--limit", "5"}},
                      TRefused{"ShortHelp", {"solve", "-h", "a"}}, TRefused{"LongHelp", {"solve", "a", "--help"}},
                      TRefused{"TheEndOfTheOptions", {"solve", "--", "a"}}, TRefused{"AnEmptyWord", {"solve", ""}},
                      TRefused{"TheEndOfTheCommand", {"solve", "a", "++"}},
                      TRefused{"AnOptionOfAnotherCommand", {"solve", "a", "--size", "4"}},
                      TRefused{"ALimitBelowTwo", {"verify", "a", "--limit", "1"}},
                      TRefused{"AnOptionWithoutItsValue", {"verify", "a", "--limit"}},
                      TRefused{"WithoutASize", {"generate", "--seed", "1"}},
                      TRefused{"ASizeTooLarge", {"generate", "--size", "10"}},
                      TRefused{"ADifficultyOfAnotherCase", {"generate", "--size", "4", "--difficulty", "Hard"}},
                      TRefused{"AnOptionAsAFolder", {"generate", "--size", "4", "-o", "--count"}},
                      TRefused{"TheLongNameOfTheFolder", {"generate", "--size", "4", "--output", "x"}},
                      TRefused{"ASeedTooLarge", {"generate", "--size", "4", "--seed", "18446744073709551616"}},
                      TRefused{"AFileForGenerate", {"generate", "--size", "4", "extra"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
