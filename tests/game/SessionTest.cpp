// The aids around the window, driven as the menus and keys drive them, on the recording
// face: every value still goes through the window's key handler, so the cell texts, the
// filled count, the error label and the messages come out as the window's own rules say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drawing/BoardDrawing.h"
#include "game/CageAids.h"
#include "game/GameSession.h"
#include "support/TestSupport.h"

namespace {

// Solution, row by row: 1234 / 3412 / 4123 / 2341.
const char* const Example4 = "example4.txt";
// Indexed [row][column], while Cells, Type, Select and Notes().At take the column first, so the
// value for (C, R) is Solution4[R][C].
const char* const Solution4[] = {"1234", "3412", "4123", "2341"};

// A session around the test window, with a clock, a data folder and a yes/no answer the test can
// set. Session is declared last, so it is destroyed first, while the members its lambdas read
// through this and the base's window are still alive.
struct TSessionFixture : TWindowFixture {
    // The session's clock in milliseconds. It moves only when a test adds to it, so elapsed times
    // can be compared exactly.
    int64_t Now = 0;
    // Handed over only in StartSession, so a test that changes Folder has to call StartSession
    // again before it counts.
    std::string Folder = (Temp.Path / "data").string();
    std::vector<std::string> Questions;
    // Read at the moment of the question, so a test can switch between yes and no without a new
    // session.
    bool Answer = true;
    std::unique_ptr<TGameSession> Session;

