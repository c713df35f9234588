// Cages that a case file can hold and no puzzle would: spread over twenty cells, listing
// seven hundred or 65,537 cells, or so large that their candidates pass the limit. A solve
// of each must end with its one message or error, the cursor back, and a window that
// loads and solves the next case.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Hostile.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

std::string CellList(const std::vector<std::pair<int, int>>& Cells) {
    std::string L;
    for (auto [C, R] : Cells) L += (L.empty() ? "(" : ",(") + std::to_string(C) + "," + std::to_string(R) + ")";
    return L;
}

// One-based cells of the first Rows rows of a 9 x 9 board, row by row, Width per row.
std::vector<std::pair<int, int>> Block(int Width, int Rows) {
    std::vector<std::pair<int, int>> Out;
    for (int R = 1; R <= Rows; ++R)
        for (int C = 1; C <= Width; ++C) Out.emplace_back(C, R);
    return Out;
}

struct THostileSolve {
    const char* Name;
    std::function<std::string()> Case;
    Strings Messages;    // shown by the solve
    Strings Errors;      // reaching the default handler
    std::string Result;  // the memo line the solve adds, empty when an error ends it
    long MemoryMb;
};

void PrintTo(const THostileSolve& C, std::ostream* Out) { *Out << C.Name; }

class HostileSolves : public ::testing::TestWithParam<THostileSolve> {};

TEST_P(HostileSolves, OneMessageCursorBackWindowUsable) {
    const THostileSolve& C = GetParam();
    TWindowFixture W;
    W.LoadText(C.Case());
    const int MemoBefore = W.F().Memo2.Lines.Count();
    W.Face.Clear();
    const long Before = PeakRssMb();
    W.F().SolveBtn.Click();
    const long Rise = PeakRssMb() - Before;
    RecordProperty("MemoryRiseMb", static_cast<int>(Rise));
    EXPECT_LE(Rise, C.MemoryMb + SanitizerSlackMb);
    EXPECT_EQ(W.Face.Messages(), C.Messages);
    EXPECT_EQ(W.Face.Errors(), C.Errors);
    EXPECT_EQ(Screen.Cursor(), TCursor::crDefault);
    EXPECT_TRUE(W.F().UserPlaying);
    if (C.Result.empty()) {
        EXPECT_EQ(W.F().Memo2.Lines.Count(), MemoBefore);
    } else {
        ASSERT_EQ(W.F().Memo2.Lines.Count(), MemoBefore + 1);
        EXPECT_EQ(W.F().Memo2.Lines[MemoBefore], C.Result);
    }
    for (const TCagerec& Cage : W.F().Cages)
        for (const TCellrec& Cell : Cage.Cells) EXPECT_EQ(W.F().BoardGrid.Cells(Cell.Col, Cell.Row)[0], ' ');

    W.Face.Clear();
    W.F().LoadCaseFile(FixturePath("example4.txt"));
    W.F().SolveBtn.Click();
    EXPECT_EQ(W.Face.Messages(), Strings{});
    EXPECT_EQ(W.F().Memo2.Lines[W.F().Memo2.Lines.Count() - 1], "Solved");
    EXPECT_EQ(W.F().FilledCount, 16);
}

const std::string NotSolved = "Not solved, check puzzle definition";

INSTANTIATE_TEST_SUITE_P(
    Table, HostileSolves,
    ::testing::Values(
        // 9^20 tuples: the generator's count does not fit, and its error ends the solve.
        THostileSolve{"SpreadCageOfTwentyCells",
                      [] {
                          auto Cells = Block(9, 2);
                          Cells.insert(Cells.end(), {{1, 3}, {2, 3}});
                          return "9\n" + CellList(Cells) + "\n90 +\n";
                      },
                      {},
                      {"Floating point overflow: the power count does not fit in a signed 64-bit integer"},
                      "",
                      16},
        THostileSolve{"SevenHundredCells",
                      [] { return "9\n" + Repeat("(1,1),(2,2),", 350) + "\n5 +\n"; },
                      {"Values for N, R, and selected type exceed max values"},
                      {},
                      NotSolved,
                      16},
        // More cells than a 16-bit count holds: a wrapped count would look like one cell.
        THostileSolve{
            "CageOf65537Cells", [] { return "4\n" + Repeat("(1,1),", 65537) + "\n1 +\n"; }, {}, {}, NotSolved, 32},
        THostileSolve{"CageOf65538SpreadCells",
                      [] { return "4\n" + Repeat("(1,1),(2,2),", 32769) + "\n1 x\n"; },
                      {"Values for N, R, and selected type exceed max values"},
                      {},
                      NotSolved,
                      32},
        // A 4 x 3 block: far more than ten million tuples add up to 60.
        THostileSolve{"CandidatesPastTheLimit",
                      [] { return "9\n" + CellList(Block(4, 3)) + "\n60 +\n"; },
                      {"Too many candidates for cage at (1,1)"},
                      {},
                      NotSolved,
                      384}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A 9 x 9 case of 974 candidates, with bad pairs that leave cells out of every cage and
// cells in two cages (found by fuzz_solve), has no solution; the untraced search once
// took 115 million steps (16 seconds) to find that out, with the window taking no input.
TEST(HostileSolves, UnsolvableSpoiltCaseSearchesLittle) {
    TWindowFixture W;
    W.F().LoadCaseFile(FixturePath("hostile-slow-search.txt"));
    W.F().SolveBtn.Click();
    EXPECT_EQ(W.F().Memo2.Lines[W.F().Memo2.Lines.Count() - 1], NotSolved);
    EXPECT_LE(W.F().LastSearchSteps, 1'000'000);
}

// Generated extreme 9 x 9 puzzles spoilt by one moved line, which still read cleanly and
// have no solution: seed 15 with its tenth cell-list line moved three cages on, seed 22
// with a cell moved over a cage wall. The untraced search once walked 237,352 and 159,672
// steps (over half a second each) to find that out; the counter proves it at once.
TEST(HostileSolves, SpoiltGeneratedPuzzlesAreProvenUnsolvableAtOnce) {
    for (const char* Name : {"spoilt-list-moved.txt", "spoilt-cell-moved.txt"}) {
        SCOPED_TRACE(Name);
        TWindowFixture W;
        W.F().LoadCaseFile(FixturePath(Name));
        ASSERT_EQ(W.Face.Messages(), Strings{});
        const int MemoBefore = W.F().Memo2.Lines.Count();
        W.F().SolveBtn.Click();
        EXPECT_EQ(W.Face.Messages(), Strings{});
        ASSERT_EQ(W.F().Memo2.Lines.Count(), MemoBefore + 1);
        EXPECT_EQ(W.F().Memo2.Lines[MemoBefore], NotSolved);
        EXPECT_LE(W.F().LastSearchSteps, 1'000);
        EXPECT_TRUE(W.F().UserPlaying);
    }
}

}  // namespace
