// The reader with no window: what it tells about a text beyond the messages, the quoting
// of long lines, the size limit, and the cover of the board by the cages.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/CaseReader.h"
#include "model/Coverage.h"
#include "model/TextRules.h"

namespace {

using Strings = std::vector<std::string>;
// Written as its three UTF-8 bytes, so the expected text does not depend on how the source file is
// encoded.
const std::string Ellipsis = "\xe2\x80\xa6";

// The four rows of a 4 x 4 board, one cage each.
const std::string Rows4 =
    "(1,1),(2,1),(3,1),(4,1)\n10 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n"
    "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n";

// StopLine is the last line taken for the size or a cage, counted from one. CageAfterBoardLine is
// 0 when nothing but blank lines and comments follows a full board, or when the reading never got
// that far.
struct TStopCase {
    const char* Name;
    std::string Text;
    int32_t StopLine;
    int32_t CageAfterBoardLine;
    int32_t CellsRead;
};
void PrintTo(const TStopCase& C, std::ostream* Out) { *Out << C.Name; }

class WhereTheReadingStops : public ::testing::TestWithParam<TStopCase> {};

TEST_P(WhereTheReadingStops, LineNumbersAndTheCageBeyondTheBoard) {
    const TStopCase& C = GetParam();
    const TCaseReading R = ReadCase(C.Text);
    EXPECT_EQ(R.StopLine, C.StopLine);
    EXPECT_EQ(R.CageAfterBoardLine, C.CageAfterBoardLine);
    EXPECT_EQ(R.CellsRead, C.CellsRead);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhereTheReadingStops,
    ::testing::Values(
        TStopCase{"WholeBoardAndNothingAfter", "4\n" + Rows4, 9, 0, 16},
        TStopCase{"BlankLinesAndCommentsAfterAreNoCage", "4\n" + Rows4 + "\n   \n{ end }\n\t\r\n", 9, 0, 16},
        TStopCase{"ACageAfterTheBoard", "{ c }\n4\n" + Rows4 + "\n{ more }\n(1,1)\n1 =\n", 10, 13, 16},
        TStopCase{"AnythingAfterTheBoard", "4\n" + Rows4 + "x", 9, 10, 16},
        TStopCase{"LastCageGoesBeyondTheBoard",
                  "4\n(1,1),(2,1),(3,1)\n6 +\n(4,1),(1,2),(2,2),(3,2),(4,2),(1,3),(2,3),(3,3),(4,3),(1,4),(2,4),(3,4),(4,4),"
                  "(1,1)\n40 +\n(2,2)\n1 =\n",
                  5, 6, 17},
        TStopCase{"SizeLineRefused", "\n\n3\n(1,1)\n1 =\n", 3, 0, 0},
        TStopCase{"EndsBeforeTheBoardIsFull", "4\n(1,1)\n1 =\n\n", 4, 0, 1},
        TStopCase{"CrLineEndsCountOnce", "4\r\n" + std::string("(1,1),(2,1),(3,1),(4,1)\r10 +\r\n") +
                                             Rows4.substr(Rows4.find("(1,2)")) + "(1,1)\r\n",
                  9, 10, 16},
        TStopCase{"LineErrorIsNotLookedPast", "4\n(1,1)\n9\n(2,2)\n1 =\n", 3, 0, 1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A text with a further cage still counts as clean and gives no message. The cage is not added to
// the puzzle, and the stop line stays at the end of the board.
TEST(ReadCase, TheCageBeyondTheBoardChangesNothingElse) {
    const TCaseReading Plain = ReadCase("4\n" + Rows4);
    const TCaseReading More = ReadCase("4\n" + Rows4 + "(1,1)\n1 =\n");
    EXPECT_TRUE(Plain.Clean());
    EXPECT_TRUE(More.Clean());
    EXPECT_TRUE(More.Messages.empty());
    EXPECT_EQ(More.Puzzle.Cages.size(), 4u);
    EXPECT_EQ(More.StopLine, Plain.StopLine);
}

TEST(ReadCase, TheSizeLimitRefusesTheWholeText) {
    // A comment fills the text up to the limit exactly: that is still a case.
    const std::string Case = "4\n" + Rows4;
    // The brace and the line feed around the filling are the 2 bytes taken off, so comment and
    // case together come to the limit exactly.
    const std::string AtLimit = "{" + std::string(CaseFileLimit - Case.size() - 2, 'c') + "\n" + Case;
    ASSERT_EQ(AtLimit.size(), CaseFileLimit);
    const TCaseReading Read = ReadCase(AtLimit);
    EXPECT_FALSE(Read.TooLarge);
    EXPECT_TRUE(Read.Clean());
    EXPECT_EQ(Read.Puzzle.Cages.size(), 4u);

    // One byte more, a mere line feed, is enough. The refusal concerns the whole text: no size and
    // no cage may be left from it, and the single message stands alone, without the one about the
    // cell count.
    const TCaseReading Refused = ReadCase(AtLimit + "\n");
    EXPECT_TRUE(Refused.TooLarge);
    EXPECT_FALSE(Refused.SizeGood);
    EXPECT_FALSE(Refused.Clean());
    EXPECT_EQ(Refused.Puzzle.Size, 0);
    EXPECT_TRUE(Refused.Puzzle.Cages.empty());
    ASSERT_EQ(Refused.Messages.size(), 1u);
    EXPECT_NE(Refused.Messages[0].find("16 MiB"), std::string::npos);
    EXPECT_EQ(Refused.Messages[0], CaseTooLargeMessage());
}

TEST(ReadCase, TheStepsComeAtTheWindowsMoments) {
    // The board size is told before the first cage message, and the count message is left
    // to the caller.
    TTextLines Lines("5\nx\n1 +\n(1,1)\n9\n");
    // The line "x" is a faulty cell list, yet its target line "1 +" is still read and the next
    // cage begins. The target "9" lacks an operator and ends the reading. Told records sizes and
    // messages in one list, which is what proves their order.
    Strings Told;
    TCaseSteps Steps;
    Steps.BoardSized = [&](int32_t N) { Told.push_back("size " + std::to_string(N)); };
    Steps.Message = [&](const std::string& M) { Told.push_back(M); };
    TCaseReading R;
    ReadCase(Lines, Steps, R);
    EXPECT_EQ(Told, (Strings{"size 5", "Error in linex", "Error 2 in line 9"}));
    // With a Message step set, the messages go there and are not kept in the reading as well. Both
    // faulty cages stay in the puzzle.
    EXPECT_TRUE(R.Messages.empty());
    EXPECT_EQ(R.Puzzle.Cages.size(), 2u);
}

TEST(ReadCase, ASourceThatFailsLeavesWhatWasRead) {
    struct TFailing : TCaseLineSource {
        Strings Lines{"4", "(1,1),(2,1)", "3 +", "(3,1)"};
        size_t Next = 0;
        // Never reporting the end makes the reader ask for a fifth line, and that call throws,
        // just where the target of the second cage is due.
        bool AtEnd() override { return false; }
        std::string NextLine() override {
            if (Next == Lines.size()) throw std::runtime_error("gone");
            return Lines[Next++];
        }
    } Lines;
    // The reading belongs to the caller and outlives the exception, so what had been stored by
    // then can be looked at. The second cage already has its one cell, although its target never
    // came.
    TCaseReading R;
    EXPECT_THROW(ReadCase(Lines, TCaseSteps{}, R), std::runtime_error);
    EXPECT_TRUE(R.SizeGood);
    ASSERT_EQ(R.Puzzle.Cages.size(), 2u);
    EXPECT_EQ(R.Puzzle.Cages[0].Cells.size(), 2u);
    EXPECT_EQ(R.Puzzle.Cages[1].Cells.size(), 1u);
}

TEST(ReadCase, AMillionMessagesInOrder) {
    std::string Text = "4\n";
    // Even turns add a cell list "y", odd turns one of a single blank, which is quoted as nothing.
    // Every target line is good, so no cage stops the reading and each gives exactly one message.
    for (int I = 0; I < 1000000; ++I) Text += I % 2 ? " \n1 +\n" : "y\n1 +\n";
    const TCaseReading R = ReadCase(Text);
    ASSERT_EQ(R.Messages.size(), 1000001u);
    EXPECT_EQ(R.Messages[0], "Error in liney");
    EXPECT_EQ(R.Messages[1], "Error in line");
    EXPECT_EQ(R.Messages[999999], "Error in line");
    // The million line errors fill places 0 to 999999, so the count message comes last, at
    // 1000000.
    EXPECT_EQ(R.Messages[1000000], CaseCountMessage);
    size_t Seen = 0;
    // Searching backwards from position 0 can only match at the start, so this counts the messages
    // that begin with the text. It also walks the whole list once, where the checks above pick
    // single places.
    for (std::string_view M : R.Messages) Seen += M.rfind("Error in line", 0) == 0;
    EXPECT_EQ(Seen, 1000000u);
}

struct TQuoteCase {
    const char* Name;
    std::string Line;
    std::string Quoted;
};
void PrintTo(const TQuoteCase& C, std::ostream* Out) { *Out << C.Name; }

class QuotedLines : public ::testing::TestWithParam<TQuoteCase> {};

TEST_P(QuotedLines, AtMostEightyCharactersThenAnEllipsis) { EXPECT_EQ(QuoteLine(GetParam().Line), GetParam().Quoted); }

const std::string Euro = "\xe2\x82\xac";  // one character of three bytes

// Characters are counted, not bytes: 81 three-byte characters are 243 bytes and lose only the last
// one. After 79 letters a wide character is the 80th and stays whole, and the one behind it goes.
// Bytes that form no character count one each, so of a sequence broken off after two bytes the
// first is the 80th and the second is cut.
INSTANTIATE_TEST_SUITE_P(
    Table, QuotedLines,
    ::testing::Values(TQuoteCase{"Empty", "", ""}, TQuoteCase{"Short", "12 x", "12 x"},
                      TQuoteCase{"EightyExactly", std::string(80, 'a'), std::string(80, 'a')},
                      TQuoteCase{"EightyOne", std::string(81, 'a'), std::string(80, 'a') + Ellipsis},
                      TQuoteCase{"WideCharactersCountOnce", [] {
                                     std::string S;
                                     for (int I = 0; I < 81; ++I) S += Euro;
                                     return S;
                                 }(),
                                 [] {
                                     std::string S;
                                     for (int I = 0; I < 80; ++I) S += Euro;
                                     return S + Ellipsis;
                                 }()},
                      TQuoteCase{"ACutNeverSplitsACharacter", std::string(79, 'a') + Euro + Euro,
                                 std::string(79, 'a') + Euro + Ellipsis},
                      TQuoteCase{"StrayBytesCountOneEach", std::string(200, '\x80'), std::string(80, '\x80') + Ellipsis},
                      TQuoteCase{"ATruncatedSequenceIsBytes", std::string(79, 'a') + "\xe2\x82",
                                 std::string(79, 'a') + "\xe2" + Ellipsis}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Col and Row count from zero, while the texts count from one. A cage number of -1 means that no
// cage is involved, as for a cell left out.
struct TCoverCase {
    const char* Name;
    std::string Text;
    TCoverageFault::TKind Kind;
    int32_t Col, Row, FirstCage, SecondCage;
};
void PrintTo(const TCoverCase& C, std::ostream* Out) { *Out << C.Name; }

class CoverOfTheBoard : public ::testing::TestWithParam<TCoverCase> {};

TEST_P(CoverOfTheBoard, FirstFault) {
    const TCoverCase& C = GetParam();
    const TCaseReading R = ReadCase(C.Text);
    const TCoverageFault F = FirstCoverageFault(R.Puzzle);
    EXPECT_EQ(F.Kind, C.Kind);
    EXPECT_EQ(static_cast<bool>(F), C.Kind != TCoverageFault::cfNone);
    // Without a fault the position and cage numbers mean nothing, so the values in such a case are
    // only there to fill the row.
    if (C.Kind == TCoverageFault::cfNone) return;
    EXPECT_EQ(F.Col, C.Col);
    EXPECT_EQ(F.Row, C.Row);
    EXPECT_EQ(F.FirstCage, C.FirstCage);
    EXPECT_EQ(F.SecondCage, C.SecondCage);
}

// The first fault is the one earliest on the board, row by row. In "TwiceInOneCage" the cages list
// 16 cells, so the count alone finds nothing wrong, but (1,1) appears twice and (4,1) is left out;
// the repeat stands earlier and is reported at 0, 0, with cage 0 named twice. With only (1,1) and
// (5,5) on a board of five, the first gap is (2,1), given as column 1, row 0. A refused size
// leaves the board at size 0, with no cell to cover.
INSTANTIATE_TEST_SUITE_P(
    Table, CoverOfTheBoard,
    ::testing::Values(
        TCoverCase{"EveryCellOnce", "4\n" + Rows4, TCoverageFault::cfNone, 0, 0, -1, -1},
        TCoverCase{"TwiceInOneCage", "4\n(1,1),(2,1),(3,1),(1,1)\n10 +\n" + Rows4.substr(Rows4.find("(1,2)")),
                   TCoverageFault::cfTwice, 0, 0, 0, 0},
        // Rows 1 and 2 as given; the third cage takes (3,2) again and leaves (4,4) out; the
        // repeat comes first on the board.
        TCoverCase{"InTwoCagesBeforeAGap",
                   "4\n(1,1),(2,1),(3,1),(4,1)\n10 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n"
                   "(1,3),(2,3),(3,3),(4,3),(3,2)\n13 +\n(1,4),(2,4),(3,4)\n6 +\n",
                   TCoverageFault::cfTwice, 2, 1, 1, 2},
        TCoverCase{"EveryCellOnceInAnyOrder",
                   "4\n(1,1),(2,1),(3,1)\n6 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n(1,3),(2,3),(3,3),(4,3)\n10 +\n"
                   "(1,4),(2,4),(3,4),(4,4),(4,1)\n14 +\n",
                   TCoverageFault::cfNone, 0, 0, -1, -1},
        TCoverCase{"GapAtTheEnd",
                   "4\n(1,1),(2,1),(3,1),(4,1)\n10 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n(1,3),(2,3),(3,3),(4,3)\n10 +\n"
                   "(1,4),(2,4),(3,4)\n6 +\n",
                   TCoverageFault::cfNoCage, 3, 3, -1, -1},
        TCoverCase{"GapBeforeALaterGap", "5\n(1,1)\n1 =\n(5,5)\n1 =\n", TCoverageFault::cfNoCage, 1, 0, -1, -1},
        // (4,1) is left out, and (2,3) is listed by the last cage again: the gap comes first
        // on the board although the reader meets the repeat first.
        TCoverCase{"GapBeforeARepeatOnTheBoard",
                   "4\n(2,3),(1,1),(2,1),(3,1)\n10 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n(1,3),(3,3),(4,3),(2,3)\n10 +\n"
                   "(1,4),(2,4),(3,4),(4,4)\n10 +\n",
                   TCoverageFault::cfNoCage, 3, 0, -1, -1},
        TCoverCase{"ThreeTimesNamesTheFirstTwo",
                   "4\n(1,1),(2,1),(3,1),(4,1)\n10 +\n(1,1),(2,2),(3,2),(4,2)\n10 +\n(1,3),(1,1),(3,3),(4,3)\n10 +\n"
                   "(1,4),(2,4),(3,4),(4,4)\n10 +\n",
                   TCoverageFault::cfTwice, 0, 0, 0, 1},
        TCoverCase{"NoSizeNothingToCover", "3\n", TCoverageFault::cfNone, 0, 0, -1, -1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Coverage, ACellOffTheBoard) {
    // Never so for a read case, but a puzzle can come from anywhere.
    TPuzzle P;
    P.Size = 4;
    P.Cages.resize(2);
    P.Cages[0].Cells.resize(1);
    P.Cages[1].Cells.resize(1);
    // Columns run from 0 to 3 on this board, so 4 is the first one outside. Most of the board has
    // no cage either, yet the cell outside is what must be reported.
    P.Cages[1].Cells[0].Col = 4;
    const TCoverageFault F = FirstCoverageFault(P);
    EXPECT_EQ(F.Kind, TCoverageFault::cfOutside);
    EXPECT_EQ(F.Col, 4);
    EXPECT_EQ(F.SecondCage, 1);
    // The other side of the range: a negative column must be caught before it is used to find a
    // place on the board.
    P.Cages[1].Cells[0].Col = -1;
    EXPECT_EQ(FirstCoverageFault(P).Kind, TCoverageFault::cfOutside);
}

}  // namespace
