#include "game/GameSession.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "drawing/BoardDrawing.h"
#include "game/BoundedWork.h"
#include "game/CageAids.h"
#include "model/CellText.h"
#include "platform/FileWriting.h"
#include "platform/Services.h"

namespace {

bool IsValue(char V) { return V >= '1' && V <= '9'; }

// The made puzzle whose case file this is, by the comment New puzzle gave its first line,
// when the board the window read from it has that size. Only a regular file is read again
// (the window has read it already; a pipe would not give its bytes twice), and only its
// start: the comment is short.
std::optional<TNewPuzzleChoice> MadeChoiceOfFile(const std::string& Path, int32_t BoardSize) {
    std::error_code Failed;
    if (Path.empty() || !std::filesystem::is_regular_file(Path, Failed)) return std::nullopt;
    std::ifstream In(Path, std::ios::binary);
    char Start[128];
    In.read(Start, sizeof Start);
    const std::optional<TNewPuzzleChoice> Made = MadeChoiceOf(std::string_view(Start, static_cast<size_t>(In.gcount())));
    if (!Made || Made->Size != BoardSize) return std::nullopt;
    return Made;
}

// The title a case file opened by name gives Label1: the one it was given, else a made
// puzzle's own.
std::string TitleOfOpened(const std::string& Given, const std::string& Path, int32_t BoardSize) {
    if (!Given.empty()) return Given;
    const std::optional<TNewPuzzleChoice> Made = MadeChoiceOfFile(Path, BoardSize);
    return Made ? NewPuzzleTitle(*Made) : std::string();
}

}  // namespace

TGameSession::TGameSession(TForm1& AForm, std::function<int64_t()> Now, std::string ProgressFolder)
    : Form(AForm),
      Clock(std::move(Now)),
      Store(ProgressFolder),
      FRecords(ProgressFolder.empty() ? std::string()
                                      : (std::filesystem::path(ProgressFolder) / "statistics.txt").string()) {
    WallClock = [] {
        return static_cast<int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    };
    WindowKeyPress = Form.BoardGrid.OnKeyPress;
    WindowLoadClick = Form.LoadBtn.OnClick;
    WindowSolveClick = Form.SolveBtn.OnClick;
    WindowActivate = Form.OnActivate;

    Form.BoardGrid.OnKeyPress = [this](TObject* Sender, char& Key) { KeyPressed(Sender, Key); };
    Form.LoadBtn.OnClick = [this](TObject* Sender) {
        SaveProgress();
        // The dialog names the chosen file; a cancelled dialog leaves the name as it was.
        const std::string Before = Form.OpenDialog1.FileName;
        Form.OpenDialog1.FileName.clear();
        if (WindowLoadClick) WindowLoadClick(Sender);
        if (Form.OpenDialog1.FileName.empty()) {
            Form.OpenDialog1.FileName = Before;
            return;
        }
        if (FileExists(Form.OpenDialog1.FileName)) PuzzleLoaded("");
    };
    Form.CellAids = [this](int ACol, int ARow, TCellDrawing& Cell) {
        Cell.Notes = FNotes.At(ACol, ARow);
        Cell.NoteInk = clNoteInk;
        if (const std::optional<TColor> Shade = HighlightAt(ACol, ARow)) Cell.Fill = Shade;
        if (!FMarkErrors) return;
        if (FMarks.WrongLabelAt(ACol, ARow)) Cell.LabelInk = clMarkInk;
        if (FMarks.RepeatedAt(ACol, ARow)) Cell.ValueInk = clMarkInk;
    };
    Form.OnActivate = [this](TObject* Sender) {
        const std::string Before = Form.CaseFileName;
        if (WindowActivate) WindowActivate(Sender);
        if (Form.CaseFileName == Before) return;
        // A start case that is a made puzzle's file is named as the puzzle was.
        const std::string Title = Form.BoardSize >= 4 && !Form.Cages.empty()
                                      ? TitleOfOpened("", Form.CaseFileName, Form.BoardSize)
                                      : std::string();
        if (!Title.empty()) Form.Label1.SetCaption("Current puzzle: " + Title);
        PuzzleLoaded(Title);
    };
    Form.SolveBtn.OnClick = [this](TObject* Sender) { SolveClicked(Sender); };
    PuzzleLoaded("");
}

