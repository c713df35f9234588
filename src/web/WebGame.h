// The game the page plays: a puzzle, the player's values and notes, undo and redo, hints,
// explained steps, the check and saved progress. It is the page's whole logic; the page
// itself only draws what this holds and passes on what the player does. No window, no
// platform, no Qt, so the same code runs natively under the tests and compiled for the
// browser.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "explain/Explainer.h"
#include "model/Puzzle.h"
#include "web/WebProgress.h"

// The largest case file the page reads; a bigger one is refused before the reader sees it.
inline constexpr size_t MaxCaseBytes = 1024 * 1024;

struct TWebCheck {
    std::vector<std::string> Messages;  // one per problem, or one word of success
    std::vector<zkexp::TSpot> Cells;    // the cells the problems name
    bool Solved = false;                // full and breaking no rule
};

class TWebGame {
public:
    TWebGame();
    ~TWebGame();
    TWebGame(const TWebGame&) = delete;
    TWebGame& operator=(const TWebGame&) = delete;

    // Reads a case file. The reader's messages, in the order the window shows them; the
    // game changes only when there are none, so a refused file leaves the game being played.
    std::vector<std::string> LoadCase(const std::string& Bytes, const std::string& Name);
    // Makes the puzzle of a size, level and seed with the generator and loads the case
    // file text it writes, exactly as a file of `zelkan-cli generate` would load. False with
    // Error set when the choice is out of range or no such puzzle was found.
    bool NewPuzzle(int32_t Size, int32_t Level, uint64_t Seed, std::string& Error);

    // The same puzzle from an empty board: no values, notes, history or hints.
    void Restart();

    bool HasPuzzle() const { return Puzzle.Size >= 4; }
    const TPuzzle& Current() const { return Puzzle; }
    int32_t Size() const { return Puzzle.Size; }
    const std::string& Title() const { return FTitle; }
    // The puzzle's own key: its size and cages, whatever file or seed it came from.
    const std::string& Key() const { return FKey; }
    // The cage each cell belongs to (the first that names it), row by row; -1 for none.
    int32_t CageAt(int32_t Col, int32_t Row) const;
    // "12x", "4=", "2/": the target, then the operator.
    static std::string CageLabel(const TCagerec& Cage);

    int32_t ValueAt(int32_t Col, int32_t Row) const;  // 0 for empty or outside
    TWebNotes NotesAt(int32_t Col, int32_t Row) const;
    bool Full() const;

    // Each is one move of the undo history and answers false when it changes nothing.
    // A value also leaves the notes of its row and column; 0 clears the cell.
    bool SetValue(int32_t Col, int32_t Row, int32_t Value);
    bool ToggleNote(int32_t Col, int32_t Row, int32_t Digit);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return Cursor > 0; }
    bool CanRedo() const { return Cursor < Moves.size(); }

    // The puzzle has one solution (counted once, on the first question).
    bool Unique();
    // Why there is no single answer, or empty when there is one.
    std::string NoAnswerText();
    // The solution's value goes into the focused cell when it is empty or wrong, else into
    // the first such cell row by row. False with Why set when there is nothing to give.
    bool Hint(std::optional<zkexp::TSpot> Focus, zkexp::TSpot& Given, std::string& Why);
    int32_t HintsTaken() const { return Hints; }
    // The whole solution as one move.
    bool Reveal(std::string& Why);
    // The values that differ from the solution (none when there is no single one).
    std::vector<zkexp::TSpot> WrongCells();

    // The next step a person can make on this board, found within BudgetMs.
    zkexp::TStep Explain(int32_t BudgetMs = 80);
    // Applies the last explained step, if the board has not changed since, as one move.
    bool ApplyExplained();

    // Repeats in rows and columns, and full cages that miss their targets.
    TWebCheck Check() const;

    // The progress as text for the browser's storage, and back. Resume answers false, and
    // changes nothing, for text that is damaged, of another version or of another puzzle.
    std::string SaveProgress(int64_t ElapsedMs) const;
    bool ResumeProgress(const std::string& Text, int64_t& ElapsedMs);

private:
    void Start(TPuzzle New, std::string Title);
    void Apply(const TWebMove& Move, bool Forward);
    void Record(TWebMove Move);
    TWebNotes& NoteCell(int32_t Col, int32_t Row);
    zkexp::TBoardState Board() const;
    zkexp::TExplainer& Explainer();
    void AddValueChange(TWebMove& Move, int32_t Col, int32_t Row, int32_t Value) const;
    enum TAnswers { anUnknown, anUnique, anNone, anSeveral, anTooHard };
    TAnswers Answers();

    TPuzzle Puzzle;
    std::string FTitle, FKey;
    std::vector<int32_t> CageOf;
    TBoardArray Values;
    std::vector<TWebNotes> Notes;  // row by row
    std::vector<TWebMove> Moves;   // the undo history
    size_t Cursor = 0;             // moves in effect
    TAnswers FAnswers = anUnknown;
    TBoardArray Solution;          // when there is exactly one
    int32_t Hints = 0;
    std::unique_ptr<zkexp::TExplainer> FExplainer;
    std::optional<zkexp::TStep> Explained;
    zkexp::TBoardState ExplainedBoard;
};
