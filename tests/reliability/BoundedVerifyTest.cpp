// verify on cases made to exhaust it: every one ends within its work budget and its memory,
// with a report that says what is known.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Hostile.h"
#include "cli/Commands.h"
#include "cli/ExplainCommand.h"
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
// (r + c) mod N + 1 gives them (for 'x' the product, wrapped in 32 bits, or 2^30 where
// that is no positive target); every other cell a '=' cage of that square.
std::string BlockCase(int N, int Cols, int Rows, char Op = '+') {
    std::string Cage, Rest;
    int Sum = 0;
    uint32_t Product = 1;
    for (int R = 0; R < N; ++R)
        for (int C = 0; C < N; ++C) {
            const std::string Cell = "(" + std::to_string(C + 1) + "," + std::to_string(R + 1) + ")";
            const int V = (R + C) % N + 1;
            if (C < Cols && R < Rows) {
                Cage += (Cage.empty() ? "" : ",") + Cell;
                Sum += V;
                Product *= static_cast<uint32_t>(V);
            } else {
                Rest += Cell + "\n" + std::to_string(V) + " =\n";
            }
        }
    const int32_t Wrapped = static_cast<int32_t>(Product);
    const int32_t Target = Op == '+' ? Sum : Wrapped > 0 ? Wrapped : 1 << 30;
    return std::to_string(N) + "\n" + Cage + "\n" + std::to_string(Target) + " " + Op + "\n" + Rest;
}

// Several blocks of Cols x Rows cells side by side from the top left, each a cage of Op,
// the rest as above.
std::string BlocksCase(int N, int Cols, int Rows, char Op, int Count) {
    std::string Text = std::to_string(N) + "\n";
    std::vector<bool> Taken(static_cast<size_t>(N * N), false);
    for (int B = 0; B < Count; ++B) {
        const int C0 = (B * Cols) % (N - N % Cols), R0 = (B * Cols) / (N - N % Cols) * Rows;
        std::string Cells;
        uint32_t Product = 1;
        for (int R = R0; R < R0 + Rows; ++R)
            for (int C = C0; C < C0 + Cols; ++C) {
                Cells += (Cells.empty() ? "(" : ",(") + std::to_string(C + 1) + "," + std::to_string(R + 1) + ")";
                Product *= static_cast<uint32_t>((R + C) % N + 1);
                Taken[static_cast<size_t>(R * N + C)] = true;
            }
        const int32_t Wrapped = static_cast<int32_t>(Product);
        Text += Cells + "\n" + std::to_string(Wrapped > 0 ? Wrapped : 1 << 30) + " " + Op + "\n";
    }
    for (int R = 0; R < N; ++R)
        for (int C = 0; C < N; ++C)
            if (!Taken[static_cast<size_t>(R * N + C)])
                Text += "(" + std::to_string(C + 1) + "," + std::to_string(R + 1) + ")\n" +
                        std::to_string((R + C) % N + 1) + " =\n";
    return Text;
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

// Product cages whose candidates alone took from seventeen seconds to more than a minute
// to count: verify stops counting them at its time, says which counts are not known and
// still counts every small cage, and the count of solutions is then unknown too.
struct TTimedOut {
    const char* Name;
    std::string Case;
    size_t BigCages;    // the first cages of the case, each past what the time allows
    size_t SmallCages;  // the cells given by '=' cages after them
};
void PrintTo(const TTimedOut& C, std::ostream* Out) { *Out << C.Name; }

class VerifyTime : public ::testing::TestWithParam<TTimedOut> {};

TEST_P(VerifyTime, CandidateCountsStopAtTheTimeAndSaySo) {
    const TTimedOut& C = GetParam();
    TTempDir Temp;
    const std::string File = Temp.Write("case.txt", C.Case);
    std::ostringstream Out, Err;
    const int Status = zkcli::RunVerify({{File}, 2}, Out, Err);
    const Strings Got = Lines(Out.str());
    size_t Unknown = 0, Small = 0;
    for (const std::string& L : Got) {
        EXPECT_EQ(L.rfind("message:", 0), std::string::npos) << L;  // no limit was reached
        if (L.rfind("cage ", 0) != 0) continue;
        if (L.ends_with(", candidates unknown, work budget spent"))
            ++Unknown;
        else if (L.find(": = ") != std::string::npos && L.ends_with(", 1 candidate"))
            ++Small;
        else
            ADD_FAILURE() << L;
    }
    EXPECT_EQ(Unknown, C.BigCages);
    EXPECT_EQ(Small, C.SmallCages);
    ASSERT_GE(Got.size(), 2u);
    EXPECT_EQ(Got[Got.size() - 2],
              "solutions: unknown, work budget of " + std::to_string(zkcli::VerifyWorkBudget) + " steps spent");
    EXPECT_EQ(Got.back(), "verdict: unknown");
    EXPECT_EQ(Status, zkcli::exUnknown);
    EXPECT_EQ(Err.str(), "");
}

// explain of the same cases ends as its budget ends, and says so.
TEST_P(VerifyTime, ExplainEndsUnknownAndSaysSo) {
    const TTimedOut& C = GetParam();
    TTempDir Temp;
    const std::string File = Temp.Write("case.txt", C.Case);
    std::ostringstream Out, Err;
    const int Status = zkcli::RunExplain({File, false}, Out, Err);
    EXPECT_EQ(Lines(Out.str()),
              Strings{"unknown: work budget of " + std::to_string(zkcli::VerifyWorkBudget) + " steps spent"});
    EXPECT_EQ(Status, zkcli::exUnknown);
}

INSTANTIATE_TEST_SUITE_P(Hostile, VerifyTime,
                         ::testing::Values(TTimedOut{"Whole9x9Product", BlockCase(9, 9, 9, 'x'), 1, 0},
                                           TTimedOut{"Whole8x8Product", BlockCase(8, 8, 8, 'x'), 1, 0},
                                           TTimedOut{"Block8x8ProductOn9x9", BlockCase(9, 8, 8, 'x'), 1, 17},
                                           TTimedOut{"Block7x7ProductOn9x9", BlockCase(9, 7, 7, 'x'), 1, 32},
                                           TTimedOut{"EightRowsProductOn9x9", BlockCase(9, 9, 8, 'x'), 1, 9},
                                           TTimedOut{"FourBlocks4x4Product", BlocksCase(9, 4, 4, 'x', 4), 4, 17}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The case that first showed the candidate counts outside the time: a 4 x 4 block of 'x'
// on a 9 x 9, otherwise given, which took a second and a half for that count alone. It is
// past the candidate limit; within the time that is what verify says, otherwise that the
// count is unknown; either way the verdict stands only on a count of solutions made.
TEST(VerifyTime, BlockProductIsPastTheLimitOrUnknown) {
    TTempDir Temp;
    const std::string File = Temp.Write("case.txt", BlockCase(9, 4, 4, 'x'));
    std::ostringstream Out, Err;
    const int Status = zkcli::RunVerify({{File}, 2}, Out, Err);
    const Strings Got = Lines(Out.str());
    ASSERT_GE(Got.size(), 3u);
    const std::string Cage = "cage 1 at (1,1): x 870912000, ";
    if (Got[0] == "message: Too many candidates for cage at (1,1)") {
        EXPECT_EQ(Got[1], Cage + "0 candidates");
    } else {
        EXPECT_EQ(Got[0], Cage + "candidates unknown, work budget spent");
        EXPECT_EQ(Got.back(), "verdict: unknown");
        EXPECT_EQ(Status, zkcli::exUnknown);
    }
}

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