    TSessionFixture() { StartSession(); }
    void StartSession() {
        // The old session must be gone before the next one takes hold of the same window. The
        // assignment alone would build the new one first and destroy the old one after it.
        Session.reset();
        Session = std::make_unique<TGameSession>(
            F(), [this] { return Now; }, Folder);
        // Set again for each new session, since the callback belongs to the session object. Each
        // question is kept, so tests can check how often the player was asked.
        Session->Ask = [this](const std::string& Q) {
            Questions.push_back(Q);
            return Answer;
        };
    }
    void Open(const std::string& Fixture) { Session->OpenCase(FixturePath(Fixture)); }
    // The first character of a cell's text is its value, with a space for a blank cell; the flags
    // and the label follow it.
    char ValueAt(int C, int R) { return F().BoardGrid.Cells(C, R)[0]; }
    // Types the solution row by row, leaving out one cell so that the test can make the finishing
    // move itself. With (-1, -1) no cell matches, so all 16 are typed and the board is finished.
    void FillSolutionBut(int SkipCol, int SkipRow) {
        for (int R = 0; R < 4; ++R)
            for (int C = 0; C < 4; ++C)
                if (C != SkipCol || R != SkipRow) Type(C, R, Solution4[R][C]);
    }
};

TEST(GameSession, KeysStillReachTheWindowAndEveryChangeCanBeUndoneAndRedone) {
    TSessionFixture X;
    X.Open(Example4);
    const std::string Before = X.F().BoardGrid.Cells(0, 0);
    X.Type(0, 0, '3');
    // Typing over a value is a move of its own but fills no further cell: the three values typed
    // here make three moves and a filled count of 2.
    X.Type(0, 0, '2');
    X.Type(1, 0, '4');
    X.Type(1, 0, '0');  // ignored by the window: nothing to undo
    EXPECT_EQ(X.F().FilledCount, 2);
    EXPECT_EQ(X.F().BoardGrid.Cells(0, 0), "2" + Before.substr(1)) << "flags and label stay";

    ASSERT_TRUE(X.Session->Undo());
    EXPECT_EQ(X.ValueAt(1, 0), ' ');
    EXPECT_EQ(X.F().FilledCount, 1);
    // Takes back the overtyping, so the earlier 3 returns and not a blank; the blank comes with
    // the third undo.
    ASSERT_TRUE(X.Session->Undo());
    EXPECT_EQ(X.ValueAt(0, 0), '3');
    ASSERT_TRUE(X.Session->Undo());
    EXPECT_EQ(X.ValueAt(0, 0), ' ');
    EXPECT_EQ(X.F().FilledCount, 0);
    EXPECT_FALSE(X.Session->Undo());
    // Two of the three undone moves are made again, the 3 and then the 2 in the same cell, which
    // gives one filled cell. The 4 at (1,0) is still waiting to be redone.
    ASSERT_TRUE(X.Session->Redo());
    ASSERT_TRUE(X.Session->Redo());
    EXPECT_EQ(X.ValueAt(0, 0), '2');
    EXPECT_EQ(X.F().FilledCount, 1);
    // Column 1 was the last one typed in, so column 0 here comes from the undo and redo moving the
    // selection.
    EXPECT_EQ(X.F().BoardGrid.Col(), 0) << "the selection shows where the move happened";
    // A new move while a redo is still waiting: it has to drop the 4 at (1,0) from the history.
    X.Type(3, 3, '1');
    EXPECT_FALSE(X.Session->CanRedo());
    EXPECT_TRUE(X.Messages().empty());
}

TEST(GameSession, DeleteClearsAsTheSpaceBarDoes) {
    TSessionFixture X;
    X.Open(Example4);
    X.Type(2, 1, '4');
    // Switched on by hand, as nothing typed here raises an error. That it is off afterwards can
    // then only come from clearing the cell.
    X.F().ErrLbl.SetVisible(true);
    X.Session->ClearCell();
    EXPECT_EQ(X.ValueAt(2, 1), ' ');
    EXPECT_EQ(X.F().FilledCount, 0);
    EXPECT_FALSE(X.F().ErrLbl.Visible()) << "the window's handler ran, as for the space bar";
    ASSERT_TRUE(X.Session->Undo());
    EXPECT_EQ(X.ValueAt(2, 1), '4');
}

TEST(GameSession, NotesStayOutOfTheCellTextsAndGiveWayToValues) {
    TSessionFixture X;
    X.Open(Example4);
    const std::string Text = X.F().BoardGrid.Cells(1, 1);
    X.Select(1, 1);
    X.Session->ToggleNote(1);
    X.Session->ToggleNote(4);
    X.Session->ToggleNote(5);  // beyond a 4 x 4 board
    X.Session->NotesMode = true;
    // With Notes mode on, a digit key toggles a note. The cell had 1 and 4, the 5 was not taken,
    // the 3 is added and the 4 goes, which leaves 1 and 3.
    X.Key('3');
    X.Key('4');  // toggles the 4 off again
    EXPECT_EQ(X.Session->Notes().At(1, 1), NoteBit(1) | NoteBit(3));
    EXPECT_EQ(X.F().BoardGrid.Cells(1, 1), Text) << "notes never touch the cell text";
    EXPECT_EQ(X.F().FilledCount, 0);
    // The cell holds no value, and its notes outlast the key: 1 and 3 are both found again after
    // the undo further down.
    X.Key(' ');  // the space bar still clears in Notes mode
    // Must be off before the 3 is typed below, or that key would toggle a note and not set a
    // value.
    X.Session->NotesMode = false;

    // A value takes its digit out of the notes of its row and column, but not elsewhere.
    X.Select(3, 1);
    X.Session->ToggleNote(3);
    X.Select(1, 3);
    X.Session->ToggleNote(3);
    X.Select(3, 3);
    X.Session->ToggleNote(3);
    // The 3 goes to column 1, row 0. The notes at (1,1) and (1,3) share its column and lose their
    // 3; those at (3,1) and (3,3) share neither its row nor its column and keep it.
    X.Type(1, 0, '3');
    EXPECT_EQ(X.Session->Notes().At(1, 1), NoteBit(1));
    EXPECT_EQ(X.Session->Notes().At(1, 3), 0);
    EXPECT_EQ(X.Session->Notes().At(3, 1), NoteBit(3));
    EXPECT_EQ(X.Session->Notes().At(3, 3), NoteBit(3));
    ASSERT_TRUE(X.Session->Undo()) << "the value and the notes it took go back in one step";
    EXPECT_EQ(X.ValueAt(1, 0), ' ');
    EXPECT_EQ(X.Session->Notes().At(1, 1), NoteBit(1) | NoteBit(3));
    EXPECT_EQ(X.Session->Notes().At(1, 3), NoteBit(3));

    X.Session->ClearAllNotes();
    EXPECT_FALSE(X.Session->Notes().Any());
    // Clearing the notes of the whole board is a single move, so one undo brings them back.
    ASSERT_TRUE(X.Session->Undo());
    EXPECT_EQ(X.Session->Notes().At(3, 3), NoteBit(3));
}

TEST(GameSession, MarkErrorsFollowsTheBoardWhenSwitchedOn) {
    TSessionFixture X;
    X.Open(Example4);
    X.Type(0, 0, '2');
    X.Type(0, 3, '2');
    EXPECT_FALSE(X.Session->Marks().Any()) << "off by default";
    // Switching on marks the board as it stands: the two 2s in column 0 were typed before and are
    // marked without another key.
    X.Session->SetMarkErrors(true);
    EXPECT_TRUE(X.Session->Marks().RepeatedAt(0, 0));
    EXPECT_TRUE(X.Session->Marks().RepeatedAt(0, 3));
    TCellDrawing Cell;
    // Asks the window for the cell's drawing the way the board would, which shows that the
    // session's marks reach it. The label keeps its usual ink because only the value is at fault.
    X.F().CellAids(0, 0, Cell);
    EXPECT_EQ(Cell.ValueInk, clMarkInk) << "the board draws the repeated value in red";
    EXPECT_FALSE(Cell.LabelInk.has_value());
    // Puts a 3 over the second 2. The repeat is gone, and the cage of this cell is not full yet,
    // so its label is not marked either.
    X.Type(0, 3, '3');
    EXPECT_FALSE(X.Session->Marks().Any());
    // Fills the two-cell cage. Case files count from 1 and these calls from 0, so (1,4) is (0,3)
    // here; the wrong label is marked there, and 3 and 1 in one row are no repeat.
    X.Type(1, 3, '1');  // (1,4),(2,4) must differ by 1: 3 and 1 differ by 2
    EXPECT_TRUE(X.Session->Marks().WrongLabelAt(0, 3));
    EXPECT_FALSE(X.Session->Marks().RepeatedAt(1, 3));
    EXPECT_FALSE(X.F().ErrLbl.Visible()) << "marking changes nothing the window shows by itself";
    X.Session->SetMarkErrors(false);
    EXPECT_FALSE(X.Session->Marks().Any());
}

TEST(GameSession, AHintRevealsTheCellFromTheUniqueSolutionAndIsCounted) {
    TSessionFixture X;
    X.Open(Example4);
    X.Type(2, 2, '4');  // wrong: the hint puts it right
    X.Session->Hint();
    EXPECT_EQ(X.ValueAt(2, 2), '2');
    // On a cell that is already right a hint only gives a message, and the count stays at 1.
    X.Session->Hint();
    EXPECT_EQ(X.Messages(), std::vector<std::string>{"This cell already holds the right value."});
    EXPECT_EQ(X.Session->HintsUsed(), 1);
    ASSERT_TRUE(X.Session->Undo()) << "a hint is a move like any other";
    EXPECT_EQ(X.ValueAt(2, 2), '4');

    // Drops the message about the right cell, so the comparison below sees only what the finish
    // says.
    X.Face.Clear();
    // Puts the hint's 2 back. Neither the undo nor this redo changes the number of hints, so the
    // hint for the last cell makes it 2.
    X.Session->Redo();
    X.FillSolutionBut(3, 3);
    X.Select(3, 3);
    // A hint writes a value even in Notes mode; here it fills the last cell and so finishes the
    // board.
    X.Session->NotesMode = true;
    X.Session->Hint();
    EXPECT_EQ(X.Messages(),
              (std::vector<std::string>{"You did it!  Congratulations!", "Solved in 0:00 with 2 hints."}));
    EXPECT_TRUE(X.Session->Solved());
}

TEST(GameSession, AHintSaysSoWhenThePuzzleHasNoSingleSolution) {
    for (const auto& [Fixture, Text] : std::vector<std::pair<std::string, std::string>>{
             {"cli-several4.txt", "This puzzle has more than one solution, so no hint can tell which value is right."},
             {"cli-none4.txt", "This puzzle has no solution, so there is no hint to give."}}) {
        TSessionFixture X;
        X.Open(Fixture);
        X.Session->Hint();
        EXPECT_EQ(X.Messages(), std::vector<std::string>{Text}) << Fixture;
        EXPECT_EQ(X.Session->HintsUsed(), 0);
        EXPECT_EQ(X.F().FilledCount, 0);
    }
    // No case is opened here, so the hint has to cope with a window that holds no puzzle.
    TSessionFixture None;
    None.Session->Hint();
    EXPECT_EQ(None.Messages(), std::vector<std::string>{"There is no puzzle to give a hint for."});
}

TEST(GameSession, TheTimerPausesWhileMinimisedAndStopsOnTheFinish) {
    TSessionFixture X;
    X.Open(Example4);
    X.Now += 30000;
    X.Session->WindowMinimised(true);
    // Ten minutes while minimised. Only the 30 seconds before and the 15 after count, which makes
    // 45000.
    X.Now += 600000;
    X.Session->WindowMinimised(false);
    X.Now += 15000;
    EXPECT_EQ(X.Session->ElapsedMs(), 45000);
    // Types every cell, so the last key finishes the board and stops the clock; the 99 seconds
    // added next must not show.
    X.FillSolutionBut(-1, -1);
    X.Now += 99000;
    EXPECT_EQ(X.Session->ElapsedMs(), 45000);
    // The last message is looked at because the window's own congratulation comes before the
    // session's line.
    EXPECT_EQ(X.Messages().back(), "Solved in 0:45 with 0 hints.");
}

TEST(GameSession, ProgressIsSavedAndOfferedAgainForTheSamePuzzle) {
    TSessionFixture X;
    X.Open(Example4);
    X.Type(0, 0, '1');
    X.Type(1, 0, '2');
    X.Select(2, 2);
    X.Session->ToggleNote(2);
    X.Session->Hint();  // (2,2) is 2
    // Undone on purpose, so that the saved history has both moves to undo and one to redo. The
    // hint still counts as used, which the other window finds again as 1.
    X.Session->Undo();
    X.Now += 61000;
    X.Session->SaveProgress();

    // Another window, the same puzzle under another name.
    TSessionFixture Y;
    Y.Folder = X.Folder;
    // The fixture's constructor has already started a session on its own folder; this one reads
    // X's folder instead.
    Y.StartSession();
    std::ifstream In(FixturePath(Example4), std::ios::binary);
    Y.LoadText(std::string(std::istreambuf_iterator<char>(In), {}), "copy.txt");
    // The same text under another path must still find the progress, so a puzzle is known by more
    // than its file name.
    Y.Session->OpenCase(Y.Temp.Dir() + "copy.txt");
    ASSERT_EQ(Y.Questions.size(), 1u);
    EXPECT_EQ(Y.ValueAt(0, 0), '1');
    EXPECT_EQ(Y.ValueAt(1, 0), '2');
    EXPECT_EQ(Y.ValueAt(2, 2), ' ');
    EXPECT_EQ(Y.F().FilledCount, 2);
    EXPECT_EQ(Y.Session->Notes().At(2, 2), NoteBit(2));
    EXPECT_EQ(Y.Session->ElapsedMs(), 61000);
    EXPECT_EQ(Y.Session->HintsUsed(), 1);
    ASSERT_TRUE(Y.Session->Redo()) << "the undone hint can be redone";
    EXPECT_EQ(Y.ValueAt(2, 2), '2');
    ASSERT_TRUE(Y.Session->Undo());
    // The first undo takes back the redone hint, this one the note toggled before it.
    ASSERT_TRUE(Y.Session->Undo());
    EXPECT_EQ(Y.Session->Notes().At(2, 2), 0) << "the history came back too";

    // Saying no starts afresh.
    TSessionFixture Z;
    Z.Folder = X.Folder;
    Z.Answer = false;
    Z.StartSession();
    Z.Open(Example4);
    EXPECT_EQ(Z.Questions.size(), 1u);
    EXPECT_EQ(Z.F().FilledCount, 0);
    EXPECT_EQ(Z.Session->ElapsedMs(), 0);
    EXPECT_FALSE(Z.Session->CanUndo());
}

TEST(GameSession, ADamagedProgressFileIsIgnoredWithoutAWord) {
    TSessionFixture X;
    X.Open(Example4);
    X.Type(0, 0, '1');
    X.Session->SaveProgress();
    const TProgressStore Store(X.Folder);
    // The store works out the file name from the puzzle's key, so the test damages the very file
    // the session wrote.
    const std::string File = Store.FileOf(X.Session->PuzzleKey());
    ASSERT_TRUE(std::filesystem::exists(File));
    // Cuts the last 9 bytes off, which leaves a file that is there but not complete. The next
    // session must neither ask about it nor take anything from it.
    std::filesystem::resize_file(File, std::filesystem::file_size(File) - 9);

    TSessionFixture Y;
    Y.Folder = X.Folder;
    Y.StartSession();
    Y.Open(Example4);
    EXPECT_TRUE(Y.Questions.empty());
    EXPECT_TRUE(Y.Messages().empty());
    EXPECT_EQ(Y.F().FilledCount, 0);
}

TEST(GameSession, AnUnwritableDataFolderIsToldOnceAndTheGameGoesOn) {
    TSessionFixture X;
    // The folder's parent is an ordinary file, so no folder can be made there, whatever rights the
    // test runs with.
    X.Folder = X.Temp.Write("data-is-a-file", "x") + "/zelkan";
    X.StartSession();
    X.Open(Example4);
    X.Type(0, 0, '1');
    X.Session->SaveProgress();
    X.Type(1, 0, '2');
    X.Session->SaveProgress();
    // Two saves have failed by now, and only the first was reported.
    ASSERT_EQ(X.Messages().size(), 1u);
    // rfind with position 0 tests for a prefix. The reason that follows it is not compared.
    EXPECT_EQ(X.Messages()[0].rfind("Your progress could not be saved: ", 0), 0u) << X.Messages()[0];
    X.Type(2, 0, '3');
    EXPECT_EQ(X.F().FilledCount, 3);
}

TEST(GameSession, RestartAsksFirstAndLoadStartsANewHistory) {
    TSessionFixture X;
    X.Open(Example4);
    X.Type(0, 0, '1');
    // With a move on the board Restart has to ask. A no makes it return false and leave the value
    // where it is.
    X.Answer = false;
    EXPECT_FALSE(X.Session->Restart());
    EXPECT_EQ(X.ValueAt(0, 0), '1');
    X.Answer = true;
    // Gives the clock something to lose, so that an elapsed time of 0 after the restart means
    // something.
    X.Now += 5000;
    EXPECT_TRUE(X.Session->Restart());
    EXPECT_EQ(X.Questions.size(), 2u);
    EXPECT_EQ(X.ValueAt(0, 0), ' ');
    EXPECT_EQ(X.F().FilledCount, 0);
    EXPECT_EQ(X.Session->ElapsedMs(), 0);
    EXPECT_FALSE(X.Session->CanUndo());
    EXPECT_TRUE(X.Session->Restart()) << "nothing to lose: no question";
    EXPECT_EQ(X.Questions.size(), 2u);

    X.Type(1, 1, '4');
    X.Answer = false;  // the progress this left behind is not taken up
    // Only one answer is queued for the file dialog: the first click takes it, and the second
    // click finds none and counts as cancelled.
    X.Face.QueueDialogAnswer(FixturePath(Example4));
    X.F().LoadBtn.Click();
    EXPECT_FALSE(X.Session->CanUndo());
    EXPECT_EQ(X.F().FilledCount, 0);
    X.F().LoadBtn.Click();  // cancelled: nothing changes
    EXPECT_EQ(X.F().OpenDialog1.FileName, FixturePath(Example4));
}

TEST(GameSession, SolveItKeepsThePlayersGameForOneUndo) {
    TSessionFixture X;
    X.Open(Example4);
    X.Type(0, 0, '3');  // wrong: the solution has 1 there
    X.Type(1, 1, '4');
    X.Select(2, 2);
    X.Session->ToggleNote(2);
    X.Session->ToggleNote(3);
    X.Now += 42000;
    const std::string Before = X.F().BoardGrid.Cells(0, 0);
    // Goes through the window's own button, so the session has to notice the solve and keep the
    // player's board, notes and time by itself.
    X.F().SolveBtn.Click();
    EXPECT_EQ(X.F().FilledCount, 16);
    EXPECT_EQ(X.ValueAt(0, 0), '1');
    EXPECT_FALSE(X.Session->Solved()) << "the solver's board is not the player's finish";
    EXPECT_EQ(X.Session->Notes().At(2, 2), 0) << "a filled board shows no notes";
    X.Now += 9000;
    EXPECT_EQ(X.Session->ElapsedMs(), 42000) << "the time stops with the solve";
    // Called while the solver's values are on the board. They must not replace the player's game
    // on disk, as the second window below confirms.
    X.Session->SaveProgress();
    const std::string File = TProgressStore(X.Folder).FileOf(X.Session->PuzzleKey());
    ASSERT_TRUE(std::filesystem::exists(File)) << "the player's saved game is kept";

    ASSERT_TRUE(X.Session->Undo()) << "one step takes the solve back";
    EXPECT_EQ(X.F().BoardGrid.Cells(0, 0), Before);
    EXPECT_EQ(X.ValueAt(1, 1), '4');
    EXPECT_EQ(X.ValueAt(3, 3), ' ');
    EXPECT_EQ(X.F().FilledCount, 2);
    EXPECT_EQ(X.Session->Notes().At(2, 2), NoteBit(2) | NoteBit(3));
    EXPECT_FALSE(X.Session->CanRedo()) << "a solve is made again with Solve it, not redone";
    // The 9 seconds spent on the solved board stay out; the time goes on from 42000, and this
    // second makes it 43000.
    X.Now += 1000;
    EXPECT_EQ(X.Session->ElapsedMs(), 43000) << "the game's time goes on from where it was";
    // Three more undos take back the two notes and then the 4 at (1,1), which leaves the 3 typed
    // first.
    ASSERT_TRUE(X.Session->Undo()) << "and the player's own moves are still there";
    ASSERT_TRUE(X.Session->Undo());
    ASSERT_TRUE(X.Session->Undo());
    EXPECT_EQ(X.ValueAt(0, 0), '3');

    // The progress on disk is the game as the player left it.
    TSessionFixture Y;
    Y.Folder = X.Folder;
    Y.StartSession();
    Y.Open(Example4);
    // The 4 is back although X has undone it since: the file holds the game as last saved, before
    // those undos.
    EXPECT_EQ(Y.ValueAt(1, 1), '4');
    EXPECT_EQ(Y.ValueAt(0, 0), '3');
    EXPECT_EQ(Y.F().FilledCount, 2);
}

TEST(GameSession, AFinishedBoardIsLockedUntilRestartAndCongratulatedOnce) {
    TSessionFixture X;
    X.Open(Example4);
    X.Now += 20000;
    X.FillSolutionBut(3, 3);
    // The window's own congratulation stays open a while: none of that is playing time.
    X.Face.OnEvent = [&X](const THeadlessEvent& E) {
        if (E.Kind == THeadlessEvent::Message) X.Now += 7000;
    };
    X.Type(3, 3, '1');
    // Taken off again so that messages stop moving the clock; the time checked further down must
    // depend on the test's own steps alone.
    X.Face.OnEvent = nullptr;
    ASSERT_TRUE(X.Session->Solved());
    EXPECT_EQ(X.Session->ElapsedMs(), 20000);
    ASSERT_EQ(X.Messages().size(), 2u);
    EXPECT_EQ(X.Messages()[1], "Solved in 0:20 with 0 hints.");

    const std::string Finished = X.F().BoardGrid.Cells(2, 1);
    // From here each way of changing the board is tried in turn: keys, a note, clearing, filling
    // notes, a hint and undo. None may alter the text, the count, the notes or the messages.
    X.Type(2, 1, ' ');
    X.Type(2, 1, '1');
    X.Select(0, 0);
    X.Session->ToggleNote(2);
    X.Session->ClearCell();
    X.Session->FillNotes();
    X.Session->Hint();
    EXPECT_FALSE(X.Session->Undo());
    EXPECT_FALSE(X.Session->CanUndo());
    EXPECT_EQ(X.F().BoardGrid.Cells(2, 1), Finished) << "no key reaches a finished board";
    EXPECT_EQ(X.F().FilledCount, 16);
    EXPECT_FALSE(X.Session->Notes().Any());
    EXPECT_EQ(X.Messages().size(), 2u) << "nothing is congratulated twice";
    X.Now += 5000;
    EXPECT_EQ(X.Session->ElapsedMs(), 20000);

    ASSERT_TRUE(X.Session->Restart());
    EXPECT_FALSE(X.Session->Solved());
    X.Type(0, 0, '1');
    EXPECT_EQ(X.ValueAt(0, 0), '1') << "Restart gives the board back to the player";
}

TEST(GameSession, PauseAndOpenDialogsHoldTheTimeAndThePausedBoardTakesNoMoves) {
    TSessionFixture X;
    X.Open(Example4);
    X.Now += 10000;
    X.Session->SetPaused(true);
    EXPECT_TRUE(X.Session->Paused());
    X.Type(0, 0, '1');
    X.Select(1, 1);
    X.Session->ToggleNote(3);
    X.Now += 50000;
    EXPECT_EQ(X.ValueAt(0, 0), ' ');
    EXPECT_FALSE(X.Session->Notes().Any());
    EXPECT_EQ(X.Session->ElapsedMs(), 10000);

    // A dialog opened during the pause keeps the time still after the pause ends, and
    // minimising too: the time runs only once every hold is gone.
    X.Session->DialogOpen(true);
    // The dialog still holds the time when the pause ends, and minimising takes over before the
    // dialog closes. Both stretches of 3 seconds are therefore left out, and only the last 2
    // seconds are added: 10000 + 2000 = 12000.
    X.Session->SetPaused(false);
    X.Now += 3000;
    X.Session->WindowMinimised(true);
    X.Session->DialogOpen(false);
    X.Now += 3000;
    EXPECT_EQ(X.Session->ElapsedMs(), 10000);
    X.Session->WindowMinimised(false);
    X.Now += 2000;
    EXPECT_EQ(X.Session->ElapsedMs(), 12000);
    X.Type(0, 0, '1');
    EXPECT_EQ(X.ValueAt(0, 0), '1');

    // Solve it ends a pause: the playback needs the board shown.
    X.Session->SetPaused(true);
    X.F().SolveBtn.Click();
    EXPECT_FALSE(X.Session->Paused());
    EXPECT_EQ(X.F().FilledCount, 16);
    X.Session->SetPaused(true);
    EXPECT_FALSE(X.Session->Paused()) << "a solved board has nothing to hide";
}

TEST(GameSession, FillNotesWritesWhatIsStillPossibleAsOneMove) {
    TSessionFixture X;
    X.Open(Example4);
    X.Type(0, 0, '1');
    X.Type(3, 1, '2');
    X.Select(3, 3);
    // A note of the player's own that is not in the solution, since (3,3) is 1. FillNotes replaces
    // it, and the undo must bring back exactly this note.
    X.Session->ToggleNote(4);
    X.Session->FillNotes();
    // Worked out from the board and its cages without the session, as the yardstick for the notes
    // it wrote.
    const TPossibleValues Possible = PossibleValues(ValuesOfGrid(X.F().BoardGrid, 4), X.F().Cages);
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C) {
            const bool Filled = X.ValueAt(C, R) != ' ';
            // A filled cell must have no notes at all; a blank one has just the values still
            // possible there.
            EXPECT_EQ(X.Session->Notes().At(C, R), Filled ? 0 : Possible.At(C, R)) << C << "," << R;
            // The solution is always among the notes.
            if (!Filled) {
                EXPECT_TRUE(X.Session->Notes().At(C, R) & NoteBit(Solution4[R][C] - '0')) << C << "," << R;
            }
        }
    EXPECT_FALSE(X.Session->Notes().At(1, 0) & NoteBit(1)) << "the row's 1 is out";
    EXPECT_FALSE(X.Session->Notes().At(3, 0) & NoteBit(2)) << "the column's 2 is out";
    ASSERT_TRUE(X.Session->Undo());
    EXPECT_EQ(X.Session->Notes().At(3, 3), NoteBit(4)) << "one undo gives the old notes back";
    EXPECT_EQ(X.Session->Notes().At(1, 0), 0);
}

