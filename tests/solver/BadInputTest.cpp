// Cases that are not puzzles: cages that overlap, leave cells out, break their operator's
// cell count or have targets that no tuple meets, and spread cages of nine or ten cells on
// 9 x 9. The solve must end with its memo line (or the candidate limit's message) and
// leave the window usable.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Reference.h"
#include "SolverTestUtil.h"
#include "support/TestSupport.h"

#ifndef ZELKAN_BENCH_CASES
#define ZELKAN_BENCH_CASES "bench/cases"
#endif

namespace {

using Strings = std::vector<std::string>;
const std::string NotSolved = "Not solved, check puzzle definition";

struct TBadCase {
    const char* Name;
    std::string Text;
    Strings SolveMessages;  // message boxes during the solve
};

class BadInput : public ::testing::TestWithParam<TBadCase> {};

// Every board cell named by exactly one cage, once.
bool CoveredOnce(const TForm1& F) {
    std::vector<int> Seen(static_cast<size_t>(F.BoardSize * F.BoardSize), 0);
    for (const TCagerec& Cage : F.Cages)
        for (const TCellrec& Cell : Cage.Cells) ++Seen[static_cast<size_t>(Cell.Row * F.BoardSize + Cell.Col)];
    for (int S : Seen)
        if (S != 1) return false;
    return true;
}

// The answer and the board must be those of the plain algorithm, where the cages cover the
// board; where they do not, no board is a solution.
TEST_P(BadInput, EndsLikeThePlainAlgorithm) {
    const TBadCase& C = GetParam();
    TWindowFixture W;
    W.LoadText(C.Text);
    TForm1& F = W.F();
    std::vector<TCagerec> Plain = F.Cages;
    W.Face.Clear();
    for (int Round = 0; Round < 2; ++Round) {
        W.Face.Clear();
        F.SolveBtn.Click();
        EXPECT_EQ(W.Messages(), C.SolveMessages);
    }
    W.Face.Clear();
    for (TCagerec& Cage : Plain) {
        bool Overflow = false;
        ref::BuildCandidates(Cage, F.BoardSize, Overflow);
    }
    TBoardArray Board = EmptyBoard(F.BoardSize);
    const bool Solved = ref::Search(Plain, F.BoardSize, Board, nullptr).Solved && CoveredOnce(F);
    EXPECT_EQ(F.Memo2.Lines.Items_().back(), Solved ? "Solved" : NotSolved);
    for (const TCagerec& Cage : F.Cages)
        for (const TCellrec& Cell : Cage.Cells) {
            const char Shown = F.BoardGrid.Cells(Cell.Col, Cell.Row)[0];
            EXPECT_EQ(Shown, Solved ? static_cast<char>('0' + BoardAt(Board, Cell.Col, Cell.Row)) : ' ');
        }
    EXPECT_TRUE(F.UserPlaying);
}

const std::string Head = "4\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n";
const std::string Tail = "(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n(3,4)\n4 =\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        // (2,2) in two cages; the cells then reach 16 before the last cage, which is not read.
        TBadCase{"SharedCell", Head + "(1,2),(1,3),(2,2)\n36 x\n(2,2),(3,2),(2,3)\n6 +\n" + Tail, {}},
        TBadCase{"SharedCellWithClash", Head + "(1,2),(1,3),(2,2)\n12 x\n(2,2),(3,2),(2,3)\n6 +\n" + Tail, {}},
        TBadCase{"CellsLeftOut", Head + "(1,2),(1,3)\n12 x\n(2,2),(3,2),(2,3)\n6 +\n(3,3),(4,3),(4,4)\n6 x\n", {}},
        TBadCase{
            "CellListedTwice",
            "4\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2),(4,2)\n13 +\n(1,2),(1,3)\n12 x\n(2,2),(3,2),(2,3)\n6 +\n" + Tail,
            {}},
        TBadCase{"MinusOfThreeCells",
                 Head + "(1,2),(1,3),(2,2)\n1 -\n(3,2),(2,3)\n5 +\n" + Tail,
                 {"Minus operator with more than two cells?"}},
        TBadCase{"EqualsOfThreeCells",
                 Head + "(1,2),(1,3)\n12 x\n(2,2),(3,2),(2,3)\n6 +\n(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4),(3,4)\n4 =\n",
                 {}},
        TBadCase{"TargetNoTupleMeets",
                 "4\n(1,1),(2,1)\n9 /\n(3,1),(4,1),(4,2)\n9 +\n(1,2),(1,3)\n12 x\n"
                 "(2,2),(3,2),(2,3)\n6 +\n" +
                     Tail,
                 {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// public9x9-1 with three of its cages made one spread '+' cage of nine cells (three rows
// of the bottom right corner), its target the sum of their values in the puzzle's
// solution: still a puzzle, with a large cage.
TEST(BadInput, NineCellSpreadCageOnNineByNine) {
    TWindowFixture W;
    W.F().LoadCaseFile(ZELKAN_BENCH_CASES "/public9x9-1.txt");
    W.F().SolveBtn.Click();
    ASSERT_EQ(W.F().Memo2.Lines.Items_().back(), "Solved");
    const std::vector<std::pair<int, int>> Cells = {{5, 6}, {6, 6}, {7, 6}, {8, 6}, {6, 7},
                                                    {7, 7}, {8, 7}, {7, 8}, {8, 8}};
    int Sum = 0;
    for (const auto& [C, R] : Cells) Sum += W.F().BoardGrid.Cells(C, R)[0] - '0';
    std::string Text = ReadFile(ZELKAN_BENCH_CASES "/public9x9-1.txt");
    const std::vector<std::string> Removed = {"(7,8),(8,8),(9,8),(8,9),(9,9)\n864 x\n", "(8,7),(9,7)\n2 -\n",
                                              "(6,7),(7,7)\n14 +\n"};
    for (const std::string& R : Removed) {
        const size_t At = Text.find(R);
        ASSERT_NE(At, std::string::npos);
        Text.erase(At, R.size());
    }
    Text += "(6,7),(7,7),(8,7),(9,7),(7,8),(8,8),(9,8),(8,9),(9,9)\n" + std::to_string(Sum) + " +\n";
    W.LoadText(Text);
    ASSERT_TRUE(W.Messages().empty());
    W.F().SolveBtn.Click();
    EXPECT_EQ(W.F().Memo2.Lines.Items_().back(), "Solved");
    EXPECT_GT(W.F().Cages.back().Cells[0].Candidates.size(), 100000u);
    W.Face.Clear();
    W.F().CheckBtn.Click();
    EXPECT_EQ(W.Messages(), Strings{"You did it!  Congratulations!"});
}

// Ten cells spread over ten different lines accept more candidates than the limit: the
// solve stops with the message, no search, and the window goes on.
TEST(BadInput, TenCellSpreadCageStopsAtTheCandidateLimit) {
    TWindowFixture W;
    std::string Text = "9\n(1,1),(2,2),(3,3),(4,4),(5,5),(6,6),(7,7),(8,8),(9,9),(1,9)\n50 +\n";
    W.LoadText(Text);
    W.Face.Clear();
    W.F().Verbosebox.SetChecked(true);
    const Strings Before = W.F().Memo2.Lines.Items_();
    W.F().SolveBtn.Click();
    EXPECT_EQ(W.Face.Events,
              (std::vector<THeadlessEvent>{{THeadlessEvent::Cursor, "hourglass", 0},
                                           {THeadlessEvent::Message, "Too many candidates for cage at (1,1)", 0},
                                           {THeadlessEvent::Cursor, "default", 0}}));
    Strings Expected = Before;
    Expected.push_back(NotSolved);
    EXPECT_EQ(W.F().Memo2.Lines.Items_(), Expected);
    EXPECT_EQ(W.F().LastSearchSteps, 0);
    EXPECT_TRUE(W.F().CandidateLimitHit);
    EXPECT_TRUE(W.F().Cages[0].Cells[0].Candidates.empty());
    EXPECT_TRUE(W.F().UserPlaying);
}

// A cell added to a cage of public9x9-1 that already holds it in another: the search then
// runs on a board whose undo can wipe other cages' values. It must still end.
TEST(BadInput, SharedCellOnNineByNineEnds) {
    TWindowFixture W;
    std::string Text = ReadFile(ZELKAN_BENCH_CASES "/public9x9-1.txt");
    const std::string From = "(3,1),(4,1),(5,1),(6,1)\n27 +\n", To = "(3,1),(4,1),(5,1),(6,1),(2,1)\n28 +\n";
    Text.replace(Text.find(From), From.size(), To);
    W.LoadText(Text);
    W.F().SolveBtn.Click();
    const std::string Last = W.F().Memo2.Lines.Items_().back();
    EXPECT_TRUE(Last == "Solved" || Last == NotSolved) << Last;
    EXPECT_TRUE(W.F().UserPlaying);
}

}  // namespace