TGameSession::~TGameSession() {
    Form.BoardGrid.OnKeyPress = WindowKeyPress;
    Form.LoadBtn.OnClick = WindowLoadClick;
    Form.SolveBtn.OnClick = WindowSolveClick;
    Form.OnActivate = WindowActivate;
    Form.CellAids = nullptr;
}

void TGameSession::SolveClicked(TObject* Sender) {
    const int32_t N = Form.BoardSize;
    if (N < 4) {
        if (WindowSolveClick) WindowSolveClick(Sender);
        return;
    }
    // The board is shown again for the solve to play back on.
    if (FPaused) SetPaused(false);
    // The player's game is kept: on disk as it was, and on the board as one move the solve
    // makes, so that one undo gives back every value and note it replaced.
    SaveProgress();
    std::vector<char> Before;
    std::vector<TNoteMask> NotesBefore;
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) {
            Before.push_back(ValueAt(C, R));
            NotesBefore.push_back(FNotes.At(C, R));
        }
    const int64_t Elapsed = Clock.Elapsed();
    const bool WasSolved = FSolved;
    if (WindowSolveClick) WindowSolveClick(Sender);
    const bool Filled = Form.FilledCount >= static_cast<int64_t>(N) * N;
    // On a filled board the notes have nothing left to say; after a failed search they stay.
    if (Filled) FNotes.Reset(N);
    TMove Move;
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) {
            const size_t I = static_cast<size_t>(R * N + C);
            if (Before[I] != ValueAt(C, R) || NotesBefore[I] != FNotes.At(C, R))
                Move.push_back({C, R, Before[I], ValueAt(C, R), NotesBefore[I], FNotes.At(C, R)});
        }
    if (WasSolved) {
        // The player's finished game stays finished; the solve only showed it again.
        History.Clear();
        SolveMoveEnd = 0;
    } else if (!Move.empty()) {
        History.Record(std::move(Move));
        SolveMoveEnd = History.Cursor_();
        TimeBeforeSolve = Elapsed;
    }
    FSolved = false;
    if (Filled) {
        SolvedBySolver = true;
        Clock.Stop();
        // Whatever the player does from here, the solution has been seen.
        ++FReveals;
        FPlayed = true;
        RecordGame();
    }
    AfterChange(false);
}

void TGameSession::RecordGame() {
    if (FKey.empty() || !FPlayed) return;
    TGameRecord R;
    R.Key = FKey;
    R.Size = Form.BoardSize;
    R.Level = FLevel;
    R.Case = Form.CaseFileName;
    R.Title = FTitle;
    R.LastPlayed = WallClock ? WallClock() : 0;
    R.Finished = FSolved;
    R.ElapsedMs = Clock.Elapsed();
    R.Hints = FHints;
    R.Explained = FExplained;
    R.Reveals = FReveals;
    // A puzzle finished once stays finished in the record, however a later go at it ends.
    if (const TGameRecord* Was = FRecords.Find(FKey); Was && Was->Finished && !R.Finished) return;
    // The record is a nicety: a data folder that cannot take it is told by the progress.
    std::string Ignored;
    FRecords.Put(R, Ignored);
}

std::optional<TColor> TGameSession::HighlightAt(int32_t Col, int32_t Row) const {
    const int32_t N = Form.BoardSize;
    const int32_t SC = Form.BoardGrid.Col(), SR = Form.BoardGrid.Row();
    if (!Highlight || FPaused || N < 4 || Col >= N || Row >= N || SC >= N || SR >= N) return std::nullopt;
    const char Here = ValueAt(SC, SR);
    if (IsValue(Here) && ValueAt(Col, Row) == Here) return clSameValueShade;
    if (Col == SC || Row == SR) return clPeerShade;
    return std::nullopt;
}

char TGameSession::ValueAt(int32_t Col, int32_t Row) const { return CellValueChar(Form.BoardGrid.Cells(Col, Row)); }

void TGameSession::EnterAt(int32_t Col, int32_t Row, char Value) {
    Form.BoardGrid.SetCol(Col);
    Form.BoardGrid.SetRow(Row);
    char Key = Value;
    if (WindowKeyPress) WindowKeyPress(&Form.BoardGrid, Key);
}

