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

// The bounds of a progress file, one for its writer and its reader alike: what the writer
// saves the reader takes. A longer history loses its oldest undo steps as it is saved,
// never the board; time past the bound is kept as the bound.
constexpr size_t MaxSavedMoves = 200000;
constexpr size_t MaxProgressBytes = size_t{8} << 20;
constexpr int64_t MaxElapsedMs = int64_t{100} * 24 * 3600 * 1000;  // 100 days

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

// Drops the oldest undo steps until the history and the file it makes fit the bounds
// above; when every step left is one to redo, the farthest of those go next. The values
// and notes, the game itself, stay.
void FitHistory(TProgress& P);

class TProgressStore {
public:
    explicit TProgressStore(std::string Folder) : FFolder(std::move(Folder)) {}
    const std::string& Folder() const { return FFolder; }
    std::string FileOf(const std::string& Key) const;
    // Nothing when there is no file, or one that does not read as progress of this puzzle.
    std::optional<TProgress> Load(const std::string& Key, int32_t N) const;
    // Fits the history to the bounds, then writes the file whole (WriteWholeFile), so a
    // failed write leaves the old progress as it was. False with Error set when the folder
    // or the file cannot be written.
    bool Save(const TProgress& P, std::string& Error) const;
    void Remove(const std::string& Key) const;

private:
    std::string FFolder;
};
