// The cells of a cage in one pointer: it must behave as the dynamic array it stands for
// (copies apart, moves emptying their source, a cell added from the list itself while the
// list grows), and a cage without cells must hold no memory at all.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/Puzzle.h"

namespace {

using TCells = std::vector<std::pair<int, int>>;

TCellrec Cell(int Col, int Row) {
    TCellrec C;
    C.Col = Col;
    C.Row = Row;
    return C;
}

// Fills the list one push_back at a time, so each start list in the table has itself come through
// growth from an empty list.
TCellList ListOf(const TCells& Cells) {
    TCellList L;
    for (auto [C, R] : Cells) L.push_back(Cell(C, R));
    return L;
}

// Reduces the cells to column and row pairs so that whole lists compare with ==. Edges and
// candidates drop out here, so a test that cares about them has to read them from the list itself.
TCells CellsOf(const TCellList& L) {
    TCells Out;
    for (const TCellrec& C : L) Out.emplace_back(C.Col, C.Row);
    return Out;
}

// After is written out by hand for each case; no vector runs beside the list, so a new case needs
// its result worked out first.
struct TEditCase {
    const char* Name;
    TCells Start;
    std::function<void(TCellList&)> Edit;
    TCells After;
};
// googletest finds this through the argument's type and prints the case name on a failure instead
// of the raw bytes of the struct.
void PrintTo(const TEditCase& C, std::ostream* Out) { *Out << C.Name; }

class CellListEdits : public ::testing::TestWithParam<TEditCase> {};

// The capacity is only required not to fall below the size, so the way the list grows can change
// without touching the table.
TEST_P(CellListEdits, GiveTheCellsOfTheSameEditOnAVector) {
    const TEditCase& C = GetParam();
    TCellList L = ListOf(C.Start);
    C.Edit(L);
    EXPECT_EQ(CellsOf(L), C.After);
    EXPECT_GE(L.capacity(), L.size());
    EXPECT_EQ(L.empty(), C.After.empty());
}

// The last argument makes Name the name of the test, so googletest needs each one unique and made
// of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Table, CellListEdits,
                         ::testing::Values(
                             // Growing from four to eight cells moves them: the copy must be taken first.
                             TEditCase{"AddingItsOwnFirstCellWhileFull",
                                       {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                                       [](TCellList& L) { L.push_back(L[0]); },
                                       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 0}}},
                             TEditCase{"AddingItsOwnLastCellManyTimes",
                                       {{5, 6}},
                                       [](TCellList& L) {
                                           // back() refers into the memory that a growing
                                           // push_back replaces. One cell and 40 additions give
                                           // the 41 equal cells expected; a copy taken too late
                                           // would show up as a different pair.
                                           for (int I = 0; I < 40; ++I) L.push_back(L.back());
                                       },
                                       TCells(41, {5, 6})},
                             TEditCase{"InsertingItsOwnCells",
                                       {{0, 1}, {2, 3}},
                                       [](TCellList& L) { L.insert(L.begin() + 1, L.begin(), L.end()); },
                                       {{0, 1}, {0, 1}, {2, 3}, {2, 3}}},
                             TEditCase{"ErasingTheMiddle",
                                       {{0, 0}, {1, 1}, {2, 2}},
                                       [](TCellList& L) { L.erase(L.begin() + 1); },
                                       {{0, 0}, {2, 2}}},
                             TEditCase{"AssigningCopiesOfItsOwnCell",
                                       {{3, 1}, {4, 4}},
                                       [](TCellList& L) { L.assign(3, L[1]); },
                                       {{4, 4}, {4, 4}, {4, 4}}},
                             TEditCase{"ResizingUpAndDown",
                                       {{1, 2}, {3, 4}, {5, 6}},
                                       [](TCellList& L) {
                                           // Going down to one cell drops (3,4) and (5,6). Going
                                           // up again must make a fresh (0,0) in the second place,
                                           // not bring back the (3,4) that stood there.
                                           L.resize(1);
                                           L.resize(2);
                                       },
                                       {{1, 2}, {0, 0}}},
                             TEditCase{
                                 "PoppingTheLast", {{1, 2}, {3, 4}}, [](TCellList& L) { L.pop_back(); }, {{1, 2}}},
                             TEditCase{"ClearingThenAdding",
                                       {{1, 2}, {3, 4}},
                                       [](TCellList& L) {
                                           L.clear();
                                           L.emplace_back(Cell(7, 7));
                                       },
                                       {{7, 7}}},
                             TEditCase{"AssigningALiteral",
                                       {{1, 2}},
                                       [](TCellList& L) {
                                           L = {Cell(2, 2), Cell(3, 3)};
                                       },
                                       {{2, 2}, {3, 3}}},
                             TEditCase{"AssigningItself",
                                       {{1, 2}, {3, 4}},
                                       [](TCellList& L) {
                                           // Source and target are one list here. An assignment
                                           // that let go of its own cells before copying would
                                           // have nothing left to copy.
                                           TCellList& Same = L;
                                           L = Same;
                                       },
                                       {{1, 2}, {3, 4}}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CellList, CopiesAreApartAndMovesEmptyTheirSource) {
    TCellList A = ListOf({{0, 0}, {1, 0}});
    // Candidates and Edges hold data of their own inside a cell, so they show whether a copy of
    // the list goes all the way down.
    A[0].Candidates = {1, 2, 3};
    A[1].Edges = "1010";
    TCellList B = A;
    B[0].Candidates.push_back(4);
    B[1].Edges[0] = '0';
    EXPECT_EQ(A[0].Candidates, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(A[1].Edges, "1010");
    // The memory goes over to C with the cells, which is why B must report no capacity and not
    // just no cells.
    TCellList C = std::move(B);
    EXPECT_TRUE(B.empty());  // NOLINT: a moved-from list is empty
    EXPECT_EQ(B.capacity(), 0u);
    EXPECT_EQ(C[0].Candidates, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(C[1].Edges, "0010");
    // Copying over a list that already holds cells: the "0010" that came from B has to give way to
    // A's "1010".
    C = A;
    EXPECT_EQ(C[1].Edges, "1010");
}

TEST(CellList, ACageWithoutCellsHoldsNothing) {
    TCagerec Cage;
    EXPECT_EQ(Cage.Cells.capacity(), 0u);
    EXPECT_EQ(Cage.Cells.begin(), Cage.Cells.end());
    // Reserving takes memory without adding a cell. Shrinking an empty list must then give all of
    // it back, down to a null pointer, not keep an empty block.
    Cage.Cells.reserve(10);
    Cage.Cells.shrink_to_fit();
    EXPECT_EQ(Cage.Cells.capacity(), 0u);
    EXPECT_EQ(Cage.Cells.data(), nullptr);
    // Three cells less one leave two, and shrinking must fit exactly that while keeping both in
    // order.
    Cage.Cells = ListOf({{1, 1}, {2, 1}, {3, 1}});
    Cage.Cells.pop_back();
    Cage.Cells.shrink_to_fit();
    EXPECT_EQ(Cage.Cells.capacity(), 2u);
    EXPECT_EQ(CellsOf(Cage.Cells), (TCells{{1, 1}, {2, 1}}));
    // A list of cages copies each list whole.
    std::vector<TCagerec> Cages(3);
    // Only the middle cage gets cells, so the copy has to cope with full and empty lists side by
    // side. Writing column 8 into the copy must leave the 1 in the source.
    Cages[1] = Cage;
    std::vector<TCagerec> Copy = Cages;
    Copy[1].Cells[0].Col = 8;
    EXPECT_EQ(Cages[1].Cells[0].Col, 1);
    EXPECT_TRUE(Copy[0].Cells.empty());
}

}  // namespace
