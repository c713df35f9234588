#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "generator/CageFillings.h"
#include "generator/Grader.h"
#include "generator/HumanSolver.h"
#include "generator/SolutionCounter.h"
#include "support/TestSupport.h"

namespace {

struct TGradedCase {
    const char* Name;
    std::string Text;
    int32_t Level;
};
void PrintTo(const TGradedCase& C, std::ostream* Out) { *Out << C.Name; }

// Small boards, each stuck at the level below its own at one point.
const TGradedCase GradedCases[] = {
    // The three single cells and the fillings of the other cages settle every cell.
    {"cage fillings",
     "4\n(1,1),(2,1),(3,1)\n7 +\n(4,1)\n3 =\n(1,2),(1,3)\n6 +\n(2,2),(2,3),(2,4)\n8 +\n(3,2)\n3 =\n"
     "(4,2),(3,3),(4,3)\n2 x\n(1,4)\n3 =\n(3,4),(4,4)\n2 -\n",
     1},
    // The sample case: with the fillings alone row 4 is stuck; the 1- cage in it can only be
    // (1,2), (2,1) or (2,3), so its 2 lies in that row and (4,4) cannot hold 2.
    {"cage in a line",
     "4\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n(1,2),(1,3)\n12 x\n(2,2),(3,2),(2,3)\n6 +\n"
     "(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n(3,4)\n4 =\n",
     2},
    // Row 2 is stuck at 1,2 / 3,4 / 1,2 / 2,3,4 with its first and third cell in different
    // cages: only the pair they form takes the 2 from the last cell.
    {"naked pair",
     "4\n(1,1),(1,2),(1,3)\n6 +\n(2,1),(3,1),(4,1)\n7 +\n(2,2),(3,2)\n2 -\n(4,2),(2,3),(3,3),(4,3),(4,4)\n12 +\n"
     "(1,4)\n4 =\n(2,4)\n2 =\n(3,4)\n3 =\n",
     3},
    // Two long sums leave every line with two or more candidates in each open cell and no
    // pair to use: only an assumption gets on.
    {"trial and error",
     "4\n(1,1),(2,1),(3,1),(4,1),(4,2),(4,3)\n15 +\n(1,2)\n4 =\n(2,2)\n2 =\n"
     "(3,2),(1,3),(2,3),(3,3),(3,4),(4,4)\n14 +\n(1,4),(2,4)\n4 /\n",
     4},
};

class GraderLevels : public ::testing::TestWithParam<TGradedCase> {};

TEST_P(GraderLevels, NeedsItsLevelAndNoLess) {
    const TGradedCase& Case = GetParam();
    TWindowFixture W;
    W.LoadText(Case.Text);
    ASSERT_TRUE(W.Messages().empty());
    const TGrade Grade = GradePuzzle(W.F().BoardSize, W.F().Cages);
    EXPECT_EQ(Grade.Level, Case.Level);
    EXPECT_GT(Grade.Steps[static_cast<size_t>(Case.Level)], 0);
    for (int32_t Above = Case.Level + 1; Above <= 4; ++Above) EXPECT_EQ(Grade.Steps[static_cast<size_t>(Above)], 0);
    EXPECT_EQ(GradeLevel(W.F().BoardSize, W.F().Cages), Case.Level);
    const TCountResult Count = CountSolutions(W.F().BoardSize, W.F().Cages, 2);
    ASSERT_EQ(Count.Solutions, 1);
    EXPECT_EQ(GradeLevel(W.F().BoardSize, W.F().Cages, &Count.First), Case.Level);

    const zkgen::TPuzzleShape Shape = zkgen::BuildShape(W.F().BoardSize, W.F().Cages);
    if (Case.Level > 1) {
        zkgen::THumanSolver Below(Shape);
        EXPECT_EQ(Below.Solve(Case.Level - 1), Case.Level) << "solved without its level";
    }
    if (Case.Level < 4) {
        zkgen::THumanSolver AtLevel(Shape);
        EXPECT_EQ(AtLevel.Solve(Case.Level), Case.Level);
        for (zkgen::TDomain D : AtLevel.Domains()) EXPECT_EQ(zkgen::PopCount(D), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GraderLevels, ::testing::ValuesIn(GradedCases), [](const auto& Info) {
    std::string Name = Info.param.Name;
    for (char& C : Name)
        if (C == ' ') C = '_';
    return Name;
});

// Row 1 is two 3+ cages: every cell keeps 1 and 2 and no cell runs out of values, but the
// row has no place left for 3 or 4. The fillings alone must see the contradiction.
TEST(HumanSolver, ALineWithNoPlaceForAValueIsAContradiction) {
    std::vector<TCagerec> Cages = {MakeCage({{0, 0}, {1, 0}}, '+', 3), MakeCage({{2, 0}, {3, 0}}, '+', 3)};
    for (int R = 1; R < 4; ++R) Cages.push_back(MakeCage({{0, R}, {1, R}, {2, R}, {3, R}}, '+', 10));
    const zkgen::TPuzzleShape Shape = zkgen::BuildShape(4, Cages);
    zkgen::THumanSolver Solver(Shape);
    EXPECT_EQ(Solver.Solve(1), 0);
    for (zkgen::TDomain D : Solver.Domains()) EXPECT_GE(zkgen::PopCount(D), 2);
}

TEST(Grader, NoRatingWithoutExactlyOneSolution) {
    TWindowFixture W;
    // Two 2x2 blocks of sums leave the top rows free to swap.
    W.LoadText(
        "4\n(1,1),(2,1),(1,2),(2,2)\n10 +\n(3,1),(4,1),(3,2),(4,2)\n10 +\n"
        "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n");
    ASSERT_TRUE(W.Messages().empty());
    EXPECT_EQ(GradePuzzle(4, W.F().Cages).Level, 0);
    EXPECT_EQ(GradeLevel(4, W.F().Cages), 0);
    auto Impossible = W.F().Cages;
    Impossible[0].Target = 17;  // beyond 4 + 3 + 4 + 3
    EXPECT_EQ(GradePuzzle(4, Impossible).Level, 0);
    EXPECT_EQ(GradeLevel(4, Impossible), 0);
}

// A board handed over as the one solution is taken only when it is a board of the
// puzzle's size; anything else is no solution at all, and the grader counts for itself.
TEST(Grader, ABoardOfAnotherSizeIsNotTakenForTheSolution) {
    TWindowFixture W;
    W.LoadText(
        "4\n(1,1),(2,1),(1,2),(2,2)\n10 +\n(3,1),(4,1),(3,2),(4,2)\n10 +\n"
        "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n");
    ASSERT_TRUE(W.Messages().empty());
    const TCountResult Count = CountSolutions(4, W.F().Cages, 1);
    ASSERT_EQ(Count.Solutions, 1);
    TBoardArray Short = Count.First;
    Short.pop_back();
    TBoardArray Ragged = Count.First;
    Ragged[2].pop_back();
    const TBoardArray* const Boards[] = {&Short, &Ragged, nullptr};
    for (const TBoardArray* Board : Boards)
        EXPECT_EQ(GradeLevel(4, W.F().Cages, Board), 0);
}

TEST(Grader, LevelNamesRoundTrip) {
    for (int32_t L = 1; L <= 4; ++L) EXPECT_EQ(LevelOfName(LevelName(L)), L);
    EXPECT_EQ(LevelName(0), "");
    EXPECT_EQ(LevelName(5), "");
    EXPECT_EQ(LevelOfName("Hard"), 0);
    EXPECT_EQ(LevelName(3), "hard");
}

}  // namespace
