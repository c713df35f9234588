// Random puzzles for the solver's tests, benchmarks and case authoring: a random Latin
// square cut into random connected cages, cages and their cells listed in random orders.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ui/U_Zelkan2.h"

struct TPuzzleShape {
    int N = 6;
    int MinCage = 1, MaxCage = 6;
    // Relative weight of each cage size 1..6 when a cage is started.
    std::vector<int> SizeWeights = {2, 8, 6, 3, 2, 1};
    bool Shuffle = true;  // cages and cells in random orders
    bool UseMinusDivide = true;
};

struct TMadePuzzle {
    int N = 0;
    std::vector<TCagerec> Cages;
    TBoardArray Square;  // [column][row], the square the targets were taken from
};

// A random Latin square: the cyclic one with its rows, columns and symbols permuted,
// then stirred by random intercalate swaps so that it is not isotopic to a group table.
TBoardArray RandomLatinSquare(int N, std::mt19937_64& Rng);

TMadePuzzle MakePuzzle(const TPuzzleShape& Shape, std::mt19937_64& Rng);

// The target a cage's operator gives for the values of the square.
int32_t TargetOf(char Op, const TCagerec& Cage, const TBoardArray& Square);

// The case file text of a puzzle.
std::string CaseText(const TMadePuzzle& P, const std::string& Comment);
