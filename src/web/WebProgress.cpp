/*
 * Turns a TWebProgress into lines of text and back. The encoder writes eight header lines in a
 * fixed order, then one line per move, then the checksum. The decoder checks the checksum first,
 * then the header, then each value and move against the board size, and gives up at the first
 * mismatch. It finds header lines by position, so a change to their order or form has to be made
 * on both sides. The same hash also makes the puzzle keys.
 */
#include "web/WebProgress.h"

#include <charconv>

namespace {

constexpr const char* Magic = "zelkan-web-progress 1";
// More moves than any game needs; a bound keeps a forged entry from costing memory.
constexpr size_t MaxMoves = 100000;

// The multiplication is meant to wrap modulo 2^64. Puzzle keys and checksums in saved entries both
// depend on this result, so changing it makes existing entries unreadable.
uint64_t Fnv1a(const std::string& Bytes) {
    uint64_t Hash = 14695981039346656037ull;
    for (char B : Bytes) {
        // Without the cast, bytes above 7F would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        Hash ^= static_cast<unsigned char>(B);
        Hash *= 1099511628211ull;
    }
    return Hash;
}

// Fills from the right and pads with zeros: 5 in three digits is 005. Bits beyond Digits are
// dropped.
std::string Hex(uint64_t V, int Digits) {
    std::string S(static_cast<size_t>(Digits), '0');
    for (int I = Digits - 1; I >= 0; --I, V >>= 4) S[static_cast<size_t>(I)] = "0123456789abcdef"[V & 15];
    return S;
}

// Takes lower-case digits only, as Hex writes them. It has no length limit of its own; the callers
// pass 3 or 16 digits, which fit 64 bits.
bool ParseHex(std::string_view S, uint64_t& Out) {
    Out = 0;
    if (S.empty()) return false;
    for (char C : S) {
        const int D = C >= '0' && C <= '9' ? C - '0' : C >= 'a' && C <= 'f' ? C - 'a' + 10 : -1;
        if (D < 0) return false;
        Out = Out << 4 | static_cast<uint64_t>(D);
    }
    return true;
}

// The whole of S must be the number, so "12x" fails. A signed T accepts a leading minus, which is
// why the callers test for negative results themselves.
template <typename T>
bool ParseNumber(std::string_view S, T& Out) {
    if (S.empty() || S.size() > 19) return false;
    const auto [End, Err] = std::from_chars(S.data(), S.data() + S.size(), Out);
    return Err == std::errc() && End == S.data() + S.size();
}

char ValueCode(uint8_t V) { return V == 0 ? '.' : static_cast<char>('0' + V); }
bool ValueOf(char C, int32_t N, uint8_t& V) {
    if (C == '.') {
        V = 0;
        return true;
    }
    if (C < '1' || C > '0' + N) return false;
    V = static_cast<uint8_t>(C - '0');
    return true;
}
bool NotesOf(std::string_view S, int32_t N, TWebNotes& Out) {
    uint64_t M = 0;
    // The mask must stay below 2^N: at size 4, 00f (digits 1 to 4) passes and 010 (digit 5) does
    // not.
    if (S.size() != 3 || !ParseHex(S, M) || M >= (1u << N)) return false;
    Out = static_cast<TWebNotes>(M);
    return true;
}

// A change as ten characters: column, row, the value before and after, the notes before
// and after.
std::string ChangeCode(const TWebChange& C) {
    // Column 2, row 0, going from empty with notes 1 and 5 to the value 5 without notes is
    // 20.5011000. The fixed width relies on coordinates and values of one digit each.
    return std::to_string(C.Col) + std::to_string(C.Row) + ValueCode(C.OldValue) + ValueCode(C.NewValue) +
           Hex(C.OldNotes, 3) + Hex(C.NewNotes, 3);
}
bool ChangeOf(std::string_view S, int32_t N, TWebChange& C) {
    if (S.size() != 10 || S[0] < '0' || S[0] >= '0' + N || S[1] < '0' || S[1] >= '0' + N) return false;
    C.Col = S[0] - '0';
    C.Row = S[1] - '0';
    return ValueOf(S[2], N, C.OldValue) && ValueOf(S[3], N, C.NewValue) && NotesOf(S.substr(4, 3), N, C.OldNotes) &&
           NotesOf(S.substr(7, 3), N, C.NewNotes);
}

// Empty pieces are kept, so a doubled space shows up as an extra piece and the decoder refuses the
// line. The pieces are views into S, whose text must outlive them.
std::vector<std::string_view> Split(std::string_view S, char By) {
    std::vector<std::string_view> Parts;
    size_t From = 0;
    for (;;) {
        const size_t At = S.find(By, From);
        Parts.push_back(S.substr(From, At == std::string_view::npos ? std::string_view::npos : At - From));
        if (At == std::string_view::npos) return Parts;
        From = At + 1;
    }
}

}  // namespace

