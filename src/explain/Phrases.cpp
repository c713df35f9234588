/*
 * Holds the English text of each sentence, name and joiner, and fills in its numbered places. A
 * phrase's number is its index in the table, so table and enumeration must keep the same order.
 * Longer sentences are built by passing the result of one Say as an argument to another.
 */
#include "explain/Phrases.h"

#include <iterator>

namespace zkexp {

namespace {

// In the order of TPhrase.
const char* const Table[] = {
    "This puzzle has no solution",
    "This puzzle has more than one solution",
    "This puzzle takes too long to examine",
    "The board is solved",
    "{1} cannot be {2}: the values go from 1 to {3}",
    "{1} cannot be {2}: {3} already has {2}",
    "{1} cannot be {3}: cage {2} does not come out right with it",
    "{1} is not {2}: the puzzle's one solution has another value there",
    "The notes of {1} leave out the value it needs",
    "{1} is {2}: {3} and {4} hold every other value",
    "{1} is {2}: it is the only value left to it",
    "{1} has one place left in {2}: {3}",
    "Cage {1} holds {2} alone, so {3}",
    "Cage {1}: {2}, so {3}",
    "Cage {1}: its fillings allow no other values, so {2}",
    "Cage {1}: of its fillings only {2} fit {3}, so {4}",
    "Cage {1}: of its fillings only those that fit {2} remain, so {3}",
    "Cage {1}: of its fillings only {2} fit the values and notes around it, so {3}",
    "Cage {1}: of its fillings only those that fit the values and notes around it remain, so {2}",
    "Cage {1}: every filling puts {2} in {3}, so no other cell of {3} holds {4}",
    "{1} hold only {2} between them, so no other cell of {3} holds {4}",
    "{1} fit only {2} in {3}, so {4}",
    "If {1} were {2}, {3}, so {4}",
    "If {1} is {2}, the fillings and singles solve the whole board; as the puzzle has one solution, "
    "{1} is {2}",
    "No guess ends in a contradiction through the fillings and singles: trying {1} as {2}, the value that "
    "leads on",
    "{1} would have no value left",
    "{2} would have no place for {1}",
    "cage {1} would have no filling left",
    "{2} and {3} would both have only {1} left in {4}",
    "the board would contradict itself",
    "No explanation found in time; plain hint: {1} is {2}",
    "row {1}",
    "column {1}",
    "({1},{2})",
    "{1}{2} at {3}",
    "{1} is {2}",
    "{1} are {2}",
    "{1} is not {2}",
    "its only filling is {1}",
    "its fillings are {1}",
    "{1} and {2}",
    "{1} or {2}",
    "{1}, {2}",
    "{1}; {2}",
    "wrong value",
    "wrong notes",
    "only value",
    "last place in a line",
    "cage fillings",
    "cage in a line",
    "naked subset",
    "hidden subset",
    "trial and error",
    "guess",
    "plain hint",
};
// This checks the number of entries, not their order: two swapped lines would still compile and
// give the wrong sentence.
static_assert(std::size(Table) == static_cast<size_t>(TPhrase::Count_), "a phrase for every entry");

}  // namespace

// Arguments are chosen by number, so a pattern may use them in a different order or more than
// once. Say(TPhrase::Cell, {"3", "2"}) turns "({1},{2})" into "(3,2)".
std::string Say(TPhrase Phrase, const std::vector<std::string>& Args) {
    const size_t Index = static_cast<size_t>(Phrase);
    // A phrase outside the table, Count_ included, gives an empty string.
    if (Index >= std::size(Table)) return std::string();
    const std::string Pattern = Table[Index];
    std::string Out;
    for (size_t I = 0; I < Pattern.size(); ++I) {
        // A place is exactly a brace, one digit from 1 to 9 and a brace; the length is tested
        // before the later characters are read. Other text, "{10}" included, is copied as it
        // stands.
        if (Pattern[I] == '{' && I + 2 < Pattern.size() && Pattern[I + 2] == '}' && Pattern[I + 1] >= '1' &&
            Pattern[I + 1] <= '9') {
            const size_t Arg = static_cast<size_t>(Pattern[I + 1] - '1');
            // A place without an argument leaves nothing in the text. Inserted arguments are not
            // scanned again, so braces inside them stay.
            if (Arg < Args.size()) Out += Args[Arg];
            // Together with the loop's own increment this passes the three characters of the
            // place.
            I += 2;
            continue;
        }
        Out += Pattern[I];
    }
    return Out;
}

}  // namespace zkexp
