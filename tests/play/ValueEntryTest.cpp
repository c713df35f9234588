/*
 * Sends single keys to the selected grid cell and follows their effect on the cell text, the count
 * of filled cells and the error label. The first character of a cell's text is its value and the
 * rest describes its cage, so an entry may change only that character. When the count reaches the
 * board size, the key itself starts the silent check, which congratulates or shows the label.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// The example's solution, row by row.
const char* const Solution[4] = {"1234", "3412", "4123", "2341"};

struct ExampleBoard : TWindowFixture {
    ExampleBoard() { F().LoadCaseFile(FixturePath("example4.txt")); }
    // Types row by row, so the last key goes to (3,3); SkipLast leaves that cell blank and the
    // count at 15 of 16.
    void Fill(bool SkipLast = false) {
        for (int R = 0; R < 4; ++R)
            for (int C = 0; C < 4; ++C)
                if (!(SkipLast && R == 3 && C == 3)) Type(C, R, Solution[R][C]);
    }
};

TEST(ValueEntry, FilterAcceptsOnlyBlankAndValuesUpToTheSize) {
    for (int Byte = 0; Byte < 256; ++Byte) {
        // A fresh board for each byte keeps an accepted key from changing the count or text that
        // the next one starts with.
        ExampleBoard B;
        B.Select(1, 1);
        // Shown beforehand because an accepted key hides the label and a rejected one leaves it,
        // which makes acceptance visible.
        B.F().ErrLbl.SetVisible(true);
        const std::string Before = B.F().BoardGrid.Cells(1, 1);
        const char Key = static_cast<char>(Byte);
        B.Key(Key);
        const bool Accepted = Key == ' ' || (Key >= '1' && Key <= '4');
        EXPECT_EQ(!B.F().ErrLbl.Visible(), Accepted) << Byte;
        if (Accepted) {
            EXPECT_EQ(B.F().BoardGrid.Cells(1, 1), std::string(1, Key) + Before.substr(1)) << Byte;
        } else {
            EXPECT_EQ(B.F().BoardGrid.Cells(1, 1), Before) << Byte;
        }
        EXPECT_EQ(B.F().FilledCount, Key >= '1' && Key <= '4' ? 1 : 0) << Byte;
        EXPECT_TRUE(B.Face.Events.empty()) << Byte;
    }
}

TEST(ValueEntry, ValueReplacesOnlyTheFirstCharacterAndCounts) {
    ExampleBoard B;
    B.Select(1, 1);  // first cell of the 6+ cage: flags 1001
    B.Key('3');
    EXPECT_EQ(B.F().BoardGrid.Cells(1, 1), "31001+6");
    EXPECT_EQ(B.F().FilledCount, 1);
    // A digit over a digit leaves the count at 1, and the second blank further down must not take
    // it below 0.
    B.Key('2');
    EXPECT_EQ(B.F().BoardGrid.Cells(1, 1), "21001+6");
    EXPECT_EQ(B.F().FilledCount, 1);
    B.Key(' ');
    EXPECT_EQ(B.F().BoardGrid.Cells(1, 1), " 1001+6");
    EXPECT_EQ(B.F().FilledCount, 0);
    B.Key(' ');
    EXPECT_EQ(B.F().BoardGrid.Cells(1, 1), " 1001+6");
    EXPECT_EQ(B.F().FilledCount, 0);
}

TEST(ValueEntry, LastValueRunsTheSilentCheckAndCongratulates) {
    ExampleBoard B;
    B.Fill(true);
    EXPECT_EQ(B.F().FilledCount, 15);
    EXPECT_TRUE(B.Messages().empty());
    B.Type(3, 3, '1');
    EXPECT_EQ(B.Messages(), Strings{"You did it!  Congratulations!"});
    EXPECT_FALSE(B.F().ErrLbl.Visible());
}

TEST(ValueEntry, FullBoardChecksAfterEveryKeyUntilACellIsCleared) {
    ExampleBoard B;
    B.Fill();
    // Drops the congratulation that filling the board has just earned.
    B.Face.Clear();
    // A digit over a digit on a full board: checked again, now wrong.
    B.Type(0, 0, '2');
    // The first row now reads 2234, so the 2 is repeated.
    EXPECT_TRUE(B.F().ErrLbl.Visible());
    EXPECT_TRUE(B.Messages().empty());
    // Clearing brings the count below the board: no check, the label goes.
    B.Key(' ');
    // The blank goes to (0,0), the cell that Type left selected.
    EXPECT_EQ(B.F().FilledCount, 15);
    EXPECT_FALSE(B.F().ErrLbl.Visible());
    B.Key('1');
    EXPECT_EQ(B.Messages(), Strings{"You did it!  Congratulations!"});
    // A wrong digit on the full, correct board brings the label back.
    B.Key('3');
    EXPECT_TRUE(B.F().ErrLbl.Visible());
}

TEST(ValueEntry, BlankOnBlankCellHidesTheLabel) {
    ExampleBoard B;
    B.F().ErrLbl.SetVisible(true);
    B.Type(2, 2, ' ');
    EXPECT_FALSE(B.F().ErrLbl.Visible());
    EXPECT_EQ(B.F().FilledCount, 0);
}

TEST(ValueEntry, NoPuzzleIgnoresDigitsAndBlankWritesABlank) {
    TWindowFixture W;
    W.Select(2, 1);
    // Without a puzzle no digit is within the board size, while a blank is accepted regardless.
    for (char K = '0'; K <= '9'; ++K) W.Key(K);
    EXPECT_EQ(W.F().BoardGrid.Cells(2, 1), "");
    W.Key(' ');
    EXPECT_EQ(W.F().BoardGrid.Cells(2, 1), " ");
    EXPECT_EQ(W.F().FilledCount, 0);
    EXPECT_TRUE(W.Face.Events.empty());
    EXPECT_FALSE(W.F().ErrLbl.Visible());
}

TEST(ValueEntry, CellTextsOfAnyLengthAreReadWithinTheirEnd) {
    TWindowFixture W;
    // Sets a board size without loading cages, so '2' is accepted whatever text the cell holds.
    W.F().InitBoard(4);
    for (const std::string& Text : {std::string(), std::string("7"), std::string(" 1111=4"), std::string(40, 'x')}) {
        W.F().BoardGrid.SetCell(0, 0, Text);
        W.Select(0, 0);
        W.Key('2');
        // An empty text is handled apart because substr(1) throws on it; for "7" it gives an empty
        // rest, and the cell becomes "2".
        EXPECT_EQ(W.F().BoardGrid.Cells(0, 0), "2" + (Text.empty() ? std::string() : Text.substr(1)));
    }
}

}  // namespace
