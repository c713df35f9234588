// The generator's own random numbers: xoshiro256** seeded through splitmix64. Every draw
// is plain integer arithmetic, so a seed gives the same puzzles with every compiler and
// standard library (the standard distributions and std::shuffle are free to differ).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zkgen {

inline uint64_t SplitMix64(uint64_t& State) {
    uint64_t Z = (State += 0x9E3779B97F4A7C15ull);
    Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
    Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
    return Z ^ (Z >> 31);
}

class TRandom {
public:
    explicit TRandom(uint64_t Seed) {
        for (uint64_t& Word : S) Word = SplitMix64(Seed);
    }

    // A generator in a given state, as the reference test vectors state it.
    static TRandom FromState(uint64_t S0, uint64_t S1, uint64_t S2, uint64_t S3) {
        TRandom R(0);
        R.S[0] = S0, R.S[1] = S1, R.S[2] = S2, R.S[3] = S3;
        return R;
    }

    uint64_t Next() {
        const uint64_t Result = Rotl(S[1] * 5, 7) * 9;
        const uint64_t T = S[1] << 17;
        S[2] ^= S[0];
        S[3] ^= S[1];
        S[1] ^= S[2];
        S[0] ^= S[3];
        S[2] ^= T;
        S[3] = Rotl(S[3], 45);
        return Result;
    }

    // Uniform in 0..Bound-1 (Bound >= 1), without the bias of a plain remainder.
    uint32_t Below(uint32_t Bound) {
        const uint64_t Limit = UINT64_MAX - UINT64_MAX % Bound;
        uint64_t X;
        do X = Next();
        while (X >= Limit);
        return static_cast<uint32_t>(X % Bound);
    }

    // True with probability Percent / 100.
    bool Chance(uint32_t Percent) { return Below(100) < Percent; }

    template <class T>
    void Shuffle(std::vector<T>& Items) {
        for (size_t I = Items.size(); I > 1; --I) {
            const size_t J = Below(static_cast<uint32_t>(I));
            std::swap(Items[I - 1], Items[J]);
        }
    }

private:
    static uint64_t Rotl(uint64_t X, int K) { return (X << K) | (X >> (64 - K)); }
    uint64_t S[4];
};

}  // namespace zkgen
