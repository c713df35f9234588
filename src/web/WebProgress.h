// The page's saved progress: the values, notes, undo history, time and hints of one
// puzzle, as text for the browser's local storage, one entry per puzzle. The text is
// versioned and ends in a checksum over all of it, so an entry that was cut, altered, of
// another version or of another puzzle reads as no progress at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Puzzle.h"

// Bit d - 1 set: digit d is noted.
using TWebNotes = uint16_t;

// One cell's state before and after a move.
struct TWebChange {
    int32_t Col = 0, Row = 0;
    uint8_t OldValue = 0, NewValue = 0;  // 0 for empty
    TWebNotes OldNotes = 0, NewNotes = 0;
    bool operator==(const TWebChange&) const = default;
};
using TWebMove = std::vector<TWebChange>;

struct TWebProgress {
    std::string Key;  // the puzzle's, see PuzzleKeyOf
    int32_t N = 0;
    std::vector<uint8_t> Values;   // row by row, 0 for empty
    std::vector<TWebNotes> Notes;  // row by row
    std::vector<TWebMove> Moves;   // the undo history
    size_t Cursor = 0;             // moves in effect
    int64_t ElapsedMs = 0;
    int32_t Hints = 0;
    bool operator==(const TWebProgress&) const = default;
};

// 16 hexadecimal digits naming a puzzle by its size and its cages in order (operators,
// targets, cells); the file or seed it came from plays no part.
std::string PuzzleKeyOf(const TPuzzle& Puzzle);

std::string EncodeWebProgress(const TWebProgress& P);
// The progress in Text when it is whole, of this version, of the puzzle Key at size N,
// and every value, note and change in it fits an N x N board; otherwise nothing.
std::optional<TWebProgress> DecodeWebProgress(const std::string& Text, const std::string& Key, int32_t N);
