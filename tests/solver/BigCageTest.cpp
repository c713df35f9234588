// Puzzles with one big sum cage (nine or ten cells, millions of candidates, within the
// candidate limit), made by merging neighbouring cages of generated puzzles: "Solve it"
// plays a board that keeps every rule, the only solution there is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SolverTestUtil.h"
#include "generator/SolutionCounter.h"
#include "support/TestSupport.h"

namespace {

// The rules, read off the board: every row and column holds 1..N once, every cage meets
// its target.
std::vector<std::string> RuleBreaks(const TForm1& F, const TBoardArray& B) {
    std::vector<std::string> Out;
    const int N = F.BoardSize;
    for (int L = 0; L < N; ++L) {
        // Bit V stands for value V. A line has N cells, so a repeated value leaves some other
        // value's bit clear and the mask differs from All.
        unsigned Row = 0, Col = 0;
        for (int I = 0; I < N; ++I) {
            // The board is indexed column first: B[I][L] walks along row L, B[L][I] down column L.
            Row |= 1u << B[static_cast<size_t>(I)][static_cast<size_t>(L)];
            Col |= 1u << B[static_cast<size_t>(L)][static_cast<size_t>(I)];
        }
        // Bits 1 to N, with bit 0 clear: for N = 9, 511 shifted once gives 1022. A stray 0 in a
        // line therefore shows as a break too.
        const unsigned All = ((1u << N) - 1u) << 1;
        if (Row != All) Out.push_back("row " + std::to_string(L + 1));
        if (Col != All) Out.push_back("column " + std::to_string(L + 1));
    }
    for (size_t K = 0; K < F.Cages.size(); ++K) {
        const TCagerec& Cage = F.Cages[K];
        // Ten nines multiply to 3486784401, more than a signed 32-bit integer holds.
        int64_t Sum = 0, Product = 1;
        for (const TCellrec& Cell : Cage.Cells) {
            const int64_t V = B[static_cast<size_t>(Cell.Col)][static_cast<size_t>(Cell.Row)];
            Sum += V;
            Product *= V;
        }
        // The first and last cells are the whole cage for '-' and '/', which need exactly two. The
        // cage must not be empty.
        const int64_t A = B[static_cast<size_t>(Cage.Cells[0].Col)][static_cast<size_t>(Cage.Cells[0].Row)];
        const int64_t Z = B[static_cast<size_t>(Cage.Cells.back().Col)][static_cast<size_t>(Cage.Cells.back().Row)];
        // Stays false for an operator outside the five below, so such a cage is reported as
        // broken.
        bool Meets = false;
        switch (Cage.Op) {
            case '+':
                Meets = Sum == Cage.Target;
                break;
            case 'x':
                Meets = Product == Cage.Target;
                break;
            case '=':
                Meets = Cage.Cells.size() == 1 && A == Cage.Target;
                break;
            case '-':
                Meets = Cage.Cells.size() == 2 && std::max(A, Z) - std::min(A, Z) == Cage.Target;
                break;
            case '/':
                // Multiplying leaves no remainder to lose: 7 and 2 with target 3 fail as 7 != 6,
                // where integer division would give 3 and pass.
                Meets = Cage.Cells.size() == 2 && std::max(A, Z) == std::min(A, Z) * Cage.Target;
                break;
        }
        if (!Meets) Out.push_back("cage " + std::to_string(K + 1));
    }
    return Out;
}

class BigCagePuzzles : public ::testing::TestWithParam<std::string> {};

TEST_P(BigCagePuzzles, SolveItPlaysTheOnlySolution) {
    TWindowFixture W;
    TForm1& F = W.F();
    F.LoadCaseFile(FixturePath(GetParam()));
    ASSERT_TRUE(W.Messages().empty());
    ASSERT_EQ(F.BoardSize, 9);
    // Guards the fixture: without a cage of nine cells or more the test would pass without trying
    // what it is for.
    size_t Largest = 0;
    for (const TCagerec& Cage : F.Cages) Largest = std::max(Largest, Cage.Cells.size());
    EXPECT_GE(Largest, 9u);

    F.SolveBtn.Click();
    ASSERT_EQ(F.Memo2.Lines.Items_().back(), "Solved");
    EXPECT_TRUE(W.Messages().empty());
    TBoardArray Played(9, std::vector<uint8_t>(9, 0));
    for (int C = 0; C < 9; ++C)
        for (int R = 0; R < 9; ++R) {
            const char V = F.BoardGrid.Cells(C, R)[0];
            // Stops before a blank is converted: ' ' - '0' is -16, stored as 240, which RuleBreaks
            // would then use as a shift count.
            ASSERT_TRUE(V >= '1' && V <= '9') << C << "," << R;
            Played[static_cast<size_t>(C)][static_cast<size_t>(R)] = static_cast<uint8_t>(V - '0');
        }
    EXPECT_EQ(RuleBreaks(F, Played), std::vector<std::string>{});

    // A limit of two is enough to tell a single solution from several.
    const TCountResult Count = CountSolutions(F.BoardSize, F.Cages, 2);
    EXPECT_EQ(Count.Solutions, 1);
    EXPECT_EQ(Count.First, Played);
    W.Face.Clear();
    F.CheckBtn.Click();
    EXPECT_EQ(W.Messages(), std::vector<std::string>{"You did it!  Congratulations!"});
}

INSTANTIATE_TEST_SUITE_P(Merged, BigCagePuzzles, ::testing::Values("big-cage-10.txt", "big-cage-9.txt"),
                         [](const auto& Info) {
                             // Test names take only letters, digits and underscores, so
                             // "big-cage-10.txt" becomes "big_cage_10".
                             std::string Name = Info.param.substr(0, Info.param.find('.'));
                             for (char& C : Name)
                                 if (C == '-') C = '_';
                             return Name;
                         });

}  // namespace