TEST(GameSession, HighlightShadesTheCurrentLinesAndTheCurrentValue) {
    TSessionFixture X;
    X.Open(Example4);
    X.Type(0, 0, '1');
    X.Type(2, 1, '1');
    X.Type(3, 3, '1');
    X.Select(0, 0);
    EXPECT_FALSE(X.Session->HighlightAt(1, 0).has_value()) << "off until switched on";
    X.Session->Highlight = true;
    struct TCase {
        int Col, Row;
        std::optional<TColor> Shade;
    };
    // The selected cell also lies in its own row and column, yet it gets the value shade: where
    // both would apply, the same value wins.
    const TCase Cases[] = {
        {0, 0, clSameValueShade}, {2, 1, clSameValueShade}, {3, 3, clSameValueShade},  // every 1
        {1, 0, clPeerShade},      {3, 0, clPeerShade},      {0, 2, clPeerShade},       // its row and column
        {1, 1, std::nullopt},     {2, 2, std::nullopt},                                 // elsewhere
    };
    for (const TCase& C : Cases) EXPECT_EQ(X.Session->HighlightAt(C.Col, C.Row), C.Shade) << C.Col << "," << C.Row;
    // (2,1) lies in this row and gets the line shade although it holds a 1, because a blank
    // selection has no value to match. (3,3) loses its shade for the same reason.
    X.Select(1, 1);  // a blank cell: its lines only
    EXPECT_EQ(X.Session->HighlightAt(2, 1), clPeerShade);
    EXPECT_FALSE(X.Session->HighlightAt(3, 3).has_value());
    X.Session->SetPaused(true);
    EXPECT_FALSE(X.Session->HighlightAt(1, 0).has_value()) << "a paused board shows nothing";
}

