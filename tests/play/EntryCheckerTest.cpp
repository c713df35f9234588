/*
 * Plays puzzles in a window fixture and compares what the entry check reports with exact texts.
 * Puzzles are loaded from text or a fixture file, digits are typed into the grid, and the check is
 * run through the Check button, which reports errors as messages, or through CheckEntries(false),
 * which shows the error label instead. Face records events until it is cleared, so tests clear it
 * before looking at the second mode. A table covers the cage operators one rule at a time; the
 * tests after it cover repeats, cage coverage, congratulations and unusual input.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;
const std::string Congratulations = "You did it!  Congratulations!";

// A board whose cage under test is listed first and whose other cells are one-cell '='
// cages left blank, which never report anything.
std::string CaseWith(int N, const std::string& CellList, const std::string& TargetLine) {
    // Pairs hold column then row, as in the case text, so the lookup in the loop below asks for
    // {C, R}.
    std::set<std::pair<int, int>> Used;
    // One cell takes six characters with its comma, so the column digits of "(1,1),(2,1)" stand at
    // 1 and 7 and each row digit two further on. This holds only for one-digit coordinates and a
    // list without spaces.
    for (size_t P = 1; P + 2 < CellList.size(); P += 6) Used.insert({CellList[P] - '0', CellList[P + 2] - '0'});
    std::string Text = std::to_string(N) + "\n" + CellList + "\n" + TargetLine + "\n";
    // Giving each remaining cell its own cage keeps the cell count at N x N; with fewer, the check
    // reports that the cages do not match the board. For N = 4 and two listed cells this adds 14
    // cages.
    for (int R = 1; R <= N; ++R)
        for (int C = 1; C <= N; ++C)
            if (!Used.count({C, R})) Text += "(" + std::to_string(C) + "," + std::to_string(R) + ")\n1 =\n";
    return Text;
}

// One key press, counted from zero where the case text counts from one: {1, 2, '1'} enters 1 in
// the cell written (2,3).
struct Entry {
    int Col, Row;  // zero-based
    char Value;
};

// Empty Messages means that neither mode may report anything. Empty Values leaves the board blank,
// which can still yield a message when the cage has the wrong number of cells for its operator.
struct CheckCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* Name;
    int N;
    std::string Cells, Target;
    std::vector<Entry> Values;
    Strings Messages;  // in the message mode; the silent mode shows the label instead
};

class CageRules : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CageRules, MessageModeShowsTheTextsAndSilentModeTheLabel) {
    const CheckCase& C = GetParam();
    TWindowFixture W;
    W.LoadText(CaseWith(C.N, C.Cells, C.Target));
    // Stops the case if loading already reported something, since that would mix with the messages
    // compared below.
    ASSERT_TRUE(W.Messages().empty());
    // No row of the table fills its board, so typing does not start a check and the click below
    // runs the first one.
    for (const Entry& E : C.Values) W.Type(E.Col, E.Row, E.Value);
    W.F().CheckBtn.Click();
    EXPECT_EQ(W.Messages(), C.Messages);
    // A cage error found through the button leaves the label hidden, so its state after the silent
    // call below comes from that call alone.
    EXPECT_FALSE(W.F().ErrLbl.Visible());
    W.Face.Clear();
    W.F().CheckEntries(false);
    EXPECT_TRUE(W.Face.Events.empty());
    EXPECT_EQ(W.F().ErrLbl.Visible(), !C.Messages.empty());
}

// Sum, product and single value messages name the first cell counted from one. Difference and
// quotient messages count from zero and, in a two-cell cage, name the second cell: (3,2),(3,3) is
// reported as (2,2). Sums wait until the cage is filled, so 1 and 2 in three cells with target 9
// give nothing, while a wrong cell count for - or = is reported even on blank cells. For 1, 2, 4
// with target 1, the difference message names the third cell and gives 4 - 1 = 3.
INSTANTIATE_TEST_SUITE_P(
    Table, CageRules,
    ::testing::Values(
        CheckCase{"SumWrong",
                  4,
                  "(1,1),(2,1)",
                  "5 +",
                  {{0, 0, '1'}, {1, 0, '2'}},
                  {"Sum for cage at (1,1) is 3, shpould be 5"}},
        CheckCase{"SumRight", 4, "(1,1),(2,1)", "3 +", {{0, 0, '1'}, {1, 0, '2'}}, {}},
        CheckCase{"SumIncompleteIsNotTested", 4, "(1,1),(2,1),(3,1)", "9 +", {{0, 0, '1'}, {1, 0, '2'}}, {}},
        CheckCase{"ProductWrong",
                  4,
                  "(2,3),(2,4)",
                  "6 x",
                  {{1, 2, '1'}, {1, 3, '2'}},
                  {"Product for cage at (2,3) is 2, shpould be 6"}},
        CheckCase{"DifferenceWrongZeroBasedLastCell",
                  4,
                  "(1,1),(2,1)",
                  "2 -",
                  {{0, 0, '4'}, {1, 0, '1'}},
                  {"For cage at (1,0), the positive difference must be 2, it is 3"}},
        CheckCase{"DifferenceRight", 4, "(1,1),(2,1)", "3 -", {{0, 0, '1'}, {1, 0, '4'}}, {}},
        CheckCase{"DifferenceOneBlank", 4, "(1,1),(2,1)", "3 -", {{0, 0, '1'}}, {}},
        CheckCase{"DifferenceThreeCells",
                  4,
                  "(1,1),(2,1),(3,1)",
                  "1 -",
                  {{0, 0, '1'}, {1, 0, '2'}, {2, 0, '4'}},
                  {"For cage at (1,0), - operation must include exactly two cells",
                   "For cage at (2,0), the positive difference must be 1, it is 3"}},
        CheckCase{"DifferenceThreeCellsBlank",
                  4,
                  "(1,1),(2,1),(3,1)",
                  "1 -",
                  {},
                  {"For cage at (1,0), - operation must include exactly two cells"}},
        CheckCase{"DifferenceOneCellNeverReported", 4, "(1,1)", "3 -", {{0, 0, '1'}}, {}},
        // A quotient is exact: the values that do not divide are shown as the fraction they make.
        CheckCase{"QuotientSixAndFourFailOne",
                  6,
                  "(1,1),(2,1)",
                  "1 /",
                  {{0, 0, '6'}, {1, 0, '4'}},
                  {"For cage at (1,0), the qutient of larger/smaller must be 1, it is 6/4"}},
        CheckCase{"QuotientSixAndFourFailTwo",
                  6,
                  "(1,1),(2,1)",
                  "2 /",
                  {{0, 0, '6'}, {1, 0, '4'}},
                  {"For cage at (1,0), the qutient of larger/smaller must be 2, it is 6/4"}},
        CheckCase{"QuotientFiveAndTwoFailTwoSmallerFirst",
                  6,
                  "(1,1),(2,1)",
                  "2 /",
                  {{0, 0, '2'}, {1, 0, '5'}},
                  {"For cage at (1,0), the qutient of larger/smaller must be 2, it is 5/2"}},
        CheckCase{"QuotientOfAMultipleShowsTheWholeNumber",
                  6,
                  "(3,2),(3,3)",
                  "2 /",
                  {{2, 1, '6'}, {2, 2, '2'}},
                  {"For cage at (2,2), the qutient of larger/smaller must be 2, it is 3"}},
        CheckCase{"QuotientSixAndThreePassTwo", 6, "(1,1),(2,1)", "2 /", {{0, 0, '6'}, {1, 0, '3'}}, {}},
        CheckCase{"QuotientEitherOrder", 4, "(1,2),(1,3)", "2 /", {{0, 1, '2'}, {0, 2, '4'}}, {}},
        CheckCase{"QuotientThreeCells",
                  6,
                  "(1,1),(1,2),(1,3)",
                  "3 /",
                  {{0, 0, '6'}, {0, 1, '1'}, {0, 2, '2'}},
                  {"For cage at (0,1), divide operation must include exactly two cells"}},
        CheckCase{"SingleValueWrong", 4, "(3,2)", "3 =", {{2, 1, '2'}}, {"Single value at (3,2) should be 3, not 2"}},
        CheckCase{"SingleValueBlank", 4, "(3,2)", "3 =", {}, {}},
        CheckCase{"SingleValueTwoCells", 4, "(3,2),(4,2)", "3 =", {}, {"= must be a single cell cage"}},
        CheckCase{"SingleValueTwoCellsFilled",
                  4,
                  "(3,2),(4,2)",
                  "3 =",
                  {{2, 1, '3'}, {3, 1, '1'}},
                  {"= must be a single cell cage"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(EntryChecker, EmptyOrPartialBoardShowsNothing) {
    TWindowFixture W;
    W.F().LoadCaseFile(FixturePath("example4.txt"));
    W.F().CheckBtn.Click();
    EXPECT_TRUE(W.Face.Events.empty());
    EXPECT_FALSE(W.F().ErrLbl.Visible());
    // The two 1s share neither a row nor a column, and 14 cells stay blank, so neither a repeat
    // nor a congratulation is due.
    W.Type(0, 0, '1');
    W.Type(3, 3, '1');
    W.F().CheckBtn.Click();
    EXPECT_TRUE(W.Face.Events.empty());
    EXPECT_FALSE(W.F().ErrLbl.Visible());
}

TEST(EntryChecker, ColumnRepeatMetFirstHidesTheRowRepeatOfTheSameIndex) {
    TWindowFixture W;
    W.LoadText(CaseWith(4, "(2,1),(2,3)", "2 +"));  // a wrong complete cage, never reached
    // Column index 1 gets its 1s in rows 0 and 2, a repeat met at the third step; row index 1 gets
    // its 2s in columns 0 and 3, met only at the fourth.
    W.Type(1, 0, '1');
    W.Type(1, 2, '1');
    W.Type(0, 1, '2');
    W.Type(3, 1, '2');
    W.F().CheckBtn.Click();
    // The 2s stand in one-cell '=' cages with target 1, yet no single value message is expected,
    // because a repeat ends the check before the cages are tested.
    EXPECT_EQ(W.Messages(), Strings{"Duplicate error in column 2"});
    // Unlike a cage error, a repeat shows the label in message mode too.
    EXPECT_TRUE(W.F().ErrLbl.Visible());
    W.Face.Clear();
    W.F().CheckEntries(false);
    EXPECT_TRUE(W.Face.Events.empty());
    EXPECT_TRUE(W.F().ErrLbl.Visible());
}

TEST(EntryChecker, EveryIndexReportsItsFirstRepeatInLockStep) {
    TWindowFixture W;
    W.LoadText(CaseWith(4, "(1,1)", "1 ="));
    // Index 0: the 3s of row 1 meet at the third step, those of column 1 only at the
    // fourth, so the row is reported and the column is not.
    W.Type(0, 0, '3');
    W.Type(2, 0, '3');
    W.Type(0, 3, '3');
    W.Type(3, 2, '4');  // row 3: 4 at (3,2) and (1,2)
    W.Type(1, 2, '4');
    W.F().CheckBtn.Click();
    // The repeat at index 0 does not keep the one at index 2 from being reported. The typed 3s and
    // 4s also miss the target 1 of their cages, which stays unreported after a repeat.
    EXPECT_EQ(W.Messages(), (Strings{"Duplicate error in row 1", "Duplicate error in row 3"}));
}

TEST(EntryChecker, CagesThatDoNotCoverTheBoardAreReported) {
    TWindowFixture W;
    // The single cage lists 2 cells where a 4 x 4 board has 16.
    W.LoadText("4\n(1,1),(2,1)\n3 +\n");
    W.Face.Clear();
    W.F().CheckBtn.Click();
    EXPECT_EQ(W.Messages(), Strings{"Cells in cages not equal to total cells"});
    W.Face.Clear();
    W.F().CheckEntries(false);
    EXPECT_TRUE(W.F().ErrLbl.Visible());
}

TEST(EntryChecker, CongratulatesAFullCorrectBoardFromBothPathsWhilePlaying) {
    TWindowFixture W;
    W.F().LoadCaseFile(FixturePath("example4.txt"));
    const char* const Solution[4] = {"1234", "3412", "4123", "2341"};
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C) W.Type(C, R, Solution[R][C]);
    // The sixteenth digit starts the check by itself, so one message exists before the button is
    // used and the two clicks bring the total to three.
    EXPECT_EQ(W.Messages(), Strings{Congratulations});
    W.F().CheckBtn.Click();
    W.F().CheckBtn.Click();
    EXPECT_EQ(W.Messages(), Strings(3, Congratulations));
    W.Face.Clear();
    // The board stays full and correct; only this flag changes, and it alone must hold back the
    // congratulation in both modes.
    W.F().UserPlaying = false;
    W.F().CheckBtn.Click();
    W.F().CheckEntries(false);
    EXPECT_TRUE(W.Face.Events.empty());
    EXPECT_FALSE(W.F().ErrLbl.Visible());
    // Cage cells carry zero-based positions and the entered digit as a number, so '3' in the
    // solution is compared as 3.
    for (const TCagerec& Cage : W.F().Cages)
        for (const TCellrec& Cell : Cage.Cells) EXPECT_EQ(Cell.Value, Solution[Cell.Row][Cell.Col] - '0');
}

TEST(EntryChecker, NothingVisibleWithoutAPuzzle) {
    TWindowFixture W;
    // Both settings are tried because the congratulation depends on the flag, and a window without
    // a puzzle must not pass as solved in either.
    for (bool Playing : {false, true}) {
        W.F().UserPlaying = Playing;
        W.F().CheckBtn.Click();
        W.F().CheckEntries(false);
    }
    EXPECT_TRUE(W.Face.Events.empty());
    EXPECT_FALSE(W.F().ErrLbl.Visible());
}

TEST(EntryChecker, OddCagesAreCheckedWithoutHarm) {
    TWindowFixture W;
    // A cage without cells (the line names none) and a cell listed twice.
    W.LoadText("4\nx\n3 +\n(1,1),(1,1),(2,1)\n4 +\n");
    W.Face.Clear();
    W.Type(0, 0, '1');
    W.F().CheckBtn.Click();
    EXPECT_EQ(W.Messages(), Strings{"Cells in cages not equal to total cells"});
    // Sixteen cells counted with one listed twice: the counts match, so the cages are
    // tested, the doubled cell adding its value twice.
    TWindowFixture D;
    // The text lists 3 + 13 = 16 cells: the loop leaves out (1,1), (2,1) and (3,1), so the second
    // listing of (1,1) makes up for (3,1), which is in no cage.
    std::string Text = "4\n(1,1),(1,1),(2,1)\n3 +\n";
    for (int R = 1; R <= 4; ++R)
        for (int C = 1; C <= 4; ++C)
            if (!(R == 1 && C <= 3)) Text += "(" + std::to_string(C) + "," + std::to_string(R) + ")\n1 =\n";
    D.LoadText(Text);
    D.Type(0, 0, '1');
    D.Type(1, 0, '2');
    D.F().CheckBtn.Click();
    // The sum is 1 + 1 + 2 = 4. Counting (1,1) once would give 3, the target, and no message.
    EXPECT_EQ(D.Messages(), Strings{"Sum for cage at (1,1) is 4, shpould be 3"});
}

}  // namespace