void TGameSession::KeyPressed(TObject* Sender, char& Key) {
    const int32_t N = Form.BoardSize;
    if (!TakesMoves()) return;
    if (NotesMode && Key >= '1' && Key <= '9' && Key - '0' <= N) {
        ToggleNote(Key - '0');
        return;
    }
    const int32_t C = Form.BoardGrid.Col(), R = Form.BoardGrid.Row();
    const char Before = ValueAt(C, R);
    // The key may finish the board: its time is the finish's, not the time the window's
    // congratulation stays open.
    KeyTime = Clock.Elapsed();
    if (WindowKeyPress) WindowKeyPress(Sender, Key);
    const char After = ValueAt(C, R);
    if (After != Before && C < N && R < N) {
        const TNoteMask Own = FNotes.At(C, R);
        TMove Move{{C, R, Before, After, Own, Own}};
        if (ClearPeerNotes && IsValue(After)) {
            const TNoteMask Bit = NoteBit(After - '0');
            for (int32_t K = 0; K < N; ++K)
                for (const auto& [PC, PR] : {std::pair{K, R}, std::pair{C, K}}) {
                    if ((PC == C && PR == R) || !(FNotes.At(PC, PR) & Bit)) continue;
                    const TNoteMask Old = FNotes.At(PC, PR);
                    FNotes.Set(PC, PR, static_cast<TNoteMask>(Old & ~Bit));
                    Move.push_back({PC, PR, ValueAt(PC, PR), ValueAt(PC, PR), Old, FNotes.At(PC, PR)});
                }
            if (Move.size() > 1) Form.BoardGrid.Repaint();
        }
        History.Record(std::move(Move));
    }
    AfterChange(true);
    KeyTime = -1;
}

void TGameSession::ToggleNote(int32_t Digit) {
    const int32_t N = Form.BoardSize;
    const int32_t C = Form.BoardGrid.Col(), R = Form.BoardGrid.Row();
    if (Digit < 1 || Digit > N || C >= N || R >= N || !TakesMoves()) return;
    const TNoteMask Old = FNotes.At(C, R);
    FNotes.Set(C, R, static_cast<TNoteMask>(Old ^ NoteBit(Digit)));
    History.Record({{C, R, ValueAt(C, R), ValueAt(C, R), Old, FNotes.At(C, R)}});
    Form.BoardGrid.Repaint();
    Notify();
}

void TGameSession::ClearCell() {
    char Key = ' ';
    KeyPressed(&Form.BoardGrid, Key);
}

void TGameSession::EnterValue(int32_t Col, int32_t Row, int32_t Value) {
    if (Col < 0 || Row < 0 || Col >= Form.BoardSize || Row >= Form.BoardSize || Value < 0 || Value > 9) return;
    Form.BoardGrid.SetCol(Col);
    Form.BoardGrid.SetRow(Row);
    const bool Mode = NotesMode;
    NotesMode = false;
    char Key = Value ? static_cast<char>('0' + Value) : ' ';
    KeyPressed(&Form.BoardGrid, Key);
    NotesMode = Mode;
}

void TGameSession::ReplaceNotes(const std::vector<TNotesAt>& Notes) {
    if (!TakesMoves()) return;
    TMove Move;
    for (const TNotesAt& N : Notes) {
        const TNoteMask Old = FNotes.At(N.Col, N.Row);
        FNotes.Set(N.Col, N.Row, N.Notes);
        if (FNotes.At(N.Col, N.Row) != Old)
            Move.push_back({N.Col, N.Row, ValueAt(N.Col, N.Row), ValueAt(N.Col, N.Row), Old, FNotes.At(N.Col, N.Row)});
    }
    if (Move.empty()) return;
    History.Record(std::move(Move));
    Form.BoardGrid.Repaint();
    Notify();
}

void TGameSession::ClearAllNotes() {
    if (!TakesMoves()) return;
    TMove Move;
    const int32_t N = FNotes.Size();
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C)
            if (const TNoteMask Old = FNotes.At(C, R)) {
                Move.push_back({C, R, ValueAt(C, R), ValueAt(C, R), Old, 0});
                FNotes.Set(C, R, 0);
            }
    if (Move.empty()) return;
    History.Record(std::move(Move));
    Form.BoardGrid.Repaint();
    Notify();
}

