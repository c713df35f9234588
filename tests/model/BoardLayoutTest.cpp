/*
 * Checks how a board is reset to a size and how cages become cell texts. A text starts with the
 * player's value or a blank, followed by four edge flags in the order top, right, bottom, left,
 * where 0 opens the edge towards a cell of the same cage; the cage's operator and target follow on
 * one of its cells. Puzzles go in through a fresh TWindowFixture, and ExpectTheWindowsLayout then
 * repeats the work with ReadCase and LayOutPuzzle alone and compares the two.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/CageLayout.h"
#include "model/CaseReader.h"
#include "support/TestSupport.h"

namespace {

// The puzzle read with no window and laid out alone gives the texts the window's grid
// holds, and the window's cells the same edges.
void ExpectTheWindowsLayout(TWindowFixture& W, const std::string& Text) {
    // W must already have loaded this same Text. R cannot be const: ReadCase leaves all edges
    // closed, and LayOutPuzzle opens them in R.Puzzle, which the last loop compares. Texts are
    // indexed by column first, then row.
    TCaseReading R = ReadCase(Text);
    const TCellTexts Texts = LayOutPuzzle(R.Puzzle);
    ASSERT_EQ(Texts.size(), static_cast<size_t>(W.F().BoardSize));
    for (int Col = 0; Col < W.F().BoardSize; ++Col)
        for (int Row = 0; Row < W.F().BoardSize; ++Row)
            EXPECT_EQ(Texts[static_cast<size_t>(Col)][static_cast<size_t>(Row)], W.F().BoardGrid.Cells(Col, Row))
                << Col << "," << Row;
    ASSERT_EQ(R.Puzzle.Cages.size(), W.F().Cages.size());
    for (size_t K = 0; K < R.Puzzle.Cages.size(); ++K)
        for (size_t I = 0; I < R.Puzzle.Cages[K].Cells.size(); ++I)
            EXPECT_EQ(R.Puzzle.Cages[K].Cells[I].Edges, W.F().Cages[K].Cells[I].Edges);
}

using Strings = std::vector<std::string>;

TEST(BoardReset, FitsTheGridToItsCellsAndResetsPlay) {
    for (int N = 4; N <= 9; ++N) {
        TWindowFixture W;
        // Set to false beforehand so that the true found below can only come from InitBoard.
        W.F().UserPlaying = false;
        W.F().InitBoard(N);
        EXPECT_EQ(W.F().BoardSize, N);
        EXPECT_EQ(W.F().BoardGrid.ColCount(), N);
        EXPECT_EQ(W.F().BoardGrid.RowCount(), N);
        // Each cell takes 48 pixels and a line of one pixel, which gives the 49 per cell.
        EXPECT_EQ(W.F().BoardGrid.Width(), 49 * N + 2) << N;
        EXPECT_EQ(W.F().BoardGrid.Height(), 49 * N - 1) << N;
        EXPECT_EQ(W.F().BoardGrid.VisibleRowCount(), N);
        EXPECT_EQ(W.F().FilledCount, 0);
        EXPECT_TRUE(W.F().UserPlaying);
        for (int R = 0; R < N; ++R) EXPECT_EQ(W.Row(R), Strings(static_cast<size_t>(N), " "));
    }
    // One grid now goes from 4 to 9, where the loop above took a new window for each size. The
    // figures are written out as a check on the formula: 49 * 4 + 2 = 198 and 49 * 4 - 1 = 195.
    TWindowFixture W;
    W.F().InitBoard(4);
    EXPECT_EQ(W.F().BoardGrid.Width(), 198);
    EXPECT_EQ(W.F().BoardGrid.Height(), 195);
    W.F().InitBoard(9);
    EXPECT_EQ(W.F().BoardGrid.Width(), 443);
    EXPECT_EQ(W.F().BoardGrid.Height(), 440);
}

TEST(BoardReset, VisibleRowsCountTheLineAboveEachRowButNotBelowTheLast) {
    TWindowFixture W;
    W.F().InitBoard(4);
    TStringGrid& G = W.F().BoardGrid;
    // N rows need 48 * N pixels and the N - 1 lines between them: two rows fit from 97, four from
    // 195. Spare height beyond that adds no rows, so 400 still gives 4.
    const std::vector<std::pair<int, int>> HeightToRows = {{47, 0},  {48, 1},  {96, 1}, {97, 2},
                                                           {194, 3}, {195, 4}, {400, 4}};
    for (auto [H, Rows] : HeightToRows) {
        G.SetHeight(H);
        EXPECT_EQ(G.VisibleRowCount(), Rows) << H;
    }
}

TEST(BoardReset, OffsetsComeFromTheDigitAtTwelvePoints) {
    TWindowFixture W;
    W.F().InitBoard(6);
    TFont Twelve;
    Twelve.Name = "Arial";
    Twelve.Size = 12;
    EXPECT_EQ(W.F().TextOffsetX, (48 - HeadlessTextWidth("8", Twelve)) / 2);
    EXPECT_EQ(W.F().TextOffsetY, (48 - HeadlessTextHeight("8", Twelve)) / 2);
    // The headless measure: a 20-pixel font, an 11-pixel digit, a 23-pixel line.
    EXPECT_EQ(W.F().TextOffsetX, 18);
    // The halves are rounded down: (48 - 11) / 2 = 18 and (48 - 23) / 2 = 12.
    EXPECT_EQ(W.F().TextOffsetY, 12);
}

TEST(BoardReset, LargerBoardAfterSmallerKeepsThePlace) {
    TWindowFixture W;
    W.F().LoadCaseFile(FixturePath("example4.txt"));
    const int L = W.F().BoardGrid.Left(), T = W.F().BoardGrid.Top();
    // A case of nothing but a size line gives a 9 x 9 board without cages, and the grid must grow
    // from its old corner.
    W.LoadText("9\n");
    EXPECT_EQ(W.F().BoardGrid.ColCount(), 9);
    EXPECT_EQ(W.F().BoardGrid.Left(), L);
    EXPECT_EQ(W.F().BoardGrid.Top(), T);
    EXPECT_EQ(W.F().BoardGrid.Width(), 443);
    for (int R = 0; R < 9; ++R) EXPECT_EQ(W.Row(R), Strings(9, " "));
}

TEST(BoardReset, ShrinkingTheGridMovesTheCurrentCellInside) {
    TWindowFixture W;
    W.F().InitBoard(9);
    W.Select(8, 7);
    // Column 8 and row 7 both lie outside a 5 x 5 board, so each is pulled back to the last index,
    // 4.
    W.F().InitBoard(5);
    EXPECT_EQ(W.F().BoardGrid.Col(), 4);
    EXPECT_EQ(W.F().BoardGrid.Row(), 4);
}

// Cells uses the case file's pairs, which count from 1, while Texts counts from 0 as the grid
// does: (2,2) in the file is the cell at 1, 1.
struct LayoutCase {
    const char* Name;
    std::string Cells;  // the cell-list line of a single cage on a 4 x 4 board
    std::string Target;
    // Expected texts, each at (column, row).
    std::vector<std::tuple<int, int, std::string>> Texts;
};
// GoogleTest finds this overload by the argument's type and prints the name where it would
// otherwise dump the struct's bytes.
void PrintTo(const LayoutCase& C, std::ostream* Out) { *Out << C.Name; }

class CageShapes : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CageShapes, OpenExactlyTheSharedEdges) {
    const LayoutCase& C = GetParam();
    TWindowFixture W;
    W.LoadText("4\n" + C.Cells + "\n" + C.Target + "\n");
    // None of these cages fills 16 cells, so every load ends with this message; the cage is laid
    // out all the same.
    ASSERT_EQ(W.Messages(), Strings{"Error, cages do not define all cells"});
    // Marks the cells the case names, so that the rest can be shown to hold only the blank of a
    // reset board.
    std::vector<std::vector<bool>> Covered(4, std::vector<bool>(4));
    for (const auto& [Col, Row, Text] : C.Texts) {
        EXPECT_EQ(W.F().BoardGrid.Cells(Col, Row), Text) << Col << "," << Row;
        Covered[static_cast<size_t>(Col)][static_cast<size_t>(Row)] = true;
    }
    for (int Col = 0; Col < 4; ++Col)
        for (int Row = 0; Row < 4; ++Row)
            if (!Covered[static_cast<size_t>(Col)][static_cast<size_t>(Row)]) {
                EXPECT_EQ(W.F().BoardGrid.Cells(Col, Row), " ");
            }
    // The cells keep the same flags as their texts.
    for (const TCellrec& Cell : W.F().Cages[0].Cells)
        EXPECT_EQ(Cell.Edges, W.F().BoardGrid.Cells(Cell.Col, Cell.Row).substr(1, 4));
    ExpectTheWindowsLayout(W, "4\n" + C.Cells + "\n" + C.Target + "\n");
}

// The operator and target go to the cell listed first, wherever it lies, as the reversed example
// shows. Cells that touch only at a corner open nothing. In the last row (1,1) is written again as
// the third entry, which is not the first of its cage, so its text ends as " 1011" without "+3".
INSTANTIATE_TEST_SUITE_P(
    Table, CageShapes,
    ::testing::Values(
        LayoutCase{"OneCell", "(2,2)", "4 =", {{1, 1, " 1111=4"}}},
        LayoutCase{"TwoDigitTarget", "(1,1),(2,1)", "12 x", {{0, 0, " 1011x12"}, {1, 0, " 1110"}}},
        LayoutCase{"ExampleCage", "(3,1),(4,1),(4,2)", "9 +", {{2, 0, " 1011+9"}, {3, 0, " 1100"}, {3, 1, " 0111"}}},
        LayoutCase{
            "ExampleCageReversed", "(4,2),(4,1),(3,1)", "9 +", {{3, 1, " 0111+9"}, {3, 0, " 1100"}, {2, 0, " 1011"}}},
        LayoutCase{"VerticalLowerFirst", "(1,3),(1,2)", "1 -", {{0, 2, " 0111-1"}, {0, 1, " 1101"}}},
        LayoutCase{"LShape", "(1,1),(2,1),(2,2)", "6 +", {{0, 0, " 1011+6"}, {1, 0, " 1100"}, {1, 1, " 0111"}}},
        LayoutCase{"Square",
                   "(1,1),(2,1),(1,2),(2,2)",
                   "4 x",
                   {{0, 0, " 1001x4"}, {1, 0, " 1100"}, {0, 1, " 0011"}, {1, 1, " 0110"}}},
        LayoutCase{"CornerOnly", "(1,1),(2,2)", "3 +", {{0, 0, " 1111+3"}, {1, 1, " 1111"}}},
        LayoutCase{"CellListedTwiceLaterTextStays", "(1,1),(2,1),(1,1)", "3 +", {{0, 0, " 1011"}, {1, 0, " 1110"}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CageLayout, LaterCageWinsWhereCagesOverlap) {
    TWindowFixture W;
    // The second cage lists (2,1) again, and its closed " 1111=2" replaces the first cage's "
    // 1110". The first cage's other cell keeps its open right edge, since its text is not worked
    // out anew.
    const std::string Text = "4\n(1,1),(2,1)\n3 +\n(2,1)\n2 =\n";
    W.LoadText(Text);
    EXPECT_EQ(W.F().BoardGrid.Cells(0, 0), " 1011+3");
    EXPECT_EQ(W.F().BoardGrid.Cells(1, 0), " 1111=2");
    ExpectTheWindowsLayout(W, Text);
}

TEST(CageLayout, ThePuzzleAloneLaysOutAsTheWindowOnWholeBoards) {
    for (const std::string Name : {"example4.txt", "whole-board6.txt", "spoilt-cell-moved.txt"}) {
        TWindowFixture W;
        W.F().LoadCaseFile(FixturePath(Name));
        // The same file goes in twice: by its path for the window, as bytes for the reader.
        ExpectTheWindowsLayout(W, FileBytes(FixturePath(Name)));
    }
}

TEST(CageLayout, NoCagesOnlyFocusesTheGrid) {
    TWindowFixture W;
    EXPECT_FALSE(W.F().BoardGrid.Focused());
    // Focus is checked before the load as well, which shows that the load moved it, even with no
    // cage to lay out.
    W.LoadText("4\n");
    EXPECT_TRUE(W.F().BoardGrid.Focused());
    for (int R = 0; R < 4; ++R) EXPECT_EQ(W.Row(R), Strings(4, " "));
}

}  // namespace
