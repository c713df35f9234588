/*
 * Keeps one puzzle in play and turns each edit of the board into a move: a list of cells with
 * their old and new contents, so one routine can apply, undo and redo it. A puzzle enters only
 * through Start, which also drops everything worked out for the one before. An edit builds its
 * move from the current board, applies it and then records it, in that order, because the old
 * contents must be read before they are overwritten. Hints, the reveal and the wrong cells share
 * one solution, counted on first need and kept until the next Start.
 */
#include "web/WebGame.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "generator/Generator.h"
#include "generator/Grader.h"
#include "model/CageRules.h"
#include "model/CaseReader.h"
#include "model/Coverage.h"

namespace {

using zkexp::TSpot;

// A bound on the one count of solutions a loaded case gets: a hand-made case with a huge
// cage would otherwise hold the page for minutes. Past it the puzzle is too hard to count.
constexpr int64_t ExplainerNodeBudget = 4000000;
// The same bound for the count behind hints, marked errors and the revealed solution.
constexpr int64_t AnswerWorkBudget = 20000000;

// Digit 1 is the lowest bit, so digit 3 gives 1 << 2 = 4 and the notes 1 and 3 together are 5. The
// digit must be at least 1: 0 would shift by a negative count.
TWebNotes Bit(int32_t Digit) { return static_cast<TWebNotes>(1u << (Digit - 1)); }
uint8_t Digit(int32_t Value) { return static_cast<uint8_t>(Value); }

}  // namespace

TWebGame::TWebGame() = default;
TWebGame::~TWebGame() = default;

// Each check returns before Start, so a refused file touches nothing of the game in play. An empty
// list means the puzzle was loaded.
std::vector<std::string> TWebGame::LoadCase(const std::string& Bytes, const std::string& Name) {
    if (Bytes.size() > MaxCaseBytes) return {"The file is larger than 1 MB and was not read: " + Name};
    TCaseReading Reading = ReadCase(Bytes);
    if (!Reading.Messages.empty()) return Reading.Messages.ToStrings();
    // A reading can fail to be clean without carrying a message. An empty list would then be taken
    // for success, so the count message stands in for it.
    if (!Reading.Clean()) return {std::string(CaseCountMessage)};
    // The reader counts cells but does not look for repeats, so a cell listed twice can
    // stand in for one left out; the page plays only boards its cages cover exactly.
    if (const TCoverageFault Fault = FirstCoverageFault(Reading.Puzzle)) {
        // Columns and rows are counted from 0 inside and from 1 in messages: column 0, row 2 is
        // shown as (1,3).
        const std::string Cell = "(" + std::to_string(Fault.Col + 1) + "," + std::to_string(Fault.Row + 1) + ")";
        return {Fault.Kind == TCoverageFault::cfTwice ? "The cell " + Cell + " is in more than one cage."
                                                      : "The cell " + Cell + " is in no cage."};
    }
    Start(std::move(Reading.Puzzle), Name);
    return {};
}

// An unknown level is caught by its empty name before the generator runs. Error is set on each
// path that returns false here or is left to the generator to fill, and the current game stays
// until Start.
bool TWebGame::NewPuzzle(int32_t Size, int32_t Level, uint64_t Seed, std::string& Error) {
    TGeneratedPuzzle Made;
    if (LevelName(Level).empty()) {
        Error = "The difficulty must be easy, medium, hard or extreme.";
        return false;
    }
    if (!GeneratePuzzle(Size, Level, 6, Seed, Made, Error)) return false;
    // Through the reader, as the case file would come back from disk.
    TCaseReading Reading = ReadCase(CaseFileText(Made));
    if (!Reading.Clean()) {
        Error = Reading.Messages.empty() ? std::string(CaseCountMessage) : std::string(Reading.Messages[0]);
        return false;
    }
    const std::string N = std::to_string(Size);
    Start(std::move(Reading.Puzzle), N + "x" + N + " " + LevelName(Level) + " #" + std::to_string(Seed));
    return true;
}

