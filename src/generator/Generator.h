// New puzzles: random Latin squares cut into cages, made unique and graded. The command
// line hands over its parsed options; everything else happens here.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "generator/SolutionCounter.h"
#include "model/Puzzle.h"

// The options of `zelkan-cli generate`.
struct TGenerateOptions {
    int32_t Size = 0;                   // --size N, 4..9
    std::string Difficulty = "medium";  // --difficulty easy|medium|hard|extreme
    bool SeedGiven = false;             // --seed S given; otherwise a seed is drawn
    uint64_t Seed = 0;                  // --seed S; puzzle i of the run uses S + i
    int32_t Count = 1;                  // --count K, at least 1
    int32_t MaxCage = 6;                // --max-cage M, 2..9: the largest cage
    std::string OutputDir = ".";        // -o DIR, created when missing
};

struct TGeneratedPuzzle {
    int32_t Size = 0;
    int32_t Level = 0;    // 1..4, as GradePuzzle rates it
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

// The puzzle as a case file: a comment line naming size, difficulty and seed, the size
// line, then each cage's cell list and target line.
std::string CaseFileText(const TGeneratedPuzzle& Puzzle);
// "9x9-hard-42.txt"
std::string CaseFileName(const TGeneratedPuzzle& Puzzle);

// A seed for a run that was given none: drawn from the system and the clock, below 10^9
// so that it is easy to type again.
uint64_t RandomSeed();

// Checks the options as a person typed them; empty when they are fine, else the message.
std::string CheckGenerateOptions(const TGenerateOptions& Options);

// `zelkan-cli generate`: writes Count case files into OutputDir and names each on Out,
// one line per file; problems go to Err. Answers the exit status (0 done, 1 bad options
// or a file that could not be written, 2 no puzzle found).
int RunGenerate(const TGenerateOptions& Options, std::ostream& Out, std::ostream& Err);