void TGameSession::Apply(const TMove& Move, bool Forward) {
    const size_t Count = Move.size();
    for (size_t I = 0; I < Count; ++I) {
        const TCellChange& Change = Move[Forward ? I : Count - 1 - I];
        FNotes.Set(Change.Col, Change.Row, Forward ? Change.NewNotes : Change.OldNotes);
        const char Value = Forward ? Change.NewValue : Change.OldValue;
        if (ValueAt(Change.Col, Change.Row) != Value) EnterAt(Change.Col, Change.Row, Value);
    }
    // The selection shows where the move happened.
    if (!Move.empty()) {
        Form.BoardGrid.SetCol(Move.front().Col);
        Form.BoardGrid.SetRow(Move.front().Row);
    }
    Form.BoardGrid.Repaint();
    AfterChange(true);
}

bool TGameSession::Undo() {
    if (!TakesMoves()) return false;
    const TMove* Move = History.Undo();
    if (!Move) return false;
    if (SolveMoveEnd && History.Cursor_() < SolveMoveEnd) {
        // Taking back "Solve it": the player's board, and the game's time, come back. A
        // solve is not redone (Solve it again does that).
        const TMove Taken = *Move;
        History.DropRedo();
        SolveMoveEnd = 0;
        SolvedBySolver = false;
        Clock.Start(TimeBeforeSolve);
        Apply(Taken, false);
        return true;
    }
    Apply(*Move, false);
    return true;
}

bool TGameSession::Redo() {
    if (!TakesMoves()) return false;
    const TMove* Move = History.Redo();
    if (!Move) return false;
    Apply(*Move, true);
    return true;
}

bool TGameSession::HasEntries() const {
    const int32_t N = Form.BoardSize;
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C)
            if (IsValue(ValueAt(C, R))) return true;
    return FNotes.Any();
}

bool TGameSession::Restart() {
    const int32_t N = Form.BoardSize;
    if (N < 4) return false;
    if (HasEntries() && Ask && !Ask("Start this puzzle again? Your values, notes and time are cleared.")) return false;
    const int32_t SC = Form.BoardGrid.Col(), SR = Form.BoardGrid.Row();
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C)
            if (IsValue(ValueAt(C, R))) EnterAt(C, R, ' ');
    Form.BoardGrid.SetCol(SC);
    Form.BoardGrid.SetRow(SR);
    FNotes.Reset(N);
    History.Clear();
    SolveMoveEnd = 0;
    FHints = 0;
    FExplained = 0;
    FReveals = 0;
    FSolved = false;
    Congratulated = false;
    SolvedBySolver = false;
    SetPaused(false);
    Store.Remove(FKey);
    Clock.Start(0);
    Form.BoardGrid.Repaint();
    AfterChange(false);
    return true;
}

void TGameSession::Hint() {
    const int32_t N = Form.BoardSize;
    if (N < 4 || Form.Cages.empty()) {
        ShowMessage("There is no puzzle to give a hint for.");
        return;
    }
    switch (Hints.StateFor(N, Form.Cages)) {
        case THintSource::hsNone:
            ShowMessage("This puzzle has no solution, so there is no hint to give.");
            return;
        case THintSource::hsSeveral:
            ShowMessage("This puzzle has more than one solution, so no hint can tell which value is right.");
            return;
        case THintSource::hsCannotTell:
            ShowMessage("This puzzle's solution could not be found within the work budget, so no hint can be given.");
            return;
        default:
            break;
    }
    if (!TakesMoves()) return;
    const int32_t C = Form.BoardGrid.Col(), R = Form.BoardGrid.Row();
    const int32_t V = Hints.ValueAt(C, R);
    if (V < 1 || V > 9) {
        ShowMessage("This cell is not part of the puzzle.");
        return;
    }
    const char Value = static_cast<char>('0' + V);
    if (ValueAt(C, R) == Value) {
        ShowMessage("This cell already holds the right value.");
        return;
    }
    ++FHints;
    const bool Mode = NotesMode;
    NotesMode = false;
    char Key = Value;
    KeyPressed(&Form.BoardGrid, Key);
    NotesMode = Mode;
}

void TGameSession::OpenCase(const std::string& Path, const std::string& Title, bool Resume) {
    if (!FileExists(Path)) return;
    SaveProgress();
    Form.LoadCaseFile(Path);
    const std::string Named =
        Form.BoardSize >= 4 && !Form.Cages.empty() ? TitleOfOpened(Title, Form.CaseFileName, Form.BoardSize) : Title;
    if (!Named.empty()) Form.Label1.SetCaption("Current puzzle: " + Named);
    PuzzleLoaded(Named, Resume);
}