// Resets all state that depends on the puzzle. The cached answer, the solution and the explainer
// must go with the old puzzle, or hints and steps would be worked out from cages no longer on the
// board.
void TWebGame::Start(TPuzzle New, std::string Title) {
    Puzzle = std::move(New);
    FTitle = std::move(Title);
    // Taken from the member, since New has been moved from by now. Saved progress is matched
    // against this key.
    FKey = PuzzleKeyOf(Puzzle);
    const int32_t N = Puzzle.Size;
    CageOf.assign(static_cast<size_t>(N * N), -1);
    for (size_t K = 0; K < Puzzle.Cages.size(); ++K)
        for (const TCellrec& Cell : Puzzle.Cages[K].Cells)
            if (Cell.Col >= 0 && Cell.Col < N && Cell.Row >= 0 && Cell.Row < N) {
                // Cells are numbered row by row: with N = 4, column 1 of row 2 is 2 * 4 + 1 = 9.
                // An owner already set is kept, so the first cage to name a cell wins.
                int32_t& Owner = CageOf[static_cast<size_t>(Cell.Row * N + Cell.Col)];
                if (Owner < 0) Owner = static_cast<int32_t>(K);
            }
    Values = EmptyBoard(N);
    Notes.assign(static_cast<size_t>(N * N), 0);
    Moves.clear();
    Cursor = 0;
    FAnswers = anUnknown;
    Solution.clear();
    Hints = 0;
    FExplainer.reset();
    Explained.reset();
}

void TWebGame::Restart() {
    // Passes a copy, as Start moves its argument into the same member. The answer is forgotten
    // too, so the next hint counts the solutions again.
    if (HasPuzzle()) Start(TPuzzle(Puzzle), FTitle);
}

int32_t TWebGame::CageAt(int32_t Col, int32_t Row) const {
    const int32_t N = Puzzle.Size;
    if (Col < 0 || Row < 0 || Col >= N || Row >= N) return -1;
    return CageOf[static_cast<size_t>(Row * N + Col)];
}

std::string TWebGame::CageLabel(const TCagerec& Cage) { return std::to_string(Cage.Target) + Cage.Op; }

int32_t TWebGame::ValueAt(int32_t Col, int32_t Row) const {
    const int32_t N = Puzzle.Size;
    if (Col < 0 || Row < 0 || Col >= N || Row >= N) return 0;
    return BoardAt(Values, Col, Row);
}

TWebNotes TWebGame::NotesAt(int32_t Col, int32_t Row) const {
    const int32_t N = Puzzle.Size;
    if (Col < 0 || Row < 0 || Col >= N || Row >= N) return 0;
    return Notes[static_cast<size_t>(Row * N + Col)];
}

// Has no range check, unlike NotesAt: the caller must pass a cell on the board.
TWebNotes& TWebGame::NoteCell(int32_t Col, int32_t Row) { return Notes[static_cast<size_t>(Row * Puzzle.Size + Col)]; }

bool TWebGame::Full() const {
    // Without this test an empty board would have no zero to find and would count as full.
    if (!HasPuzzle()) return false;
    for (const auto& Column : Values)
        for (uint8_t V : Column)
            if (V == 0) return false;
    return true;
}

// Walks the changes in the same order both ways, so a move may hold a cell only once. With two
// entries for one cell, undoing would end on the second entry's old contents, which is the state
// halfway through the move.
void TWebGame::Apply(const TWebMove& Move, bool Forward) {
    for (const TWebChange& C : Move) {
        BoardAt(Values, C.Col, C.Row) = Forward ? C.NewValue : C.OldValue;
        NoteCell(C.Col, C.Row) = Forward ? C.NewNotes : C.OldNotes;
    }
}

// A new move drops whatever could have been redone.
void TWebGame::Record(TWebMove Move) {
    // With five moves recorded and three undone, Cursor is 2: the last three are dropped, the new
    // one becomes the third and Cursor ends at 3.
    Moves.resize(Cursor);
    Moves.push_back(std::move(Move));
    Cursor = Moves.size();
}

// Only adds to Move and leaves the board alone, so the old contents it reads are those before the
// edit.
void TWebGame::AddValueChange(TWebMove& Move, int32_t Col, int32_t Row, int32_t Value) const {
    const int32_t N = Puzzle.Size;
    const TWebNotes Own = NotesAt(Col, Row);
    // The cell's own notes stay as they are under the value, so they show again once the cell is
    // cleared.
    Move.push_back({Col, Row, Digit(ValueAt(Col, Row)), Digit(Value), Own, Own});
    if (Value == 0) return;
    // The digit is now placed: it can no longer be a note anywhere else in its row or column.
    for (int32_t I = 0; I < N; ++I)
        for (const TSpot& Peer : {TSpot{I, Row}, TSpot{Col, I}}) {
            const int32_t C = Peer.Col, R = Peer.Row;
            if (C == Col && R == Row) continue;
            const TWebNotes Old = NotesAt(C, R);
            if (Old & Bit(Value)) {
                const bool Listed = std::any_of(Move.begin(), Move.end(), [&](const TWebChange& X) {
                    return X.Col == C && X.Row == R;
                });
                const uint8_t V = Digit(ValueAt(C, R));
                // Takes just the placed digit out of the peer's notes. Placing 3 beside a cell
                // with notes 1 and 3 turns 5 into 5 & ~4 = 1. Being part of the move, the note
                // comes back on undo.
                if (!Listed) Move.push_back({C, R, V, V, Old, static_cast<TWebNotes>(Old & ~Bit(Value))});
            }
        }
}

