// The next deduction a person can make on a board, said in one sentence, with the cells it
// reasons about and what it changes. The deduction is the one the reasoning engine
// (generator/Reasoning.h) finds at the four levels of technique (cage fillings and singles,
// a cage's values bound to a line, subsets, trial and error), the engine whose path from
// the empty board the grader rates: the steps taken one after another are that path.
//
// The candidates of an empty cell are its notes, or every value when it has none, less the
// values already in its row and column. A deduction that narrows candidates is kept as the
// cell's notes; one that decides a cell sets its value.
#pragma once

#include <chrono>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Puzzle.h"

namespace zkgen {
class TReasoner;
}

namespace zkexp {

// Bit d - 1 set: digit d is noted (as the window's notes keep them).
using TNotes = uint16_t;

struct TSpot {
    int32_t Col = 0, Row = 0;  // zero-based
    bool operator==(const TSpot&) const = default;
};

// The board as the player has it.
struct TBoardState {
    TBoardArray Values;         // [column][row], 0 for an empty cell
    std::vector<TNotes> Notes;  // row by row; empty when the player keeps no notes
};

enum class TStepKind {
    Deduction,   // a rule of the grader at Level
    WrongValue,  // a value on the board is wrong: Target names it
    WrongNotes,  // the notes of Target leave out the cell's value
    NoSolution,  // the puzzle has no solution (or is not a puzzle at all)
    SeveralSolutions,
    TooHard,    // the solutions could not be counted in the time given
    Solved,     // nothing is left to deduce
    PlainHint,  // no deduction found in time: the solution's value of a cell
};

enum class TRule {
    None,
    WrongValue,
    WrongNotes,
    OnlyValue,     // a cell with one value left
    LastPlace,     // a value with one place left in a line
    CageFillings,  // the fillings of a cage narrow (or decide) its cells
    CageLine,      // values every filling puts in a line leave the rest of it
    NakedSubset,   // k cells of a line holding only k values
    HiddenSubset,  // k values of a line with only k places
    Trial,         // an assumption that ends in a contradiction
    Guess,         // trial and error with no contradiction: the value that leads on
    PlainHint,
};

// Values a step takes out of a cell's candidates, and the notes the cell keeps.
struct TNoteChange {
    TSpot Cell;
    TNotes Removed = 0;
    TNotes Kept = 0;
};

struct TStep {
    TStepKind Kind = TStepKind::Solved;
    int32_t Level = 0;  // 1..4 for a deduction, 0 otherwise
    TRule Rule = TRule::None;
    std::string Text;
    // The cells by the part they play.
    std::vector<TSpot> CageCells;    // the cage the deduction reads
    std::vector<TSpot> LineCells;    // the row or column it reasons about
    std::vector<TSpot> ReasonCells;  // other cells it rests on: a subset, a clashing value, a guess
    std::vector<TSpot> TargetCells;  // the cells it decides or narrows
    // What applying it does: set a value (0 clears a wrong one), or change notes.
    bool SetsValue = false;
    TSpot Cell;
    int32_t Value = 0;
    std::vector<TNoteChange> Notes;

    bool HasEffect() const { return SetsValue || !Notes.empty(); }
};

// The name of a rule: "cage fillings", "naked subset", ...
std::string RuleName(TRule Rule);

// The board after a step.
TBoardState ApplyStep(const TBoardState& Board, const TStep& Step);

class TExplainer {
public:
    // Counts the solutions of the puzzle once. A NodeBudget above 0 bounds that count (the
    // counter's search nodes); past it the puzzle is TooHard.
    TExplainer(int32_t N, const std::vector<TCagerec>& Cages, int64_t NodeBudget = 0);
    ~TExplainer();
    TExplainer(const TExplainer&) = delete;
    TExplainer& operator=(const TExplainer&) = delete;

    using TTime = std::chrono::steady_clock::time_point;
    // The next step for the board. With a time given, a search that would go on past it
    // gives up and answers a plain hint for Focus (or the first empty cell).
    TStep Next(const TBoardState& Board, std::optional<TTime> Until = std::nullopt,
               std::optional<TSpot> Focus = std::nullopt) const;

    int32_t Size() const { return N; }
    // The unique solution [column][row]; empty unless there is exactly one.
    const TBoardArray& Solution() const { return FSolution; }
    // An empty board of the puzzle's size.
    TBoardState EmptyState() const;

private:
    int32_t N;
    std::vector<TCagerec> Cages;
    // The reasoning engine finds each step; it remembers what the cages gave between two
    // steps, and the assumptions that failed: so Next is not for two threads at once.
    std::unique_ptr<zkgen::TReasoner> Reasoner;
    TStepKind Verdict = TStepKind::Deduction;  // NoSolution, SeveralSolutions or TooHard when not unique
    TBoardArray FSolution;
};

}  // namespace zkexp
