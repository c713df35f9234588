// verify on cases made to exhaust it: every one ends within its work budget and its memory,
// with a report that says what is known.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Hostile.h"
#include "cli/Commands.h"
#include "generator/SolutionCounter.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

Strings Lines(const std::string& S) {
    Strings Out;
    std::istringstream In(S);
    for (std::string L; std::getline(In, L);) Out.push_back(L);
    return Out;
}

// Cols x Rows cells at the top left, one '+' cage with the sum the Latin square
// (r + c) mod N + 1 gives them; every other cell a '=' cage of that square.
std::string BlockCase(int N, int Cols, int Rows) {
    std::string Cage, Rest;
    int Sum = 0;
    for (int R = 0; R < N; ++R)
        for (int C = 0; C < N; ++C) {
            const std::string Cell = "(" + std::to_string(C + 1) + "," + std::to_string(R + 1) + ")";
            const int V = (R + C) % N + 1;
            if (C < Cols && R < Rows) {
                Cage += (Cage.empty() ? "" : ",") + Cell;
                Sum += V;
            } else {
                Rest += Cell + "\n" + std::to_string(V) + " =\n";
            }
        }
    return std::to_string(N) + "\n" + Cage + "\n" + std::to_string(Sum) + " +\n" + Rest;
}

struct TExhausting {
    const char* Name;
    std::string Case;
};
void PrintTo(const TExhausting& C, std::ostream* Out) { *Out << C.Name; }

class VerifyBudget : public ::testing::TestWithParam<TExhausting> {};

// Each of these once ran for minutes (a whole-board cage printed nothing in 280 s): the
// count stops at its budget and says so, with a status of its own.
TEST_P(VerifyBudget, CountStopsAtItsBudgetAndSaysSo) {
    const TExhausting& C = GetParam();
    TTempDir Temp;
    const std::string File = Temp.Write("case.txt", C.Case);
    std::ostringstream Out, Err;
    const int Status = zkcli::RunVerify({{File}, 2}, Out, Err);
    const Strings Got = Lines(Out.str());
    ASSERT_GE(Got.size(), 2u);
    EXPECT_EQ(Got[Got.size() - 2],
              "solutions: unknown, work budget of " + std::to_string(zkcli::VerifyWorkBudget) + " steps spent");
    EXPECT_EQ(Got.back(), "verdict: unknown");
    EXPECT_EQ(Status, zkcli::exUnknown);
    EXPECT_EQ(Err.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Exhausting, VerifyBudget,
                         ::testing::Values(TExhausting{"Whole6x6Sum", BlockCase(6, 6, 6)},
                                           TExhausting{"Whole9x9Sum", BlockCase(9, 9, 9)}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Over several files an unknown count outranks a negative verdict, and bad input
// outranks both.
TEST(VerifyBudget, UnknownRanksBetweenBadInputAndNegative) {
    TTempDir Temp;
    const std::string Unknown = Temp.Write("unknown.txt", BlockCase(6, 6, 6));
    const std::string None = Temp.Write("none.txt",
                                        "4\n(1,1),(2,1),(3,1),(4,1)\n11 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n"
                                        "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n");
    const std::string Bad = Temp.Write("bad.txt", "4\n(1,1)\n1 =\n");
    struct TCase {
        std::vector<std::string> Files;
        int Status;
    };
    for (const TCase& C : {TCase{{None, Unknown}, zkcli::exUnknown}, TCase{{Unknown, None}, zkcli::exUnknown},
                           TCase{{Unknown, Bad}, zkcli::exBadInput}, TCase{{Bad, Unknown}, zkcli::exBadInput}}) {
        std::ostringstream Out, Err;
        EXPECT_EQ(zkcli::RunVerify({C.Files, 2}, Out, Err), C.Status) << C.Files[0] << " " << C.Files[1];
    }
}

// The counter's own budget: it stops just past it, and answers nothing it does not know.
TEST(VerifyBudget, CounterStopsJustPastTheBudget) {
    std::vector<TCagerec> Cages(1);
    for (int R = 0; R < 6; ++R)
        for (int C = 0; C < 6; ++C) Cages[0].Cells.push_back(MakeCage({{C, R}}, '+', 0).Cells[0]);
    Cages[0].Op = '+';
    Cages[0].Target = 126;
    const int64_t Budget = 1'000'000;
    const TCountResult Got = CountSolutions(6, Cages, 2, Budget);
    EXPECT_TRUE(Got.Unknown);
    EXPECT_FALSE(Got.Complete);
    EXPECT_EQ(Got.Solutions, 0);
    EXPECT_TRUE(Got.First.empty());
    EXPECT_GT(Got.Work, Budget);
    EXPECT_LT(Got.Work, Budget + Budget / 10);  // one cage revision's scan past it at most
    // Without a budget the same call keeps its old answer on a case it can finish.
    const TCountResult Small = CountSolutions(4,
                                              {MakeCage({{0, 0},
                                                         {1, 0},
                                                         {2, 0},
                                                         {3, 0},
                                                         {0, 1},
                                                         {1, 1},
                                                         {2, 1},
                                                         {3, 1},
                                                         {0, 2},
                                                         {1, 2},
                                                         {2, 2},
                                                         {3, 2},
                                                         {0, 3},
                                                         {1, 3},
                                                         {2, 3},
                                                         {3, 3}},
                                                        '+', 40)},
                                              0, Budget);
    EXPECT_FALSE(Small.Unknown);
    EXPECT_EQ(Small.Solutions, 576);  // every Latin square of order 4
}

// Blocks at the corner of a 9 x 9 (27 s, 30 s and over a minute once): answered in full,
// or past the candidate limit and the budget, but never beyond them.
TEST(VerifyBudget, LargeBlocksEndWithinTheBudget) {
    TTempDir Temp;
    for (const auto& [Cols, Rows] : std::vector<std::pair<int, int>>{{4, 3}, {6, 2}, {5, 3}}) {
        std::ostringstream Out, Err;
        const int Status = zkcli::RunVerify({{Temp.Write("block.txt", BlockCase(9, Cols, Rows))}, 2}, Out, Err);
        const Strings Got = Lines(Out.str());
        ASSERT_FALSE(Got.empty());
        if (Status == zkcli::exUnknown)
            EXPECT_EQ(Got.back(), "verdict: unknown") << Cols << "x" << Rows;
        else
            EXPECT_EQ(Got.back(), "verdict: unique") << Cols << "x" << Rows;
    }
}

// One cell listed 40,000 times (a 240 KB file) once took 3.29 GB: the cage is refused
// before anything quadratic in its length is built.
TEST(VerifyMemory, RepeatedCellStaysWithinTheReadersMemory) {
    TTempDir Temp;
    std::string Text = "4\n" + Repeat("(1,1),", 40000) + "\n5 +\n";
    const std::string File = Temp.Write("repeat.txt", Text);
    const long Before = PeakRssMb();
    std::ostringstream Out, Err;
    const int Status = zkcli::RunVerify({{File}, 2}, Out, Err);
    EXPECT_LE(PeakRssMb() - Before, 64 + SanitizerSlackMb);
    EXPECT_EQ(Status, zkcli::exBadInput);
    EXPECT_EQ(Lines(Out.str()).back(), "verdict: none");
}

}  // namespace
