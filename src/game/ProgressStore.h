// Saved progress: the values, notes, undo history, time and hints of a puzzle, kept in a
// folder the window names (the user's data folder) in one file per puzzle, keyed by the
// puzzle's content so that the same puzzle finds its progress under any file name.
//
// The file is text: a versioned header, the state, and a checksum over all of it. A file
// that is truncated, altered, of another version or of another puzzle reads as no
// progress at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/BoardNotes.h"
#include "game/UndoHistory.h"
#include "model/Puzzle.h"

struct TProgress {
    std::string PuzzleKey;
    int32_t N = 0;
    std::string Values;            // row by row, N x N value characters (' ' or '1'..'9')
    std::vector<TNoteMask> Notes;  // row by row
    std::vector<TMove> Moves;      // the undo history
    size_t Cursor = 0;             // moves in effect
    int64_t ElapsedMs = 0;
    int32_t Hints = 0;
    bool operator==(const TProgress&) const = default;
};

// 16 hexadecimal digits naming the puzzle: its size and its cages, in order, with their
// operators, targets and cells. The file a puzzle came from plays no part.
std::string PuzzleKey(int32_t N, const std::vector<TCagerec>& Cages);

// 64-bit FNV-1a, the checksum of the file and the hash behind the key.
uint64_t Fnv1a64(const std::string& Bytes, uint64_t Hash = 14695981039346656037ull);

std::string EncodeProgress(const TProgress& P);
// The progress in Bytes when it is whole, of this version, of the puzzle Key at size N,
// and every part of it lies on an N x N board; otherwise nothing.
std::optional<TProgress> DecodeProgress(const std::string& Bytes, const std::string& Key, int32_t N);

class TProgressStore {
public:
    explicit TProgressStore(std::string Folder) : FFolder(std::move(Folder)) {}
    const std::string& Folder() const { return FFolder; }
    std::string FileOf(const std::string& Key) const;
    // Nothing when there is no file, or one that does not read as progress of this puzzle.
    std::optional<TProgress> Load(const std::string& Key, int32_t N) const;
    // Writes through a temporary file, so a failed write leaves the old progress whole.
    // False with Error set when the folder or the file cannot be written.
    bool Save(const TProgress& P, std::string& Error) const;
    void Remove(const std::string& Key) const;

private:
    std::string FFolder;
};
