// The player's aids around the main window: notes, undo and redo, marked errors, hints,
// the timer, new puzzles and saved progress. The session sits beside TForm1 and reaches
// the board only the way a player does: every value goes in through the window's own key
// handler, so the cell texts stay the one store of what the checker and the solver read,
// and the filled count, the error label and the congratulation follow as they always do.
//
// It takes over the grid's key event, the two buttons that load and solve and the window's
// activation (which loads the default case), calls the window's handlers from them
// unchanged and adds its own work around them; the board's drawing gets its aids (notes,
// the inks of Mark errors) through TForm1::CellAids.
// Every byte the window's key handler used to get still reaches it, except the digits
// typed while Notes mode is on, which toggle notes instead.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/BoardNotes.h"
#include "game/ErrorMarks.h"
#include "game/GameRecords.h"
#include "game/GameClock.h"
#include "game/Hint.h"
#include "game/NewPuzzle.h"
#include "game/ProgressStore.h"
#include "game/UndoHistory.h"
#include "ui/U_Zelkan2.h"

// The colours of the aids on the board.
constexpr TColor clNoteInk = 0x806040;  // the notes: a quiet slate blue
constexpr TColor clMarkInk = clRed;     // a marked value or cage label
constexpr TColor clPeerShade = 0xF4ECE4;   // the current row and column: a faint blue grey
constexpr TColor clSameValueShade = 0xB8F4FF;  // the cells holding the current value: pale yellow

class TGameSession {
public:
    // Now: the timer's clock in milliseconds. ProgressFolder: where progress is kept
    // (empty: nowhere, nothing is saved).
    TGameSession(TForm1& AForm, std::function<int64_t()> Now, std::string ProgressFolder);
    // Gives the window its own events back.
    ~TGameSession();
    TGameSession(const TGameSession&) = delete;
    TGameSession& operator=(const TGameSession&) = delete;

    // A yes/no question to the player; unset, every question is answered yes.
    std::function<bool(const std::string& Question)> Ask;
    // After anything that menus, the timer or the title may show has changed.
    std::function<void()> OnChanged;
    // Seconds since 1970, for the record of when a game was last played.
    std::function<int64_t()> WallClock;

    // ---- settings
    bool MarkErrors() const { return FMarkErrors; }
    void SetMarkErrors(bool On);
    // In Notes mode the plain digits toggle notes instead of entering values.
    bool NotesMode = false;
    // A value entered takes its digit out of the notes of its row and column.
    bool ClearPeerNotes = true;
    // Shades the current cell's row and column and every cell holding its value.
    bool Highlight = false;
    // The shade Highlight gives a cell, if any.
    std::optional<TColor> HighlightAt(int32_t Col, int32_t Row) const;

    // ---- what the player does
    // Toggles a note digit in the current cell (Ctrl+digit); ignored beyond the board's size.
    void ToggleNote(int32_t Digit);
    // Clears the current cell, as the space bar does (Delete).
    void ClearCell();
    void ClearAllNotes();
    // A finished board takes no more moves, until Restart or another puzzle.
    bool CanUndo() const { return !FSolved && History.CanUndo(); }
    bool CanRedo() const { return !FSolved && History.CanRedo(); }
    bool Undo();
    bool Redo();
    // Blanks the values, notes, history, hints and time, after asking when the player has
    // entered anything. False when the player said no or there is no puzzle.
    bool Restart();
    // Reveals the current cell's value from the puzzle's unique solution, or says why not.
    void Hint();
    // Enters a value (0 clears) at a cell as the player's key does there, Notes mode aside.
    void EnterValue(int32_t Col, int32_t Row, int32_t Value);
    // Gives cells new notes, all in one move that can be undone.
    struct TNotesAt {
        int32_t Col, Row;
        TNoteMask Notes;
    };
    void ReplaceNotes(const std::vector<TNotesAt>& Notes);
    // Gives every blank cell the notes of the values still possible there (not in its row
    // or column, and in some filling of its cage), in one move that can be undone. A cage
    // whose fillings could not all be walked within the work budget keeps its cells to
    // their rows and columns, and FillNotesCutShort says so.
    void FillNotes();
    static constexpr const char* FillNotesCutShort =
        "Some cages have more fillings than can be walked within the work budget: the notes of their cells "
        "follow only their rows and columns.";
    // Explain next step is about to apply a step: the finish counts it as help.
    void ExplainedStepApplied() { ++FExplained; }
    // Loads a case file, as "Load case" does once its dialog has chosen the file. A title
    // names a made puzzle in Label1; Resume takes saved progress without asking.
    void OpenCase(const std::string& Path, const std::string& Title = "", bool Resume = false);
    // Whether progress of the puzzle with this key and size is saved.
    bool HasProgress(const std::string& Key, int32_t N) const { return Store.Load(Key, N).has_value(); }
    // Loads a made puzzle: its case file is written into Folder and kept, the window takes
    // the puzzle itself as a load of that file would, and Label1 names it by its title.
    // False (with a message shown) when the file cannot be written.
    bool OpenNewPuzzle(const TNewPuzzle& Puzzle, const std::string& Folder);
    // Keeps the current puzzle's progress (the window closes, another puzzle comes).
    void SaveProgress();
    // The window was minimised (true) or shown again (false): the timer pauses meanwhile.
    void WindowMinimised(bool Minimised);
    // A question or dialog is open over the window (true) or closed again: the timer
    // stands still meanwhile.
    void DialogOpen(bool Open);
    // Pause: the timer stands still and the board takes no moves until the pause ends;
    // the window hides the values meanwhile.
    void SetPaused(bool On);
    bool Paused() const { return FPaused; }

