/*
 * Writes a game in progress as lines of plain text and reads it back only when it is exactly what
 * the writer would produce. Save trims the history with FitHistory, encodes the rest and writes it
 * under a name built from the puzzle's key; Load reads that file within the same size limit and
 * hands it to DecodeProgress. The last line is a hash of the bytes before it, and the key and size
 * inside must match the puzzle asked for. With an empty folder name nothing is loaded, saved or
 * removed.
 */
#include "game/ProgressStore.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/FileReading.h"
#include "platform/FileWriting.h"

namespace {

const char* const Magic = "zelkan-progress";
constexpr int Version = 1;

// Fills from the right, four bits a digit, padded with zeros: 0x1f in three digits gives 01f. Bits
// that do not fit in Digits are lost, so the caller picks a width that holds the value.
std::string Hex(uint64_t V, int Digits) {
    std::string S(static_cast<size_t>(Digits), '0');
    for (int I = Digits - 1; I >= 0; --I, V >>= 4) S[static_cast<size_t>(I)] = "0123456789abcdef"[V & 15];
    return S;
}

bool ParseHex(std::string_view S, uint64_t& V) {
    // Sixteen digits are the most 64 bits can hold. The whole text must be digits: 12g fails,
    // though V may already have been set to 0x12, so V counts only on true.
    if (S.empty() || S.size() > 16) return false;
    const auto R = std::from_chars(S.data(), S.data() + S.size(), V, 16);
    return R.ec == std::errc() && R.ptr == S.data() + S.size();
}

template <typename T>
bool ParseNumber(std::string_view S, T& V) {
    if (S.empty()) return false;
    const auto R = std::from_chars(S.data(), S.data() + S.size(), V);
    return R.ec == std::errc() && R.ptr == S.data() + S.size();
}

// A blank cell is written as a dot because Words splits lines at blanks, and the values must stay
// one word.
char ValueCode(char V) { return V == ' ' ? '.' : V; }

bool ValueOfCode(char C, int32_t N, char& V) {
    if (C == '.') {
        V = ' ';
        return true;
    }
    if (C >= '1' && C - '0' <= N) {
        V = C;
        return true;
    }
    return false;
}

// Splits a line at single blanks.
std::vector<std::string_view> Words(std::string_view Line) {
    std::vector<std::string_view> Out;
    size_t I = 0;
    // The bound includes the end of the line, so a trailing or doubled blank yields an empty word,
    // which the checks in DecodeProgress then refuse.
    while (I <= Line.size()) {
        const size_t At = Line.find(' ', I);
        const size_t End = At == std::string_view::npos ? Line.size() : At;
        Out.push_back(Line.substr(I, End - I));
        if (At == std::string_view::npos) break;
        I = At + 1;
    }
    return Out;
}

// A change as six fields run together: column, row, old and new value, old and new notes.
std::string ChangeCode(const TCellChange& C) {
    // Column 2, row 0, from blank to 5, with notes 0x012 cleared, becomes 20.5012000. Columns and
    // rows are single characters, which holds for boards up to 9.
    std::string S;
    S += static_cast<char>('0' + C.Col);
    S += static_cast<char>('0' + C.Row);
    S += ValueCode(C.OldValue);
    S += ValueCode(C.NewValue);
    S += Hex(C.OldNotes, 3);
    S += Hex(C.NewNotes, 3);
    return S;
}

bool ParseChange(std::string_view S, int32_t N, TCellChange& C) {
    if (S.size() != 10) return false;
    C.Col = S[0] - '0';
    C.Row = S[1] - '0';
    if (C.Col < 0 || C.Row < 0 || C.Col >= N || C.Row >= N) return false;
    if (!ValueOfCode(S[2], N, C.OldValue) || !ValueOfCode(S[3], N, C.NewValue)) return false;
    uint64_t Old = 0, New = 0;
    // One bit for each digit of the board: N = 4 gives 0xf, so a note field of 010 is refused.
    const uint64_t Allowed = (1u << N) - 1u;
    if (!ParseHex(S.substr(4, 3), Old) || !ParseHex(S.substr(7, 3), New)) return false;
    if ((Old & ~Allowed) || (New & ~Allowed)) return false;
    C.OldNotes = static_cast<TNoteMask>(Old);
    C.NewNotes = static_cast<TNoteMask>(New);
    return true;
}

}  // namespace

uint64_t Fnv1a64(const std::string& Bytes, uint64_t Hash) {
    for (char B : Bytes) {
        // Without the cast a byte above 127 would be negative where char is signed and would
        // disturb the hash's upper bits.
        Hash ^= static_cast<unsigned char>(B);
        Hash *= 1099511628211ull;
    }
    return Hash;
}

std::string PuzzleKey(int32_t N, const std::vector<TCagerec>& Cages) {
    // Cages and cells go in as listed, so the same puzzle with its cages in another order gets
    // another key, and with it another file.
    std::string Canon = std::to_string(N);
    for (const TCagerec& Cage : Cages) {
        Canon += ';';
        Canon += Cage.Op;
        Canon += std::to_string(Cage.Target);
        for (const TCellrec& Cell : Cage.Cells)
            Canon += ',' + std::to_string(Cell.Col) + ':' + std::to_string(Cell.Row);
    }
    return Hex(Fnv1a64(Canon), 16);
}

