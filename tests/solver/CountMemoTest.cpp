// The memo of the counting walk is one table per thread, kept from count to count: what
// one count leaves in it must never reach the next, its growth must keep every count, and
// at its bound it may forget counts but never answer a wrong one.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "SolverTestUtil.h"
#include "solver/CandidateCount.h"
#include "solver/CountMemo.h"
#include "solver/SolverLimits.h"
#include "support/TestSupport.h"

namespace {

using zkwalk::TCountMemo;

// A key as the walk makes them: a first field that is never 0, then arbitrary bits.
TCountMemo::TKey KeyOf(uint64_t I) {
    TCountMemo::TKey K;
    K.Put(1 + I % 100, 7);
    K.Put(I * 0x9E3779B97F4A7C15ull, 64);
    K.Put(I >> 7, 64);
    K.Put(I ^ 0xABCDEFull, 64);
    K.Put(I & 0xFFFFFFFFFull, 33);
    return K;
}

uint64_t CountOf(uint64_t I) { return (I * 7919) % TCountMemo::MaxCount; }

struct TFillCase {
    const char* Name;
    int Keys;  // how many counts one memo holds before the next memo starts
};
void PrintTo(const TFillCase& C, std::ostream* Out) { *Out << C.Name; }

class CountMemoReuse : public ::testing::TestWithParam<TFillCase> {};

// Both ways of emptying the table (the slots taken one by one, or all at once when many
// were taken) leave nothing behind, and a grown table still finds every count it holds.
TEST_P(CountMemoReuse, ANewMemoFindsNothingTheLastOneStored) {
    const int Keys = GetParam().Keys;
    {
        TCountMemo Memo;
        for (int I = 0; I < Keys; ++I) Memo.Store(KeyOf(static_cast<uint64_t>(I)), CountOf(static_cast<uint64_t>(I)));
        for (int I = 0; I < Keys; ++I) {
            uint64_t Found = 0;
            ASSERT_TRUE(Memo.Find(KeyOf(static_cast<uint64_t>(I)), Found)) << I;
            ASSERT_EQ(Found, CountOf(static_cast<uint64_t>(I))) << I;
        }
        EXPECT_EQ(Memo.Held(), static_cast<size_t>(Keys));
        EXPECT_GE(Memo.Capacity(), static_cast<size_t>(Keys));
    }
    TCountMemo Next;
    EXPECT_EQ(Next.Held(), 0u);
    for (int I = 0; I < Keys; ++I) {
        uint64_t Found = 0;
        ASSERT_FALSE(Next.Find(KeyOf(static_cast<uint64_t>(I)), Found)) << I;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CountMemoReuse,
                         ::testing::Values(TFillCase{"AFewCounts", 5}, TFillCase{"ATableFull", 700},
                                           TFillCase{"GrownManyTimes", 200000}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// At its bound the table forgets, and what it forgets are the smaller counts; whatever
// it still answers is what was stored under that key.
TEST(CountMemo, AtItsBoundForgetsButNeverAnswersWrong) {
    TCountMemo Memo(TCountMemo::SmallestBits);
    const int Keys = 8 * static_cast<int>(size_t{1} << TCountMemo::SmallestBits);
    for (int I = 0; I < Keys; ++I) Memo.Store(KeyOf(static_cast<uint64_t>(I)), CountOf(static_cast<uint64_t>(I)));
    EXPECT_EQ(Memo.Capacity(), size_t{1} << TCountMemo::SmallestBits);
    int Kept = 0;
    for (int I = 0; I < Keys; ++I) {
        uint64_t Found = 0;
        if (!Memo.Find(KeyOf(static_cast<uint64_t>(I)), Found)) continue;
        ++Kept;
        ASSERT_EQ(Found, CountOf(static_cast<uint64_t>(I))) << I;
    }
    EXPECT_GT(Kept, 0);
    EXPECT_LE(Kept, static_cast<int>(Memo.Capacity()));
}

// Counts past the largest a slot holds are kept at that largest.
TEST(CountMemo, CountsAreCappedAtWhatASlotHolds) {
    TCountMemo Memo;
    Memo.Store(KeyOf(1), TCountMemo::MaxCount + 12345);
    uint64_t Found = 0;
    ASSERT_TRUE(Memo.Find(KeyOf(1), Found));
    EXPECT_EQ(Found, TCountMemo::MaxCount);
}

// Cols x Rows cells at the top left with the target the Latin square (r + c) mod N + 1
// gives them (for 'x' wrapped in 32 bits).
TCagerec TopLeftBlock(int Cols, int Rows, int N, char Op) {
    std::vector<std::pair<int, int>> Cells;
    uint32_t Sum = 0, Product = 1;
    for (int R = 0; R < Rows; ++R)
        for (int C = 0; C < Cols; ++C) {
            Cells.push_back({C, R});
            const uint32_t V = static_cast<uint32_t>((R + C) % N + 1);
            Sum += V;
            Product *= V;
        }
    return MakeCage(Cells, Op, static_cast<int32_t>(Op == '+' ? Sum : Product));
}

struct TCounted {
    TCagerec Cage;
    int N;
};

// Cages whose counts use the memo a lot and a little, with states that look alike from
// cage to cage (the same positions, other targets), so that a count left behind would be
// taken for one of the next cage.
std::vector<TCounted> CagesThatShareStates() {
    std::vector<TCounted> Out;
    Out.push_back({TopLeftBlock(5, 5, 5, '+'), 5});
    Out.push_back({TopLeftBlock(4, 4, 4, 'x'), 4});
    for (int Target = 14; Target <= 22; Target += 4) {
        Out.push_back({TopLeftBlock(3, 2, 9, '+'), 9});
        Out.back().Cage.Target = Target;
    }
    Out.push_back({TopLeftBlock(3, 3, 9, '+'), 9});
    Out.push_back({MakeCage({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, 'x', 720), 9});
    Out.push_back({MakeCage({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, 'x', 2160), 9});
    Out.push_back({TopLeftBlock(6, 2, 9, '+'), 9});
    Out.push_back({TopLeftBlock(9, 9, 9, '+'), 9});
    Out.push_back({TopLeftBlock(4, 2, 9, '+'), 9});
    return Out;
}

// The count that verify reports is the length of the candidate list, whatever was
// counted before it on the thread: in one order, in the other, and on a fresh thread.
TEST(CountMemo, CountsDoNotDependOnWhatWasCountedBefore) {
    TWindowFixture W;
    const std::vector<TCounted> Cages = CagesThatShareStates();
    std::vector<int64_t> Listed;
    for (const TCounted& C : Cages) {
        W.F().BoardSize = C.N;
        TCagerec Copy = C.Cage;
        W.F().BuildCandidates(Copy);
        Listed.push_back(W.F().CandidateLimitHit ? MaxCageCandidates + 1
                                                 : static_cast<int64_t>(CandidateTuples(Copy).size()));
    }
    // Every Latin square of order 5 is a candidate of the whole 5 x 5 board.
    EXPECT_EQ(Listed[0], 161280);
    std::vector<int64_t> Forward, Backward(Cages.size()), Fresh(Cages.size());
    for (const TCounted& C : Cages) Forward.push_back(CountCageCandidates(C.Cage, C.N));
    for (size_t K = Cages.size(); K-- > 0;) Backward[K] = CountCageCandidates(Cages[K].Cage, Cages[K].N);
    std::thread([&] {
        for (size_t K = 0; K < Cages.size(); ++K) Fresh[K] = CountCageCandidates(Cages[K].Cage, Cages[K].N);
    }).join();
    EXPECT_EQ(Forward, Listed);
    EXPECT_EQ(Backward, Listed);
    EXPECT_EQ(Fresh, Listed);
}

}  // namespace