    // ---- what the window shows
    const TBoardNotes& Notes() const { return FNotes; }
    const TErrorMarks& Marks() const { return FMarks; }
    int64_t ElapsedMs() const { return Clock.Elapsed(); }
    bool TimerRunning() const { return Clock.Running(); }
    int32_t HintsUsed() const { return FHints; }
    int32_t ExplainedUsed() const { return FExplained; }
    // The board is full and right, by the player's hand; it is locked meanwhile.
    bool Solved() const { return FSolved; }
    // Whether the board takes a move now: not while paused or finished.
    bool TakesMoves() const { return !FSolved && !FPaused; }
    // The title Label1 gives a made puzzle, or empty.
    const std::string& PuzzleTitle() const { return FTitle; }
    const std::string& PuzzleKey() const { return FKey; }
    // 1..4 for a made puzzle, 0 for a case file.
    int32_t PuzzleLevel() const { return FLevel; }
    // Every game played, for the statistics and Continue.
    const TGameRecords& Records() const { return FRecords; }

private:
    char ValueAt(int32_t Col, int32_t Row) const;
    void KeyPressed(TObject* Sender, char& Key);
    // Enters a value character through the window's key handler at a cell.
    void EnterAt(int32_t Col, int32_t Row, char Value);
    void Apply(const TMove& Move, bool Forward);
    void AfterChange(bool ByPlayer);
    void PuzzleLoaded(const std::string& Title, bool Resume = false);
    bool BoardIsRight() const;
    void SolveClicked(TObject* Sender);
    // Writes the current game's record, once the player has played it.
    void RecordGame();
    bool HasEntries() const;
    void Notify() {
        if (OnChanged) OnChanged();
    }

    TForm1& Form;
    TKeyPressEvent WindowKeyPress;
    TNotifyEvent WindowLoadClick, WindowSolveClick, WindowActivate;

    TBoardNotes FNotes;
    TUndoHistory History;
    TErrorMarks FMarks;
    THintSource Hints;
    TGameClock Clock;
    TProgressStore Store;
    TGameRecords FRecords;
    std::string FKey, FTitle;
    int32_t FHints = 0;
    int32_t FExplained = 0;
    int32_t FReveals = 0;
    int32_t FLevel = 0;
    int32_t LevelOfNextPuzzle = 0;
    // The player made a move (or had the solution shown): the game is one played.
    bool FPlayed = false;
    bool FMarkErrors = false;
    bool FSolved = false;
    bool FPaused = false;
    // The finish was congratulated: once a game.
    bool Congratulated = false;
    // The time when the key that may finish the board came, or -1.
    int64_t KeyTime = -1;
    // The history's cursor just past the move "Solve it" made, 0 for none; and the time
    // on the clock before it, which undoing the solve gives back.
    size_t SolveMoveEnd = 0;
    int64_t TimeBeforeSolve = 0;
    // The solver filled the board: nothing of it is the player's to keep.
    bool SolvedBySolver = false;
    bool SaveFailureShown = false;
};
