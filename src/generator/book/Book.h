// Printable puzzle books: generated puzzles drawn as the window draws its board, several
// to a page, with the solutions small on the last pages. Needs the Qt face.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "generator/Generator.h"

// The options of `zelkan-cli book`.
struct TBookOptions {
    int32_t Size = 0;                   // --size N, 4..9
    std::string Difficulty = "medium";  // --difficulty easy|medium|hard|extreme
    int32_t Count = 0;                  // --count K, at least 1
    bool SeedGiven = false;             // --seed S given; otherwise a seed is drawn
    uint64_t Seed = 0;                  // --seed S; puzzle i of the book uses S + i
    int32_t MaxCage = 6;                // --max-cage M, 2..9
    std::string OutputFile;             // -o FILE.pdf
};

// Empty when the options are fine, else the message.
std::string CheckBookOptions(const TBookOptions& Options);

// How the pages are laid out for puzzles of a size.
struct TBookLayout {
    int32_t Columns, Rows;                  // puzzles on a page
    int32_t SolutionColumns, SolutionRows;  // solutions on a page
};
TBookLayout BookLayout(int32_t Size);

// Draws the puzzles into a PDF at Path: a title line on every page, the puzzles numbered
// from 1, then their solutions. False with Error set when the file cannot be written.
// A QGuiApplication must exist.
bool WriteBook(const std::vector<TGeneratedPuzzle>& Puzzles, const std::string& Title, const std::string& Path,
               std::string& Error);

// `zelkan-cli book`: generates Count puzzles from the seed on and writes the book; names
// the file on Out, problems on Err. Creates a QGuiApplication on the offscreen platform
// when none exists. Answers the exit status as RunGenerate does (0 done, 1 bad options
// or a file that could not be written, 2 no puzzle found).
int RunBook(const TBookOptions& Options, std::ostream& Out, std::ostream& Err);