std::string PuzzleKeyOf(const TPuzzle& Puzzle) {
    // A size 4 puzzle whose first cage is + with target 5 on the first two cells of the top row
    // starts as 4;+5,0:0,1:0. Cages and cells are taken in their given order, so reordering them
    // gives another key.
    std::string Canon = std::to_string(Puzzle.Size);
    for (const TCagerec& Cage : Puzzle.Cages) {
        Canon += ';';
        Canon += Cage.Op;
        Canon += std::to_string(Cage.Target);
        for (const TCellrec& Cell : Cage.Cells) Canon += ',' + std::to_string(Cell.Col) + ':' + std::to_string(Cell.Row);
    }
    return Hex(Fnv1a(Canon), 16);
}

std::string EncodeWebProgress(const TWebProgress& P) {
    std::string S = std::string(Magic) + "\npuzzle " + P.Key + "\nsize " + std::to_string(P.N) + "\nvalues ";
    for (uint8_t V : P.Values) S += ValueCode(V);
    S += "\nnotes ";
    for (TWebNotes M : P.Notes) S += Hex(M, 3);
    S += "\nelapsed " + std::to_string(P.ElapsedMs) + "\nhints " + std::to_string(P.Hints) + "\nhistory " +
         std::to_string(P.Moves.size()) + " " + std::to_string(P.Cursor) + "\n";
    // Each move needs at least one change: a bare "move" line is refused on reading, and the whole
    // entry with it.
    for (const TWebMove& Move : P.Moves) {
        S += "move";
        for (const TWebChange& C : Move) S += " " + ChangeCode(C);
        S += "\n";
    }
    return S + "check " + Hex(Fnv1a(S), 16) + "\n";
}

std::optional<TWebProgress> DecodeWebProgress(const std::string& Text, const std::string& Key, int32_t N) {
    if (N < 1 || N > 9 || Text.empty() || Text.back() != '\n') return std::nullopt;
    // The checksum line closes the text and covers every byte before it.
    const size_t CheckAt = Text.rfind("\ncheck ");
    // 7 for the line break and "check ", 16 digits, 1 for the last line break: nothing may follow
    // the checksum.
    if (CheckAt == std::string::npos || Text.size() - CheckAt != 7 + 16 + 1) return std::nullopt;
    uint64_t Sum = 0;
    if (!ParseHex(std::string_view(Text).substr(CheckAt + 7, 16), Sum) || Sum != Fnv1a(Text.substr(0, CheckAt + 1)))
        return std::nullopt;
    const std::vector<std::string_view> Lines = Split(std::string_view(Text).substr(0, CheckAt), '\n');
    if (Lines.size() < 8 || Lines[0] != Magic) return std::nullopt;
    auto Field = [&](size_t I, std::string_view Name) -> std::optional<std::string_view> {
        const std::string_view L = Lines[I];
        if (L.size() < Name.size() + 1 || L.substr(0, Name.size()) != Name || L[Name.size()] != ' ') return std::nullopt;
        return L.substr(Name.size() + 1);
    };
    TWebProgress P;
    P.N = N;
    const size_t Cells = static_cast<size_t>(N * N);
    const auto Puzzle = Field(1, "puzzle"), Size = Field(2, "size"), Values = Field(3, "values"),
               Notes = Field(4, "notes"), Elapsed = Field(5, "elapsed"), Hints = Field(6, "hints"),
               History = Field(7, "history");
    if (!Puzzle || *Puzzle != Key || !Size || *Size != std::to_string(N)) return std::nullopt;
    P.Key = Key;
    if (!Values || Values->size() != Cells || !Notes || Notes->size() != 3 * Cells) return std::nullopt;
    for (size_t I = 0; I < Cells; ++I) {
        uint8_t V = 0;
        TWebNotes M = 0;
        if (!ValueOf((*Values)[I], N, V) || !NotesOf(Notes->substr(3 * I, 3), N, M)) return std::nullopt;
        P.Values.push_back(V);
        P.Notes.push_back(M);
    }
    if (!Elapsed || !ParseNumber(*Elapsed, P.ElapsedMs) || P.ElapsedMs < 0) return std::nullopt;
    if (!Hints || !ParseNumber(*Hints, P.Hints) || P.Hints < 0) return std::nullopt;
    if (!History) return std::nullopt;
    const std::vector<std::string_view> Counts = Split(*History, ' ');
    size_t Count = 0;
    // Count is held to MaxMoves before it is added to 8, and must match the lines really there.
    // Cursor may equal Count, with every move in effect.
    if (Counts.size() != 2 || !ParseNumber(Counts[0], Count) || !ParseNumber(Counts[1], P.Cursor) || Count > MaxMoves ||
        P.Cursor > Count || Lines.size() != 8 + Count)
        return std::nullopt;
    for (size_t K = 0; K < Count; ++K) {
        const std::vector<std::string_view> Parts = Split(Lines[8 + K], ' ');
        if (Parts.size() < 2 || Parts[0] != "move") return std::nullopt;
        TWebMove Move;
        for (size_t I = 1; I < Parts.size(); ++I) {
            TWebChange C;
            if (!ChangeOf(Parts[I], N, C)) return std::nullopt;
            Move.push_back(C);
        }
        P.Moves.push_back(std::move(Move));
    }
    return P;
}
