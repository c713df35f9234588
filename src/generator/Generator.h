// New puzzles: random Latin squares cut into cages, made unique and graded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generator/SolutionCounter.h"
#include "model/Puzzle.h"

struct TGeneratedPuzzle {
    int32_t Size = 0;
    int32_t Level = 0;  // 1..4, as GradePuzzle rates it
    int32_t MaxCage = 6;
    uint64_t Seed = 0;
    std::vector<TCagerec> Cages;  // cells row by row within a cage, cages by their first cell
    TBoardArray Solution;         // [column][row]
};

// Makes the puzzle of one seed: the same size, level, largest cage and seed give the same
// puzzle on every machine. False with Error set when the arguments are out of range or
// no puzzle of that level could be found at that size.
bool GeneratePuzzle(int32_t Size, int32_t Level, int32_t MaxCage, uint64_t Seed, TGeneratedPuzzle& Out,
                    std::string& Error);

// The puzzle as a case file (model/CaseWriter.h) after a comment line naming size,
// difficulty and seed.
std::string CaseFileText(const TGeneratedPuzzle& Puzzle);
// That comment line's text, without its braces: "Zelkan puzzle: size 9, difficulty hard,
// seed 42" (and ", largest cage 5" when the largest cage is not 6).
std::string CaseComment(int32_t Size, int32_t Level, uint64_t Seed, int32_t MaxCage);
// The puzzle alone: its size and cages.
TPuzzle PuzzleOf(const TGeneratedPuzzle& Puzzle);
// "9x9-hard-42.txt"
std::string CaseFileName(const TGeneratedPuzzle& Puzzle);

// A seed for a run that was given none: drawn from the system and the clock, below 10^9
// so that it is easy to type again.
uint64_t RandomSeed();