TEST(GameSession, LoadingAnotherPuzzleKeepsTheProgressOfTheLastOne) {
    TSessionFixture X;
    X.Open(Example4);
    X.Type(3, 0, '4');
    X.Face.QueueDialogAnswer(FixturePath("cli-several4.txt"));
    // Nothing calls SaveProgress here: loading another puzzle must itself save the one being left.
    X.F().LoadBtn.Click();
    X.Open(Example4);
    // One question in all. Only the second opening of the first puzzle finds progress to offer.
    EXPECT_EQ(X.Questions.size(), 1u);
    EXPECT_EQ(X.ValueAt(3, 0), '4');
}

TEST(GameSession, ANewPuzzleIsReadAsACaseFileAndNamedByItsTitle) {
    TSessionFixture X;
    TNewPuzzle P;
    std::string Error;
    // The 6, 2 and 77 come back in the caption below as the size, the level "medium" and the
    // number.
    ASSERT_TRUE(MakeNewPuzzle({6, 2, true, 77}, P, Error)) << Error;
    ASSERT_TRUE(X.Session->OpenNewPuzzle(P, X.Temp.Dir() + "made"));
    EXPECT_EQ(X.F().BoardSize, 6);
    EXPECT_EQ(X.F().Label1.Caption(), "Current puzzle: 6x6 medium #77");
    EXPECT_TRUE(X.Messages().empty());
    // A hint is counted only when a value was revealed, which needs a puzzle with a single
    // solution.
    X.Session->Hint();
    EXPECT_EQ(X.Session->HintsUsed(), 1) << "a made puzzle has one solution";
    EXPECT_TRUE(std::filesystem::exists(X.F().CaseFileName));
}

