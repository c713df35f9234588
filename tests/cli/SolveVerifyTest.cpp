/*
 * Runs the solve and verify commands in process on case files and checks their status, standard
 * output and standard error. Solve and Verify fill the options, catch both streams and return them
 * as lines; two tables drive the plain outcomes, and single tests cover the trace, statistics, bad
 * input and several files at once. Status 0 stands for a solved or unique case, 1 for one without
 * a solution or with several, and 2 for input that is missing, unreadable or does not read
 * cleanly.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct TResult {
    int Status;
    Strings Out, Err;
};

// TraceLimit keeps its default here, so the test of the limit fills TSolveOptions itself.
TResult Solve(const Strings& Files, bool Trace = false, bool Stats = false) {
    std::ostringstream Out, Err;
    const int Status = zkcli::RunSolve({Files, Trace, Stats}, Out, Err);
    return {Status, OutputLines(Out.str()), OutputLines(Err.str())};
}

// A limit of 2 is enough for a verdict: a second solution already proves that the case is not
// unique.
TResult Verify(const Strings& Files, int64_t Limit = 2) {
    std::ostringstream Out, Err;
    const int Status = zkcli::RunVerify({Files, Limit}, Out, Err);
    return {Status, OutputLines(Out.str()), OutputLines(Err.str())};
}

const std::string Example = FixturePath("example4.txt");
const std::string Several = FixturePath("cli-several4.txt");
// Cages 1 and 2 each force a 1 into the first row, at columns 1 and 2. Every cage has candidates
// of its own, so only the search finds the contradiction.
const std::string None = FixturePath("cli-none4.txt");
const std::string BadLines = FixturePath("cli-bad-lines.txt");
// Reads cleanly, but names a cell in two cages and leaves another in none.
const std::string TwoCages = FixturePath("cli-two-cages4.txt");

// As a terminal gets them: the control bytes of the file escaped.
const Strings BadLinesMessages = {"Error in line(1,1),(0,2)\\x01", "Error in line(2,1),(3,\"\\\xe9",
                                  "Error 2 in line 5\\x09x", "Error, cages do not define all cells"};

// Name becomes the suffix of the test's name, so it must be unique in the table and made of
// letters and digits.
struct TSolveCase {
    const char* Name;
    std::string File;
    int Status;
    Strings Out;
    friend void PrintTo(const TSolveCase& C, std::ostream* Os) { *Os << C.Name; }
};

class SolveCases : public ::testing::TestWithParam<TSolveCase> {};

TEST_P(SolveCases, PrintTheBoardOrTheVerdict) {
    const TSolveCase& C = GetParam();
    const TResult R = Solve({C.File});
    EXPECT_EQ(R.Status, C.Status);
    EXPECT_EQ(R.Out, C.Out);
    // A case without a solution is a verdict on standard output, not an error, so standard error
    // stays empty for it too.
    EXPECT_EQ(R.Err, Strings{});
}

// The first solution in the search order: cage by cage, candidates in ascending order.
INSTANTIATE_TEST_SUITE_P(Table, SolveCases,
                         ::testing::Values(TSolveCase{"Example", Example, 0, {"1234", "3412", "4123", "2341"}},
                                           TSolveCase{"FirstOfSeveral", Several, 0, {"1234", "2143", "3412", "4321"}},
                                           TSolveCase{"NoSolution", None, 1, {"Not solved, check puzzle definition"}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// It reads cleanly; the author hears of the cell on standard error, and no search can
// solve it.
TEST(SolveCommand, CagesThatNameACellTwiceAreNotSolved) {
    const TResult R = Solve({TwoCages});
    EXPECT_EQ(R.Status, 1);
    EXPECT_EQ(R.Out, Strings{"Not solved, check puzzle definition"});
    ASSERT_FALSE(R.Err.empty());
    // Only the cell is looked for; the wording around it is left open.
    EXPECT_NE(R.Err[0].find("(2,4)"), std::string::npos) << R.Err[0];
}

TEST(SolveCommand, ACaseThatDoesNotReadCleanlyIsNotSolved) {
    const TResult R = Solve({BadLines});
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Out, Strings{});
    Strings Want = BadLinesMessages;
    // The reader's messages come first and the command's own refusal last. With a single file the
    // messages carry no file name.
    Want.push_back("zelkan-cli: " + BadLines + ": the case did not read cleanly, not solved");
    EXPECT_EQ(R.Err, Want);
}

TEST(SolveCommand, MissingAndUnreadableFilesAreBadInput) {
    TTempDir D;
    const TResult Missing = Solve({D.Dir() + "nothing.txt"});
    EXPECT_EQ(Missing.Status, 2);
    EXPECT_EQ(Missing.Err, Strings{"zelkan-cli: " + D.Dir() + "nothing.txt: no such case file"});
    // This file opens, but reading it from the start fails with an I/O error. That gives two
    // lines, against the single one for a missing file.
    const TResult Unreadable = Solve({"/proc/self/mem"});
    EXPECT_EQ(Unreadable.Status, 2);
    ASSERT_EQ(Unreadable.Err.size(), 2u);
    EXPECT_EQ(Unreadable.Err[0], "error: Cannot read file \"/proc/self/mem\". Input/output error");
}

TEST(SolveCommand, SeveralCasesAreHeadedByTheirNamesAndTheWorstOutcomeCounts) {
    const TResult R = Solve({Example, None});
    EXPECT_EQ(R.Status, 1);
    // With more than one file each board gets a heading, and a blank line parts the cases.
    EXPECT_EQ(R.Out, (Strings{Example + ":", "1234", "3412", "4123", "2341", "", None + ":",
                              "Not solved, check puzzle definition"}));
    // The bad case comes first here: the success after it must not lower the status from 2. Its
    // messages now start with the file's name.
    const TResult Bad = Solve({BadLines, Example});
    EXPECT_EQ(Bad.Status, 2);
    ASSERT_FALSE(Bad.Err.empty());
    EXPECT_EQ(Bad.Err[0], BadLines + ": " + BadLinesMessages[0]);
}

TEST(SolveCommand, TraceGivesTheListingAndTheSearchBeforeTheBoard) {
    const TResult R = Solve({Example}, true);
    EXPECT_EQ(R.Status, 0);
    ASSERT_GT(R.Out.size(), 20u);
    // Cage 1 (/ 2) and cage 2 (+ 9, an L whose two ends may hold the same value).
    const Strings Head(R.Out.begin(), R.Out.begin() + 17);
    // The 17 lines are 2 + 4 for the first cage, 2 + 7 for the second and the two heading lines of
    // the third. The trace counts cells from 0, so (2,0) is the cage that verify reports at (3,1).
    EXPECT_EQ(Head, (Strings{"Cage at (0,0) operation /, Target 2", "Candidates:", "1,2", "2,1", "2,4", "4,2",
                             "Cage at (2,0) operation +, Target 9", "Candidates:", "2,3,4", "2,4,3", "3,2,4", "3,4,2",
                             "4,1,4", "4,2,3", "4,3,2", "Cage at (0,1) operation x, Target 12", "Candidates:"}));
    const Strings Tail(R.Out.end() - 7, R.Out.end());
    // Cage numbers count from 0 as well: cage 6 is the seventh and last, whose only candidate is
    // its target 4.
    EXPECT_EQ(Tail, (Strings{"Fit OK for Cage #: 6, Candidate #: 0", "Candidate:  4", "Solved", "1234", "3412", "4123",
                             "2341"}));

    // Cages that name a cell twice are traced as any others, and not solved.
    const TResult Uncovered = Solve({TwoCages}, true);
    EXPECT_EQ(Uncovered.Status, 1);
    ASSERT_GT(Uncovered.Out.size(), 20u);
    EXPECT_EQ(Uncovered.Out[0], "Cage at (0,0) operation /, Target 2");
    // The search gets as far as a fit for cage 6 and still ends unsolved, so a fit there alone
    // does not make a solution.
    EXPECT_EQ(Uncovered.Out[Uncovered.Out.size() - 3], "Fit OK for Cage #: 6, Candidate #: 0");
    EXPECT_EQ(Uncovered.Out.back(), "Not solved, check puzzle definition");

    // A failed search ends with the memo's own verdict, not repeated.
    const TResult Failed = Solve({None}, true);
    EXPECT_EQ(Failed.Status, 1);
    ASSERT_GE(Failed.Out.size(), 3u);
    EXPECT_EQ(Failed.Out.back(), "Not solved, check puzzle definition");
    // Cage 0 has just one candidate, so once the search has failed back to it nothing is left to
    // try.
    EXPECT_EQ(Failed.Out[Failed.Out.size() - 3], "Next cage failed, try another candidate  Cage #: 0, Candidate #: 0");
}

TEST(SolveCommand, TraceLimitStopsTheStreamedTraceAndTheSolveGoesOn) {
    const TResult Whole = Solve({Example}, true);
    ASSERT_EQ(Whole.Status, 0);
    // Listing and trace, then "Solved" and the four rows of the board.
    const size_t Written = Whole.Out.size() - 5;
    auto Limited = [&](int64_t Limit) {
        zkcli::TSolveOptions Options{{Example}, true, false};
        Options.TraceLimit = Limit;
        std::ostringstream Out, Err;
        const int Status = zkcli::RunSolve(Options, Out, Err);
        EXPECT_EQ(Status, 0) << Limit;
        EXPECT_EQ(Err.str(), "") << Limit;
        return SplitLines(Out.str());
    };
    // Limit 0 means no limit. A limit equal to the number of lines written cuts nothing, so no
    // notice appears either.
    EXPECT_EQ(Limited(0), Whole.Out);
    EXPECT_EQ(Limited(static_cast<int64_t>(Written)), Whole.Out);
    // The limit counts the candidate listing too: 10 lines are the 6 of the first cage, the two
    // headings of the second and its first two candidates. One less than Written is the smallest
    // cut that must bring the notice.
    for (const int64_t Limit : {int64_t{1}, int64_t{10}, static_cast<int64_t>(Written) - 1}) {
        Strings Expected(Whole.Out.begin(), Whole.Out.begin() + Limit);
        Expected.push_back("Trace stopped after " + std::to_string(Limit) + " lines");
        // The verdict and the four rows of the board are outside the limit and follow the notice.
        Expected.insert(Expected.end(), Whole.Out.end() - 5, Whole.Out.end());
        EXPECT_EQ(Limited(Limit), Expected) << Limit;
    }
}

TEST(SolveCommand, StatsLineCountsTheCandidatesOfTheListing) {
    const TResult Traced = Solve({Example}, true, true);
    ASSERT_EQ(Traced.Err.size(), 1u);
    std::smatch M;
    ASSERT_TRUE(std::regex_match(Traced.Err[0], M,
                                 std::regex(R"((.*): candidates (\d+), search steps (\d+), time \d+\.\d{3} ms)")))
        << Traced.Err[0];
    // The time varies from run to run, so only its form is checked, by the expression above.
    EXPECT_EQ(M[1].str(), Example);
    // 4 + 7 + 2 + 7 + 6 + 6 + 1 candidates, as the listing shows them.
    EXPECT_EQ(std::stoll(M[2].str()), 33);
    int Entered = 0;
    for (const auto& L : Traced.Out) Entered += L.rfind("Entered: ", 0) == 0;
    // The trace gives a lower bound only: the step count may be larger than the number of
    // "Entered: " lines, never smaller.
    EXPECT_GE(std::stoll(M[3].str()), Entered);
    EXPECT_GT(Entered, 0);
    // The board alone on standard output without --trace.
    const TResult Plain = Solve({Example}, false, true);
    EXPECT_EQ(Plain.Out.size(), 4u);
    EXPECT_EQ(Plain.Err.size(), 1u);
}

// Limit is the number of solutions at which counting stops; it decides whether Out holds an exact
// count or "or more".
struct TVerifyCase {
    const char* Name;
    std::string File;
    int64_t Limit;
    int Status;
    Strings Out;
    friend void PrintTo(const TVerifyCase& C, std::ostream* Os) { *Os << C.Name; }
};

class VerifyCases : public ::testing::TestWithParam<TVerifyCase> {};

TEST_P(VerifyCases, ReportCagesCountAndVerdict) {
    const TVerifyCase& C = GetParam();
    const TResult R = Verify({C.File}, C.Limit);
    EXPECT_EQ(R.Status, C.Status);
    // The rating has tests of its own; here the report around it counts.
    Strings Out;
    for (const auto& L : R.Out)
        if (L.rfind("rating: ", 0) != 0) Out.push_back(L);
    EXPECT_EQ(Out, C.Out);
}

// The candidates are the orders of 1, 2, 3 and 4, which add up to 10: 4 x 3 x 2 = 24 for each
// cage.
const Strings SeveralCages = {"cage 1 at (1,1): + 10, 24 candidates", "cage 2 at (1,2): + 10, 24 candidates",
                              "cage 3 at (1,3): + 10, 24 candidates", "cage 4 at (1,4): + 10, 24 candidates"};

Strings Plus(Strings A, const Strings& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Several appears twice to show both forms of the count: limit 2 is reached and gives "2 or more",
// while 1000 is not and gives the exact 576. An unclean case is still reported in full, but its
// status is 2 and not the 1 that its verdict "none" has elsewhere. A cage that has no operation
// shows as "? 0" with 0 candidates.
INSTANTIATE_TEST_SUITE_P(
    Table, VerifyCases,
    ::testing::Values(TVerifyCase{"Unique",
                                  Example,
                                  2,
                                  0,
                                  {"cage 1 at (1,1): / 2, 4 candidates", "cage 2 at (3,1): + 9, 7 candidates",
                                   "cage 3 at (1,2): x 12, 2 candidates", "cage 4 at (2,2): + 6, 7 candidates",
                                   "cage 5 at (3,3): x 6, 6 candidates", "cage 6 at (1,4): - 1, 6 candidates",
                                   "cage 7 at (3,4): = 4, 1 candidate", "solutions: 1", "verdict: unique"}},
                      TVerifyCase{"SeveralAtTheLimit", Several, 2, 1,
                                  Plus(SeveralCages, {"solutions: 2 or more", "verdict: several"})},
                      // Every 4 x 4 Latin square: there are 576.
                      TVerifyCase{"SeveralCountedInFull", Several, 1000, 1,
                                  Plus(SeveralCages, {"solutions: 576", "verdict: several"})},
                      TVerifyCase{"None",
                                  None,
                                  2,
                                  1,
                                  {"cage 1 at (1,1): = 1, 1 candidate", "cage 2 at (2,1): = 1, 1 candidate",
                                   "cage 3 at (3,1): + 7, 2 candidates", "cage 4 at (1,2): + 3, 2 candidates",
                                   "cage 5 at (3,2): + 7, 2 candidates", "cage 6 at (1,3): + 7, 2 candidates",
                                   "cage 7 at (3,3): + 3, 2 candidates", "cage 8 at (1,4): + 3, 2 candidates",
                                   "cage 9 at (3,4): + 7, 2 candidates", "solutions: 0", "verdict: none"}},
                      TVerifyCase{"NotReadCleanly", BadLines, 2, 2,
                                  Plus({"message: " + BadLinesMessages[0], "message: " + BadLinesMessages[1],
                                        "message: " + BadLinesMessages[2], "message: " + BadLinesMessages[3]},
                                       {"cage 1 at (1,1): + 3, 1 candidate", "cage 2 at (2,1): ? 0, 0 candidates",
                                        "solutions: 0", "verdict: none"})}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(VerifyCommand, SeveralFilesAndMissingOnes) {
    TTempDir D;
    // The missing file stands in the middle to show that the run goes on: the last verdict is that
    // of Several. Its status 2 outweighs the 1 for several solutions.
    const TResult R = Verify({Example, D.Dir() + "gone.txt", Several});
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Err, Strings{"zelkan-cli: " + D.Dir() + "gone.txt: no such case file"});
    ASSERT_FALSE(R.Out.empty());
    EXPECT_EQ(R.Out[0], Example + ":");
    EXPECT_EQ(R.Out.back(), "verdict: several");

    const TResult NotUnique = Verify({Example, Several});
    EXPECT_EQ(NotUnique.Status, 1);
    const TResult AllUnique = Verify({Example, Example});
    EXPECT_EQ(AllUnique.Status, 0);
}

}  // namespace
