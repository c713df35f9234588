// Pieces of the text a solve writes, shared by the search's trace, the memo and zelkan-cli.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

// The memo's last line when the search finds no solution; zelkan-cli watches for it.
inline constexpr const char* NotSolvedLine = "Not solved, check puzzle definition";

// Appends V in decimal, without the stream or the allocation std::to_string costs in the
// trace's inner loop.
inline void AppendNumber(std::string& S, int64_t V) {
    char Buffer[24];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, V);
    S.append(Buffer, Result.ptr);
}