bool TGameSession::OpenNewPuzzle(const TNewPuzzle& Puzzle, const std::string& Folder) {
    std::error_code Failed;
    std::filesystem::create_directories(Folder, Failed);
    const std::string Path = (std::filesystem::path(Folder) / Puzzle.FileName).string();
    std::string Reason = Failed ? Failed.message() : std::string();
    if (Failed || !WriteWholeFile(Path, Puzzle.CaseText, Reason)) {
        ShowMessage("The new puzzle could not be written to " + Path + ": " + Reason);
        return false;
    }
    // The file is kept for Save case as and the recent cases; the window takes the puzzle
    // itself, in the state a load of that file leaves.
    SaveProgress();
    Form.LoadPuzzle(Puzzle.Puzzle, Path);
    if (!Puzzle.Title.empty()) Form.Label1.SetCaption("Current puzzle: " + Puzzle.Title);
    LevelOfNextPuzzle = Puzzle.Choice.Level;
    PuzzleLoaded(Puzzle.Title);
    LevelOfNextPuzzle = 0;
    return true;
}

void TGameSession::PuzzleLoaded(const std::string& Title, bool Resume) {
    const int32_t N = Form.BoardSize;
    FTitle = Title;
    FNotes.Reset(N);
    History.Clear();
    SolveMoveEnd = 0;
    Hints.Reset();
    FHints = 0;
    FExplained = 0;
    FReveals = 0;
    FPlayed = false;
    FSolved = false;
    Congratulated = false;
    SolvedBySolver = false;
    FPaused = false;
    Clock.Hold(TGameClock::hdPaused, false);
    FKey = N >= 4 && !Form.Cages.empty() ? ::PuzzleKey(N, Form.Cages) : std::string();
    const TGameRecord* Known = FKey.empty() ? nullptr : FRecords.Find(FKey);
    // A made puzzle keeps its difficulty and title when it comes back from its file, by
    // whatever way the file is opened ("Load case" too, though Label1 there names the file
    // as it always has), played before or not.
    const std::optional<TNewPuzzleChoice> Made =
        FKey.empty() || LevelOfNextPuzzle ? std::nullopt : MadeChoiceOfFile(Form.CaseFileName, N);
    FLevel = LevelOfNextPuzzle ? LevelOfNextPuzzle : Made ? Made->Level : Known ? Known->Level : 0;
    if (FTitle.empty() && Made) FTitle = NewPuzzleTitle(*Made);
    if (FTitle.empty() && Known && Known->Level > 0 && Known->Case == Form.CaseFileName) FTitle = Known->Title;
    int64_t Elapsed = 0;
    if (!FKey.empty())
        if (std::optional<TProgress> P = Store.Load(FKey, N))
            if (Resume || !Ask || Ask("You have played this puzzle before. Go on where you left off?")) {
                const int32_t SC = Form.BoardGrid.Col(), SR = Form.BoardGrid.Row();
                for (int32_t R = 0; R < N; ++R)
                    for (int32_t C = 0; C < N; ++C) {
                        const size_t I = static_cast<size_t>(R * N + C);
                        if (IsValue(P->Values[I])) EnterAt(C, R, P->Values[I]);
                        FNotes.Set(C, R, P->Notes[I]);
                    }
                Form.BoardGrid.SetCol(SC);
                Form.BoardGrid.SetRow(SR);
                History.Restore(std::move(P->Moves), P->Cursor);
                FHints = P->Hints;
                Elapsed = P->ElapsedMs;
                FPlayed = true;
                // The help the game had, beyond its hints, is in its record.
                if (Known && !Known->Finished) {
                    FExplained = Known->Explained;
                    FReveals = Known->Reveals;
                }
            }
    Clock.Start(Elapsed);
    Form.BoardGrid.Repaint();
    AfterChange(false);
}

bool TGameSession::BoardIsRight() const {
    const int32_t N = Form.BoardSize;
    if (N < 4 || !Form.UserPlaying) return false;
    const TBoardValues Values = ValuesOfGrid(Form.BoardGrid, N);
    for (int32_t V : Values.Cells)
        if (V == 0) return false;
    // The checker asks the cages to cover the board, cell for cell.
    size_t CageCells = 0;
    for (const TCagerec& Cage : Form.Cages) CageCells += Cage.Cells.size();
    if (CageCells != static_cast<size_t>(N * N)) return false;
    return !FindErrorMarks(Values, Form.Cages).Any();
}

