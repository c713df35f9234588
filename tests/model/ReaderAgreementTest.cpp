// The reader, which takes each line in pieces and keeps only what a message can quote,
// against the reader written plainly (every line copied whole, every cell kept): the same
// messages, flags, line numbers, cages and cells, for hostile texts made by hand and for
// thousands made at random, read whole and read a byte or a few bytes at a time.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "LineByLineReader.h"
#include "model/CaseReader.h"
#include "model/TextRules.h"

namespace {

using Strings = std::vector<std::string>;

// The cells a cage keeps of those it lists: its first CageCellsKept, then only a cell's
// first two listings.
TCellList Kept(const TCellList& Listed) {
    TCellList Out;
    // Listings are counted from the start of the cage, including those within the first
    // CageCellsKept and those dropped later. A cell listed twice early on is therefore not kept
    // again past the limit, while one that first appears there is kept up to two times.
    std::map<std::pair<int, int>, int> Times;
    for (const TCellrec& Cell : Listed) {
        const int T = ++Times[{Cell.Col, Cell.Row}];
        if (Out.size() < CageCellsKept || T <= 2) Out.push_back(Cell);
    }
    return Out;
}

// A source that hands each line over in pieces of Size bytes.
class TPiecewiseLines : public TCaseLineSource {
public:
    // The lines are cut by the same TTextLines as in an ordinary reading, so only the way a line
    // is handed over differs. The piece size must be at least 1, or the loop over a line would
    // never end.
    TPiecewiseLines(std::string_view Text, size_t ASize) : Whole(Text), Size(ASize) {}
    bool AtEnd() override { return Whole.AtEnd(); }
    std::string NextLine() override { return Whole.NextLine(); }
    void NextLineInPieces(TPieces& Into) override {
        // The pieces are views into this copy, so it has to live until the last one is taken.
        const std::string Line = Whole.NextLine();
        // The last piece may be shorter, as substr stops at the end of the line. An empty line
        // hands over no piece at all.
        for (size_t At = 0; At < Line.size(); At += Size) Into.Take(std::string_view(Line).substr(At, Size));
    }

private:
    TTextLines Whole;
    size_t Size;
};

// The messages come in separately because a reading with steps collects them outside its result.
// Everything else is compared field by field, so a new field of the reading needs its own line
// here.
void ExpectSame(const TLineByLineReading& Plain, const TCaseReading& R, const Strings& Messages) {
    EXPECT_EQ(Messages, Plain.Messages);
    EXPECT_EQ(R.SizeGood, Plain.SizeGood);
    EXPECT_EQ(R.LineError, Plain.LineError);
    EXPECT_EQ(R.CellsRead, Plain.CellsRead);
    EXPECT_EQ(R.StopLine, Plain.StopLine);
    EXPECT_EQ(R.Puzzle.Size, Plain.Puzzle.Size);
    // The loop below uses one index for both cage lists, so a difference in number has to end the
    // comparison here.
    ASSERT_EQ(R.Puzzle.Cages.size(), Plain.Puzzle.Cages.size());
    for (size_t K = 0; K < R.Puzzle.Cages.size(); ++K) {
        const TCagerec& Got = R.Puzzle.Cages[K];
        const TCagerec& Want = Plain.Puzzle.Cages[K];
        EXPECT_EQ(Got.Op, Want.Op) << "cage " << K;
        EXPECT_EQ(Got.Target, Want.Target) << "cage " << K;
        // The plain reader keeps every listed cell, so its list is first cut down by the rule of
        // Kept. CellsRead, compared above, still counts the dropped ones.
        const TCellList Cells = Kept(Want.Cells);
        ASSERT_EQ(Got.Cells.size(), Cells.size()) << "cage " << K;
        // Capacity must equal size: a finished cage holds no spare room left over from growing.
        // The same is asked of the list of cages at the end.
        EXPECT_EQ(Got.Cells.capacity(), Got.Cells.size()) << "cage " << K;
        for (size_t J = 0; J < Cells.size(); ++J) {
            EXPECT_EQ(Got.Cells[J].Col, Cells[J].Col) << "cage " << K << " cell " << J;
            EXPECT_EQ(Got.Cells[J].Row, Cells[J].Row) << "cage " << K << " cell " << J;
            EXPECT_EQ(Got.Cells[J].Edges, "1111");
        }
    }
    EXPECT_EQ(R.Puzzle.Cages.capacity(), R.Puzzle.Cages.size());
}

// The text read whole, and a byte and five bytes at a time, as the window's steps see it.
void ExpectAgreement(const std::string& Text) {
    const TLineByLineReading Plain = ReadLineByLine(Text);
    {
        SCOPED_TRACE("whole");
        const TCaseReading R = ReadCase(Text);
        ExpectSame(Plain, R, R.Messages.ToStrings());
        EXPECT_EQ(R.CageAfterBoardLine, Plain.CageAfterBoardLine);
    }
    // One byte at a time splits every character of more than one byte and every cell pair; five
    // bytes put the cuts at changing places within the pairs.
    for (const size_t Piece : {size_t{1}, size_t{5}}) {
        SCOPED_TRACE("pieces of " + std::to_string(Piece));
        TPiecewiseLines Lines(Text, Piece);
        Strings Told;
        TCaseSteps Steps;
        Steps.Message = [&Told](const std::string& M) { Told.push_back(M); };
        TCaseReading R;
        ReadCase(Lines, Steps, R);
        // A reading with steps leaves the count message to its caller, so it is added here, last,
        // where the plain reader puts it too.
        if (!R.CellsDefineBoard()) Told.emplace_back(CaseCountMessage);
        ExpectSame(Plain, R, Told);
    }
}

struct TTextCase {
    const char* Name;
    std::string Text;
};
void PrintTo(const TTextCase& C, std::ostream* Out) { *Out << C.Name; }

const std::string Euro = "\xe2\x82\xac";  // one character of three bytes
const std::string Rows4 =
    "(1,1),(2,1),(3,1),(4,1)\n10 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n"
    "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n";

std::string Times(const std::string& S, size_t N) {
    std::string Out;
    for (size_t I = 0; I < N; ++I) Out += S;
    return Out;
}

class ReaderAgreement : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ReaderAgreement, WithTheReaderWrittenPlainly) { ExpectAgreement(GetParam().Text); }

