// Rating a puzzle by the techniques a person needs to solve it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "generator/Levels.h"
#include "model/Puzzle.h"

// Ratings, easiest first. Each level's techniques include those of the levels below:
//  1 easy     each cage's possible fillings narrow its cells' candidates; a placed value
//             leaves its row and column; a value with one place left in a line goes there
//  2 medium   a value that every filling of a cage places in one row or column leaves the
//             rest of that line
//  3 hard     naked and hidden subsets (pairs, triples, ...) in rows and columns
//  4 extreme  trial and error
struct TGrade {
    int32_t Level = 0;               // 1..4; 0 when the puzzle has no solution or more than one
    std::array<int32_t, 5> Steps{};  // the steps of each level (index 1..4) on the path
};

// Solves as a person would, one step of the reasoning engine at a time, always with the
// easiest technique that gets on, and rates the puzzle by the hardest one used. The path
// is the one "explain" says (generator/Reasoning.h).
TGrade GradePuzzle(int32_t N, const std::vector<TCagerec>& Cages);

// GradePuzzle's level alone, from the same path, which it leaves at its first step of
// trial and error. OnlySolution: the puzzle's one solution (by column, then row), for a
// caller that has already counted exactly one; without it the solutions are counted here.
int32_t GradeLevel(int32_t N, const std::vector<TCagerec>& Cages, const TBoardArray* OnlySolution = nullptr);
