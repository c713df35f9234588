// Printable puzzle books: boards drawn as the window draws its board, several to a page,
// with the solutions small on the last pages. Needs the Qt face.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/BoardDrawing.h"

// How the pages are laid out for puzzles of a size.
struct TBookLayout {
    int32_t Columns, Rows;                  // puzzles on a page
    int32_t SolutionColumns, SolutionRows;  // solutions on a page
};
TBookLayout BookLayout(int32_t Size);

// One puzzle of a book: its board, the same board with the solution's digits in, and
// the seed it was made from (printed beside its number).
struct TBookPuzzle {
    TBoardPicture Puzzle;
    TBoardPicture Solution;
    uint64_t Seed = 0;
};

// Draws the puzzles into a PDF at Path: a title line on every page, the puzzles numbered
// from 1, then their solutions. The pages are laid out for the first puzzle's size. False
// with Error set when the file cannot be written. A QGuiApplication must exist.
bool WriteBook(const std::vector<TBookPuzzle>& Puzzles, const std::string& Title, const std::string& Path,
               std::string& Error);
