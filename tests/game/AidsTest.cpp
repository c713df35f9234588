// The pieces of the player's aids on their own: notes, the undo history, the error marks,
// the timer's clock and the new-puzzle request.
#include <gtest/gtest.h>

#include <thread>

#include "game/BoardNotes.h"
#include "game/CageAids.h"
#include "game/ErrorMarks.h"
#include "game/GameClock.h"
#include "game/NewPuzzle.h"
#include "game/UndoHistory.h"
#include "generator/CageFillings.h"
#include "support/TestSupport.h"

namespace {

// Turns one string for each row into the values of a square board, a '.' becoming 0 for a blank
// cell. N is the number of rows, so the strings must be as long as there are rows; nothing here
// checks it. Cells are laid down row by row, so column C of row R lands at index R * N + C. A
// digit may be larger than N, which the quotient cases below make use of.
TBoardValues Board(const std::vector<std::string>& Rows) {
    TBoardValues V;
    V.N = static_cast<int32_t>(Rows.size());
    for (const std::string& R : Rows)
        for (char C : R) V.Cells.push_back(C == '.' ? 0 : C - '0');
    return V;
}

TEST(BoardNotes, KeepsDigitsOfTheBoardOnlyAndInsideIt) {
    TBoardNotes Notes;
    Notes.Reset(4);
    EXPECT_FALSE(Notes.Any());
    // A digit past the board's size is dropped from the mask by itself: of 2, 4 and 7 the first
    // two are still stored.
    Notes.Set(1, 2, static_cast<TNoteMask>(NoteBit(2) | NoteBit(4) | NoteBit(7)));
    EXPECT_EQ(Notes.At(1, 2), NoteBit(2) | NoteBit(4)) << "a 7 has no place on a 4 x 4 board";
    EXPECT_EQ(Notes.At(2, 1), 0) << "column and row are not swapped";
    // Column 4 is the first past a board of four and -1 the one before it. Both writes must be
    // ignored without harm, and a read outside the board gives 0. That Any() is true afterwards
    // comes from the notes at (1, 2) alone.
    Notes.Set(4, 0, NoteBit(1));
    Notes.Set(-1, 0, NoteBit(1));
    EXPECT_EQ(Notes.At(4, 0), 0);
    EXPECT_TRUE(Notes.Any());
    Notes.Reset(4);
    EXPECT_FALSE(Notes.Any());
}

TEST(UndoHistory, UndoRedoAndANewMoveDropsTheRedoBranch) {
    TUndoHistory H;
    // A move is a list of cell changes, here of one change each. The three differ in cell and
    // digit, so comparing moves tells which one came back.
    const TMove A{{0, 0, ' ', '1', 0, 0}}, B{{1, 0, ' ', '2', 0, 0}}, C{{2, 0, ' ', '3', 0, 0}};
    H.Record(A);
    H.Record(B);
    H.Record({});  // nothing happened: no move
    EXPECT_EQ(H.Moves_().size(), 2u);
    // Undo and Redo hand back a pointer to the move they step over, and null at the end. With A
    // and B recorded, the steps are undo B, redo B, undo B, undo A, and then there is nothing left
    // to undo.
    ASSERT_NE(H.Undo(), nullptr);
    EXPECT_EQ(*H.Redo(), B);
    EXPECT_EQ(*H.Undo(), B);
    EXPECT_EQ(*H.Undo(), A);
    EXPECT_EQ(H.Undo(), nullptr);
    // At this point both A and B have been undone and wait to be redone. Recording C in their
    // place must remove the two of them, leaving a history of one move.
    H.Record(C);
    EXPECT_FALSE(H.CanRedo()) << "A and B can no longer be redone over C";
    EXPECT_EQ(H.Moves_(), (std::vector<TMove>{C}));
    // The second argument of Restore is how many of the moves count as done. Two done out of one
    // move is impossible, so it is refused, and the history is left with nothing to undo: C is
    // gone as well. One done out of two is accepted below, which leaves B as the next move to
    // redo.
    EXPECT_FALSE(H.Restore({A}, 2));
    EXPECT_FALSE(H.CanUndo());
    EXPECT_TRUE(H.Restore({A, B}, 1));
    EXPECT_EQ(*H.Redo(), B);
}

TEST(ErrorMarks, RepeatsInRowsAndColumnsAreMarkedOnBothCells) {
    // Row 0 holds a 1 in columns 0 and 2, and column 0 holds a 2 in rows 2 and 3, so there is one
    // repeat of each kind. The strings are rows while RepeatedAt takes the column first, so the
    // second 2 is at (0, 3). Blank cells share the value 0 without counting as repeats.
    const TBoardValues V = Board({"1.1.", "....", "2...", "2..."});
    const TErrorMarks M = FindErrorMarks(V, {});
    EXPECT_TRUE(M.RepeatedAt(0, 0));
    EXPECT_TRUE(M.RepeatedAt(2, 0));
    EXPECT_TRUE(M.RepeatedAt(0, 2));
    EXPECT_TRUE(M.RepeatedAt(0, 3));
    EXPECT_FALSE(M.RepeatedAt(1, 0));
    EXPECT_TRUE(M.Any());
    EXPECT_FALSE(FindErrorMarks(Board({"1234", "2341", "....", "...."}), {}).Any());
}

TEST(ErrorMarks, CagesAreJudgedOnlyWhenFullAndAsTheCheckerJudgesThem) {
    struct Case {
        const char* Name;
        TCagerec Cage;
        std::vector<std::string> Rows;
        bool Wrong;
    };
    // The quotient cases guard against whole-number division: 6 / 4 would give 1 and 5 / 2 would
    // give 2, yet both must be wrong because the division leaves a remainder. A difference or
    // quotient takes its two cells in either order, so 1 and 4 meet 3. A '-' cage of three cells
    // and a '=' cage of two are wrong by their shape, while an unknown operator is never marked in
    // this table. Digits such as 6 on these boards of four are judged by the cage's arithmetic
    // alone.
    const std::vector<Case> Cases = {
        {"sum right", MakeCage({{0, 0}, {1, 0}}, '+', 3), {"12..", "....", "....", "...."}, false},
        {"sum wrong", MakeCage({{0, 0}, {1, 0}}, '+', 4), {"12..", "....", "....", "...."}, true},
        {"sum not full", MakeCage({{0, 0}, {1, 0}}, '+', 4), {"1...", "....", "....", "...."}, false},
        {"product wrong", MakeCage({{0, 0}, {0, 1}}, 'x', 6), {"2...", "4...", "....", "...."}, true},
        {"difference either way", MakeCage({{0, 0}, {1, 0}}, '-', 3), {"14..", "....", "....", "...."}, false},
        {"quotient 6 and 4 misses 1", MakeCage({{0, 0}, {1, 0}}, '/', 1), {"64..", "....", "....", "...."}, true},
        {"quotient 5 and 2 misses 2", MakeCage({{0, 0}, {1, 0}}, '/', 2), {"52..", "....", "....", "...."}, true},
        {"quotient 2 and 6 meets 3", MakeCage({{0, 0}, {1, 0}}, '/', 3), {"26..", "....", "....", "...."}, false},
        {"quotient wrong", MakeCage({{0, 0}, {1, 0}}, '/', 2), {"64..", "....", "....", "...."}, true},
        {"three-cell difference", MakeCage({{0, 0}, {1, 0}, {2, 0}}, '-', 1), {"123.", "....", "....", "...."}, true},
        {"single wrong", MakeCage({{2, 1}}, '=', 3), {"....", "..2.", "....", "...."}, true},
        {"single right", MakeCage({{2, 1}}, '=', 2), {"....", "..2.", "....", "...."}, false},
        {"two-cell single", MakeCage({{0, 0}, {1, 0}}, '=', 1), {"12..", "....", "....", "...."}, true},
        {"unknown operator", MakeCage({{0, 0}}, '?', 7), {"1...", "....", "....", "...."}, false},
    };
    for (const Case& C : Cases) {
        // The cage is the sole one in the list, so its verdict is at index 0 of WrongCage.
        const TErrorMarks M = FindErrorMarks(Board(C.Rows), {C.Cage});
        EXPECT_EQ(M.WrongCage[0], C.Wrong) << C.Name;
        // The mark for the label is looked up by cell and not by cage, and it belongs to the first
        // cell of the cage's list. The cages at (2, 1) would show a swap of column and row.
        const TCellrec& First = C.Cage.Cells[0];
        EXPECT_EQ(M.WrongLabelAt(First.Col, First.Row), C.Wrong) << C.Name << ": the label cell carries the mark";
    }
}

TEST(GameClock, CountsOnlyWhileRunningAndNotMinimised) {
    int64_t Now = 1000;
    // The clock asks this function for the time, and the function reads Now by reference. The test
    // can therefore move time forward, or back, without waiting.
    TGameClock Clock([&] { return Now; });
    EXPECT_EQ(Clock.Elapsed(), 0);
    // Start takes the time already played, as for a game that is taken up again: 5000 before plus
    // 2000 running gives 7000.
    Clock.Start(5000);
    Now += 2000;
    EXPECT_EQ(Clock.Elapsed(), 7000);
    Clock.Pause();
    Now += 60000;
    EXPECT_EQ(Clock.Elapsed(), 7000) << "no time passes while the window is minimised";
    // Resume counts from the moment it is called, so the 60000 that went by while paused are left
    // out and 7000 + 500 = 7500 remains.
    Clock.Resume();
    Now += 500;
    EXPECT_EQ(Clock.Elapsed(), 7500);
    // Stop differs from Pause in that a later Resume has no effect. It takes a new Start, as
    // below, to make the clock run again.
    Clock.Stop();
    Now += 9000;
    Clock.Resume();
    EXPECT_EQ(Clock.Elapsed(), 7500)
        << "a finished board's time stays, and showing the window again does not restart it";
    EXPECT_TRUE(Clock.Stopped());
    Clock.Start(Clock.Elapsed());
    // The source now reads far less than at Start, so the plain difference would be -100000. It
    // has to count as zero, which leaves the 7500 given to Start.
    Now -= 100000;
    EXPECT_EQ(Clock.Elapsed(), 7500) << "a clock that steps back takes no time away";
}

TEST(GameClock, FormatsMinutesAndHours) {
    EXPECT_EQ(FormatElapsed(0), "0:00");
    // The time is in milliseconds and is cut to whole seconds, not rounded: 245999 gives 245
    // seconds, which is 4 minutes and 5 seconds. Hours appear once there are any, and the minutes
    // are then padded to two digits, so 3723 seconds read 1:02:03. A negative time reads as zero.
    EXPECT_EQ(FormatElapsed(245999), "4:05");
    EXPECT_EQ(FormatElapsed(3723000), "1:02:03");
    EXPECT_EQ(FormatElapsed(-5), "0:00");
}

TEST(NewPuzzle, TheSameSeedGivesTheSamePuzzleAndItsTitle) {
    // The fields are the size, the level, whether the seed is given, and the seed. Level 3 is the
    // one spelled "hard" in the title and the file name.
    TNewPuzzleChoice Choice{9, 3, true, 1234};
    TNewPuzzle A, B;
    std::string Error;
    ASSERT_TRUE(MakeNewPuzzle(Choice, A, Error)) << Error;
    ASSERT_TRUE(MakeNewPuzzle(Choice, B, Error)) << Error;
    EXPECT_EQ(A.CaseText, B.CaseText);
    EXPECT_EQ(A.Title, "9x9 hard #1234");
    EXPECT_EQ(A.FileName, "9x9-hard-1234.txt");
    // A neighbouring seed must lead to another puzzle; otherwise the equality above could hold
    // merely because the seed is ignored.
    Choice.Seed = 1235;
    ASSERT_TRUE(MakeNewPuzzle(Choice, B, Error)) << Error;
    EXPECT_NE(A.CaseText, B.CaseText);

    // With no seed given, the 0 is not a request for seed 0. MakeNewPuzzle draws a seed and writes
    // it into the choice it returns with the puzzle, from which the title is then checked.
    TNewPuzzleChoice Drawn{5, 1, false, 0};
    ASSERT_TRUE(MakeNewPuzzle(Drawn, A, Error)) << Error;
    EXPECT_TRUE(A.Choice.SeedGiven) << "the drawn seed is kept, so the title names a puzzle one can make again";
    EXPECT_LE(A.Choice.Seed, MaxSeed);
    EXPECT_EQ(A.Title, "5x5 easy #" + std::to_string(A.Choice.Seed));
}

TEST(NewPuzzle, RefusesChoicesOutOfRange) {
    // Each entry breaks one limit and keeps the others: size 3 is too small and 10 too large,
    // level 0 is too low and 5 too high, and the last seed is one past MaxSeed. The limits
    // themselves, sizes 4 and 9, levels 1 and 4 and the seed MaxSeed, are accepted in the next
    // test.
    const std::vector<TNewPuzzleChoice> Bad = {
        {3, 1, true, 1}, {10, 1, true, 1}, {6, 0, true, 1}, {6, 5, true, 1}, {6, 2, true, MaxSeed + 1}};
    for (const TNewPuzzleChoice& C : Bad) {
        TNewPuzzle P;
        std::string Error;
        EXPECT_FALSE(MakeNewPuzzle(C, P, Error)) << C.Size << " " << C.Level << " " << C.Seed;
        EXPECT_FALSE(Error.empty());
    }
    // Level names are matched exactly, in lower case. A word that is no level gives 0, which is
    // itself outside the levels 1 to 4 and so cannot be taken for one.
    EXPECT_EQ(LevelOfName("extreme"), 4);
    EXPECT_EQ(LevelOfName("Hard"), 0);
    EXPECT_EQ(LevelName(2), "medium");
}

// A made puzzle's file tells its choice back; a case of the player's own, even one that
// looks almost like it, tells nothing, since naming it so would file its games wrongly.
TEST(NewPuzzle, ItsCaseFileTellsTheChoiceItWasMadeFrom) {
    const TNewPuzzleChoice Choices[] = {{4, 1, true, 0}, {6, 2, true, 77}, {9, 4, true, MaxSeed}};
    for (const TNewPuzzleChoice& C : Choices) {
        TNewPuzzle P;
        std::string Error;
        ASSERT_TRUE(MakeNewPuzzle(C, P, Error)) << Error;
        const std::optional<TNewPuzzleChoice> Back = MadeChoiceOf(P.CaseText);
        ASSERT_TRUE(Back.has_value()) << P.CaseText.substr(0, P.CaseText.find('\n'));
        EXPECT_EQ(*Back, C);
        EXPECT_EQ(NewPuzzleTitle(*Back), P.Title);
        // The carriage return goes before the first line break alone, since the choice is read
        // from the first line. The comment must still be recognised with that extra character
        // behind its closing brace.
        std::string Crlf = P.CaseText;
        Crlf.insert(Crlf.find('\n'), "\r");
        EXPECT_EQ(MadeChoiceOf(Crlf), C) << "a file that went through a Windows editor";
    }

    // Starts with a line break, so whatever is put before it becomes a first line of its own.
    const char* const Body = "\n4\n(1,1),(2,1)\n3 +\n";
    // Most of these lines are one small change away from a line that would be recognised, so
    // reading must be as strict as writing. A seed of 077 has the value 77 but is never written
    // so, and the seed of 23 digits must be turned down without an exception or a wrapped number
    // that happens to fit.
    const struct {
        const char* FirstLine;
        const char* Why;
    } Others[] = {
        {"{ Zelkan puzzle: size 6, difficulty medium, seed 77, largest cage 5 }", "another largest cage"},
        {"{ Zelkan puzzle: size 6, difficulty medium, seed 077 }", "a seed New puzzle never spells"},
        {"{ Zelkan puzzle: size 6, difficulty Medium, seed 77 }", "a level word of another case"},
        {"{ Zelkan puzzle: size 6, difficulty brutal, seed 77 }", "no such level"},
        {"{ Zelkan puzzle: size 10, difficulty hard, seed 77 }", "no such size"},
        {"{ Zelkan puzzle: size 6, difficulty hard, seed 1000000000 }", "a seed past the dialog's"},
        {"{ Zelkan puzzle: size 6, difficulty hard, seed 99999999999999999999999 }", "a seed past any number"},
        {"{ Zelkan puzzle: size 6, difficulty hard, seed 77 } more", "a tail after the comment"},
        {"{ Zelkan puzzle: size 6, difficulty hard, seed 77", "an unclosed comment"},
        {" { Zelkan puzzle: size 6, difficulty hard, seed 77 }", "a space before it"},
        {"{ A 9 x 9 puzzle with exactly one solution. }", "a comment of the player's own"},
        {"6", "no comment at all"},
    };
    for (const auto& O : Others) EXPECT_EQ(MadeChoiceOf(std::string(O.FirstLine) + Body), std::nullopt) << O.Why;
    // Here the comment is spelled rightly but stands at the end of the text, after a first line
    // that is just "6".
    EXPECT_EQ(MadeChoiceOf(std::string("6") + Body + "{ Zelkan puzzle: size 6, difficulty hard, seed 77 }\n"),
              std::nullopt)
        << "only the first line says it";
    EXPECT_EQ(MadeChoiceOf(""), std::nullopt);
}

// The window makes its puzzles on a worker thread while the player goes on; puzzles made
// side by side must come out as each would alone.
TEST(NewPuzzle, PuzzlesMadeOnSeveralThreadsAtOnceAreTheirSeedsPuzzles) {
    const std::vector<TNewPuzzleChoice> Choices = {{9, 3, true, 7}, {9, 4, true, 8}, {8, 3, true, 9}, {7, 2, true, 10}};
    // The texts made one after another on this thread are the measure for those made side by side
    // below.
    std::vector<std::string> Alone;
    for (const auto& C : Choices) {
        TNewPuzzle P;
        std::string Error;
        ASSERT_TRUE(MakeNewPuzzle(C, P, Error)) << Error;
        Alone.push_back(P.CaseText);
    }
    // The slots exist before any thread starts, so the vector never moves while it is written to.
    // Each worker writes its own slot alone, which is why no lock is needed.
    std::vector<std::string> Together(Choices.size());
    std::vector<std::thread> Workers;
    for (size_t I = 0; I < Choices.size(); ++I)
        Workers.emplace_back([&, I] {
            TNewPuzzle P;
            std::string Error;
            for (int Round = 0; Round < 3; ++Round)
                if (MakeNewPuzzle(Choices[I], P, Error)) Together[I] = P.CaseText;
        });
    // The texts may be read only after all workers have ended, and destroying a thread that was
    // not joined would end the program.
    for (auto& W : Workers) W.join();
    EXPECT_EQ(Together, Alone);
}

}  // namespace