bool TWebGame::SetValue(int32_t Col, int32_t Row, int32_t Value) {
    const int32_t N = Puzzle.Size;
    if (Col < 0 || Row < 0 || Col >= N || Row >= N || Value < 0 || Value > N) return false;
    // Setting the value already there is refused, so the history gets no move that does nothing
    // and the moves open to redo are kept.
    if (ValueAt(Col, Row) == Value) return false;
    TWebMove Move;
    AddValueChange(Move, Col, Row, Value);
    Apply(Move, true);
    Record(std::move(Move));
    return true;
}

bool TWebGame::ToggleNote(int32_t Col, int32_t Row, int32_t Digit) {
    const int32_t N = Puzzle.Size;
    if (Col < 0 || Row < 0 || Col >= N || Row >= N || Digit < 1 || Digit > N) return false;
    // A note belongs to an empty cell; on a filled one it would only hide under the value.
    if (ValueAt(Col, Row) != 0) return false;
    const TWebNotes Old = NotesAt(Col, Row);
    // The exclusive or adds the digit when it is missing and removes it when present: toggling 2
    // on notes 5 gives 7, and again gives 5.
    TWebMove Move{{Col, Row, 0, 0, Old, static_cast<TWebNotes>(Old ^ Bit(Digit))}};
    Apply(Move, true);
    Record(std::move(Move));
    return true;
}

bool TWebGame::Undo() {
    if (!CanUndo()) return false;
    // Cursor points just past the last move in effect, so undo steps back first and then reverts
    // that move, while redo applies the move at Cursor and then steps on.
    Apply(Moves[--Cursor], false);
    return true;
}

bool TWebGame::Redo() {
    if (!CanRedo()) return false;
    Apply(Moves[Cursor++], true);
    return true;
}

// Counts once per puzzle and keeps the verdict, the one for running out of budget included, so a
// hard puzzle does not cost the page the same wait again. With no puzzle nothing is kept.
TWebGame::TAnswers TWebGame::Answers() {
    if (FAnswers != anUnknown) return FAnswers;
    if (!HasPuzzle()) return anNone;
    // Two solutions are enough to know there is no single one.
    TCountResult R = CountSolutions(Puzzle.Size, Puzzle.Cages, 2, AnswerWorkBudget);
    // Tested before the number of solutions, because a count that was cut short proves nothing
    // about how many there are.
    if (R.Unknown)
        FAnswers = anTooHard;
    else if (R.Solutions == 0)
        FAnswers = anNone;
    else if (R.Solutions > 1)
        FAnswers = anSeveral;
    else {
        FAnswers = anUnique;
        Solution = std::move(R.First);
    }
    return FAnswers;
}

bool TWebGame::Unique() { return Answers() == anUnique; }

// An empty text is the go-ahead for Hint and Reveal: it means Answers has found a single solution
// and Solution is filled.
std::string TWebGame::NoAnswerText() {
    if (!HasPuzzle()) return "There is no puzzle.";
    switch (Answers()) {
        case anUnique: return "";
        case anSeveral: return "This puzzle has more than one solution.";
        case anTooHard: return "The solutions of this puzzle could not be counted in time.";
        default: return "This puzzle has no solution.";
    }
}