// Reopened by its file in a later run, before it was ever played, a made puzzle is named
// and filed as it was when made; "Load case" keeps naming the file as the window does,
// and a copy without the made puzzle's comment is a case file like any other.
TEST(GameSession, AMadePuzzleReopenedByItsFileIsNamedAndFiledAsWhenMade) {
    TSessionFixture Maker;
    TNewPuzzle P;
    std::string Error;
    ASSERT_TRUE(MakeNewPuzzle({6, 2, true, 77}, P, Error)) << Error;
    ASSERT_TRUE(Maker.Session->OpenNewPuzzle(P, Maker.Temp.Dir() + "made"));
    const std::string Made = Maker.F().CaseFileName;
    // Drops the first line of the case text, the comment of the made puzzle, and keeps the puzzle
    // itself unchanged.
    const std::string OwnCopy = Maker.Temp.Write("own.txt", P.CaseText.substr(P.CaseText.find('\n') + 1));

    // What the window itself names each file by, with no session around it.
    std::string FileCaption, CopyCaption;
    {
        TWindowFixture Bare;  // its face stands in for Maker's until it goes
        Bare.F().LoadCaseFile(Made);
        FileCaption = Bare.F().Label1.Caption();
        Bare.F().LoadCaseFile(OwnCopy);
        CopyCaption = Bare.F().Label1.Caption();
    }

    enum TWay { ByName, ByLoadCase, AsStartCase };
    // What to expect for each way of opening each file. "Load case" changes only the caption of
    // the made puzzle, not its level and title; the copy has level 0 and no title whichever way it
    // is opened.
    const struct {
        TWay Way;
        std::string Path;
        std::string Caption;
        int32_t Level;
        std::string Title;
    } Cases[] = {
        {ByName, Made, "Current puzzle: " + P.Title, 2, P.Title},
        {ByLoadCase, Made, FileCaption, 2, P.Title},
        {AsStartCase, Made, "Current puzzle: " + P.Title, 2, P.Title},
        {ByName, OwnCopy, CopyCaption, 0, ""},
        {ByLoadCase, OwnCopy, CopyCaption, 0, ""},
        {AsStartCase, OwnCopy, CopyCaption, 0, ""},
    };
    for (const auto& C : Cases) {
        const std::string What = C.Path + (C.Way == ByName       ? " opened by name"
                                           : C.Way == ByLoadCase ? " by Load case"
                                                                 : " as the start case");
        TSessionFixture X;  // a later run: a window of its own and a data folder with no record yet
        if (C.Way == ByName) {
            X.Session->OpenCase(C.Path);
        } else if (C.Way == ByLoadCase) {
            X.Face.QueueDialogAnswer(C.Path);
            X.F().LoadBtn.Click();
        } else {
            // The start case is not opened here but by the activation that follows.
            X.F().StartCase = C.Path;
            X.F().Activate();
        }
        ASSERT_EQ(X.F().CaseFileName, C.Path) << What;
        EXPECT_EQ(X.F().Label1.Caption(), C.Caption) << What;
        EXPECT_EQ(X.Session->PuzzleLevel(), C.Level) << What;
        EXPECT_EQ(X.Session->PuzzleTitle(), C.Title) << What;
        EXPECT_TRUE(X.Questions.empty()) << What;

        // One value is enough to put the game on record, and the record must carry the level and
        // title just checked.
        X.Type(0, 0, '1');
        ASSERT_EQ(X.Session->Records().All().size(), 1u) << What;
        const TGameRecord& R = X.Session->Records().All()[0];
        EXPECT_EQ(R.Level, C.Level) << What;
        EXPECT_EQ(R.Title, C.Title) << What;
        const std::vector<TStatisticsRow> Rows = Statistics(X.Session->Records().All());
        ASSERT_EQ(Rows.size(), 1u) << What;
        EXPECT_EQ(Rows[0].Size, 6) << What;
        EXPECT_EQ(Rows[0].Level, C.Level) << What;
        EXPECT_EQ(Rows[0].Played, 1) << What;
        EXPECT_TRUE(X.Messages().empty()) << What;
    }
}

