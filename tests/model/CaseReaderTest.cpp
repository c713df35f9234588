/*
 * Checks how a case text is read: the size line, then pairs of lines holding a cage's cells and
 * its target, with the messages and the puzzle that remain after good and bad input. Texts are
 * loaded into a TWindowFixture and judged by the form's model, grid and labels; LoadEndings also
 * gives the same text to ReadCase and compares both results. Some tests load twice into one
 * window, and there the order counts, because they check what the first load leaves behind. The
 * last test covers the integer conversion on its own.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/CaseReader.h"
#include "model/TextRules.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// The seven cages hold 2 + 3 + 2 + 3 + 3 + 2 + 1 = 16 cells, a full board. The table below cuts
// this text at its first "\n4\n", so the size line must stay the first line that is a lone 4.
const std::string Example =
    "{ Example: a 4 x 4 board with seven cages }\n4\n\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n"
    "{ the next cage is a column }\n(1,2),(1,3)\n12 X\n(2,2),(3,2),(2,3)\n6 +\n"
    "(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n(3,4)\n4 =\n";

// The example's cages without its last one: 15 cells.
const std::string ExampleMinusLast =
    "4\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n(1,2),(1,3)\n12 x\n(2,2),(3,2),(2,3)\n6 +\n"
    "(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n";

TEST(CaseReader, ExampleFileLaysOutAllSixteenCells) {
    TWindowFixture W;
    // Shown beforehand, so that finding it hidden proves the load hid it.
    W.F().ErrLbl.SetVisible(true);
    W.F().LoadCaseFile(FixturePath("example4.txt"));
    EXPECT_TRUE(W.Messages().empty());
    EXPECT_FALSE(W.F().ErrLbl.Visible());
    EXPECT_EQ(W.F().Label1.Caption(), "Current puzzle: example4.txt");
    EXPECT_EQ(W.F().CaseFileName, FixturePath("example4.txt"));
    EXPECT_EQ(W.F().BoardSize, 4);
    EXPECT_EQ(W.F().CageCount, 7);
    EXPECT_EQ(W.F().Cages.size(), 7u);
    // Both cells of the first cage appear here: the first listed carries "/2", and the edge
    // between them is open on each side.
    EXPECT_EQ(W.Row(0), (Strings{" 1011/2", " 1110", " 1011+9", " 1100"}));
    EXPECT_EQ(W.Row(1), (Strings{" 1101x12", " 1001+6", " 1110", " 0111"}));
    EXPECT_EQ(W.Row(2), (Strings{" 0111", " 0111", " 1011x6", " 1100"}));
    EXPECT_EQ(W.Row(3), (Strings{" 1011-1", " 1110", " 1111=4", " 0111"}));
    const TCagerec& Sum = W.F().Cages[1];
    ASSERT_EQ(Sum.Cells.size(), 3u);
    // Cells keep the order of the file and count from 0, so column 3, row 1 is the pair (4,2).
    EXPECT_EQ(Sum.Cells[2].Col, 3);
    EXPECT_EQ(Sum.Cells[2].Row, 1);
    EXPECT_EQ(Sum.Target, 9);
    EXPECT_EQ(Sum.Op, '+');
    EXPECT_EQ(W.F().Cages[2].Op, 'x');
}

// BoardSize 0 stands for a size line that was refused, in which case the grid is not looked at.
// CageCount includes cages whose lines were in error.
struct LoadCase {
    const char* Name;
    std::string Text;
    Strings Messages;
    int BoardSize;
    int CageCount;
    bool LaidOut;  // cell (0,0) carries flags
};
void PrintTo(const LoadCase& C, std::ostream* Out) { *Out << C.Name; }

class LoadEndings : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadEndings, MessagesAndModelAfterTheLoad) {
    const LoadCase& C = GetParam();
    TWindowFixture W;
    W.F().ErrLbl.SetVisible(true);
    W.LoadText(C.Text);
    EXPECT_EQ(W.Messages(), C.Messages);
    EXPECT_EQ(W.F().BoardSize, C.BoardSize);
    EXPECT_EQ(W.F().CageCount, C.CageCount);
    EXPECT_EQ(W.F().Cages.size(), static_cast<size_t>(C.CageCount));
    EXPECT_EQ(W.F().Label1.Caption(), "Current puzzle: case.txt");
    if (C.BoardSize > 0) {
        // A reset cell is a single blank; anything longer carries edge flags.
        EXPECT_EQ(W.F().BoardGrid.Cells(0, 0).size() > 1, C.LaidOut);
    }
    // The label is hidden unless a cage line was in error.
    bool LineError = false;
    // rfind with position 0 tests for a prefix. The first prefix belongs to cell lists, the second
    // to target lines; messages about the size or the cell count do not show the label.
    for (const auto& M : C.Messages)
        LineError |= M.rfind("Error in line", 0) == 0 || M.rfind("Error 2 in line", 0) == 0;
    EXPECT_EQ(W.F().ErrLbl.Visible(), LineError);

    // The text read with no window says the same, and holds the cages the window holds.
    const TCaseReading R = ReadCase(C.Text);
    EXPECT_EQ(R.Messages.ToStrings(), C.Messages);
    EXPECT_EQ(R.LineError, LineError);
    EXPECT_EQ(R.SizeGood, C.BoardSize > 0);
    EXPECT_EQ(R.Puzzle.Size, C.BoardSize);
    ASSERT_EQ(R.Puzzle.Cages.size(), W.F().Cages.size());
    // Both lists are indexed together, which is why their sizes are asserted first, here and for
    // the cells.
    for (size_t I = 0; I < R.Puzzle.Cages.size(); ++I) {
        const TCagerec& Read = R.Puzzle.Cages[I];
        const TCagerec& Held = W.F().Cages[I];
        EXPECT_EQ(Read.Op, Held.Op) << I;
        EXPECT_EQ(Read.Target, Held.Target) << I;
        ASSERT_EQ(Read.Cells.size(), Held.Cells.size()) << I;
        for (size_t K = 0; K < Read.Cells.size(); ++K) {
            EXPECT_EQ(Read.Cells[K].Col, Held.Cells[K].Col);
            EXPECT_EQ(Read.Cells[K].Row, Held.Cells[K].Row);
            // The layout opens the window's edges; the reading leaves them whole.
            EXPECT_EQ(Read.Cells[K].Edges, "1111");
        }
    }
}

const std::string CountMsg = "Error, cages do not define all cells";
// The refused line follows as it was read, blanks included, and nothing follows when the text has
// no data line.
const std::string SizeMsg = "First data line must be the puzzle size 4 to 9, found ";

// 4294967300 is 2^32 + 4 and would pass for 4 if it wrapped. A brace opens a comment only as the
// first character of its line. After a bad cell list reading goes on, so later cages still count;
// a bad target line ends it, so TargetWithoutBlank keeps one cage of two. Either error leaves the
// board without layout, whereas cages that merely fall short of the board are laid out. Once all
// cells are defined, the remaining lines are not read.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadEndings,
    ::testing::Values(
        LoadCase{"SizeWithLeadingBlanks", "  4" + Example.substr(Example.find("\n4\n") + 2), {}, 4, 7, true},
        LoadCase{"SizeWithTrailingBlank", "4 \n(1,1)\n1 =\n", {SizeMsg + "4 "}, 0, 0, false},
        LoadCase{"BlankThenBraceIsNoComment", " {4}\n4\n", {SizeMsg + " {4}"}, 0, 0, false},
        LoadCase{"SizeTooSmall", "3\n(1,1)\n1 =\n", {SizeMsg + "3"}, 0, 0, false},
        LoadCase{"SizeTooLarge", "10\n", {SizeMsg + "10"}, 0, 0, false},
        LoadCase{"SizeBeyond32Bits", "4294967300\n", {SizeMsg + "4294967300"}, 0, 0, false},
        LoadCase{"SignedSize", "+4\n" + Example.substr(Example.find("\n4\n") + 3), {}, 4, 7, true},
        LoadCase{"EmptyFile", "", {SizeMsg}, 0, 0, false},
        LoadCase{"OnlyComments", "{ one\n{ two\n\n   \n", {SizeMsg}, 0, 0, false},
        LoadCase{"EndsAfterSizeLine", "5\n", {CountMsg}, 5, 0, false},
        LoadCase{"BadPairKeepsCellsBefore",
                 "4\n(1,1),(0,2)\n3 +\n(2,1)\n1 =\n",
                 {"Error in line(1,1),(0,2)", CountMsg},
                 4,
                 2,
                 false},
        LoadCase{"ColumnBeyondBoard", "4\n(5,1)\n1 =\n", {"Error in line(5,1)", CountMsg}, 4, 1, false},
        LoadCase{"MissingRowDigit", "4\n(1,\n1 =\n", {"Error in line(1,", CountMsg}, 4, 1, false},
        LoadCase{"LineWithoutCells", "4\nx\n1 =\n(1,1)\n1 =\n", {"Error in linex", CountMsg}, 4, 2, false},
        LoadCase{"LineOfBlanksOnly", "4\n   \n1 =\n", {"Error in line", CountMsg}, 4, 1, false},
        LoadCase{"TargetWithoutBlank", "4\n(1,1)\n9+\n(2,1)\n1 =\n", {"Error 2 in line 9+", CountMsg}, 4, 1, false},
        LoadCase{"TargetWithoutOperator", "4\n(1,1)\n9 *\n", {"Error 2 in line 9 *", CountMsg}, 4, 1, false},
        LoadCase{"TargetZero", "4\n(1,1)\n0 +\n", {"Error 2 in line 0 +", CountMsg}, 4, 1, false},
        LoadCase{"OperatorFirst", "4\n(1,1)\n+ 9\n", {"Error 2 in line + 9", CountMsg}, 4, 1, false},
        LoadCase{"TargetLowerCased", "4\n(1,1)\n  ABC X \t\n", {"Error 2 in line abc x", CountMsg}, 4, 1, false},
        LoadCase{
            "TargetBeyond32Bits", "4\n(1,1)\n2147483648 +\n", {"Error 2 in line 2147483648 +", CountMsg}, 4, 1, false},
        LoadCase{"EndOfFileBeforeTarget", "4\n(1,1),(2,1)\n", {"Error 2 in line ", CountMsg}, 4, 1, false},
        LoadCase{"EndOfFileBeforeCellList", "4\n(1,1)\n1 =\n\n{ done }\n", {CountMsg}, 4, 1, true},
        LoadCase{"SeveralLineErrors",
                 "4\n(1,9)\n1 =\n(x)\n2 +\n(1,1)\n9\n",
                 {"Error in line(1,9)", "Error in line(x)", "Error 2 in line 9", CountMsg},
                 4,
                 3,
                 false},
        LoadCase{
            "CagesShortOfTheBoard", ExampleMinusLast.substr(0, ExampleMinusLast.find("(1,4)")), {CountMsg}, 4, 5, true},
        LoadCase{"LinesAfterTheBoardAreNotRead", Example + "garbage\n\x01\x02\n", {}, 4, 7, true},
        LoadCase{"CrOnlyLineEnds",
                 "4\r(1,1),(2,1),(3,1),(4,1)\r10 +\r(1,2),(2,2),(3,2),(4,2)\r10 +\r"
                 "(1,3),(2,3),(3,3),(4,3)\r10 +\r(1,4),(2,4),(3,4),(4,4)\r10 +",
                 {},
                 4,
                 4,
                 true},
        LoadCase{"CrLfLineEnds",
                 "4\r\n(1,1),(2,1),(3,1),(4,1)\r\n10 +\r\n(1,2),(2,2),(3,2),(4,2)\r\n10 +\r\n"
                 "(1,3),(2,3),(3,3),(4,3)\r\n10 +\r\n(1,4),(2,4),(3,4),(4,4)\r\n10 +\r\n",
                 {},
                 4,
                 4,
                 true},
        LoadCase{"NulByteInCellList",
                 std::string("4\n(1,1)\0,(2,1)\n1 =\n", 19),
                 {std::string("Error in line(1,1)\0,(2,1)", 25), CountMsg},
                 4,
                 1,
                 false},
        LoadCase{"FiveHundredPairs",
                 [] {
                     // One long line that lists the same cell 500 times. It is read without a line
                     // error, and the repeats do not pass for a full board.
                     std::string L = "4\n";
                     for (int I = 0; I < 500; ++I) L += I ? ",(1,1)" : "(1,1)";
                     return L + "\n3 +\n";
                 }(),
                 {CountMsg},
                 4,
                 1,
                 true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CaseReader, CellListSpellingsGiveTheSameCells) {
    // Blanks may stand anywhere in a list, and the comma between pairs may be missing. Two cells
    // of 16 are covered, so each load still ends with the count message.
    const std::vector<std::string> Spellings = {"(1,1),(2,1)", "(1, 1), (2, 1)", "(1,1)(2,1)", " ( 1 , 1 ) ( 2 , 1 ) "};
    for (const auto& S : Spellings) {
        TWindowFixture W;
        W.LoadText("4\n" + S + "\n3 +\n");
        ASSERT_EQ(W.F().CageCount, 1) << S;
        const auto& Cells = W.F().Cages[0].Cells;
        ASSERT_EQ(Cells.size(), 2u) << S;
        EXPECT_EQ(std::make_pair(Cells[0].Col, Cells[0].Row), std::make_pair(0, 0)) << S;
        // The column comes first: (2,1) becomes column 1, row 0.
        EXPECT_EQ(std::make_pair(Cells[1].Col, Cells[1].Row), std::make_pair(1, 0)) << S;
        EXPECT_EQ(W.Messages(), (Strings{CountMsg})) << S;
    }
}

TEST(CaseReader, BadPairKeepsEarlierCellsAndReadsOn) {
    TWindowFixture W;
    // Column 0 lies off the board, so the first cage keeps only (1,1). Its target line is still
    // read, and so is the cage after it.
    W.LoadText("4\n(1,1),(0,2)\n3 +\n(2,1)\n1 =\n");
    ASSERT_EQ(W.F().CageCount, 2);
    ASSERT_EQ(W.F().Cages[0].Cells.size(), 1u);
    EXPECT_EQ(W.F().Cages[0].Target, 3);
    EXPECT_EQ(W.F().Cages[1].Op, '=');
    // A line error keeps the whole board from being laid out, the good second cage included.
    for (int R = 0; R < 4; ++R) EXPECT_EQ(W.Row(R), Strings(4, " "));
}

TEST(CaseReader, TargetLineForms) {
    TWindowFixture W;
    // The number ends at the first blank and the operator is the last character; what stands
    // between them is ignored. A capital X is stored in lower case.
    W.LoadText("4\n(1,1)\n9 X\n(2,1)\n7   anything here  -\n");
    EXPECT_EQ(W.F().Cages[0].Op, 'x');
    EXPECT_EQ(W.F().Cages[0].Target, 9);
    EXPECT_EQ(W.F().Cages[1].Op, '-');
    EXPECT_EQ(W.F().Cages[1].Target, 7);
}

TEST(CaseReader, TargetLineWithoutBlankLeavesAFreshCage) {
    TWindowFixture W;
    W.LoadText("4\n(1,1)\n12 +\n");
    // Without a blank the target line is refused. The cage must then hold 0 and ' ', not the 12
    // and '+' that the load before put in the same place.
    W.LoadText("4\n(1,1)\n12+\n");
    ASSERT_EQ(W.F().CageCount, 1);
    EXPECT_EQ(W.F().Cages[0].Target, 0);
    EXPECT_EQ(W.F().Cages[0].Op, ' ');
}

TEST(CaseReader, BadSizeAfterAPuzzleKeepsItWithItsValues) {
    TWindowFixture W;
    // A 5 x 5 board with one cage over its top row. The 3 typed below is what a lost or reset
    // board would no longer show.
    W.LoadText("5\n(1,1),(2,1),(3,1),(4,1),(5,1)\n15 +\n", "five.txt");
    W.F().BoardGrid.SetCol(0);
    W.Key('3');
    const auto Before = W.Row(0);
    // Drops the first load's own count message, so that only the second load's messages are
    // compared.
    W.Face.Clear();
    W.LoadText("3\n(1,1)\n1 =\n", "three.txt");
    // The count message comes too, because the puzzle still held covers only 5 of 25 cells. In the
    // table above a refused size stands alone, since no earlier board exists there.
    EXPECT_EQ(W.Messages(), (Strings{SizeMsg + "3", CountMsg}));
    EXPECT_EQ(W.F().BoardSize, 5);
    EXPECT_EQ(W.F().CageCount, 1);
    EXPECT_EQ(W.Row(0), Before);
    EXPECT_EQ(W.Row(0)[0][0], '3');
    // The label names the new file although the board is still the old one.
    EXPECT_EQ(W.F().Label1.Caption(), "Current puzzle: three.txt");
}

TEST(CaseReader, MissingFileOrFolderChangesNothing) {
    TWindowFixture W;
    W.F().LoadCaseFile(FixturePath("example4.txt"));
    W.Face.Clear();
    // A missing file, a folder and an empty path. None may leave an event behind, not even a
    // message, and the puzzle loaded before must keep its name and cages.
    for (const std::string& P : {W.Temp.Dir() + "no-such-file.txt", W.Temp.Dir(), std::string()}) {
        W.F().LoadCaseFile(P);
        EXPECT_TRUE(W.Face.Events.empty()) << P;
        EXPECT_EQ(W.F().Label1.Caption(), "Current puzzle: example4.txt");
        EXPECT_EQ(W.F().CaseFileName, FixturePath("example4.txt"));
        EXPECT_EQ(W.F().CageCount, 7);
    }
}

TEST(CaseReader, ReadFailureReachesTheDefaultHandlerOnce) {
    // Reading this file fails at its first byte, for every user.
    const std::string Unreadable = "/proc/self/mem";
    TWindowFixture W;
    W.F().LoadCaseFile(FixturePath("example4.txt"));
    W.Face.Clear();
    // The failure has to come out of RunGuarded as a single Error event whose text names the path.
    RunGuarded([&] { W.F().LoadCaseFile(Unreadable); });
    ASSERT_EQ(W.Face.Events.size(), 1u);
    EXPECT_EQ(W.Face.Events[0].Kind, THeadlessEvent::Error);
    EXPECT_NE(W.Face.Events[0].Text.find(Unreadable), std::string::npos);
    // The caption has already changed when reading fails, unlike with a path that cannot be loaded
    // at all.
    EXPECT_EQ(W.F().Label1.Caption(), "Current puzzle: mem");
    // Whatever the failed load leaves, the count and the list of cages must agree.
    EXPECT_EQ(W.F().Cages.size(), static_cast<size_t>(W.F().CageCount));
}

TEST(CaseReader, HugeLinesAndBinaryDataEndCleanly) {
    TWindowFixture W;
    std::string Binary;
    // 7919 is odd, so each run of 256 steps yields every byte value once; the data holds line ends
    // and NUL bytes and is the same on every run.
    for (int I = 0; I < 4096; ++I) Binary += static_cast<char>((I * 7919) & 0xFF);
    W.LoadText(Binary);
    EXPECT_FALSE(W.Messages().empty());
    W.Face.Clear();
    // A single line of 10 MiB without one complete pair. The message must cut it short and close
    // with an ellipsis, written below as its three UTF-8 bytes.
    const std::string Long(10 * 1024 * 1024, '(');
    W.LoadText("4\n" + Long + "\n1 =\n");
    // The message quotes the line's first 80 characters only.
    EXPECT_EQ(W.Messages(), (Strings{"Error in line" + std::string(80, '(') + "\xe2\x80\xa6", CountMsg}));
}

TEST(TextRules, IntegerConversion) {
    // Value is compared only where Ok is true; what a refused text leaves in V is not checked.
    struct Row {
        const char* Text;
        bool Ok;
        int32_t Value;
    };
    for (const Row& R :
         {Row{"4", true, 4}, Row{"  4", true, 4}, Row{"4 ", false, 0}, Row{"-7", true, -7}, Row{"+12", true, 12},
          Row{"", false, 0}, Row{" ", false, 0}, Row{"-", false, 0}, Row{"2147483647", true, 2147483647},
          Row{"-2147483648", true, INT32_MIN}, Row{"2147483648", false, 0}, Row{"99999999999999999999", false, 0},
          Row{"1e3", false, 0}, Row{"\t4", false, 0}, Row{"0x10", false, 0}}) {
        int32_t V = 0;
        // Leading blanks and one sign are accepted. A trailing blank, a tab, an exponent, a
        // hexadecimal prefix or a lone sign is refused. Both ends of the 32-bit range convert, and
        // 2147483648, one past the top, does not.
        EXPECT_EQ(StrToInt32(R.Text, V), R.Ok) << R.Text;
        if (R.Ok) {
            EXPECT_EQ(V, R.Value) << R.Text;
        }
    }
}

}  // namespace
