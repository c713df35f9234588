// The memory a case file can make the reader take, for the shapes of file that cost most:
// many cages without cells, many bad lines (each one a message), one cage listing millions
// of cells, lines of megabytes where the size, a cell list, a target or a comment stands,
// and millions of lines skipped. Each file comes close to the largest case read at all, and
// the heap it takes, counted by this program's own operator new, stays within four bytes
// per byte of file: in the reader with no window (the text is the caller's and not
// counted) and in the window's load from the file, line by line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeapCount.h"
#include "Hostile.h"
#include "model/CaseReader.h"
#include "platform/headless/HeadlessFace.h"
#include "support/TestSupport.h"

namespace {

constexpr double MostBytesPerByte = 4.0;
// Room left below the limit for the size line and what closes a file.
constexpr size_t Room = 64;
constexpr size_t Budget = CaseFileLimit - Room;

// A file of one shape, and what reading it must find: how many cages and messages.
struct TShape {
    std::string Text;
    size_t Cages = 0;
    size_t Messages = 0;
};

// Fills what is left of the budget with copies of Unit after Head, then adds Tail.
std::string Filled(const std::string& Head, const std::string& Unit, const std::string& Tail, size_t& Copies) {
    Copies = (Budget - Head.size() - Tail.size()) / Unit.size();
    std::string Text;
    Text.reserve(Head.size() + Copies * Unit.size() + Tail.size());
    Text += Head;
    for (size_t I = 0; I < Copies; ++I) Text += Unit;
    return Text + Tail;
}

// A line of Length bytes of C: a line as long as the budget allows.
std::string Long(char C, size_t Length) { return std::string(Length, C); }

// The four rows of a 4 x 4 board, one cage each.
const std::string Rows4 =
    "(1,1),(2,1),(3,1),(4,1)\n10 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n"
    "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n";

struct TMemoryCase {
    const char* Name;
    std::function<TShape()> Make;
};
void PrintTo(const TMemoryCase& C, std::ostream* Out) { *Out << C.Name; }

// Each cage line quotes itself in its message, so lines that all differ cannot share one.
std::string DistinctLines(size_t& Copies) {
    const std::string Head = "4\n";
    const size_t Unit = 5 + 1 + 4;  // five letters, a line end, "1 +" and its line end
    Copies = (Budget - Head.size()) / Unit;
    std::string Text = Head;
    Text.reserve(Head.size() + Copies * Unit);
    for (size_t I = 0; I < Copies; ++I) {
        size_t K = I;
        for (int P = 0; P < 5; ++P, K /= 26) Text += static_cast<char>('a' + K % 26);
        Text += "\n1 +\n";
    }
    return Text;
}

const TMemoryCase Shapes[] = {
    {"CagesWithoutCells",
     [] {
         size_t N = 0;
         std::string T = Filled("4\n", " \n1 +\n", "", N);
         return TShape{T, N, N + 1};
     }},
    {"OneByteBadLines",
     [] {
         size_t N = 0;
         std::string T = Filled("4\n", "x\n1 +\n", "", N);
         return TShape{T, N, N + 1};
     }},
    {"BadLinesThatAllDiffer",
     [] {
         size_t N = 0;
         std::string T = DistinctLines(N);
         return TShape{T, N, N + 1};
     }},
    {"BadLinesThatGrowWhenNormalised",
     [] {
         size_t N = 0;
         std::string T = Filled("4\n", ")()(\n1 +\n", "", N);
         return TShape{T, N, N + 1};
     }},
    {"OneCellRepeatedMillionsOfTimes",
     [] {
         size_t N = 0;
         std::string T = Filled("4\n(1,1)", "(1,1)", "\n1 +\n", N);
         return TShape{T, 1, 1};
     }},
    {"SpreadCellsRepeated",
     [] {
         size_t N = 0;
         std::string T = Filled("9\n", "(1,1)(2,2)(3,3)", "\n1 x\n", N);
         return TShape{T, 1, 1};
     }},
    {"EveryCellOfTheBoardRepeated",
     [] {
         std::string Board;
         for (int R = 1; R <= 9; ++R)
             for (int C = 1; C <= 9; ++C) Board += "(" + std::to_string(C) + "," + std::to_string(R) + ")";
         size_t N = 0;
         std::string T = Filled("9\n", Board, "\n405 +\n", N);
         return TShape{T, 1, 1};
     }},
    {"LongGoodTargetLine",
     [] {
         const std::string Head = "4\n(1,1)\n1 ";
         return TShape{Head + Long('a', Budget - Head.size() - 3) + " +\n", 1, 1};
     }},
    {"LongBadTargetLine",
     [] {
         const std::string Head = "4\n(1,1)\n";
         return TShape{Head + Long('A', Budget - Head.size() - 1) + "\n", 1, 2};
     }},
    {"LongTargetLineOfBlanksAndControls",
     [] {
         const std::string Head = "4\n(1,1)\n\t";
         return TShape{Head + Long(' ', Budget / 2) + "7" + Long('\x01', Budget / 2 - Head.size() - 2) + "\n", 1, 2};
     }},
    {"LongGoodSizeLine",
     [] {
         const std::string Tail = "4\n" + Rows4;
         return TShape{Long(' ', Budget - Tail.size()) + Tail, 4, 0};
     }},
    {"LongBadSizeLine",
     [] {
         return TShape{Long('9', Budget), 0, 1};
     }},
    {"LongBadCellList",
     [] {
         const std::string Head = "4\n(1,1)(2,1)";
         return TShape{Head + Long('x', Budget - Head.size() - 5) + "\n1 +\n", 1, 2};
     }},
    {"LongComment",
     [] {
         const std::string Tail = "\n4\n" + Rows4;
         return TShape{"{" + Long('c', Budget - Tail.size() - 1) + Tail, 4, 0};
     }},
    {"MillionsOfComments",
     [] {
         size_t N = 0;
         std::string T = Filled("", "{\n", "4\n" + Rows4, N);
         return TShape{T, 4, 0};
     }},
    {"MillionsOfBlankLinesBeforeATarget",
     [] {
         size_t N = 0;
         std::string T = Filled("4\n(1,1)\n", " \r\n", "1 =\n", N);
         return TShape{T, 1, 1};
     }},
    {"MillionsOfLinesPastTheBoard",
     [] {
         size_t N = 0;
         std::string T = Filled("4\n" + Rows4, "\t\n", "", N);
         return TShape{T, 4, 0};
     }},
};

double PerByte(size_t Peak, size_t Bytes) { return static_cast<double>(Peak) / static_cast<double>(Bytes); }

// A face that counts the message boxes and keeps none of them: what it shows is the
// window's business, not the reader's.
class TCountingFace : public THeadlessFace {
public:
    size_t Shown = 0;
    void ShowMessage(const std::string&) override { ++Shown; }
};

class ReaderMemory : public ::testing::TestWithParam<TMemoryCase> {};

TEST_P(ReaderMemory, TheReaderWithNoWindowTakesAtMostFourBytesPerByte) {
    const TShape Shape = GetParam().Make();
    ASSERT_LE(Shape.Text.size(), CaseFileLimit);
    size_t Cages = 0, Messages = 0;
    size_t Peak = 0;
    {
        const THeapPeak Heap;
        const TCaseReading R = ReadCase(Shape.Text);
        Cages = R.Puzzle.Cages.size();
        Messages = R.Messages.size();
        Peak = Heap.Peak();
    }
    EXPECT_EQ(Cages, Shape.Cages);
    EXPECT_EQ(Messages, Shape.Messages);
    const double Ratio = PerByte(Peak, Shape.Text.size());
    RecordProperty("BytesPerByte", std::to_string(Ratio));
    std::printf("reader %s: %zu bytes of file, heap %zu, %.2f per byte\n", GetParam().Name, Shape.Text.size(), Peak,
                Ratio);
    EXPECT_LE(Ratio, MostBytesPerByte);
}

TEST_P(ReaderMemory, TheWindowsLoadTakesAtMostFourBytesPerByte) {
    size_t Bytes = 0, ExpectedCages = 0, ExpectedMessages = 0;
    TTempDir Temp;
    std::string Path;
    {
        const TShape Shape = GetParam().Make();
        Bytes = Shape.Text.size();
        ExpectedCages = Shape.Cages;
        // The load ends with the count message when the cells do not fill the board.
        ExpectedMessages = Shape.Messages;
        Path = Temp.Write("case.txt", Shape.Text);
    }
    TCountingFace Face;
    auto Form = std::make_unique<TForm1>();
    size_t Peak = 0;
    {
        const THeapPeak Heap;
        Form->LoadCaseFile(Path);
        Peak = Heap.Peak();
    }
    EXPECT_EQ(Form->Cages.size(), ExpectedCages);
    EXPECT_EQ(static_cast<size_t>(Form->CageCount), ExpectedCages);
    EXPECT_EQ(Face.Shown, ExpectedMessages);
    const double Ratio = PerByte(Peak, Bytes);
    RecordProperty("BytesPerByte", std::to_string(Ratio));
    std::printf("window %s: %zu bytes of file, heap %zu, %.2f per byte\n", GetParam().Name, Bytes, Peak, Ratio);
    EXPECT_LE(Ratio, MostBytesPerByte);
}

// A file that grows past the limit after it was measured, as one endless line or as
// endless comments: the load stops at the limit, within the line, holding no more of it
// than a message could quote.
struct TGrowthCase {
    const char* Name;
    std::string Growth;  // appended over and over once the board is reset
    int32_t Cages;       // kept: a cage whose target line never came stays as it stood
};
void PrintTo(const TGrowthCase& C, std::ostream* Out) { *Out << C.Name; }

class GrowingFiles : public ::testing::TestWithParam<TGrowthCase> {};

TEST_P(GrowingFiles, StopAtTheLimitWithinTheLine) {
    THookFace Face;
    auto Form = std::make_unique<TForm1>();
    TTempDir Temp;
    // Larger than any stdio buffer, so the reading goes back to the file after the reset.
    const std::string Path = Temp.Write("growing.txt", "4\n{" + std::string(16384, '.') + "\n(1,1)\n1 =\n(2,1)");
    bool Grown = false;
    Face.OnChange = [&](TControl& Control) {
        if (Grown || &Control != &Form->BoardGrid) return;
        Grown = true;
        std::ofstream Out(Path, std::ios::binary | std::ios::app);
        const std::string Block = Repeat(GetParam().Growth, 65536 / GetParam().Growth.size());
        for (size_t Written = 0; Written <= CaseFileLimit; Written += Block.size()) Out << Block;
    };
    size_t Peak = 0;
    {
        const THeapPeak Heap;
        Face.QueueDialogAnswer(Path);
        Form->LoadBtn.Click();
        Peak = Heap.Peak();
    }
    Face.OnChange = nullptr;
    ASSERT_TRUE(Grown);
    EXPECT_TRUE(Face.Messages().empty());
    EXPECT_EQ(Face.Errors(), (std::vector<std::string>{"Cannot read file \"" + Path + "\". It grew past the " +
                                                       std::to_string(CaseFileLimit) + " bytes of a case file"}));
    EXPECT_EQ(Form->BoardSize, 4);
    ASSERT_EQ(Form->CageCount, GetParam().Cages);
    EXPECT_EQ(Form->Cages[0].Op, '=');
    if (GetParam().Cages > 1) {
        EXPECT_EQ(Form->Cages[1].Op, ' ');
        EXPECT_EQ(Form->Cages[1].Target, 0);
        EXPECT_EQ(Form->Cages[1].Cells.size(), 1u);
    }
    EXPECT_LE(Peak, 1u << 20);
}

INSTANTIATE_TEST_SUITE_P(Table, GrowingFiles,
                         ::testing::Values(TGrowthCase{"AsOneEndlessCellList", "(2,1)", 1},
                                           TGrowthCase{"AsEndlessCommentsBeforeATarget", "\n{", 2}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

INSTANTIATE_TEST_SUITE_P(WorstShapes, ReaderMemory, ::testing::ValuesIn(Shapes),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
