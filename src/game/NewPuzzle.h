// "New puzzle": the player's choice of size, difficulty and seed, and the puzzle made
// from it by the generator, as the text of an ordinary case file.
//
// MakeNewPuzzle may run on any thread: the generator works on its own state only (its
// drafts, its counter and its random source live in the call), never on the window or
// on the shared combination set.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "generator/Levels.h"
#include "model/Puzzle.h"

struct TNewPuzzleChoice {
    int32_t Size = 9;   // 4..9
    int32_t Level = 3;  // 1 easy, 2 medium, 3 hard, 4 extreme
    bool SeedGiven = false;
    uint64_t Seed = 0;  // used when SeedGiven
    bool operator==(const TNewPuzzleChoice&) const = default;
};

struct TNewPuzzle {
    TNewPuzzleChoice Choice;  // with the seed that was used
    TPuzzle Puzzle;           // what the window loads
    std::string CaseText;     // the same as an ordinary case file, to keep
    std::string Title;        // "9x9 hard #1234"
    std::string FileName;     // "9x9-hard-1234.txt"
};

// The largest seed the dialog takes; drawn seeds stay below it too.
constexpr uint64_t MaxSeed = 999999999;

// Makes the puzzle of the choice, drawing a seed when none is given. False with Error
// set when the choice is out of range or the generator found no such puzzle.
bool MakeNewPuzzle(const TNewPuzzleChoice& Choice, TNewPuzzle& Out, std::string& Error);

// "9x9 hard #1234": how the window names the made puzzle of a choice (its seed given).
std::string NewPuzzleTitle(const TNewPuzzleChoice& Choice);

// The choice a made puzzle came from, when CaseText is one as New puzzle writes it: its
// first line is the generator's comment for that size, difficulty and seed, with the
// window's largest cage. Nothing for any other text, a case made with another largest
// cage included (its seed does not give the puzzle New puzzle would make).
std::optional<TNewPuzzleChoice> MadeChoiceOf(std::string_view CaseText);
