/*
 * Plays TWebGame through its public calls and compares the answers with a board whose solution is
 * written out here. Tests built on WebGameTest start with the 4 x 4 example loaded; the others
 * make or load a puzzle themselves. SetValue, Reveal and ApplyExplained each make one move that a
 * single Undo takes back, and ValueAt, NotesAt and Values read the result. Calls take zero-based
 * (column, row), while case texts and messages count from one. Where a call is refused, the tests
 * also look at the key, the values or the history, because a refusal has to leave the game as it
 * was.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "generator/Generator.h"
#include "web/WebGame.h"

namespace {

using zkexp::TSpot;

// Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an empty
// string, not a failure at this point.
std::string Fixture(const std::string& Name) {
    std::ifstream In(std::string(ZELKAN_FIXTURES) + "/" + Name, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// The example case: one solution, row by row 1234 / 3412 / 4123 / 2341.
const char* const Example =
    "{ Example: a 4 x 4 board with seven cages }\n4\n\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n"
    "(1,2),(1,3)\n12 X\n(2,2),(3,2),(2,3)\n6 +\n(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n(3,4)\n4 =\n";
// The indices run the other way round from the game's calls: the cell at column 2, row 1 is
// ValueAt(2, 1) but Solution[1][2], which is 1.
const int Solution[4][4] = {{1, 2, 3, 4}, {3, 4, 1, 2}, {4, 1, 2, 3}, {2, 3, 4, 1}};  // [row][col]

// GoogleTest builds a new fixture object for each test, so no moves, hints or history pass from
// one test to the next.
class WebGameTest : public ::testing::Test {
protected:
    // LoadCase returns its messages, and an empty list means the case was taken. A fatal failure
    // here keeps the test body from running on a game without a board.
    void SetUp() override { ASSERT_TRUE(Game.LoadCase(Example, "example.txt").empty()); }
    // The board row by row, one digit a cell, with 0 for an empty one. The solved example reads
    // "1234341241232341".
    std::string Values() const {
        std::string S;
        for (int R = 0; R < Game.Size(); ++R)
            for (int C = 0; C < Game.Size(); ++C) S += static_cast<char>('0' + Game.ValueAt(C, R));
        return S;
    }
    // Results are ignored on purpose: SetValue refuses a value the cell already holds, which does
    // no harm when the board is partly filled.
    void FillSolution() {
        for (int R = 0; R < 4; ++R)
            for (int C = 0; C < 4; ++C) Game.SetValue(C, R, Solution[R][C]);
    }
    TWebGame Game;
};

TEST(WebGameNew, MakesTheCasesOfTheGeneratorForTheSameSeed) {
    struct {
        int32_t Size, Level;
        uint64_t Seed;
    } const Cases[] = {{4, 1, 1}, {6, 2, 42}, {9, 3, 42}, {7, 4, 123456789}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Size) + " level " + std::to_string(C.Level) + " seed " + std::to_string(C.Seed));
        TWebGame Game;
        std::string Error;
        ASSERT_TRUE(Game.NewPuzzle(C.Size, C.Level, C.Seed, Error)) << Error;
        TGeneratedPuzzle Made;
        // NewPuzzle has no counterpart for the 6, so this call matches it only as long as the game
        // hands the generator the same number.
        ASSERT_TRUE(GeneratePuzzle(C.Size, C.Level, 6, C.Seed, Made, Error)) << Error;
        ASSERT_EQ(Game.Size(), C.Size);
        // The counts are asserted, not just expected, because the loops below index both lists by
        // the length of one.
        ASSERT_EQ(Game.Current().Cages.size(), Made.Cages.size());
        for (size_t K = 0; K < Made.Cages.size(); ++K) {
            const TCagerec& A = Game.Current().Cages[K];
            const TCagerec& B = Made.Cages[K];
            // The label joins target and operator, so one comparison covers both. Cages and their
            // cells must also come in the same order, not merely be the same set.
            EXPECT_EQ(TWebGame::CageLabel(A), TWebGame::CageLabel(B));
            ASSERT_EQ(A.Cells.size(), B.Cells.size());
            for (size_t I = 0; I < A.Cells.size(); ++I) {
                EXPECT_EQ(A.Cells[I].Col, B.Cells[I].Col);
                EXPECT_EQ(A.Cells[I].Row, B.Cells[I].Row);
            }
        }
        EXPECT_TRUE(Game.Unique());
    }
}

TEST(WebGameNew, RefusesChoicesOutOfRangeAndKeepsTheGame) {
    TWebGame Game;
    std::string Error;
    ASSERT_TRUE(Game.NewPuzzle(5, 2, 7, Error));
    const std::string Key = Game.Key();
    // One step outside each end: sizes 3 and 10 at an accepted level, then levels 0 and 5 at an
    // accepted size. Sizes 4 and 9 and levels 1 and 4 are accepted in the test above.
    for (auto [Size, Level] : {std::pair{3, 2}, std::pair{10, 2}, std::pair{5, 0}, std::pair{5, 5}}) {
        // Cleared each round, so that a message left by the round before cannot pass for a new
        // one.
        Error.clear();
        EXPECT_FALSE(Game.NewPuzzle(Size, Level, 7, Error));
        EXPECT_FALSE(Error.empty());
        EXPECT_EQ(Game.Key(), Key);
    }
}

TEST_F(WebGameTest, LabelsAreTargetThenOperator) {
    // In the order the case lists its cages. "12 X" comes out as "12x": the space goes and the
    // capital is lowered.
    const std::vector<std::string> Want = {"2/", "9+", "12x", "6+", "6x", "1-", "4="};
    ASSERT_EQ(Game.Current().Cages.size(), Want.size());
    for (size_t K = 0; K < Want.size(); ++K) EXPECT_EQ(TWebGame::CageLabel(Game.Current().Cages[K]), Want[K]);
    EXPECT_EQ(Game.CageAt(0, 0), 0);
    // Column 3, row 1 is (4,2) in the case text, the last cell of the second cage. Column 4 is off
    // a board of size 4 and gives -1.
    EXPECT_EQ(Game.CageAt(3, 1), 1);
    EXPECT_EQ(Game.CageAt(2, 3), 6);
    EXPECT_EQ(Game.CageAt(4, 0), -1);
}

TEST_F(WebGameTest, RefusedCaseKeepsTheGameAndGivesTheReadersMessages) {
    // A value on the board makes a loss visible: a refused load that cleared the cells could still
    // leave the key unchanged.
    Game.SetValue(0, 0, 1);
    const std::string Key = Game.Key();
    // The binary text needs its length of 7 spelled out, or the string would end at the zero byte.
    // Its literal is split after \x7f because the E that follows would be read as another hex
    // digit. The last case is two bytes over MaxCaseBytes, for its "4" and line feed.
    struct {
        const char* What;
        std::string Text;
        std::string FirstMessage;
    } const Cases[] = {
        {"size out of range", "3\n(1,1)\n1 =\n", "First data line must be the puzzle size 4 to 9, found 3"},
        {"bad pair", "4\n(1,1),(0,2)\n3 +\n", "Error in line(1,1),(0,2)"},
        {"bad target", "4\n(1,1),(2,1)\n9+\n", "Error 2 in line 9+"},
        {"cells missing", "4\n(1,1),(2,1)\n3 +\n", "Error, cages do not define all cells"},
        {"not text", std::string("\x7f" "ELF\0\x01\x02", 7),
         "First data line must be the puzzle size 4 to 9, found " + std::string("\x7f" "ELF\0\x01\x02", 7)},
        {"over 1 MB", "4\n" + std::string(MaxCaseBytes, ' '), "The file is larger than 1 MB and was not read: bad.txt"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        const std::vector<std::string> Messages = Game.LoadCase(C.Text, "bad.txt");
        ASSERT_FALSE(Messages.empty());
        EXPECT_EQ(Messages.front(), C.FirstMessage);
        EXPECT_EQ(Game.Key(), Key);
        EXPECT_EQ(Game.ValueAt(0, 0), 1);
        EXPECT_EQ(Game.Title(), "example.txt");
    }
}

TEST_F(WebGameTest, ACellListedTwiceIsNoBoard) {
    // Sixteen cells by count, but (1,1) twice and (4,4) never.
    const std::string Text = "4\n(1,1),(2,1),(3,1),(4,1)\n10 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n"
                             "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(1,1)\n10 +\n";
    const std::string Key = Game.Key();
    // The whole list is compared, so a second message would fail as well. The cell is named
    // one-based, as in the case text.
    EXPECT_EQ(Game.LoadCase(Text, "twice.txt"), std::vector<std::string>{"The cell (1,1) is in more than one cage."});
    EXPECT_EQ(Game.Key(), Key);
}

TEST_F(WebGameTest, AValueTakesItsDigitOutOfTheNotesOfItsLinesAndUndoGivesThemBack) {
    ASSERT_TRUE(Game.ToggleNote(3, 0, 2));  // same row
    ASSERT_TRUE(Game.ToggleNote(0, 3, 2));  // same column
    ASSERT_TRUE(Game.ToggleNote(0, 3, 4));
    ASSERT_TRUE(Game.ToggleNote(2, 2, 2));  // neither: keeps its note
    ASSERT_TRUE(Game.SetValue(0, 0, 2));
    EXPECT_EQ(Game.NotesAt(3, 0), 0);
    // Digit d is bit d - 1 of the notes. The cell held 2 and 4, bits 1 and 3, and placing the 2
    // leaves only bit 3.
    EXPECT_EQ(Game.NotesAt(0, 3), 1 << 3);
    EXPECT_EQ(Game.NotesAt(2, 2), 1 << 1);
    // The value and the notes it removed belong to one move: a single Undo empties (0, 0) and
    // restores the 2 in both cells that lost it.
    ASSERT_TRUE(Game.Undo());
    EXPECT_EQ(Game.ValueAt(0, 0), 0);
    EXPECT_EQ(Game.NotesAt(3, 0), 1 << 1);
    EXPECT_EQ(Game.NotesAt(0, 3), (1 << 1) | (1 << 3));
    ASSERT_TRUE(Game.Redo());
    EXPECT_EQ(Game.ValueAt(0, 0), 2);
    EXPECT_EQ(Game.NotesAt(3, 0), 0);
    EXPECT_FALSE(Game.Redo());
}

TEST_F(WebGameTest, MovesThatChangeNothingAreRefusedAndLeaveNoHistory) {
    EXPECT_FALSE(Game.SetValue(0, 0, 0));  // already empty
    EXPECT_FALSE(Game.SetValue(0, 0, 5));  // above N
    EXPECT_FALSE(Game.SetValue(4, 0, 1));  // outside
    EXPECT_FALSE(Game.ToggleNote(0, 0, 0));
    EXPECT_FALSE(Game.ToggleNote(0, 0, 5));
    ASSERT_TRUE(Game.SetValue(0, 0, 3));
    EXPECT_FALSE(Game.SetValue(0, 0, 3));
    EXPECT_FALSE(Game.ToggleNote(0, 0, 1));  // a filled cell takes no notes
    // Only the 3 was accepted. Had one of the refused moves been recorded, something would still
    // be left to undo after this.
    ASSERT_TRUE(Game.Undo());
    EXPECT_FALSE(Game.CanUndo());
}

TEST_F(WebGameTest, AHintFillsTheFocusedCellOrTheFirstThatNeedsIt) {
    std::string Why;
    TSpot Given;
    ASSERT_TRUE(Game.Hint(TSpot{2, 1}, Given, Why)) << Why;
    EXPECT_EQ(Given, (TSpot{2, 1}));
    EXPECT_EQ(Game.ValueAt(2, 1), Solution[1][2]);
    // A right value needs no hint: the first cell that does gets it, and a wrong one is put right.
    Game.SetValue(0, 0, 4);
    // The focused cell already holds its right value from the first hint, so the search moves on
    // to (0, 0), where 4 stands in place of 1.
    ASSERT_TRUE(Game.Hint(TSpot{2, 1}, Given, Why));
    EXPECT_EQ(Given, (TSpot{0, 0}));
    EXPECT_EQ(Game.ValueAt(0, 0), 1);
    // Only hints count, not the value typed in between.
    EXPECT_EQ(Game.HintsTaken(), 2);
}

TEST(WebGameAnswers, PuzzlesWithoutOneSolutionGiveNoHintAndNoReveal) {
    for (auto [File, Want] : {std::pair{"cli-several4.txt", "This puzzle has more than one solution."},
                              std::pair{"cli-none4.txt", "This puzzle has no solution."}}) {
        SCOPED_TRACE(File);
        TWebGame Game;
        ASSERT_TRUE(Game.LoadCase(Fixture(File), File).empty());
        std::string Why;
        TSpot Given;
        // nullopt stands for no focused cell.
        EXPECT_FALSE(Game.Hint(std::nullopt, Given, Why));
        EXPECT_EQ(Why, Want);
        EXPECT_FALSE(Game.Reveal(Why));
        EXPECT_EQ(Why, Want);
        Game.SetValue(0, 0, 1);
        // With no single solution there is nothing to hold a value against, so no cell is called
        // wrong.
        EXPECT_TRUE(Game.WrongCells().empty());
    }
}

TEST_F(WebGameTest, RevealIsOneMoveThatUndoTakesBack) {
    // The solution has 4 here. Reveal must replace wrong values as well as fill empty cells, and
    // Undo must bring this 2 back.
    Game.SetValue(1, 1, 2);  // wrong
    std::string Why;
    ASSERT_TRUE(Game.Reveal(Why));
    EXPECT_EQ(Values(), "1234341241232341");
    ASSERT_TRUE(Game.Undo());
    EXPECT_EQ(Game.ValueAt(1, 1), 2);
    EXPECT_EQ(Game.ValueAt(0, 0), 0);
    EXPECT_FALSE(Game.Reveal(Why) && Game.Reveal(Why));  // the second has nothing left to show
}

TEST_F(WebGameTest, WrongCellsAreTheValuesThatDifferFromTheSolution) {
    Game.SetValue(0, 0, 1);  // right
    Game.SetValue(1, 0, 3);  // wrong
    Game.SetValue(3, 3, 2);  // wrong
    // The solution has 2 at (1, 0) and 1 at (3, 3). Empty cells differ from it too but are not
    // listed. The vectors are compared in order.
    EXPECT_EQ(Game.WrongCells(), (std::vector<TSpot>{{1, 0}, {3, 3}}));
}

TEST_F(WebGameTest, CheckNamesRepeatsAndMissedCagesAndCongratulatesAWholeRightBoard) {
    TWebCheck Empty = Game.Check();
    EXPECT_EQ(Empty.Messages, std::vector<std::string>{"No errors so far."});
    EXPECT_FALSE(Empty.Solved);

    Game.SetValue(0, 1, 3);
    Game.SetValue(2, 1, 3);                       // row 2 twice
    Game.SetValue(0, 0, 2), Game.SetValue(1, 0, 2);  // row 1 twice, and the 2/ cage holds 2 and 2
    TWebCheck Bad = Game.Check();
    EXPECT_FALSE(Bad.Solved);
    // Rows are reported before cages. The 12x and 6+ cages each hold a 3 by now but still have
    // empty cells, so they are not judged yet.
    EXPECT_EQ(Bad.Messages, (std::vector<std::string>{"Row 1 holds 2 more than once.", "Row 2 holds 3 more than once.",
                                                      "The cage 2/ at column 1, row 1 misses its target."}));
    // Looks each cell up instead of comparing lists, so the test does not depend on their order or
    // on a cell such as (0, 0), at fault in both its row and its cage, being listed once.
    for (TSpot S : {TSpot{0, 1}, TSpot{2, 1}, TSpot{0, 0}, TSpot{1, 0}})
        EXPECT_NE(std::find(Bad.Cells.begin(), Bad.Cells.end(), S), Bad.Cells.end());

    Game.Restart();
    FillSolution();
    TWebCheck Good = Game.Check();
    EXPECT_TRUE(Good.Solved);
    EXPECT_TRUE(Good.Cells.empty());
}

TEST_F(WebGameTest, CheckReadsDivisionExactly) {
    // 3 and 1 in the 2/ cage: the larger is no multiple of the smaller times the target.
    Game.SetValue(0, 0, 3);
    Game.SetValue(1, 0, 1);
    EXPECT_EQ(Game.Check().Messages, std::vector<std::string>{"The cage 2/ at column 1, row 1 misses its target."});
    Game.SetValue(0, 0, 2);
    // 2 is 1 times 2, so the cage is met, although the solution has 1 and 2 the other way round.
    // Check goes by the rules of the board, WrongCells by the solution.
    EXPECT_EQ(Game.Check().Messages, std::vector<std::string>{"No errors so far."});
}

TEST_F(WebGameTest, ProgressComesBackWholeOnTheSamePuzzle) {
    std::string Why;
    TSpot Given;
    ASSERT_TRUE(Game.Hint(TSpot{2, 2}, Given, Why));
    Game.ToggleNote(3, 3, 1);
    Game.SetValue(0, 0, 1);
    Game.SetValue(1, 1, 4);
    // Leaves the 4 at (1, 1) undone but still open to Redo, so the saved text has to carry both
    // sides of the history.
    Game.Undo();
    const std::string Saved = Game.SaveProgress(65432);

    TWebGame Back;
    // Loaded under another name: progress belongs to the puzzle, not to its title.
    ASSERT_TRUE(Back.LoadCase(Example, "again.txt").empty());
    int64_t Elapsed = 0;
    ASSERT_TRUE(Back.ResumeProgress(Saved, Elapsed));
    EXPECT_EQ(Elapsed, 65432);
    EXPECT_EQ(Back.ValueAt(0, 0), 1);
    EXPECT_EQ(Back.ValueAt(1, 1), 0);
    EXPECT_EQ(Back.ValueAt(2, 2), Solution[2][2]);
    EXPECT_EQ(Back.NotesAt(3, 3), 1);
    EXPECT_EQ(Back.HintsTaken(), 1);
    // The history came along: redo brings the undone move back.
    ASSERT_TRUE(Back.CanRedo());
    ASSERT_TRUE(Back.Redo());
    EXPECT_EQ(Back.ValueAt(1, 1), 4);
}

TEST_F(WebGameTest, DamagedOrForeignProgressReadsAsNone) {
    Game.SetValue(0, 0, 1);
    const std::string Saved = Game.SaveProgress(1000);
    TWebGame Other;
    std::string Error;
    // Also a 4 x 4 board, so it is the puzzle and not the size that makes it refuse the progress
    // at the end.
    ASSERT_TRUE(Other.NewPuzzle(4, 1, 5, Error));
    std::string Flipped = Saved;
    // "values " is seven characters long, so this flips the lowest bit of the second character
    // after it and leaves the length unchanged.
    Flipped[Flipped.find("values ") + 8] ^= 1;
    struct {
        const char* What;
        std::string Text;
    } const Cases[] = {
        {"empty", ""},
        {"cut short", Saved.substr(0, Saved.size() / 2)},
        {"a byte changed", Flipped},
        {"foreign text", "{\"values\":\"1...\"}"},
        {"binary", std::string("\0\xff\xfe", 3)},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TWebGame Fresh;
        ASSERT_TRUE(Fresh.LoadCase(Example, "example.txt").empty());
        // The saved text has 1 at (0, 0) and nothing at (3, 3). Finding this 4 in place and (0, 0)
        // empty shows that nothing was taken over, not even in part.
        Fresh.SetValue(3, 3, 4);
        int64_t Elapsed = -1;
        EXPECT_FALSE(Fresh.ResumeProgress(C.Text, Elapsed));
        EXPECT_EQ(Fresh.ValueAt(3, 3), 4);
        EXPECT_EQ(Fresh.ValueAt(0, 0), 0);
    }
    int64_t Elapsed = 0;
    EXPECT_FALSE(Other.ResumeProgress(Saved, Elapsed));  // another puzzle's progress
}

TEST_F(WebGameTest, AnExplainedStepAppliesAsOneMoveOnlyOnTheBoardItWasFoundFor) {
    // The game keeps the step it found, which is why ApplyExplained takes no argument.
    const zkexp::TStep Step = Game.Explain(1000);
    ASSERT_EQ(Step.Kind, zkexp::TStepKind::Deduction) << Step.Text;
    ASSERT_FALSE(Step.Text.empty());
    ASSERT_TRUE(Step.HasEffect());
    // A board changed since the step was found has moved on from it.
    Game.SetValue(3, 3, 1);
    EXPECT_FALSE(Game.ApplyExplained());
    Game.Undo();

    Game.Explain(1000);
    const std::string Before = Values();
    ASSERT_TRUE(Game.ApplyExplained());
    // A step may set a value or only change notes. The board has no notes before it, so a note
    // anywhere counts as a change.
    bool Changed = Values() != Before;
    for (int R = 0; R < 4 && !Changed; ++R)
        for (int C = 0; C < 4; ++C) Changed = Changed || Game.NotesAt(C, R) != 0;
    EXPECT_TRUE(Changed);
    ASSERT_TRUE(Game.Undo());
    EXPECT_EQ(Values(), Before);
    // The board is again the one the step was found for, yet the step is spent: another needs a
    // new Explain.
    EXPECT_FALSE(Game.ApplyExplained());  // applied once only
}

TEST_F(WebGameTest, StepsOneAfterAnotherSolveThePuzzle) {
    // The limit ends the loop if steps stop making progress; the comparison below then fails
    // instead of the test hanging.
    for (int I = 0; I < 200 && !Game.Full(); ++I) {
        const zkexp::TStep Step = Game.Explain(1000);
        ASSERT_EQ(Step.Kind, zkexp::TStepKind::Deduction) << Step.Text;
        ASSERT_TRUE(Game.ApplyExplained());
    }
    EXPECT_EQ(Values(), "1234341241232341");
    EXPECT_EQ(Game.Explain(1000).Kind, zkexp::TStepKind::Solved);
}

}  // namespace
