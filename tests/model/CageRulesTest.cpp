/*
 * Checks the arithmetic that decides whether a cage's values meet its operator and target, and the
 * bound that judges a product cage while cells are still open. Products count modulo 2^32, so a
 * walk carries two figures, a capped exact product and a wrapped one, and ProductMayMeet takes
 * both. A random test shows that the bound refuses no beginning of a tuple that meets its cage; a
 * table then fixes cases it must refuse or let through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/CageRules.h"

namespace {

struct TRuleCase {
    const char* Name;
    char Op;
    int32_t Target;
    std::vector<int32_t> Values;
    bool Meets;
};
void PrintTo(const TRuleCase& C, std::ostream* Out) { *Out << C.Name; }

// 9^10 = 3486784401 passes 2^31 and so reads as a negative 32-bit figure; 8^11 = 2^33
// wraps to 0.
const int32_t TenNines = static_cast<int32_t>(3486784401u);

// Differences and quotients take exactly two values in either order, '=' takes exactly one, and a
// quotient must leave no remainder. 387420489 is 9^9, one nine short of the ten placed.
const TRuleCase RuleCases[] = {
    {"sum", '+', 6, {1, 2, 3}, true},
    {"sum off by one", '+', 7, {1, 2, 3}, false},
    {"product", 'x', 24, {2, 3, 4}, true},
    {"product of a larger target", 'x', 48, {2, 3, 4}, false},
    {"product that wraps negative", 'x', TenNines, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, true},
    {"product read without wrapping", 'x', 387420489, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, false},
    {"product that wraps to zero", 'x', 0, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, true},
    {"difference, larger first", '-', 3, {4, 1}, true},
    {"difference, smaller first", '-', 3, {1, 4}, true},
    {"difference missed", '-', 2, {1, 4}, false},
    {"difference of three values", '-', 1, {1, 2, 3}, false},
    {"difference of one value", '-', 3, {3}, false},
    {"quotient, larger first", '/', 2, {4, 2}, true},
    {"quotient, smaller first", '/', 3, {2, 6}, true},
    {"quotient that leaves a remainder", '/', 2, {5, 2}, false},
    {"quotient of 6 and 4 is not 1", '/', 1, {6, 4}, false},
    {"quotient of 6 and 4 is not 2", '/', 2, {6, 4}, false},
    {"quotient with a blank", '/', 2, {0, 2}, false},
    {"quotient of three values", '/', 2, {4, 2, 1}, false},
    {"single value", '=', 5, {5}, true},
    {"single value missed", '=', 5, {4}, false},
    {"single value in two cells", '=', 5, {5, 5}, false},
    {"unknown operator", '?', 5, {5}, false},
};

class CageRuleTable : public ::testing::TestWithParam<TRuleCase> {};

TEST_P(CageRuleTable, ValuesMeetTheCageOrNot) {
    const TRuleCase& C = GetParam();
    EXPECT_EQ(zkrules::ValuesMeetCage(C.Op, C.Target, C.Values), C.Meets);
}

// GoogleTest wants names made of letters, digits and underscores, so everything else becomes '_'.
// Two names that differ only in such characters would collide.
INSTANTIATE_TEST_SUITE_P(Table, CageRuleTable, ::testing::ValuesIn(RuleCases), [](const auto& Info) {
    std::string Name = Info.param.Name;
    // The cast matters because isalnum is undefined for a negative char.
    for (char& Ch : Name)
        if (!std::isalnum(static_cast<unsigned char>(Ch))) Ch = '_';
    return Name;
});

TEST(CageRules, DifferencesOfExtremeValuesDoNotOverflow) {
    // The span is 2^31 - 1 + 2^31 = 2^32 - 1, which only a 64-bit result can hold.
    EXPECT_EQ(zkrules::PositiveDifference(INT32_MIN, INT32_MAX), int64_t{4294967295});
    // The target comes last. In 32 bits INT32_MIN - 1 would wrap to INT32_MAX and seem to meet it.
    EXPECT_FALSE(zkrules::DifferenceMeets(INT32_MIN, 1, INT32_MAX));
    // In 32 bits this difference would be INT32_MIN itself.
    EXPECT_FALSE(zkrules::DifferenceMeets(-1, INT32_MAX, INT32_MIN));
}

// The product's figures of a walk that places values one cell at a time, as the counter's
// walk keeps them.
struct TProductWalk {
    // Far above the 32-bit range, so a capped figure still shows that wrapping is possible, and
    // small enough that another factor of up to 9 cannot overflow 64 bits.
    static constexpr uint64_t Cap = uint64_t{1} << 40;
    uint64_t Exact = 1;
    uint32_t Wrapped = 1;
    void Place(int32_t V) {
        Exact = std::min(Exact * static_cast<uint64_t>(V), Cap);
        // Unsigned, because signed overflow would be undefined; here the product wraps modulo
        // 2^32.
        Wrapped *= static_cast<uint32_t>(V);
    }
    // The largest product that the open cells can still add. With no open cell it is 1, so after
    // the last value the placed product stands alone.
    static uint64_t Most(int Cells, int Largest) {
        uint64_t M = 1;
        for (int I = 0; I < Cells; ++I) M = std::min(M * static_cast<uint64_t>(Largest), Cap);
        return M;
    }
};

// Every prefix of a tuple that meets a product cage is let through, wrapped or not:
// a bound that refused one would lose a solution.
TEST(CageRules, TheProductBoundLetsEveryMeetingTupleThrough) {
    // A fixed seed gives the same tuples on every run, so a failing round can be repeated.
    std::mt19937 Rng(5);
    for (int Round = 0; Round < 4000; ++Round) {
        // Up to 16 cells with values up to 9 make some products pass 2^32 and wrap.
        const int Cells = 1 + static_cast<int>(Rng() % 16);
        const int Largest = 4 + static_cast<int>(Rng() % 6);
        std::vector<int32_t> Values;
        for (int I = 0; I < Cells; ++I) Values.push_back(1 + static_cast<int32_t>(Rng() % static_cast<uint32_t>(Largest)));
        // Taken from the tuple itself, so the cage is met by construction and every refusal below
        // is an error of the bound.
        const int32_t Target = zkrules::CageProduct(Values);
        ASSERT_TRUE(zkrules::ValuesMeetCage('x', Target, Values));
        TProductWalk W;
        for (int I = 0; I < Cells; ++I) {
            W.Place(Values[static_cast<size_t>(I)]);
            ASSERT_TRUE(zkrules::ProductMayMeet(W.Exact, W.Wrapped, TProductWalk::Most(Cells - I - 1, Largest), Target))
                << "round " << Round << " after cell " << I;
        }
    }
}

TEST(CageRules, TheProductBoundRefusesWhatCannotMeet) {
    // Placed holds the values set so far, Open the number of cells still empty, and Largest the
    // highest value each may take.
    struct TCase {
        const char* Name;
        std::vector<int32_t> Placed;
        int Open, Largest;
        int32_t Target;
        bool May;
    };
    // With 2 placed, one cell of up to 4 gives at most 8, short of 12, while a 6 reaches it
    // exactly. Wrapping never removes a factor of two: 8 * 8 * 8 = 2^9 cannot end as 4, and an
    // even product cannot end odd. Zero needs 32 twos: 8 * 8 gives 6 and ten more eights up to 30,
    // while 3 * 9 * 9 = 243 is too small to wrap.
    const TCase Cases[] = {
        {"a factor the target lacks", {7}, 2, 9, 12, false},
        {"too little left to reach the target", {2}, 1, 4, 12, false},
        {"exactly reachable", {2}, 1, 6, 12, true},
        {"negative target out of reach", {9}, 2, 9, -12, false},
        {"negative target that ten nines reach", {9, 9}, 8, 9, TenNines, true},
        {"more factors of two than an odd target allows", {2}, 12, 9, 387420489 * 2 + 1, false},
        {"a wrapped product keeps its twos", {8, 8, 8}, 8, 9, 4, false},
        {"zero reached through 32 twos", {8, 8}, 10, 8, 0, true},
        {"zero out of reach without wrapping", {3}, 2, 9, 0, false},
    };
    for (const TCase& C : Cases) {
        TProductWalk W;
        for (int32_t V : C.Placed) W.Place(V);
        EXPECT_EQ(zkrules::ProductMayMeet(W.Exact, W.Wrapped, TProductWalk::Most(C.Open, C.Largest), C.Target), C.May)
            << C.Name;
    }
}

}  // namespace
