// A set of values 1..9 as bits (bit v for the value v), and how many values it holds. The
// count is read from a table: without a target machine that has the instruction, the
// compiler's builtin becomes a library call, and the candidate walks and the solution
// counter ask for it at every node.
#pragma once

#include <cstdint>

struct TValueCounts {
    uint8_t Of[1024];
    constexpr TValueCounts() : Of() {
        for (int M = 1; M < 1024; ++M) Of[M] = static_cast<uint8_t>(Of[M & (M - 1)] + 1);
    }
};
inline constexpr TValueCounts ValueCounts{};

template <class TSet>
constexpr int CountValues(TSet Set) {
    return ValueCounts.Of[static_cast<unsigned>(Set) & 1023u];
}
