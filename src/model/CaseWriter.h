// A puzzle written as a case file that the reader (CaseReader.h) reads back into the same
// puzzle: the size line, then each cage's cell list and target line, in the puzzle's order.
#pragma once

#include <string>
#include <string_view>

#include "model/Puzzle.h"

// The case file text of Puzzle, after a first comment line "{ Comment }" when Comment is
// not empty (its line ends and other control bytes become blanks, so it stays one line).
// The puzzle must be one a case file can say: size 4..9, cells on the board, every cage
// with a cell, an operator and a target of at least 1.
std::string WriteCase(const TPuzzle& Puzzle, std::string_view Comment = {});
