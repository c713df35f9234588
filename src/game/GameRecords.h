// The player's record of games: one line per puzzle played (by its key), kept in the data
// folder beside the saved progress. It gives Game -> Statistics (per size and difficulty:
// played, solved, solved without help, solved with help, best and median time) and
// Game -> Continue (the unfinished games, newest first).
//
// The file is text: a versioned header, one record a line, and a checksum over all of it.
// A file that is missing, truncated, altered or of a newer version reads as no records and
// is written afresh at the next save; it is always written whole (a new file renamed over
// the old), so a full disk never loses a game already recorded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TGameRecord {
    std::string Key;         // the puzzle's key (PuzzleKey)
    int32_t Size = 0;        // 4..9
    int32_t Level = 0;       // 1..4 for a made puzzle, 0 for a case file
    std::string Case;        // the case file it was read from
    std::string Title;       // a made puzzle's title; empty for a case file
    int64_t LastPlayed = 0;  // seconds since 1970, when it was last played
    bool Finished = false;   // solved by the player
    int64_t ElapsedMs = 0;   // time played (the finishing time once finished)
    int32_t Hints = 0;       // hints taken
    int32_t Explained = 0;   // explained steps applied
    int32_t Reveals = 0;     // times "Solve it" showed the whole solution
    bool Assisted() const { return Hints > 0 || Explained > 0 || Reveals > 0; }
    bool operator==(const TGameRecord&) const = default;
};

std::string EncodeRecords(const std::vector<TGameRecord>& Records);
// The records in Bytes when they are whole and of this version; otherwise nothing.
std::optional<std::vector<TGameRecord>> DecodeRecords(const std::string& Bytes);

// One row of the statistics: the games of one size and difficulty.
struct TStatisticsRow {
    int32_t Size = 0;
    int32_t Level = 0;
    int32_t Played = 0;
    int32_t Solved = 0;
    int32_t Unaided = 0;   // solved without hints, explanations or reveals
    int32_t Assisted = 0;  // solved with them
    // Over the solves without help; -1 when there is none.
    int64_t BestMs = -1;
    int64_t MedianMs = -1;
    bool operator==(const TStatisticsRow&) const = default;
};

// By size, then difficulty (case files first).
std::vector<TStatisticsRow> Statistics(const std::vector<TGameRecord>& Records);

// The games not finished, newest first.
std::vector<TGameRecord> UnfinishedGames(const std::vector<TGameRecord>& Records);

class TGameRecords {
public:
    // File: where the records are kept; empty: nowhere (nothing is read or written).
    explicit TGameRecords(std::string File);
    const std::string& File() const { return FFile; }
    // Reads the file again; anything that is not whole records reads as none.
    void Load();
    const std::vector<TGameRecord>& All() const { return Records; }
    // The record of the puzzle with this key, or nullptr.
    const TGameRecord* Find(const std::string& Key) const;
    // Puts the record in place of the one with its key (or adds it) and writes the file.
    // False with Error set when the file cannot be written; the record stays in memory.
    bool Put(const TGameRecord& Record, std::string& Error);

private:
    std::string FFile;
    std::vector<TGameRecord> Records;
};
