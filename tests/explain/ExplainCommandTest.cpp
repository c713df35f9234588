/*
 * Runs the explain command inside the test process and compares its exit status, output lines and
 * error lines with expected text. Each test hands its arguments to Cli, which gives zkcli::RunCli
 * string streams in place of the console and returns what was written. The plain form prints a
 * numbered line per step and then two closing lines, the rating and the hardest step; the JSON
 * form prints an object per step and folds both closing lines into one object. A puzzle that
 * cannot be explained yields a nonzero status instead of a path.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/CliApp.h"
#include "support/TestSupport.h"

namespace {

struct TResult {
    int Status;
    std::vector<std::string> Out, Err;
};

// The input stream is empty and the streams are local, so calls share no text and a test can run
// the command twice and compare the results.
TResult Cli(const std::vector<std::string>& Args) {
    std::istringstream In;
    std::ostringstream Out, Err;
    const int Status = zkcli::RunCli(Args, In, Out, Err);
    return {Status, OutputLines(Out.str()), OutputLines(Err.str())};
}

// The sample case rates medium: one step of the path binds a cage's 2 to its row.
TEST(ExplainCommand, ThePathEndsWithTheRatingAndItsHardestStep) {
    const TResult R = Cli({"explain", FixturePath("example4.txt")});
    EXPECT_EQ(R.Status, 0);
    EXPECT_TRUE(R.Err.empty());
    // Stops on too little output, because size() is unsigned and size() - 2 would wrap round to a
    // huge index.
    ASSERT_GE(R.Out.size(), 3u);
    EXPECT_EQ(R.Out[0], "1. level 1 (cage fillings): Cage 4= at (3,4) holds 4 alone, so (3,4) is 4");
    EXPECT_EQ(R.Out[9],
              "10. level 2 (cage in a line): Cage 2/ at (1,1): every filling puts 2 in row 1, so no other cell of "
              "row 1 holds 2");
    EXPECT_EQ(R.Out[R.Out.size() - 2], "rating: medium");
    EXPECT_EQ(R.Out.back(),
              "hardest step: 10, level 2 (medium): Cage 2/ at (1,1): every filling puts 2 in row 1, so no other "
              "cell of row 1 holds 2");
    // Leaves out the two closing lines. Searching backwards from position 0 can match at the very
    // start alone, so the line at index 9 has to begin with "10. level ".
    for (size_t I = 0; I + 2 < R.Out.size(); ++I)
        EXPECT_EQ(R.Out[I].rfind(std::to_string(I + 1) + ". level ", 0), 0u) << R.Out[I];
}

TEST(ExplainCommand, JsonLinesCarryTheSameSteps) {
    const TResult Plain = Cli({"explain", FixturePath("example4.txt")});
    const TResult R = Cli({"explain", "--json", FixturePath("example4.txt")});
    EXPECT_EQ(R.Status, 0);
    // One line fewer than the plain form, as the rating and the hardest step share the last
    // object.
    ASSERT_EQ(R.Out.size(), Plain.Out.size() - 1);
    for (size_t I = 0; I + 1 < R.Out.size(); ++I) {
        const auto J = nlohmann::json::parse(R.Out[I]);
        EXPECT_EQ(J["step"], I + 1);
        // The plain line puts its number, level and rule before the same sentence, so the JSON
        // text is looked for inside it.
        EXPECT_NE(Plain.Out[I].find(J["text"].get<std::string>()), std::string::npos);
    }
    const auto First = nlohmann::json::parse(R.Out[0]);
    EXPECT_EQ(First["cage"], nlohmann::json::parse("[[3,4]]"));
    // JSON cells are one-based [column,row] pairs like those in the sentences: (3,4) becomes
    // [3,4].
    EXPECT_EQ(First["set"], nlohmann::json::parse(R"({"cell":[3,4],"value":4})"));
    const auto Pair = nlohmann::json::parse(R.Out[1]);
    EXPECT_EQ(Pair["remove"], nlohmann::json::parse(R"([{"cell":[1,1],"values":[3]},{"cell":[2,1],"values":[3]}])"));
    const auto Last = nlohmann::json::parse(R.Out.back());
    EXPECT_EQ(Last["rating"], "medium");
    // Counts steps from one, so 10 is the step at index 9.
    EXPECT_EQ(Last["hardest"], 10);
    EXPECT_EQ(Last["level"], 2);
}

TEST(ExplainCommand, TheHardSampleNeedsTrialAndError) {
    const TResult R = Cli({"explain", std::string(ZELKAN_CASES) + "/hard9x9.txt"});
    EXPECT_EQ(R.Status, 0);
    ASSERT_GE(R.Out.size(), 2u);
    EXPECT_EQ(R.Out[R.Out.size() - 2], "rating: extreme");
    EXPECT_EQ(R.Out.back().rfind("hardest step: ", 0), 0u);
    // Pins the level and the "If" that opens a trial sentence, leaving the step's number and cells
    // open.
    EXPECT_NE(R.Out.back().find(", level 4 (extreme): If "), std::string::npos) << R.Out.back();
}

TEST(ExplainCommand, BadInput) {
    // Status 1 means the puzzle does not have exactly one solution, 2 that the file could not be
    // used, 3 that the work budget ran out. For 1 and 3 the verdict goes to the output, as an
    // object under --json; for 2 the output stays empty.
    struct {
        std::vector<std::string> Args;
        int Status;
        std::vector<std::string> Out;
    } const Cases[] = {
        {{"explain", FixturePath("cli-several4.txt")}, 1, {"This puzzle has more than one solution"}},
        {{"explain", "--json", FixturePath("cli-several4.txt")},
         1,
         {R"({"verdict":"several","text":"This puzzle has more than one solution"})"}},
        {{"explain", FixturePath("cli-none4.txt")}, 1, {"This puzzle has no solution"}},
        {{"explain", FixturePath("no-such-case.txt")}, 2, {}},
        {{"explain", FixturePath("cli-bad-lines.txt")}, 2, {}},
        // One cage over the whole board: without a bound the count ran for 80 s and more.
        {{"explain", FixturePath("whole-board6.txt")}, 3, {"unknown: work budget of 20000000 steps spent"}},
        {{"explain", "--json", FixturePath("whole-board6.txt")},
         3,
         {R"({"verdict":"unknown","text":"unknown: work budget of 20000000 steps spent"})"}},
    };
    for (const auto& Case : Cases) {
        const TResult R = Cli(Case.Args);
        EXPECT_EQ(R.Status, Case.Status) << Case.Args.back();
        EXPECT_EQ(R.Out, Case.Out) << Case.Args.back();
    }
    // The reader's messages come as they are, with control bytes shown as escapes.
    const TResult Bad = Cli({"explain", FixturePath("cli-bad-lines.txt")});
    ASSERT_FALSE(Bad.Err.empty());
    EXPECT_EQ(Bad.Err.front(), "zelkan-cli: Error in line(1,1),(0,2)\\x01");
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // fail the comparison.
    for (const std::string& Line : Bad.Err)
        for (char C : Line) EXPECT_GE(static_cast<unsigned char>(C), 0x20) << Line;
}

}  // namespace
