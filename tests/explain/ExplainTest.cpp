/*
 * Checks the explainer one step at a time: a table pairs boards with the exact step expected, and
 * further tests cover the time limit, the work budget, applying a step and the phrases. Puzzle
 * text goes through TWindowFixture, which supplies the size and cages for TExplainer, while Board
 * builds the state handed to Next. Puzzle texts, note strings and sentences use one-based
 * (column,row), but TSpot is zero-based, so (3,4) is {2, 3}. Notes are bit masks with value V at
 * bit V - 1.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "explain/Explainer.h"
#include "explain/Phrases.h"
#include "support/TestSupport.h"

namespace {

using zkexp::TRule;
using zkexp::TSpot;
using zkexp::TStepKind;
using Spots = std::vector<TSpot>;

// Small puzzles of one solution each, rated easy, medium, hard and extreme by the grader.
const char* const Easy =
    "4\n(1,1),(2,1),(3,1)\n7 +\n(4,1)\n3 =\n(1,2),(1,3)\n6 +\n(2,2),(2,3),(2,4)\n8 +\n(3,2)\n3 =\n"
    "(4,2),(3,3),(4,3)\n2 x\n(1,4)\n3 =\n(3,4),(4,4)\n2 -\n";
// Solution 1234 / 3412 / 4123 / 2341.
const char* const Medium =
    "4\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n(1,2),(1,3)\n12 x\n(2,2),(3,2),(2,3)\n6 +\n"
    "(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n(3,4)\n4 =\n";
// The one-cell cages put 4, 2 and 3 in row 4, which leaves 1 for (4,4); the naked pair case starts
// from that row.
const char* const Hard =
    "4\n(1,1),(1,2),(1,3)\n6 +\n(2,1),(3,1),(4,1)\n7 +\n(2,2),(3,2)\n2 -\n(4,2),(2,3),(3,3),(4,3),(4,4)\n12 +\n"
    "(1,4)\n4 =\n(2,4)\n2 =\n(3,4)\n3 =\n";
// The one-cell cages give 4 at (1,2) and 2 at (2,2). With 4 already in column 1, cage 4/ must be 1
// at (1,4) and 4 at (2,4), the values the trial case starts with.
const char* const Extreme =
    "4\n(1,1),(2,1),(3,1),(4,1),(4,2),(4,3)\n15 +\n(1,2)\n4 =\n(2,2)\n2 =\n"
    "(3,2),(1,3),(2,3),(3,3),(3,4),(4,4)\n14 +\n(1,4),(2,4)\n4 /\n";
// Stuck until column 2 is read: 3 and 4 fit only its two lowest cells.
const char* const HiddenPair =
    "5\n(1,1),(2,1),(1,2),(2,2),(1,3)\n13 +\n(3,1),(4,1),(5,1)\n12 +\n(3,2)\n2 =\n(4,2),(5,2)\n12 x\n"
    "(2,3),(1,4),(2,4),(3,4)\n120 x\n(3,3),(4,3)\n2 -\n(5,3),(4,4),(5,4),(5,5)\n9 +\n(1,5),(2,5)\n2 -\n"
    "(3,5),(4,5)\n2 -\n";
// Two 2x2 blocks of sums leave the top rows free to swap.
const char* const Several =
    "4\n(1,1),(2,1),(1,2),(2,2)\n10 +\n(3,1),(4,1),(3,2),(4,2)\n10 +\n"
    "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n";
// As Several, with a sum no four values of 1 to 4 in two rows make.
const char* const Impossible =
    "4\n(1,1),(2,1),(1,2),(2,2)\n17 +\n(3,1),(4,1),(3,2),(4,2)\n10 +\n"
    "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n";

// Lists the cells from left to right. The order counts, since the marked cells are compared as
// whole vectors.
Spots Row(int R, int N = 4) {
    Spots Out;
    for (int C = 0; C < N; ++C) Out.push_back({C, R});
    return Out;
}
Spots Column(int C, int N) {
    Spots Out;
    for (int R = 0; R < N; ++R) Out.push_back({C, R});
    return Out;
}

// One cell's expected note change as two masks: Removed 0b0100 with Kept 0b1011 means that 3 goes
// and 1, 2 and 4 stay.
struct TNoted {
    TSpot Cell;
    zkexp::TNotes Removed, Kept;
};

// A board and everything the explainer's next step for it must say, mark and change.
struct TFirstCase {
    const char* Name;
    const char* Puzzle;
    // Rows top to bottom, '/' between them, '.' for an empty cell; and notes as
    // "(column,row):digits", one-based.
    const char* Values;
    const char* Notes;
    TStepKind Kind;
    int32_t Level;
    TRule Rule;
    std::string Text;
    // The cells to be marked as the cage, the line, the grounds and the cells acted on; an empty
    // list means the step marks none of that sort.
    Spots Cage, Line, Reason, Target;
    // The value set (0 clears), or -1 for none; the notes changed.
    int32_t Sets;
    std::vector<TNoted> Noted;
};
// GoogleTest finds this by argument lookup and prints the case's name on a failure, where it would
// otherwise dump the struct's bytes.
void PrintTo(const TFirstCase& C, std::ostream* Out) { *Out << C.Name; }

// Builds a state from the table's short strings. Values may stop early: "1..1" fills row 1 and
// leaves the other rows empty. Digits are not checked against N, which lets a case put 7 on a
// board of four. N must be at most 9, as a coordinate or value is one digit.
zkexp::TBoardState Board(int N, const char* Values, const char* Notes) {
    zkexp::TBoardState B{EmptyBoard(N), {}};
    int C = 0, R = 0;
    for (const char* P = Values; *P; ++P) {
        if (*P == '/') {
            ++R, C = 0;
            continue;
        }
        if (*P != '.') BoardAt(B.Values, C, R) = static_cast<uint8_t>(*P - '0');
        ++C;
    }
    std::istringstream In(Notes);
    for (std::string Item; In >> Item;) {
        // In "(3,1):23" the column is at index 1, the row at index 3 and the digits start at index
        // 6.
        const int Col = Item[1] - '1', Row = Item[3] - '1';
        // The vector stays empty until there is an item, so a case without notes differs from one
        // with notes in some cells. From the first item on, a cell not named holds 0.
        if (B.Notes.empty()) B.Notes.assign(static_cast<size_t>(N * N), 0);
        // Each digit sets its own bit: "124" gives 0b1011.
        for (size_t I = 6; I < Item.size(); ++I)
            B.Notes[static_cast<size_t>(Row * N + Col)] |= static_cast<zkexp::TNotes>(1u << (Item[I] - '1'));
    }
    return B;
}

// Some cases rest on more than their sentence shows. In the naked pair, (1,2) has no notes but
// counts as 1 or 2 because column 1 holds 3 and 4; (4,2) loses 2 alone, since 1 already stands in
// column 4. A 2 at (1,1) of Medium breaks no line and leaves cage 2/ open to 2 and 4, so it takes
// the solution to show it wrong. Impossible asks 17 of a 2x2 block, where two rows of 4 and 3
// reach 14 at most.
const TFirstCase FirstCases[] = {
    {"given cage",
     Medium,
     "",
     "",
     TStepKind::Deduction,
     1,
     TRule::CageFillings,
     "Cage 4= at (3,4) holds 4 alone, so (3,4) is 4",
     {{2, 3}},
     {},
     {},
     {{2, 3}},
     4,
     {}},
    {"cage fillings into notes",
     Medium,
     "..../..../..../..4.",
     "",
     TStepKind::Deduction,
     1,
     TRule::CageFillings,
     "Cage 2/ at (1,1): its fillings are 2/1 or 4/2, so (1,1) and (2,1) are 1, 2 or 4",
     {{0, 0}, {1, 0}},
     {},
     {},
     {{0, 0}, {1, 0}},
     -1,
     {{{0, 0}, 0b0100, 0b1011}, {{1, 0}, 0b0100, 0b1011}}},
    {"cage fillings that fit a line",
     Easy,
     "...3/..31/..../....",
     "",
     TStepKind::Deduction,
     1,
     TRule::CageFillings,
     "Cage 8+ at (2,2): of its fillings only 1+3+4 fit row 2, so (2,2) is 4",
     {{1, 1}, {1, 2}, {1, 3}},
     Row(1),
     {},
     {{1, 1}},
     4,
     {}},
    {"only value by its lines",
     Easy,
     ".243/2431/4312/3124",
     "",
     TStepKind::Deduction,
     1,
     TRule::OnlyValue,
     "(1,1) is 1: row 1 and column 1 hold every other value",
     {},
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}},
     {},
     {{0, 0}},
     1,
     {}},
    {"only value left in the notes",
     Medium,
     "",
     "(1,1):1",
     TStepKind::Deduction,
     1,
     TRule::OnlyValue,
     "(1,1) is 1: it is the only value left to it",
     {},
     {},
     {},
     {{0, 0}},
     1,
     {}},
    {"last place in a line",
     Medium,
     "..../..../..../..4.",
     "(1,1):124 (2,1):124 (3,1):23 (4,1):234 (4,2):234 (1,2):34 (1,3):34 (2,3):123 (4,3):123",
     TStepKind::Deduction,
     1,
     TRule::LastPlace,
     "4 has one place left in row 3: (1,3)",
     {},
     Row(2),
     {},
     {{0, 2}},
     4,
     {}},
    {"cage in a line",
     Medium,
     "..../3.../4.../..4.",
     "(1,1):124 (2,1):124 (3,1):23 (4,1):234 (4,2):234 (2,3):13 (4,3):123",
     TStepKind::Deduction,
     2,
     TRule::CageLine,
     "Cage 2/ at (1,1): every filling puts 2 in row 1, so no other cell of row 1 holds 2",
     {{0, 0}, {1, 0}},
     Row(0),
     {},
     {{2, 0}, {3, 0}},
     -1,
     {{{2, 0}, 0b0010, 0b0100}, {{3, 0}, 0b0010, 0b1100}}},
    {"naked pair",
     Hard,
     "3.../..../..../4231",
     "(2,1):14 (4,1):24 (2,2):34 (3,2):12",
     TStepKind::Deduction,
     3,
     TRule::NakedSubset,
     "(1,2) and (3,2) hold only 1 and 2 between them, so no other cell of row 2 holds 2",
     {},
     Row(1),
     {{0, 1}, {2, 1}},
     {{3, 1}},
     -1,
     {{{3, 1}, 0b0010, 0b1100}}},
    {"hidden pair",
     HiddenPair,
     "...../..2../4..../...../.....",
     "(1,1):12 (2,1):12 (3,1):345 (4,1):345 (5,1):345 (1,2):15 (2,2):15 (4,2):34 (5,2):34 (2,3):25 (4,3):135 "
     "(5,3):125 (1,4):2345 (2,4):2345 (3,4):345 (4,4):12 (5,4):125 (1,5):235 (2,5):345 (4,5):1235 (5,5):1245",
     TStepKind::Deduction,
     3,
     TRule::HiddenSubset,
     "3 and 4 fit only (2,4) and (2,5) in column 2, so (2,4) and (2,5) are 3 or 4",
     {},
     Column(1, 5),
     {},
     {{1, 3}, {1, 4}},
     -1,
     {{{1, 3}, 0b10010, 0b01100}, {{1, 4}, 0b10000, 0b01100}}},
    {"trial and error",
     Extreme,
     "..../42../..../14..",
     "(3,1):234 (3,3):14 (4,3):24",
     TStepKind::Deduction,
     4,
     TRule::Trial,
     "If (1,1) were 2, 1 and 4 would both have only (4,1) left in row 1, so (1,1) is not 2",
     {},
     Row(0),
     {{0, 0}, {3, 0}},
     {{0, 0}},
     -1,
     {{{0, 0}, 0b0010, 0b0100}}},
    // Wrong values, before any reasoning.
    {"repeated value",
     Medium,
     "1..1",
     "",
     TStepKind::WrongValue,
     0,
     TRule::WrongValue,
     "(4,1) cannot be 1: row 1 already has 1",
     {},
     Row(0),
     {{0, 0}},
     {{3, 0}},
     0,
     {}},
    {"value beyond the board",
     Medium,
     "..../.7..",
     "",
     TStepKind::WrongValue,
     0,
     TRule::WrongValue,
     "(2,2) cannot be 7: the values go from 1 to 4",
     {},
     {},
     {},
     {{1, 1}},
     0,
     {}},
    {"full cage off its target",
     Medium,
     "..../..../..../..3.",
     "",
     TStepKind::WrongValue,
     0,
     TRule::WrongValue,
     "(3,4) cannot be 3: cage 4= at (3,4) does not come out right with it",
     {{2, 3}},
     {},
     {},
     {{2, 3}},
     0,
     {}},
    {"value the solution does not have",
     Medium,
     "2...",
     "",
     TStepKind::WrongValue,
     0,
     TRule::WrongValue,
     "(1,1) is not 2: the puzzle's one solution has another value there",
     {},
     {},
     {},
     {{0, 0}},
     0,
     {}},
    {"board full of wrong values",
     Medium,
     "3412/4123/2341/1234",
     "",
     TStepKind::WrongValue,
     0,
     TRule::WrongValue,
     "(1,1) cannot be 3: cage 2/ at (1,1) does not come out right with it",
     {{0, 0}, {1, 0}},
     {},
     {},
     {{0, 0}},
     0,
     {}},
    {"notes without the value",
     Medium,
     "",
     "(1,1):24",
     TStepKind::WrongNotes,
     0,
     TRule::WrongNotes,
     "The notes of (1,1) leave out the value it needs",
     {},
     {},
     {},
     {{0, 0}},
     -1,
     {{{0, 0}, 0b1010, 0}}},
    // Puzzles without one solution mark nothing.
    {"several solutions",
     Several,
     "1...",
     "",
     TStepKind::SeveralSolutions,
     0,
     TRule::None,
     "This puzzle has more than one solution",
     {},
     {},
     {},
     {},
     -1,
     {}},
    {"no solution",
     Impossible,
     "",
     "",
     TStepKind::NoSolution,
     0,
     TRule::None,
     "This puzzle has no solution",
     {},
     {},
     {},
     {},
     -1,
     {}},
    {"solved",
     Medium,
     "1234/3412/4123/2341",
     "",
     TStepKind::Solved,
     0,
     TRule::None,
     "The board is solved",
     {},
     {},
     {},
     {},
     -1,
     {}},
};

class FirstExplanation : public ::testing::TestWithParam<TFirstCase> {};

// Loads the case's puzzle, asks for one step without a deadline or a chosen cell, and compares
// each part of that step with the table.
TEST_P(FirstExplanation, SaysAndMarks) {
    const TFirstCase& Case = GetParam();
    TWindowFixture W;
    W.LoadText(Case.Puzzle);
    // A message here would mean the puzzle text was not read as intended, and the size and cages
    // taken below would say nothing about the explainer.
    ASSERT_TRUE(W.Messages().empty());
    const int N = W.F().BoardSize;
    const zkexp::TExplainer Explainer(N, W.F().Cages);
    const zkexp::TStep Step = Explainer.Next(Board(N, Case.Values, Case.Notes));
    EXPECT_EQ(Step.Kind, Case.Kind);
    EXPECT_EQ(Step.Level, Case.Level);
    EXPECT_EQ(Step.Rule, Case.Rule);
    EXPECT_EQ(Step.Text, Case.Text);
    EXPECT_EQ(Step.CageCells, Case.Cage);
    EXPECT_EQ(Step.LineCells, Case.Line);
    EXPECT_EQ(Step.ReasonCells, Case.Reason);
    EXPECT_EQ(Step.TargetCells, Case.Target);
    // Sets folds two fields into one number: -1 is a step that sets nothing, while 0 is a step
    // that does set, to empty.
    EXPECT_EQ(Step.SetsValue, Case.Sets >= 0);
    if (Case.Sets >= 0) {
        // The cell written is the first target. For "1..1" that is (4,1), the second 1, while the
        // first is marked as the reason.
        EXPECT_EQ(Step.Cell, Case.Target.front());
        EXPECT_EQ(Step.Value, Case.Sets);
    }
    // Must stop on a mismatch, because the loop indexes both lists by the length of one.
    ASSERT_EQ(Step.Notes.size(), Case.Noted.size());
    for (size_t I = 0; I < Step.Notes.size(); ++I) {
        EXPECT_EQ(Step.Notes[I].Cell, Case.Noted[I].Cell) << I;
        EXPECT_EQ(Step.Notes[I].Removed, Case.Noted[I].Removed) << I;
        EXPECT_EQ(Step.Notes[I].Kept, Case.Noted[I].Kept) << I;
    }
}

// Makes each table row a test of its own. GoogleTest refuses spaces and duplicates in these names,
// so "given cage" becomes given_cage and two rows must not share a name.
INSTANTIATE_TEST_SUITE_P(Table, FirstExplanation, ::testing::ValuesIn(FirstCases), [](const auto& Info) {
    std::string Name = Info.param.Name;
    for (char& C : Name)
        if (C == ' ') C = '_';
    return Name;
});

// Out of time, the solution's value of the cell asked about stands in for the deduction,
// and says so; a cell that already holds a value is not asked about.
TEST(Explainer, PastItsTimeGivesAPlainHint) {
    TWindowFixture W;
    W.LoadText(Medium);
    const zkexp::TExplainer Explainer(4, W.F().Cages);
    // A deadline that has already passed makes the outcome independent of the machine's speed.
    const auto Past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    // The 1 agrees with the solution 1234 / 3412 / 4123 / 2341; a wrong value would call for a
    // different kind of step.
    const zkexp::TBoardState Start = Board(4, "1...", "");
    // An empty cell asked about is answered itself: {1, 2} is (2,3), where the solution has 1.
    // Asking about the filled (1,1), or about no cell, leads to (2,1), the first empty cell by
    // rows, whose value is 2.
    struct {
        std::optional<TSpot> Focus;
        TSpot Cell;
        int32_t Value;
        std::string Text;
    } const Cases[] = {
        {TSpot{1, 2}, {1, 2}, 1, "No explanation found in time; plain hint: (2,3) is 1"},
        {TSpot{0, 0}, {1, 0}, 2, "No explanation found in time; plain hint: (2,1) is 2"},
        {std::nullopt, {1, 0}, 2, "No explanation found in time; plain hint: (2,1) is 2"},
    };
    for (const auto& Case : Cases) {
        const zkexp::TStep Step = Explainer.Next(Start, Past, Case.Focus);
        EXPECT_EQ(Step.Kind, TStepKind::PlainHint);
        EXPECT_EQ(Step.Text, Case.Text);
        EXPECT_TRUE(Step.SetsValue);
        EXPECT_EQ(Step.Cell, Case.Cell);
        EXPECT_EQ(Step.Value, Case.Value);
    }
    // With time to spare, the same board gets its deduction.
    EXPECT_EQ(Explainer.Next(Start, std::chrono::steady_clock::now() + std::chrono::hours(1)).Kind,
              TStepKind::Deduction);
}

// A count that cannot finish within its budget leaves no solution to reason towards.
TEST(Explainer, ACountPastItsBudgetExplainsNothing) {
    TWindowFixture W;
    W.F().LoadCaseFile(std::string(ZELKAN_CASES) + "/hard9x9.txt");
    // The last argument is the work budget. A single step cannot settle a 9x9 board, so the count
    // ends undecided although the puzzle can be solved.
    const zkexp::TExplainer Explainer(W.F().BoardSize, W.F().Cages, 1);
    const zkexp::TStep Step = Explainer.Next(Explainer.EmptyState());
    EXPECT_EQ(Step.Kind, TStepKind::TooHard);
    EXPECT_EQ(Step.Text, "This puzzle takes too long to examine");
    // A step of this kind must leave the board as it is, and the empty solution below shows that
    // none was established.
    EXPECT_FALSE(Step.HasEffect());
    EXPECT_TRUE(Explainer.Solution().empty());
}

// Values are set, cleared and notes written as a step says, on a board without notes too.
TEST(Explainer, ApplyingAStep) {
    // Carries a value and a note change together, so both must arrive in one application: 3 at
    // (3,2), and in (1,4) the notes 2 and 3 removed with 1 and 4 kept.
    zkexp::TStep Step;
    Step.SetsValue = true;
    Step.Cell = {2, 1};
    Step.Value = 3;
    Step.Notes = {{{0, 3}, 0b0110, 0b1001}};
    const zkexp::TBoardState After = zkexp::ApplyStep({EmptyBoard(4), {}}, Step);
    EXPECT_EQ(BoardAt(After.Values, 2, 1), 3);
    // The state went in with an empty notes vector, so applying the change has to create an entry
    // for each of the 4 * 4 cells.
    ASSERT_EQ(After.Notes.size(), 16u);
    // Row 3, column 0 is index 3 * 4 + 0 = 12, and the cell ends up with the Kept mask.
    EXPECT_EQ(After.Notes[12], 0b1001);
    // SetsValue is still true, so 0 is written and clears the cell; with SetsValue false the value
    // would not be part of the step.
    Step.Value = 0;
    Step.Notes.clear();
    EXPECT_EQ(BoardAt(zkexp::ApplyStep(After, Step).Values, 2, 1), 0);
}

// Every phrase fills its places and keeps the rest of its text.
TEST(Phrases, PlacesAreFilled) {
    EXPECT_EQ(zkexp::Say(zkexp::TPhrase::Cell, {"3", "1"}), "(3,1)");
    EXPECT_EQ(zkexp::Say(zkexp::TPhrase::Cage, {"12", "x", "(3,1)"}), "12x at (3,1)");
    // The blank after "or" has to survive, as the next item of a list follows it directly.
    EXPECT_EQ(zkexp::Say(zkexp::TPhrase::ListOr, {"3"}), "3 or ");
    // Walks the phrases from 0 up to Count_, so one added before Count_ is covered without a
    // change here. Four arguments are passed whatever number of places a phrase has.
    for (int P = 0; P < static_cast<int>(zkexp::TPhrase::Count_); ++P)
        EXPECT_FALSE(zkexp::Say(static_cast<zkexp::TPhrase>(P), {"a", "b", "c", "d"}).empty()) << P;
}

}  // namespace
