// A puzzle put on the window straight, with no file read, leaves what a load of its case
// file leaves: the same board, cages, fields, caption and messages.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/CaseReader.h"
#include "model/CaseWriter.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// Everything of the window that a load writes.
struct TLoaded {
    Strings Messages, Texts;
    int32_t BoardSize, CageCount, FilledCount, TextOffsetX, TextOffsetY;
    bool UserPlaying, ErrorLabel;
    std::string Caption, CaseFileName;
    int Width, Height;
    std::vector<std::string> Cages;  // each cage as op, target and cells with their edges

    bool operator==(const TLoaded&) const = default;
};
void PrintTo(const TLoaded& L, std::ostream* Out) {
    *Out << "size " << L.BoardSize << ", cages " << L.CageCount << ", messages " << L.Messages.size();
}

TLoaded Snapshot(TWindowFixture& W) {
    TForm1& F = W.F();
    TLoaded L{W.Messages(), {}, F.BoardSize, F.CageCount, F.FilledCount, F.TextOffsetX, F.TextOffsetY,
              F.UserPlaying, F.ErrLbl.Visible(), F.Label1.Caption(), F.CaseFileName, F.BoardGrid.Width(),
              F.BoardGrid.Height(), {}};
    for (int R = 0; R < F.BoardGrid.RowCount(); ++R)
        for (int C = 0; C < F.BoardGrid.ColCount(); ++C) L.Texts.push_back(F.BoardGrid.Cells(C, R));
    for (const TCagerec& Cage : F.Cages) {
        std::string S = std::string(1, Cage.Op) + std::to_string(Cage.Target);
        for (const TCellrec& Cell : Cage.Cells)
            S += " " + std::to_string(Cell.Col) + "," + std::to_string(Cell.Row) + ":" + Cell.Edges +
                 std::to_string(Cell.Value) + "/" + std::to_string(Cell.Candidates.size());
        L.Cages.push_back(S);
    }
    return L;
}

TCagerec Cage(std::vector<std::pair<int, int>> Cells, char Op, int32_t Target) {
    TCagerec C;
    for (auto [Col, Row] : Cells) {
        TCellrec& Cell = C.Cells.emplace_back();
        Cell.Col = Col;
        Cell.Row = Row;
        // What a puzzle brings along beyond its cells is not the window's to keep.
        Cell.Edges = "0000";
        Cell.Value = 3;
        Cell.Candidates = {1, 2};
    }
    C.Op = Op;
    C.Target = Target;
    return C;
}

struct TPuzzleCase {
    const char* Name;
    TPuzzle Puzzle;
};
void PrintTo(const TPuzzleCase& C, std::ostream* Out) { *Out << C.Name; }

TPuzzle Read(const std::string& Text) { return ReadCase(Text).Puzzle; }

class PuzzleStraightIn : public ::testing::TestWithParam<TPuzzleCase> {};

TEST_P(PuzzleStraightIn, LeavesWhatALoadOfItsFileLeaves) {
    const TPuzzle& P = GetParam().Puzzle;
    // One window after the other, each on its own face, each over an earlier puzzle with a
    // value typed in.
    const auto Loaded = [&P](bool Straight) {
        TWindowFixture W;
        W.F().LoadCaseFile(FixturePath("whole-board6.txt"));
        W.Type(1, 1, '3');
        W.F().ErrLbl.SetVisible(true);
        W.Face.Clear();
        const std::string Path = W.Temp.Write("made.txt", WriteCase(P));
        if (Straight)
            W.F().LoadPuzzle(P, Path);
        else
            W.F().LoadCaseFile(Path);
        TLoaded L = Snapshot(W);
        // The folder is the fixture's own; the name is what counts.
        L.CaseFileName = L.CaseFileName.substr(W.Temp.Dir().size());
        return L;
    };
    const TLoaded ByFile = Loaded(false), Straight = Loaded(true);
    EXPECT_EQ(Straight.Texts, ByFile.Texts);
    EXPECT_EQ(Straight.Cages, ByFile.Cages);
    EXPECT_EQ(Straight.Messages, ByFile.Messages);
    EXPECT_EQ(Straight, ByFile);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PuzzleStraightIn,
    ::testing::Values(
        TPuzzleCase{"Example", Read(FileBytes(FixturePath("example4.txt")))},
        TPuzzleCase{"HandMadeWithStrayFields",
                    TPuzzle{4,
                            {Cage({{0, 0}, {1, 0}, {1, 1}}, '+', 6), Cage({{2, 0}, {3, 0}}, '/', 2),
                             Cage({{0, 1}, {0, 2}, {0, 3}}, 'x', 6), Cage({{2, 1}, {3, 1}, {2, 2}, {3, 2}}, '+', 10),
                             Cage({{1, 2}, {1, 3}}, '-', 1), Cage({{2, 3}}, '=', 4), Cage({{3, 3}}, '=', 1)}}},
        TPuzzleCase{"ShortOfTheBoard", TPuzzle{5, {Cage({{0, 0}, {1, 0}}, '+', 3)}}},
        TPuzzleCase{"CellTwiceAndAGap", Read("4\n(1,1),(2,1),(3,1),(1,1)\n10 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n"
                                             "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n")},
        TPuzzleCase{"NoCages", TPuzzle{6, {}}},
        TPuzzleCase{"SizeOutOfRange", TPuzzle{3, {Cage({{0, 0}}, '=', 1)}}},
        TPuzzleCase{"CageWithoutCells", TPuzzle{4, {Cage({}, '+', 3), Cage({{0, 0}}, '=', 1)}}},
        TPuzzleCase{"CellOffTheBoard", TPuzzle{4, {Cage({{0, 0}, {4, 0}}, '+', 3)}}},
        TPuzzleCase{"NoOperator", TPuzzle{4, {Cage({{0, 0}}, ' ', 3)}}},
        TPuzzleCase{"TargetBelowOne", TPuzzle{4, {Cage({{0, 0}}, '=', 0), Cage({{1, 0}}, '=', 2)}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