#include "drawing/BoardDrawing.h"

namespace {

// What a cell's drawing wrote, text by text.
struct TTextRecorder final : TCanvasPainter {
    struct TText {
        int X, Y;
        std::string Text;
        TColor Color;
        int Height;
    };
    std::vector<TText> Texts;
    // Fills and lines are dropped, since the tests look at texts alone.
    void FillRect(const TRect&, TColor) override {}
    void Line(int, int, int, int, TColor, int) override {}
    void TextOut(int X, int Y, const std::string& Text, const TFont& F, std::optional<TColor>) override {
        Texts.push_back({X, Y, Text, F.Color, F.Height()});
    }
    // Text is measured by the same functions that InkOf uses below, so the drawing places its
    // texts by the widths the tests then check.
    int TextWidth(const std::string& Text, const TFont& F) override { return HeadlessTextWidth(Text, F); }
    int TextHeight(const std::string& Text, const TFont& F) override { return HeadlessTextHeight(Text, F); }
};

TEST(CellDrawing, InksAndNotesOfTheAidsAndNothingWithoutThem) {
    struct Case {
        const char* Name;
        const char* Text;
        // An ink left empty means that the text takes the colour of the canvas's font.
        std::optional<TColor> LabelInk, ValueInk;
        uint16_t Notes;
        std::vector<std::pair<std::string, TColor>> Expected;
    };
    const TColor Ink = 0x123456;
    // In a cell's text the first character is the value, or a space for none; the character at
    // index 5 is the operator and what follows is the target. "31001+7" thus shows the label "7+"
    // and the value "3". The expected texts are in drawing order: the label first, then the value
    // or the notes in rising order.
    const std::vector<Case> Cases = {
        {"no aids", "31001+7", {}, {}, 0, {{"7+", Ink}, {"3", Ink}}},
        {"red value", "31001+7", {}, clRed, 0, {{"7+", Ink}, {"3", clRed}}},
        {"red label", "31001+7", clRed, {}, 0, {{"7+", clRed}, {"3", Ink}}},
        {"notes under a value stay hidden", "31001+7", {}, {}, 0x1ff, {{"7+", Ink}, {"3", Ink}}},
        {"notes of a blank cell",
         " 1001+7",
         {},
         {},
         NoteBit(1) | NoteBit(5) | NoteBit(9),
         {{"7+", Ink}, {"1", TColor{0x806040}}, {"5", TColor{0x806040}}, {"9", TColor{0x806040}}}},
    };
    for (const Case& C : Cases) {
        TTextRecorder Rec;
        TCanvas Canvas;
        Canvas.Painter = &Rec;
        Canvas.Font.Color = Ink;
        TCellDrawing Cell;
        Cell.Rect = {49, 49, 97, 97};
        Cell.Text = C.Text;
        Cell.TextOffsetX = 18;
        Cell.TextOffsetY = 12;
        Cell.GridWidth = Cell.GridHeight = 196;
        Cell.LabelInk = C.LabelInk;
        Cell.ValueInk = C.ValueInk;
        Cell.Notes = C.Notes;
        Cell.NoteInk = TColor{0x806040};
        DrawBoardCell(Canvas, Cell);
        std::vector<std::pair<std::string, TColor>> Got;
        for (const auto& T : Rec.Texts) Got.emplace_back(T.Text, T.Color);
        EXPECT_EQ(Got, C.Expected) << C.Name;
        EXPECT_EQ(Canvas.Font.Color, Ink) << C.Name << ": the canvas's colour is left as it was";
        // Holds for the case with a label and three notes, where the indexes 1 to 3 are the notes
        // 1, 5 and 9. The case of notes hidden under a value records two texts and skips this.
        if (C.Notes && Rec.Texts.size() == 4) {
            // 1 top left, 5 in the middle, 9 bottom right, all below the label and inside the cell.
            EXPECT_LT(Rec.Texts[1].X, Rec.Texts[2].X);
            EXPECT_LT(Rec.Texts[2].X, Rec.Texts[3].X);
            EXPECT_LT(Rec.Texts[1].Y, Rec.Texts[2].Y);
            EXPECT_LT(Rec.Texts[2].Y, Rec.Texts[3].Y);
            // The bound comes to 49, the cell's top, plus the label's height: with a label 12
            // high, the first note may start at 61 or lower.
            EXPECT_GE(Rec.Texts[1].Y, 49 + 2 + Rec.Texts[0].Height - 2);
            EXPECT_LE(Rec.Texts[3].Y + Rec.Texts[3].Height, 97);
            EXPECT_LT(Rec.Texts[3].Height, Rec.Texts[0].Height) << "notes are smaller than the label";
        }
    }
}

// Where a recorded text's ink lies: the text's width, and from a fifth to nine tenths of
// its font's height below the point it was drawn at (digits, operators and x have no
// descent).
TRect InkOf(const TTextRecorder::TText& T) {
    TFont F;
    F.SetHeight(T.Height);
    // A text 20 high drawn at Y = 100 has its ink from 104 to 118. Whole-number division rounds
    // both offsets down.
    return {T.X, T.Y + T.Height / 5, T.X + HeadlessTextWidth(T.Text, F), T.Y + T.Height * 9 / 10};
}
bool Overlap(const TRect& A, const TRect& B) {
    // Rectangles that merely touch do not overlap: one ending at 10 and another beginning at 10
    // share nothing.
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

TEST(CellDrawing, ARoomyCellKeepsLabelValueAndNotesApartAndClearOfItsCageLines) {
    struct Case {
        const char* Text;
        uint16_t Notes;
    };
    const TColor Ink = 0x123456;
    // The table mixes long and short labels with values and notes. "51010" and " 0000" are five
    // characters long and so have no label. The mask 0x1ff asks for nine notes, 0x111 for three
    // and 0x100 for one.
    const Case Cases[] = {
        {"81111x1120", 0},  {"81001x168", 0},  {"91100x362880", 0}, {"41111=4", 0}, {"51010", 0},
        {" 1111x1120", 0x1ff}, {" 1001x168", 0x1ff}, {" 1100x362880", 0x111}, {" 0000", 0x1ff}, {" 1111=4", 0x100},
    };
    const TRect Rect{49, 98, 97, 146};
    for (const Case& C : Cases) {
        TTextRecorder Rec;
        TCanvas Canvas;
        Canvas.Painter = &Rec;
        Canvas.Font.Color = Ink;
        Canvas.Font.Size = 11;
        const TFont Before = Canvas.Font;
        TCellDrawing Cell;
        Cell.Rect = Rect;
        Cell.Text = C.Text;
        Cell.TextOffsetX = 18;
        Cell.TextOffsetY = 12;
        Cell.GridWidth = Cell.GridHeight = 443;
        Cell.Notes = C.Notes;
        Cell.NoteInk = TColor{0x806040};
        Cell.Roomy = true;
        DrawBoardCell(Canvas, Cell);
        const std::string Text = C.Text;
        const bool HasLabel = Text.size() > 5, HasValue = Text[0] != ' ';
        // A value hides the notes, so they count only in a blank cell. " 1111x1120" with all nine
        // notes must record 1 + 9 = 10 texts, while "41111=4" records two.
        const size_t Notes = HasValue ? 0 : static_cast<size_t>(__builtin_popcount(C.Notes));
        // Stops the test if the count is off, since the checks below pick the label and the value
        // by their place in the list.
        ASSERT_EQ(Rec.Texts.size(), (HasLabel ? 1u : 0u) + (HasValue ? 1u : 0u) + Notes) << C.Text;
        std::vector<TRect> Inks;
        for (const auto& T : Rec.Texts) {
            const TRect I = InkOf(T);
            // Inside the cell, past the 3 pixels a cage line on the board's border reaches in.
            EXPECT_GE(I.Left, Rect.Left + 3) << C.Text << " " << T.Text;
            EXPECT_LE(I.Right, Rect.Right - 3) << C.Text << " " << T.Text;
            EXPECT_GE(I.Top, Rect.Top + 3) << C.Text << " " << T.Text;
            EXPECT_LE(I.Bottom, Rect.Bottom - 2) << C.Text << " " << T.Text;
            // Compares with the texts before it, so by the end of the loop every pair has been
            // compared once.
            for (const TRect& Other : Inks) EXPECT_FALSE(Overlap(I, Other)) << C.Text << " " << T.Text;
            Inks.push_back(I);
        }
        if (HasLabel) {
            // The label is the target followed by the operator: "81111x1120" gives "1120x".
            EXPECT_EQ(Rec.Texts[0].Text, Text.substr(6) + Text[5]) << C.Text;
            for (size_t I = 1; I < Rec.Texts.size(); ++I)
                EXPECT_GE(InkOf(Rec.Texts[I]).Top, InkOf(Rec.Texts[0]).Bottom + 2) << C.Text << ": under the label, with room";
        }
        if (HasValue) {
            const auto& V = Rec.Texts.back();
            EXPECT_EQ(V.Text, Text.substr(0, 1)) << C.Text;
            EXPECT_EQ(V.Color, Ink) << C.Text;
            const TRect I = InkOf(V);
            // Compares twice the midpoints, which avoids halves. The cell's sum is 49 + 97 = 146,
            // so an ink whose edges add up to 144 through 148 passes, one pixel off the middle at
            // most.
            EXPECT_LE(std::abs((I.Left + I.Right) - (Rect.Left + Rect.Right)), 2) << C.Text << ": centred across the cell";
            if (HasLabel) {
                EXPECT_GT(V.Height, Rec.Texts[0].Height) << C.Text << ": the value is the larger";
            }
        }
        // Runs over the notes alone: it starts after the label, if there is one, and does not run
        // at all when the cell has a value.
        for (size_t I = HasLabel ? 1 : 0; I < Rec.Texts.size() && !HasValue; ++I)
            EXPECT_EQ(Rec.Texts[I].Color, TColor{0x806040}) << C.Text;
        EXPECT_EQ(Canvas.Font.Size, Before.Size) << C.Text << ": the canvas's font is left as it was";
        EXPECT_EQ(Canvas.Font.PixelHeight, Before.PixelHeight) << C.Text;
        EXPECT_EQ(Canvas.Font.Color, Ink) << C.Text;
    }
}

}  // namespace

namespace {

TBoardValues EmptyValues(int32_t N) { return TBoardValues{N, std::vector<int32_t>(static_cast<size_t>(N * N), 0)}; }

}  // namespace

TEST(CageAids, ListsTheFillingsOfTheCurrentCageThatFitTheBoard) {
    using TSets = std::vector<std::vector<int32_t>>;
    struct TCase {
        const char* Name;
        TCagerec Cage;
        std::vector<std::pair<int, int32_t>> Given;  // cell index (row * 4 + column) and its value
        TSets Sets;
    };
    // Sets lists digits in rising order without regard to their cells, so 1 2 and 2 1 are one
    // entry. A 4 at index 3 is in row 0 and rules out 3 4 there, and a 2 already in the cage keeps
    // just the fillings that contain it. In the last case the 1 at index 2 takes the 1 away from
    // row 0, so a sum of 3 cannot be met.
    const TCase Cases[] = {
        {"a sum of two in a row", MakeCage({{0, 0}, {1, 0}}, '+', 3), {}, {{1, 2}}},
        {"a product of two in a column: 2 x 6 is off a 4 x 4 board", MakeCage({{0, 1}, {0, 2}}, 'x', 12), {}, {{3, 4}}},
        {"a difference on an empty board", MakeCage({{0, 0}, {1, 0}}, '-', 1), {}, {{1, 2}, {2, 3}, {3, 4}}},
        {"a difference with a 4 elsewhere in its row", MakeCage({{0, 0}, {1, 0}}, '-', 1), {{3, 4}}, {{1, 2}, {2, 3}}},
        {"a difference with its own cell given", MakeCage({{0, 0}, {1, 0}}, '-', 1), {{1, 2}}, {{1, 2}, {2, 3}}},
        {"two cells off a line may repeat", MakeCage({{0, 0}, {1, 1}}, '+', 2), {}, {{1, 1}}},
        {"a quotient", MakeCage({{2, 2}, {3, 2}}, '/', 2), {}, {{1, 2}, {2, 4}}},
        {"a single value", MakeCage({{3, 3}}, '=', 3), {}, {{3}}},
        {"nothing fits", MakeCage({{0, 0}, {1, 0}}, '+', 3), {{2, 1}, {6, 2}}, {}},
    };
    for (const TCase& C : Cases) {
        TBoardValues Values = EmptyValues(4);
        for (const auto& [Cell, V] : C.Given) Values.Cells[static_cast<size_t>(Cell)] = V;
        // A cage placed in front makes the right index 1, so an index that is merely left at 0
        // fails. Its target does not count against the other cage: on an empty board 3 4 is still
        // listed, although this cage wants a 4 in the same row. What counts is the values on the
        // board.
        const std::vector<TCagerec> Cages{MakeCage({{3, 0}}, '=', 4), C.Cage};
        const TCellrec& First = C.Cage.Cells[0];
        const TCageFillings F = CageFillingsAt(Values, Cages, First.Col, First.Row);
        EXPECT_EQ(F.Cage, 1) << C.Name;
        EXPECT_EQ(F.Sets, C.Sets) << C.Name;
        EXPECT_FALSE(F.CutShort) << C.Name;
        // The notes Fill notes writes agree with the fillings: every value of a blank cell
        // comes from some filling.
        const TPossibleValues P = PossibleValues(Values, Cages);
        TNoteMask Seen = 0;
        for (const auto& Set : C.Sets)
            for (int32_t V : Set) Seen = static_cast<TNoteMask>(Seen | NoteBit(V));
        for (const TCellrec& Cell : C.Cage.Cells)
            if (Values.At(Cell.Col, Cell.Row) == 0) {
                // The check goes one way: a note must come from some filling, but not every
                // filling's digit has to be a note. Where nothing fits, Seen is 0 and the blank
                // cells must have no notes at all.
                EXPECT_EQ(P.At(Cell.Col, Cell.Row) & ~Seen, 0) << C.Name;
            }
    }
    EXPECT_EQ(CageFillingsAt(EmptyValues(4), {MakeCage({{0, 0}}, '=', 1)}, 2, 2).Cage, -1) << "a cell in no cage";
}

TEST(CageAids, SaysTheFillingsInOneLineAndHowManyMoreThereAre) {
    const std::vector<TCagerec> Cages{MakeCage({{0, 0}, {1, 0}}, '-', 1)};
    // Asked from the cage's second cell, which must find the same cage as its first.
    TCageFillings F = CageFillingsAt(EmptyValues(4), Cages, 1, 0);
    EXPECT_EQ(DescribeCageFillings(F, Cages), "Cage 1- (2 cells): 1 2 | 2 3 | 3 4");
    // The third argument limits how many fillings are spelled out; with 2 of the 3 shown, one is
    // left to be counted.
    EXPECT_EQ(DescribeCageFillings(F, Cages, 2), "Cage 1- (2 cells): 1 2 | 2 3 and 1 more");
    // Emptied by hand to reach the wording for a cage without fillings; the cage's index stays, so
    // its label and size are still named.
    F.Sets.clear();
    EXPECT_EQ(DescribeCageFillings(F, Cages), "Cage 1- (2 cells): no filling fits the board as it is.");
}

TEST(CageAids, ACageOverTheWholeBoardIsCutShortAndLeftToItsLines) {
    std::vector<std::pair<int, int>> All;
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C) All.push_back({C, R});
    // The target can be met, as nine rows of 1 to 9 add up to 9 x 45 = 405. It is the number of
    // fillings over 81 cells that makes the walk stop early.
    const std::vector<TCagerec> Cages{MakeCage(All, '+', 405)};
    TBoardValues Values = EmptyValues(9);
    Values.Cells[0] = 5;
    const TPossibleValues P = PossibleValues(Values, Cages);
    EXPECT_EQ(P.CagesCutShort, 1);
    // A cage cut short rules nothing out by its sum, so a blank cell falls back on its row and
    // column: (4, 4) shares neither with the 5 at (0, 0), while (3, 0) shares its row.
    EXPECT_EQ(P.At(4, 4), 0x1FF) << "far from the 5: every value";
    EXPECT_EQ(P.At(3, 0), 0x1FF & ~NoteBit(5)) << "in the 5's row";
    const TCageFillings F = CageFillingsAt(Values, Cages, 4, 4);
    EXPECT_TRUE(F.CutShort);
    // A limit of 0 means that none is set, as before the two calls. A limit left behind would cut
    // short later work on this thread.
    EXPECT_EQ(zkgen::WorkMeter().Limit(), 0) << "the generator's meter is left as it was";
}