// FitHistory counts on the exact length of the move lines, and DecodeProgress compares files
// against this output, so a change of spelling here affects both.
std::string EncodeProgress(const TProgress& P) {
    std::string S;
    S += std::string(Magic) + " " + std::to_string(Version) + "\n";
    S += "puzzle " + P.PuzzleKey + "\n";
    S += "size " + std::to_string(P.N) + "\n";
    S += "values ";
    for (char V : P.Values) S += ValueCode(V);
    S += "\nnotes ";
    for (TNoteMask M : P.Notes) S += Hex(M, 3);
    S += "\nelapsed " + std::to_string(P.ElapsedMs) + "\n";
    S += "hints " + std::to_string(P.Hints) + "\n";
    S += "history " + std::to_string(P.Moves.size()) + " " + std::to_string(P.Cursor) + "\n";
    for (const TMove& Move : P.Moves) {
        S += "move";
        for (const TCellChange& C : Move) S += " " + ChangeCode(C);
        S += "\n";
    }
    // S is hashed before this line is added to it, so the hash covers everything up to the word
    // check.
    S += "check " + Hex(Fnv1a64(S), 16) + "\n";
    return S;
}

std::optional<TProgress> DecodeProgress(const std::string& Bytes, const std::string& Key, int32_t N) {
    if (N < 1 || N > 9) return std::nullopt;
    // The checksum line closes the file and covers every byte before it.
    if (Bytes.size() < 24 || Bytes.back() != '\n') return std::nullopt;
    const size_t CheckAt = Bytes.rfind("check ", Bytes.size() - 1);
    if (CheckAt == std::string::npos || (CheckAt > 0 && Bytes[CheckAt - 1] != '\n')) return std::nullopt;
    uint64_t Sum = 0;
    // The 7 is the six characters of the word check and its blank, plus the final line end. That
    // line end cannot be part of the match, so the length never goes below zero.
    const std::string_view SumText(Bytes.data() + CheckAt + 6, Bytes.size() - CheckAt - 7);
    if (SumText.size() != 16 || !ParseHex(SumText, Sum)) return std::nullopt;
    const std::string Body = Bytes.substr(0, CheckAt);
    if (Fnv1a64(Body) != Sum) return std::nullopt;

    std::vector<std::string_view> Lines;
    for (size_t I = 0; I < Body.size();) {
        const size_t End = Body.find('\n', I);
        if (End == std::string::npos) return std::nullopt;
        Lines.emplace_back(Body.data() + I, End - I);
        I = End + 1;
    }
    if (Lines.size() < 8) return std::nullopt;
    auto Field = [&](size_t I, std::string_view Name) -> std::optional<std::vector<std::string_view>> {
        std::vector<std::string_view> W = Words(Lines[I]);
        if (W.empty() || W[0] != Name) return std::nullopt;
        W.erase(W.begin());
        return W;
    };

    TProgress P;
    const size_t Cells = static_cast<size_t>(N * N);
    int V = 0;
    auto Head = Field(0, Magic);
    if (!Head || Head->size() != 1 || !ParseNumber((*Head)[0], V) || V != Version) return std::nullopt;
    auto Puzzle = Field(1, "puzzle");
    if (!Puzzle || Puzzle->size() != 1 || (*Puzzle)[0] != Key) return std::nullopt;
    P.PuzzleKey = Key;
    auto Size = Field(2, "size");
    if (!Size || Size->size() != 1 || !ParseNumber((*Size)[0], P.N) || P.N != N) return std::nullopt;
    auto Values = Field(3, "values");
    if (!Values || Values->size() != 1 || (*Values)[0].size() != Cells) return std::nullopt;
    for (char C : (*Values)[0]) {
        char Value = ' ';
        if (!ValueOfCode(C, N, Value)) return std::nullopt;
        P.Values += Value;
    }
    auto Notes = Field(4, "notes");
    if (!Notes || Notes->size() != 1 || (*Notes)[0].size() != 3 * Cells) return std::nullopt;
    const uint64_t Allowed = (1u << N) - 1u;
    for (size_t I = 0; I < Cells; ++I) {
        uint64_t M = 0;
        if (!ParseHex((*Notes)[0].substr(3 * I, 3), M) || (M & ~Allowed)) return std::nullopt;
        P.Notes.push_back(static_cast<TNoteMask>(M));
    }
    auto Elapsed = Field(5, "elapsed");
    if (!Elapsed || Elapsed->size() != 1 || !ParseNumber((*Elapsed)[0], P.ElapsedMs) || P.ElapsedMs < 0)
        return std::nullopt;
    auto Hints = Field(6, "hints");
    if (!Hints || Hints->size() != 1 || !ParseNumber((*Hints)[0], P.Hints) || P.Hints < 0 || P.Hints > N * N)
        return std::nullopt;
    auto History = Field(7, "history");
    size_t Count = 0;
    // Count is held to MaxSavedMoves before it is added to 8, the number of lines ahead of the
    // moves.
    if (!History || History->size() != 2 || !ParseNumber((*History)[0], Count) ||
        !ParseNumber((*History)[1], P.Cursor) || Count > MaxSavedMoves || P.Cursor > Count || Lines.size() != 8 + Count)
        return std::nullopt;
    for (size_t I = 0; I < Count; ++I) {
        auto Changes = Field(8 + I, "move");
        if (!Changes || Changes->empty()) return std::nullopt;
        TMove Move;
        for (std::string_view W : *Changes) {
            TCellChange C;
            if (!ParseChange(W, N, C)) return std::nullopt;
            Move.push_back(C);
        }
        P.Moves.push_back(std::move(Move));
    }
    // Only the one spelling this version writes: no leading zeros, no capital hex digits.
    if (EncodeProgress(P) != Bytes) return std::nullopt;
    // The writer never saves more; a forged or older file keeps its game at the bound
    // rather than overflow the clock.
    P.ElapsedMs = std::min(P.ElapsedMs, MaxElapsedMs);
    return P;
}

