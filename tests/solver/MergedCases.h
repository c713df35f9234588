// Generated puzzles with one big cage: neighbouring cages merged into one sum cage of 7 to
// 12 cells whose target the solution gives, kept only when the puzzle stays unique. Such
// cages have hundreds of thousands of candidates, where the search may spend long.
// Shared by the solver's tests and benchmarks.
#pragma once

#include <cstdint>
#include <vector>

#include "GeneratedCases.h"

// Puzzle with cages merged, from a cage drawn by Variant, neighbour by neighbour (each drawn
// too), until the cage has at least MinCells cells; a neighbour that would take it past
// MaxCells is passed over. The cage list keeps its order, the merged cage in the place of
// the first of its parts, its cells in reading order. No cages when no merge reaches
// MinCells. The solution stays one; whether it stays the only one, Unique says.
TGeneratedCase MergedCase(const TGeneratedCase& Puzzle, int MinCells, int MaxCells, uint64_t Variant);

// Whether the case has exactly one solution (counted within a bound of work; a count that
// does not finish says no).
bool Unique(const TGeneratedCase& Case);

// The big cage of a merged case: the index of its largest cage.
size_t LargestCage(const TGeneratedCase& Case);

// Whether the case's largest cage stays within the candidate limit, as a solve needs.
bool WithinCandidateLimit(const TGeneratedCase& Case);

// Merged unique cases of hard 9 x 9 puzzles within the candidate limit, seeds from
// FirstSeed on, until Count are found (a few variants per seed, their least sizes spread
// over MinCells..MaxCells).
std::vector<TGeneratedCase> MergedUniqueCases(uint64_t FirstSeed, int Count, int MinCells, int MaxCells);
