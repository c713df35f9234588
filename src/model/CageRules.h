// Whether values meet a cage: the one place that says what a sum, a product, a difference,
// a quotient and a single value are. The checker, the error marks, the candidate lists,
// the counter, the grader, the explainer and the generator all ask here, so a board that
// one of them accepts no other refuses.
//
// Sums and products are the program's 32-bit signed figures and wrap as two's complement
// (a cage of ten nines has the product 3486784401 - 2^32); a quotient is exact: the larger
// value is the smaller times the target, so 5 and 2 do not meet "2 /".
#pragma once

#include <cstdint>
#include <span>

namespace zkrules {

inline int32_t WrapAdd(int32_t A, int32_t B) {
    return static_cast<int32_t>(static_cast<uint32_t>(A) + static_cast<uint32_t>(B));
}
inline int32_t WrapMul(int32_t A, int32_t B) {
    return static_cast<int32_t>(static_cast<uint32_t>(A) * static_cast<uint32_t>(B));
}

inline int32_t CageSum(std::span<const int32_t> Values) {
    int32_t Sum = 0;
    for (int32_t V : Values) Sum = WrapAdd(Sum, V);
    return Sum;
}
inline int32_t CageProduct(std::span<const int32_t> Values) {
    int32_t Product = 1;
    for (int32_t V : Values) Product = WrapMul(Product, V);
    return Product;
}

// Two values of a '-' cage; formed in 64 bits, so no pair of 32-bit values overflows.
inline int64_t PositiveDifference(int32_t A, int32_t B) {
    const int64_t D = static_cast<int64_t>(A) - B;
    return D < 0 ? -D : D;
}
inline bool DifferenceMeets(int32_t A, int32_t B, int32_t Target) { return PositiveDifference(A, B) == Target; }

// Two values of a '/' cage, both above 0.
inline bool QuotientMeets(int32_t A, int32_t B, int32_t Target) {
    if (A <= 0 || B <= 0) return false;
    const int32_t Big = A > B ? A : B, Small = A > B ? B : A;
    return Big % Small == 0 && Big / Small == Target;
}

// The values of every cell of a cage, in the order of its cell list, against its operator
// and target. A '-' or '/' cage is met only by two values and a '=' cage only by one; a
// cage with any other operator is met by none.
inline bool ValuesMeetCage(char Op, int32_t Target, std::span<const int32_t> Values) {
    switch (Op) {
        case '+':
            return CageSum(Values) == Target;
        case 'x':
            return CageProduct(Values) == Target;
        case '-':
            return Values.size() == 2 && DifferenceMeets(Values[0], Values[1], Target);
        case '/':
            return Values.size() == 2 && QuotientMeets(Values[0], Values[1], Target);
        case '=':
            return Values.size() == 1 && Values[0] == Target;
        default:
            return false;
    }
}

// For a walk that fills a product cage one cell at a time, with values 1 and up: whether
// the cells still open can bring the product to the target. Exact is the product of the
// values placed so far and MostRest the product of the largest values the open cells can
// take, each exact or saturated at any figure of 2^32 or more; Wrapped is the placed values'
// product in 32 bits. Never refuses a filling that meets the cage.
inline bool ProductMayMeet(uint64_t Exact, uint32_t Wrapped, uint64_t MostRest, int32_t Target) {
    constexpr uint64_t Wrap = uint64_t{1} << 32;
    const uint32_t Goal = static_cast<uint32_t>(Target);
    if (Exact == 0) return false;
    if (Exact < Wrap && MostRest < Wrap && Exact * MostRest < Wrap) {
        // No product in reach wraps: it must be the target itself.
        return Goal != 0 && Goal % Exact == 0 && Goal / Exact <= MostRest;
    }
    // A product that may pass 2^32 keeps only its factors of two: they never leave it.
    if (Goal == 0) return true;
    const int TwosGoal = __builtin_ctz(Goal);
    return Wrapped != 0 && __builtin_ctz(Wrapped) <= TwosGoal;
}

}  // namespace zkrules