bool TWebGame::Hint(std::optional<TSpot> Focus, TSpot& Given, std::string& Why) {
    Why = NoAnswerText();
    if (!Why.empty()) return false;
    const int32_t N = Puzzle.Size;
    // An empty cell reads as 0, which differs from any digit of the solution, so empty and wrong
    // cells are found by the same test.
    auto Needs = [&](int32_t C, int32_t R) { return ValueAt(C, R) != BoardAt(Solution, C, R); };
    std::optional<TSpot> Cell;
    if (Focus && Focus->Col >= 0 && Focus->Row >= 0 && Focus->Col < N && Focus->Row < N && Needs(Focus->Col, Focus->Row))
        Cell = Focus;
    // Runs only when the focus gave no cell, for example because its value is right already. Both
    // loop conditions stop the scan at the first hit.
    for (int32_t R = 0; R < N && !Cell; ++R)
        for (int32_t C = 0; C < N && !Cell; ++C)
            if (Needs(C, R)) Cell = TSpot{C, R};
    if (!Cell) {
        Why = "Every value is right already.";
        return false;
    }
    // Goes through SetValue, so a hint clears notes in its row and column and can be undone like a
    // typed value. The count of hints is not part of the move and stays after an undo.
    SetValue(Cell->Col, Cell->Row, BoardAt(Solution, Cell->Col, Cell->Row));
    ++Hints;
    Given = *Cell;
    return true;
}

bool TWebGame::Reveal(std::string& Why) {
    Why = NoAnswerText();
    if (!Why.empty()) return false;
    const int32_t N = Puzzle.Size;
    TWebMove Move;
    // Collects only cells that differ, each with its notes unchanged, so a single undo brings back
    // the player's board.
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C)
            if (ValueAt(C, R) != BoardAt(Solution, C, R))
                Move.push_back({C, R, Digit(ValueAt(C, R)), BoardAt(Solution, C, R), NotesAt(C, R), NotesAt(C, R)});
    if (Move.empty()) {
        Why = "Every value is right already.";
        return false;
    }
    Apply(Move, true);
    Record(std::move(Move));
    return true;
}

std::vector<TSpot> TWebGame::WrongCells() {
    std::vector<TSpot> Wrong;
    if (!Unique()) return Wrong;
    const int32_t N = Puzzle.Size;
    // Empty cells are passed over: they are unfinished, not wrong.
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C)
            if (ValueAt(C, R) != 0 && ValueAt(C, R) != BoardAt(Solution, C, R)) Wrong.push_back({C, R});
    return Wrong;
}

zkexp::TBoardState TWebGame::Board() const {
    zkexp::TBoardState B;
    B.Values = Values;
    B.Notes.assign(Notes.begin(), Notes.end());
    return B;
}

zkexp::TExplainer& TWebGame::Explainer() {
    // Built on first use and kept for later steps on the same puzzle. Start discards it, since it
    // is made from this puzzle's size and cages.
    if (!FExplainer) FExplainer = std::make_unique<zkexp::TExplainer>(Puzzle.Size, Puzzle.Cages, ExplainerNodeBudget);
    return *FExplainer;
}

zkexp::TStep TWebGame::Explain(int32_t BudgetMs) {
    // Dropped first, so a step from an earlier call cannot be applied if this one ends early.
    Explained.reset();
    if (!HasPuzzle()) return {};
    // Remembers the board the step was worked out for, so ApplyExplained can tell whether it still
    // fits.
    ExplainedBoard = Board();
    zkexp::TStep Step =
        Explainer().Next(ExplainedBoard, std::chrono::steady_clock::now() + std::chrono::milliseconds(BudgetMs));
    Explained = Step;
    return Step;
}

bool TWebGame::ApplyExplained() {
    if (!Explained || !Explained->HasEffect()) return false;
    const zkexp::TBoardState Now = Board();
    // Compares contents rather than counting moves, so an edit that has been undone does not spoil
    // the step. Notes count as well, as a step can rest on them or change them.
    if (Now.Values != ExplainedBoard.Values || Now.Notes != ExplainedBoard.Notes) return false;
    const zkexp::TBoardState After = zkexp::ApplyStep(Now, *Explained);
    const int32_t N = Puzzle.Size;
    TWebMove Move;
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) {
            const size_t I = static_cast<size_t>(R * N + C);
            const uint8_t NewValue = BoardAt(After.Values, C, R);
            const TWebNotes NewNotes = I < After.Notes.size() ? After.Notes[I] : NotesAt(C, R);
            // The move is the difference between the two boards, which gives one entry per changed
            // cell, as Apply needs.
            if (NewValue != ValueAt(C, R) || NewNotes != NotesAt(C, R))
                Move.push_back({C, R, Digit(ValueAt(C, R)), NewValue, NotesAt(C, R), NewNotes});
        }
    // Cleared even when nothing changed, so a step can be used once and the next needs a new
    // Explain.
    Explained.reset();
    if (Move.empty()) return false;
    Apply(Move, true);
    Record(std::move(Move));
    return true;
}