TEST(GameSession, GivesTheWindowItsEventsBack) {
    TWindowFixture X;
    X.LoadText("4\n(1,1)\n1 =\n");
    {
        TGameSession Session(
            X.F(), [] { return int64_t{0}; }, "");
        // Left on when the session ends. If its key handling stayed behind in the window, the 1
        // typed below would not arrive as a value.
        Session.NotesMode = true;
    }
    X.Type(0, 0, '1');
    EXPECT_EQ(X.F().BoardGrid.Cells(0, 0)[0], '1');
}

}  // namespace

namespace {

TEST(GameSession, TheDefaultCaseOfTheFirstActivationIsAPuzzleLikeAnyOther) {
    TWindowFixture X;
    const std::string Folder = X.Temp.Dir() + "data";
    X.Temp.Write("vazo1.txt", "4\n(1,1),(2,1)\n3 +\n");
    // Points the program's own path into the temporary folder, so that the first activation finds
    // the default case written above.
    ApplicationExeName() = X.Temp.Dir() + "zelkan";
    // Made before the activation, so that it is already listening when the window loads its
    // default case.
    TGameSession Session(
        X.F(), [] { return int64_t{0}; }, Folder);
    X.F().Activate();
    EXPECT_EQ(X.F().BoardSize, 4);
    EXPECT_FALSE(Session.PuzzleKey().empty());
    X.Type(0, 0, '1');
    EXPECT_TRUE(Session.CanUndo());
    // The name is shared by the whole test program, so it is reset for the tests after this one.
    // The checks above are EXPECT and not ASSERT, since a failed ASSERT would return before this
    // line.
    ApplicationExeName().clear();
}

}  // namespace