// Several cases sit on an edge of the rules. 2147483648 is one more than 32 bits with a sign can
// hold. In "(1,1),(2," the second column is there but its row would lie past the end of the line,
// so one cell is read and the line is in error. The text with NUL bytes is given its length,
// because a string made from the bare literal would end at the first of them.
INSTANTIATE_TEST_SUITE_P(
    Hostile, ReaderAgreement,
    ::testing::Values(
        TTextCase{"WholeBoard", "4\n" + Rows4},
        TTextCase{"SizeLineOfWideCharactersPastTheQuote", Times(Euro, 81) + "\n"},
        TTextCase{"SizeLineOfFourByteCharactersAtTheQuotesEnd", Times("\xf0\x9f\x98\x80", 80) + "x\n"},
        TTextCase{"SizeLineCutInsideACharacter", std::string(79, 'a') + "\xe2\x82"},
        TTextCase{"SizeLineOfBlanksThenTheNumber", std::string(400, ' ') + "4\n" + Rows4},
        TTextCase{"SizeLineWithASignAndBlanksAfter", "+5 \n"},
        TTextCase{"SizeLinePastThirtyTwoBits", "2147483648\n"},
        TTextCase{"SizeLineOfManyZeros", std::string(500, '0') + "4\n" + Rows4},
        TTextCase{"CellListOfParenRunsPastTheQuote", "4\n" + Times(")(", 200) + "\n1 +\n"},
        TTextCase{"CellListWithBlanksEverywhere", "4\n ( 1 , 1 ) ( 2 ,1)(3, 1 )   (4,1)\n10 +\n"},
        TTextCase{"CellListWideCharactersAfterGoodPairs", "4\n(1,1)" + Times(Euro, 120) + "\n1 =\n"},
        TTextCase{"CellListMissingItsLastRow", "4\n(1,1),(2,\n3 +\n"},
        TTextCase{"CellListWithoutClosingParen", "4\n(1,1\n1 =\n(2,1)(3,1)(4,1)\n6 +\n"},
        TTextCase{"CellListOfOneCharacter", "4\n)\n1 +\n"},
        TTextCase{"CellListOffTheBoard", "5\n(1,1),(6,1)\n1 =\n"},
        TTextCase{"CellListThatIsAComment", "4\n{(1,1),(2,1)\n\n(1,1)\n1 =\n"},
        TTextCase{"CellListOfBlanksOnly", "4\n     \n2 +\n"},
        TTextCase{"TargetWithLeadingControlsAndTrailingBlanks", "4\n(1,1)\n\t\x01 7 X \t \x02\n"},
        TTextCase{"TargetWhoseOnlyBlankIsTrailing", "4\n(1,1)\n7+   \n"},
        TTextCase{"TargetWithATabBeforeTheBlank", "4\n(1,1)\n7\t +\n"},
        TTextCase{"TargetNegative", "4\n(1,1)\n-3 +\n"},
        TTextCase{"TargetOfThirtyDigits", "4\n(1,1)\n" + std::string(30, '9') + " +\n"},
        TTextCase{"TargetLongerThanTheQuote", "4\n(1,1)\n1 " + Times(Euro, 100) + " +\n"},
        TTextCase{"TargetLongAndInError", "4\n(1,1)\n" + Times("AB", 200) + "\n"},
        TTextCase{"TargetOfTheQuotesLengthWithTrailingControls",
                  "4\n(1,1)\n" + std::string(QuotedLineLimit, 'A') + std::string(400, '\x01') + "\n"},
        TTextCase{"TargetMissingAtTheEnd", "4\n(1,1),(2,1)\n"},
        TTextCase{"TargetAfterMillionsOfNothing", "4\n(1,1)\n" + Times(" \r\n{\n", 1000) + "4 =\n"},
        TTextCase{"LoneCarriageReturns", "4\r(1,1),(2,1)\r3 +\r\r(3,1)\r\n1 =\r"},
        TTextCase{"NulBytes", std::string("4\n(1,1)\0(2,1)\n3\0 +\n", 20)},
        TTextCase{"CageAfterTheBoard", "4\n" + Rows4 + "\n{ more }\n \t\n(1,1)\n1 =\n"},
        TTextCase{"LastCageBeyondTheBoard", "4\n(1,1),(2,1),(3,1)\n6 +\n" + Times("(4,4),(1,1),", 400) + "\n9 +\n"},
        TTextCase{"OneCellListedPastTheKeptCells", "4\n" + Times("(1,1)", 700) + "(2,2),(2,2),(2,2),(3,3)\n1 +\n"},
        TTextCase{"EveryCellListedOverAndOver", [] {
                      // All 81 cells of the largest board, listed 20 times over, make 1620
                      // listings in a single cage, so the count goes far beyond the board.
                      std::string Board;
                      for (int R = 1; R <= 9; ++R)
                          for (int C = 1; C <= 9; ++C) Board += "(" + std::to_string(C) + "," + std::to_string(R) + ")";
                      return "9\n" + Times(Board, 20) + "\n405 +\n";
                  }()},
        TTextCase{"FirstCellListedAgainOnlyPastTheKeptCells",
                  "4\n(2,2)" + Times("(1,1)", 900) + "(2,2)(2,2)(3,3)\n5 x\n"},
        TTextCase{"ManyCagesWithoutCells", "4\n" + Times(" \n1 +\nx\n3 -\n", 300)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Lines put together at random from the pieces hostile files are made of.
std::string RandomText(std::mt19937& Rng) {
    // Good and refused sizes are mixed on purpose. "{4" is a comment, so whatever data line
    // follows is then taken for the size. "7\r" followed by a line feed is one line end, followed
    // by anything else it is a line end of its own.
    static const Strings Sizes = {"4", "5", " 9", "9 ", "3", "+6", "x", "", "{4", "10", "\t4", "-4", "7\r"};
    // The NUL needs the form with a count, since "\0" as a plain literal would give an empty
    // string.
    static const Strings Bits = {"(1,1)",
                                 "(2,3)",
                                 ",",
                                 ")(",
                                 " ",
                                 "(",
                                 ")",
                                 "1",
                                 "9",
                                 "(4,4)",
                                 "(0,1)",
                                 "(5,2)",
                                 "\xe2\x82\xac",
                                 "\x01",
                                 "\t",
                                 "{",
                                 "a",
                                 "(1, 2)",
                                 "\xff",
                                 std::string(1, '\0')};
    static const Strings Targets = {"3 +",     "12 x",  "2 /", "1 -",          "4 =",   " 9 X ",
                                    "0 +",     "9+",    "9 *", "+ 9",          "-1 +",  "2147483648 +",
                                    "\t5 +\t", "ABC X", "",    "7 anything -", "5 \x01"};
    // The last of these puts in a line of blanks that is not empty. Before a target it is skipped,
    // but where a cell list is due it counts as one and shifts the lines behind it.
    static const Strings Ends = {"\n", "\r\n", "\r", "\n\n", "\n{ c }\n", "\n \t \n"};
    // The upper bound is included in the range, hence the size less one; the list must not be
    // empty.
    const auto Pick = [&Rng](const Strings& From) {
        return From[std::uniform_int_distribution<size_t>(0, From.size() - 1)(Rng)];
    };
    std::string Text = Pick(Sizes) + Pick(Ends);
    const int Cages = std::uniform_int_distribution<int>(0, 12)(Rng);
    for (int C = 0; C < Cages; ++C) {
        const int Parts = std::uniform_int_distribution<int>(0, 14)(Rng);
        for (int P = 0; P < Parts; ++P) Text += Pick(Bits);
        Text += Pick(Ends) + Pick(Targets) + Pick(Ends);
    }
    // About one text in four loses its end, from nothing at all up to the whole text, so that
    // reading also stops within a line, a pair or a character.
    if (Rng() % 4 == 0) Text.resize(Text.size() - Rng() % (Text.size() + 1));
    return Text;
}

TEST(ReaderAgreement, OnThousandsOfRandomTexts) {
    // A fixed seed lets a failing text come up again in the next run of the same build. Another
    // standard library may draw other texts from it, as the results of its distributions are not
    // laid down.
    std::mt19937 Rng(20261225);
    for (int I = 0; I < 3000; ++I) {
        const std::string Text = RandomText(Rng);
        // The text itself goes into the trace, with its control characters made visible, so a
        // failure can be turned into a case of the table above.
        SCOPED_TRACE("text " + std::to_string(I) + ": " + EscapeControls(Text));
        ExpectAgreement(Text);
        // The checks record a failure without stopping, so this ends the run at the first text
        // that differs.
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