TWebCheck TWebGame::Check() const {
    TWebCheck Out;
    if (!HasPuzzle()) return Out;
    const int32_t N = Puzzle.Size;
    auto Mark = [&](int32_t C, int32_t R) {
        // A cell can break a row, a column and its cage at once; it is still listed a single time.
        if (std::find(Out.Cells.begin(), Out.Cells.end(), TSpot{C, R}) == Out.Cells.end()) Out.Cells.push_back({C, R});
    };
    for (int32_t Line = 0; Line < 2; ++Line)
        for (int32_t I = 0; I < N; ++I)
            for (int32_t V = 1; V <= N; ++V) {
                std::vector<TSpot> At;
                for (int32_t J = 0; J < N; ++J) {
                    // The first pass fixes the row and runs along its columns, the second the
                    // other way round. A 3 in columns 0 and 2 of row 0 gives "Row 1 holds 3 more
                    // than once."
                    const TSpot S = Line == 0 ? TSpot{J, I} : TSpot{I, J};
                    if (ValueAt(S.Col, S.Row) == V) At.push_back(S);
                }
                if (At.size() < 2) continue;
                Out.Messages.push_back((Line == 0 ? "Row " : "Column ") + std::to_string(I + 1) + " holds " +
                                       std::to_string(V) + " more than once.");
                for (const TSpot& S : At) Mark(S.Col, S.Row);
            }
    for (const TCagerec& Cage : Puzzle.Cages) {
        if (Cage.Cells.empty()) continue;
        std::vector<int32_t> Got;
        for (const TCellrec& Cell : Cage.Cells) Got.push_back(ValueAt(Cell.Col, Cell.Row));
        // A cage with an empty cell is not judged yet, since its target can still be met.
        if (std::find(Got.begin(), Got.end(), 0) != Got.end()) continue;
        const bool Meets = zkrules::ValuesMeetCage(Cage.Op, Cage.Target, Got);
        if (Meets) continue;
        const TCellrec& First = Cage.Cells.front();
        Out.Messages.push_back("The cage " + CageLabel(Cage) + " at column " + std::to_string(First.Col + 1) +
                               ", row " + std::to_string(First.Row + 1) + " misses its target.");
        for (const TCellrec& Cell : Cage.Cells) Mark(Cell.Col, Cell.Row);
    }
    if (Out.Messages.empty()) {
        // No message only means nothing is broken so far; the puzzle is solved when the board is
        // full as well.
        Out.Solved = Full();
        Out.Messages.push_back(Out.Solved ? "Solved! Every row, column and cage is right." : "No errors so far.");
    }
    return Out;
}

std::string TWebGame::SaveProgress(int64_t ElapsedMs) const {
    if (!HasPuzzle()) return "";
    TWebProgress P;
    P.Key = FKey;
    P.N = Puzzle.Size;
    // Writes the values row by row, the order in which ResumeProgress reads them back. Notes are
    // held in that order already.
    for (int32_t R = 0; R < P.N; ++R)
        for (int32_t C = 0; C < P.N; ++C) P.Values.push_back(Digit(ValueAt(C, R)));
    P.Notes = Notes;
    P.Moves = Moves;
    P.Cursor = Cursor;
    P.ElapsedMs = ElapsedMs;
    P.Hints = Hints;
    return EncodeWebProgress(P);
}

bool TWebGame::ResumeProgress(const std::string& Text, int64_t& ElapsedMs) {
    if (!HasPuzzle()) return false;
    // Decoding checks the text against this puzzle's key and size, and nothing is assigned until
    // it succeeds. The puzzle must therefore be loaded before its progress is resumed.
    std::optional<TWebProgress> P = DecodeWebProgress(Text, FKey, Puzzle.Size);
    if (!P) return false;
    const int32_t N = Puzzle.Size;
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) BoardAt(Values, C, R) = P->Values[static_cast<size_t>(R * N + C)];
    Notes = std::move(P->Notes);
    Moves = std::move(P->Moves);
    Cursor = P->Cursor;
    Hints = P->Hints;
    ElapsedMs = P->ElapsedMs;
    // The step belonged to the board just replaced. The cached solution stays, because the puzzle
    // is the same.
    Explained.reset();
    return true;
}