namespace {

// What undo and redo have to restore: the full text and the notes of each cell, row by row. The
// selection, the clock and the number of hints are left out.
struct TBoardState {
    std::vector<std::string> Texts;
    std::vector<TNoteMask> Notes;
    bool operator==(const TBoardState&) const = default;
};

TBoardState StateOf(TForm1& F, const TGameSession& S) {
    TBoardState B;
    for (int R = 0; R < F.BoardSize; ++R)
        for (int C = 0; C < F.BoardSize; ++C) {
            B.Texts.push_back(F.BoardGrid.Cells(C, R));
            B.Notes.push_back(S.Notes().At(C, R));
        }
    return B;
}

// Counts the values from the cell texts alone, so that the window's running count can be checked
// against it.
int ValuesOnBoard(TForm1& F) {
    int N = 0;
    for (int R = 0; R < F.BoardSize; ++R)
        for (int C = 0; C < F.BoardSize; ++C) N += F.BoardGrid.Cells(C, R)[0] != ' ';
    return N;
}

// Random play: keys of every kind, notes, Notes mode, clears and hints, with undo and redo
// mixed in. The window's filled count must always match the board, taking back every move
// must give the empty board, and making them all again the board as it was.
TEST(GameSession, UndoingEverythingGivesBackTheStartAndRedoingItTheEnd) {
    // Hints can reveal values on the first puzzle; the second has several solutions, so a hint
    // there is a step that must change nothing.
    for (const char* Fixture : {"example4.txt", "cli-several4.txt"}) {
        TSessionFixture X;
        X.Open(Fixture);
        const TBoardState Start = StateOf(X.F(), *X.Session);
        // A fixed start value, set anew for each puzzle, so that a failing step can be reached
        // again. It must not be 0, because the shifts and XORs below would then give nothing but
        // zeros.
        uint64_t Rng = 88172645463325252ull;
        auto Next = [&](uint64_t Below) {
            Rng ^= Rng << 13;
            Rng ^= Rng >> 7;
            Rng ^= Rng << 17;
            return static_cast<int>(Rng % Below);
        };
        // Besides the four values and the space bar there are keys that are no value on a 4 x 4
        // board. The array has no closing zero, so sizeof gives exactly the nine keys.
        const char Keys[] = {'1', '2', '3', '4', '5', '0', ' ', 'a', '\b'};
        for (int Step = 0; Step < 3000; ++Step) {
            X.Select(Next(4), Next(4));
            switch (Next(10)) {
                case 0:
                    X.Session->ToggleNote(1 + Next(5));
                    break;
                case 1:
                    X.Session->NotesMode = !X.Session->NotesMode;
                    break;
                case 2:
                    X.Session->ClearCell();
                    break;
                case 3:
                    X.Session->Undo();
                    break;
                case 4:
                    X.Session->Redo();
                    break;
                case 5:
                    // Flipped during play so that the history mixes values that take notes away
                    // with values that do not. Each move must undo as it was made, whatever the
                    // setting is by then.
                    X.Session->ClearPeerNotes = !X.Session->ClearPeerNotes;
                    break;
                case 6:
                    // One step in ten times one in twenty, so about 15 hints in 3000 steps.
                    if (Next(20) == 0) X.Session->Hint();
                    break;
                default:
                    X.Key(Keys[Next(sizeof Keys)]);
                    break;
            }
            // Checked after each step, so a failure names the first move that upset the count.
            ASSERT_EQ(X.F().FilledCount, ValuesOnBoard(X.F())) << Fixture << " step " << Step;
        }
        const TBoardState End = StateOf(X.F(), *X.Session);
        int Undone = 0;
        while (X.Session->Undo()) ++Undone;
        // Keeps the comparison from passing on an empty history, where start and end would be the
        // same board.
        EXPECT_GT(Undone, 100) << "the play made moves enough to take back";
        EXPECT_EQ(StateOf(X.F(), *X.Session), Start) << Fixture;
        EXPECT_EQ(X.F().FilledCount, 0);
        // Redoes exactly as many moves as were undone. Play may have ended with undone moves still
        // waiting, and redoing until it refuses would go past the board kept in End.
        for (int I = 0; I < Undone; ++I) ASSERT_TRUE(X.Session->Redo());
        EXPECT_EQ(StateOf(X.F(), *X.Session), End) << Fixture;
    }
}

}  // namespace
