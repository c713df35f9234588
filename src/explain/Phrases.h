// Every word an explanation says, in one table: a translation replaces the table and
// nothing else. A phrase holds numbered places, {1} to {4}, that the explainer fills with
// cells, cages, lines, values and other phrases.
#pragma once

#include <string>
#include <vector>

namespace zkexp {

enum class TPhrase : int {
    // What is wrong with the board or the puzzle.
    NoSolution,
    SeveralSolutions,
    TooHardToCount,
    Solved,
    ValueOutOfRange,       // {1} cell, {2} value, {3} largest value
    ValueRepeated,         // {1} cell, {2} value, {3} line
    CageMissesTarget,      // {1} cage, {2} cell, {3} value
    ValueAgainstSolution,  // {1} cell, {2} value
    NotesLeaveOut,         // {1} cell
    // Level 1: fillings and singles.
    OnlyValueByLines,    // {1} cell, {2} value, {3} row, {4} column
    OnlyValueLeft,       // {1} cell, {2} value
    LastPlaceInLine,     // {1} value, {2} line, {3} cell
    CageGiven,           // {1} cage, {2} value, {3} effect
    CageAlone,           // {1} cage, {2} fillings, {3} effect
    CageAloneMany,       // {1} cage, {2} effect
    CageFitsLine,        // {1} cage, {2} fillings, {3} line, {4} effect
    CageFitsLineMany,    // {1} cage, {2} line, {3} effect
    CageFitsAround,      // {1} cage, {2} fillings, {3} effect
    CageFitsAroundMany,  // {1} cage, {2} effect
    // Level 2: a cage's values bound to a line.
    CageBindsLine,  // {1} cage, {2} values (and), {3} line, {4} values (or)
    // Level 3: subsets.
    NakedSubset,   // {1} cells, {2} values (and), {3} line, {4} values (or)
    HiddenSubset,  // {1} values (and), {2} cells, {3} line, {4} effect
    // Level 4: trial and error.
    TrialFails,   // {1} cell, {2} value, {3} contradiction, {4} effect
    TrialSolves,  // {1} cell, {2} value
    TrialGuess,   // {1} cell, {2} value
    // The contradictions a trial meets.
    NoValueLeft,    // {1} cell
    NoPlaceInLine,  // {1} value, {2} line
    NoFillingLeft,  // {1} cage
    CellNeedsTwo,   // {1} cell, {2} value, {3} value, {4} line
    SomeContradiction,
    // Out of time: the plain hint.
    PlainHint,  // {1} cell, {2} value
    // Pieces.
    Row,           // {1} number
    Column,        // {1} number
    Cell,          // {1} column, {2} row
    Cage,          // {1} target, {2} operator, {3} cell
    IsValues,      // {1} cell, {2} values (or)
    AreValues,     // {1} cells, {2} values (or)
    IsNot,         // {1} cell, {2} value
    OneFilling,    // {1} values (and)
    FillingsList,  // {1} fillings (or)
    ListAnd,       // {1} earlier items, {2} last item
    ListOr,        // {1} earlier items, {2} last item
    ListComma,     // {1} earlier items, {2} next item
    ClauseJoin,    // {1} earlier clauses, {2} next clause
    // Names of the rules, as the command line lists them.
    RuleWrongValue,
    RuleWrongNotes,
    RuleOnlyValue,
    RuleLastPlace,
    RuleCageFillings,
    RuleCageLine,
    RuleNakedSubset,
    RuleHiddenSubset,
    RuleTrial,
    RuleGuess,
    RulePlainHint,
    Count_
};

// The phrase with its places filled: {1} is Args[0], and so on.
std::string Say(TPhrase Phrase, const std::vector<std::string>& Args = {});

}  // namespace zkexp