std::string TProgressStore::FileOf(const std::string& Key) const {
    return (std::filesystem::path(FFolder) / ("progress-" + Key + ".txt")).string();
}

// A missing, oversized, damaged or foreign file gives the same empty answer, so callers cannot
// tell these apart.
std::optional<TProgress> TProgressStore::Load(const std::string& Key, int32_t N) const {
    if (FFolder.empty()) return std::nullopt;
    // Tested on the open descriptor: a pipe put in its place after any test of the name
    // must not hold the window at its start.
    std::string Bytes, Reason;
    if (ReadSmallFile(FileOf(Key), MaxProgressBytes, Bytes, Reason) != TReadOutcome::roRead) return std::nullopt;
    return DecodeProgress(Bytes, Key, N);
}

// Drops the oldest undo moves first, then the redo moves furthest ahead, so what is left still
// joins up with the saved values at the cursor. With ten moves, a cursor of 4 and room for five,
// moves 0 to 3 go, then the last one, leaving moves 4 to 8 and a cursor of 0.
void FitHistory(TProgress& P) {
    // Every move line is "move" and one blank and ten characters a change, then a line end.
    const auto LineBytes = [](const TMove& M) { return 5 + 11 * M.size(); };
    TProgress Bare = P;
    Bare.Moves.clear();
    Bare.Cursor = 0;
    // The history line's two numbers may grow by up to 20 digits once moves are back.
    const size_t Fixed = EncodeProgress(Bare).size() + 20;
    size_t Bytes = Fixed;
    for (const TMove& M : P.Moves) Bytes += LineBytes(M);
    size_t Front = 0, Back = P.Moves.size();
    const auto Fits = [&] { return Back - Front <= MaxSavedMoves && Bytes <= MaxProgressBytes; };
    while (!Fits() && Front < P.Cursor) Bytes -= LineBytes(P.Moves[Front++]);
    while (!Fits() && Back > Front) Bytes -= LineBytes(P.Moves[--Back]);
    if (Front == 0 && Back == P.Moves.size()) return;
    P.Moves.erase(P.Moves.begin() + static_cast<std::ptrdiff_t>(Back), P.Moves.end());
    P.Moves.erase(P.Moves.begin(), P.Moves.begin() + static_cast<std::ptrdiff_t>(Front));
    P.Cursor = std::min(P.Cursor - Front, P.Moves.size());
}

bool TProgressStore::Save(const TProgress& P, std::string& Error) const {
    if (FFolder.empty()) {
        Error = "no data folder";
        return false;
    }
    std::error_code Failed;
    std::filesystem::create_directories(FFolder, Failed);
    if (Failed) {
        Error = FFolder + ": " + Failed.message();
        return false;
    }
    // The trimming works on a copy, so the caller's game keeps its full history.
    TProgress Kept = P;
    FitHistory(Kept);
    // Clamping after the fit can only shorten the number, so the size worked out there still
    // holds.
    Kept.ElapsedMs = std::clamp<int64_t>(Kept.ElapsedMs, 0, MaxElapsedMs);
    const std::string Path = FileOf(P.PuzzleKey);
    std::string Reason;
    if (!WriteWholeFile(Path, EncodeProgress(Kept), Reason)) {
        Error = Path + ": " + Reason;
        return false;
    }
    return true;
}

void TProgressStore::Remove(const std::string& Key) const {
    if (FFolder.empty()) return;
    // Only what the writer could have left there: a pipe or a folder at the name is
    // nobody's progress, and not ours to take away.
    std::error_code Failed;
    // symlink_status looks at the link itself and remove deletes the link, so the file it points
    // to is left alone. A name with nothing behind it ends here quietly.
    const std::filesystem::file_status S = std::filesystem::symlink_status(FileOf(Key), Failed);
    if (Failed || !(std::filesystem::is_regular_file(S) || std::filesystem::is_symlink(S))) return;
    std::filesystem::remove(FileOf(Key), Failed);
}
