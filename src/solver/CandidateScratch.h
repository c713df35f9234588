// What the candidate walks keep from cage to cage, so that most cages find their buffers
// ready. One per window: solves on separate windows may run at the same time.
#pragma once

#include <cstdint>
#include <vector>

// Exponents of 2, 3, 5 and 7 in a product of values 1..9.
struct TPrimeExponents {
    int A = 0, B = 0, C = 0, D = 0;
};

struct TCandidateScratch {
    std::vector<uint8_t> Tuples;         // a buffered walk's accepted tuples, one after another
    std::vector<TPrimeExponents> Goals;  // the exponent vectors a product walk may still reach
    std::vector<int> PairCost;           // fewest values giving exactly a twos and b threes
};