void TGameSession::AfterChange(bool ByPlayer) {
    if (ByPlayer && History.CanUndo() && !FPlayed) {
        FPlayed = true;
        RecordGame();
    }
    if (FMarkErrors) {
        TErrorMarks Now = FindErrorMarks(ValuesOfGrid(Form.BoardGrid, Form.BoardSize), Form.Cages);
        if (!(Now == FMarks)) {
            FMarks = std::move(Now);
            Form.BoardGrid.Repaint();
        }
    }
    const bool Right = !SolvedBySolver && BoardIsRight();
    if (Right && !FSolved) {
        FSolved = true;
        if (KeyTime >= 0)
            Clock.StopAt(KeyTime);
        else
            Clock.Stop();
        Store.Remove(FKey);
        // A board found full and right on its own (a window handed over so) is no game played.
        if (ByPlayer) FPlayed = true;
        RecordGame();
        if (ByPlayer && !Congratulated) {
            Congratulated = true;
            std::string Text = "Solved in " + FormatElapsed(Clock.Elapsed()) + " with " + std::to_string(FHints) +
                               (FHints == 1 ? " hint" : " hints");
            if (FExplained > 0)
                Text += " and " + std::to_string(FExplained) + (FExplained == 1 ? " explained step" : " explained steps");
            ShowMessage(Text + ".");
        }
    }
    Notify();
}

void TGameSession::SetMarkErrors(bool On) {
    FMarkErrors = On;
    FMarks = TErrorMarks();
    if (On) FMarks = FindErrorMarks(ValuesOfGrid(Form.BoardGrid, Form.BoardSize), Form.Cages);
    Form.BoardGrid.Repaint();
    Notify();
}

void TGameSession::SaveProgress() {
    if (FKey.empty() || FSolved || SolvedBySolver || Store.Folder().empty()) return;
    const int32_t N = Form.BoardSize;
    if (!HasEntries() && !History.CanUndo() && !History.CanRedo()) {
        Store.Remove(FKey);
        return;
    }
    TProgress P;
    P.PuzzleKey = FKey;
    P.N = N;
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) {
            const char V = ValueAt(C, R);
            P.Values += IsValue(V) && V - '0' <= N ? V : ' ';
            P.Notes.push_back(FNotes.At(C, R));
        }
    P.Moves = History.Moves_();
    P.Cursor = History.Cursor_();
    P.ElapsedMs = Clock.Elapsed();
    P.Hints = FHints;
    RecordGame();
    std::string Error;
    if (!Store.Save(P, Error) && !SaveFailureShown) {
        // Once is enough: the game goes on, and the next save may well succeed.
        SaveFailureShown = true;
        ShowMessage("Your progress could not be saved: " + Error);
    }
}

void TGameSession::WindowMinimised(bool Minimised) {
    Clock.Hold(TGameClock::hdMinimised, Minimised);
    Notify();
}

void TGameSession::DialogOpen(bool Open) {
    Clock.Hold(TGameClock::hdDialog, Open);
    Notify();
}

void TGameSession::SetPaused(bool On) {
    const bool Pausable = Form.BoardSize >= 4 && !FSolved && !SolvedBySolver;
    FPaused = On && Pausable;
    Clock.Hold(TGameClock::hdPaused, FPaused);
    Form.BoardGrid.Repaint();
    Notify();
}

void TGameSession::FillNotes() {
    if (!TakesMoves() || Form.BoardSize < 4) return;
    // Every cage's walk has a share of its own, and all of them together keep to the budget
    // of Hint and Explain: the walks run off the window's thread, which keeps painting.
    const TBoardValues Values = ValuesOfGrid(Form.BoardGrid, Form.BoardSize);
    TPossibleValues Possible;
    RunBounded([&] { Possible = PossibleValues(Values, Form.Cages); });
    std::vector<TNotesAt> Notes;
    for (int32_t R = 0; R < Possible.N; ++R)
        for (int32_t C = 0; C < Possible.N; ++C)
            if (!IsValue(ValueAt(C, R))) Notes.push_back({C, R, Possible.At(C, R)});
    ReplaceNotes(Notes);
    // The notes are still sound (nothing possible is left out), only wider than they could be.
    if (Possible.CagesCutShort > 0) ShowMessage(FillNotesCutShort);
}
