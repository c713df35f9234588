#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "Reference.h"
#include "SolverTestUtil.h"
#include "combo/UcomboV2.h"
#include "solver/CandidateCount.h"
#include "solver/SolverLimits.h"
#include "support/TestSupport.h"

namespace {

struct TOrderCase {
    const char* Name;
    int N;
    TCagerec Cage;
    TTuples Expected;
};

class CandidateOrder : public ::testing::TestWithParam<TOrderCase> {};

TEST_P(CandidateOrder, ListsExactlyTheseTuplesInThisOrder) {
    const TOrderCase& C = GetParam();
    TWindowFixture W;
    W.F().BoardSize = C.N;
    TCagerec Cage = C.Cage;
    W.F().BuildCandidates(Cage);
    EXPECT_EQ(CandidateTuples(Cage), C.Expected);
    for (const TCellrec& Cell : Cage.Cells) EXPECT_EQ(Cell.Candidates.size(), C.Expected.size());
    EXPECT_TRUE(W.Messages().empty());
    EXPECT_FALSE(W.F().CandidateLimitHit);
}

INSTANTIATE_TEST_SUITE_P(
    Cages, CandidateOrder,
    ::testing::Values(
        TOrderCase{"MinusBothOrdersOfEachPair",
                   4,
                   MakeCage({{0, 0}, {1, 0}}, '-', 1),
                   {{1, 2}, {2, 1}, {2, 3}, {3, 2}, {3, 4}, {4, 3}}},
        TOrderCase{
            "DivideByTwo", 6, MakeCage({{2, 1}, {2, 2}}, '/', 2), {{1, 2}, {2, 1}, {2, 4}, {3, 6}, {4, 2}, {6, 3}}},
        TOrderCase{"DivideByThree", 6, MakeCage({{2, 1}, {2, 2}}, '/', 3), {{1, 3}, {2, 6}, {3, 1}, {6, 2}}},
        TOrderCase{"MinusBeyondTheValues", 4, MakeCage({{0, 0}, {1, 0}}, '-', 4), {}},
        TOrderCase{"OneLinePlus", 4, MakeCage({{0, 2}, {1, 2}}, '+', 3), {{1, 2}, {2, 1}}},
        TOrderCase{"OneLinePlusNeedingARepeat", 4, MakeCage({{0, 2}, {1, 2}}, '+', 2), {}},
        TOrderCase{"OneLineTimesIsEveryOrdering",
                   4,
                   MakeCage({{3, 0}, {3, 1}, {3, 2}}, 'x', 24),
                   {{2, 3, 4}, {2, 4, 3}, {3, 2, 4}, {3, 4, 2}, {4, 2, 3}, {4, 3, 2}}},
        // A and B share a row, B and C a column: only A and C may repeat.
        TOrderCase{"LShapeRepeatsOnlyAcrossTheCorner", 4, MakeCage({{0, 0}, {1, 0}, {1, 1}}, '+', 4), {{1, 2, 1}}},
        TOrderCase{"SquareTopLeftTopRightBottomLeftBottomRight",
                   4,
                   MakeCage({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 'x', 4),
                   {{1, 2, 2, 1}, {2, 1, 1, 2}}},
        TOrderCase{"EqualsCage", 4, MakeCage({{2, 3}}, '=', 4), {{4}}},
        TOrderCase{"OneCellPlus", 4, MakeCage({{2, 3}}, '+', 3), {{3}}},
        TOrderCase{"OneCellTimes", 9, MakeCage({{8, 8}}, 'x', 7), {{7}}},
        TOrderCase{"EqualsBelowOne", 4, MakeCage({{2, 3}}, '=', 0), {}},
        TOrderCase{"EqualsAboveTheBoard", 4, MakeCage({{2, 3}}, '=', 5), {}},
        TOrderCase{"EqualsOfTwoCells", 4, MakeCage({{2, 3}, {3, 3}}, '=', 2), {}},
        TOrderCase{"NoOperator", 4, MakeCage({{2, 3}, {3, 3}}, ' ', 3), {}},
        TOrderCase{"PlusWithoutCells", 4, MakeCage({}, '+', 3), {}},
        // Five cells on one line of a 4 x 4 board: the generator fills the fifth with 0.
        TOrderCase{"LineLongerThanTheBoard", 4, MakeCage({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 0}}, '+', 10), {}},
        TOrderCase{"SpreadTargetOutOfReach", 9, MakeCage({{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 2}}, '+', 46), {}},
        TOrderCase{"SpreadTimesWithAPrimeTooLarge", 9, MakeCage({{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 'x', 11), {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TMessageCase {
    const char* Name;
    char Op;
    int Cells;
    const char* Message;
};

class TwoCellOperators : public ::testing::TestWithParam<TMessageCase> {};

TEST_P(TwoCellOperators, OtherCellCountsAskAndGetNoCandidates) {
    const TMessageCase& C = GetParam();
    TWindowFixture W;
    W.F().BoardSize = 4;
    TCagerec Cage = MakeCage({}, C.Op, 1);
    for (int I = 0; I < C.Cells; ++I) Cage.Cells.push_back(MakeCage({{I, 0}}, C.Op, 1).Cells[0]);
    W.F().BuildCandidates(Cage);
    EXPECT_EQ(W.Messages(), std::vector<std::string>{C.Message});
    EXPECT_TRUE(CandidateTuples(Cage).empty());
    for (const TCellrec& Cell : Cage.Cells) EXPECT_TRUE(Cell.Candidates.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Counts, TwoCellOperators,
    ::testing::Values(TMessageCase{"MinusOfThree", '-', 3, "Minus operator with more than two cells?"},
                      TMessageCase{"MinusOfOne", '-', 1, "Minus operator with more than two cells?"},
                      TMessageCase{"MinusOfNone", '-', 0, "Minus operator with more than two cells?"},
                      TMessageCase{"DivideOfThree", '/', 3, "Divide operator with more than two cells?"},
                      TMessageCase{"DivideOfOne", '/', 1, "Divide operator with more than two cells?"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Candidates, RebuildingStartsFromNothing) {
    TWindowFixture W;
    W.F().BoardSize = 4;
    TCagerec Cage = MakeCage({{0, 0}, {1, 0}}, '-', 1);
    W.F().BuildCandidates(Cage);
    const auto First = CellLists(Cage);
    W.F().BuildCandidates(Cage);
    EXPECT_EQ(CellLists(Cage), First);
    Cage.Target = 3;
    W.F().BuildCandidates(Cage);
    EXPECT_EQ(CandidateTuples(Cage), (TTuples{{1, 4}, {4, 1}}));
}

TEST(Candidates, NotOnOneLine) {
    TWindowFixture W;
    struct TLine {
        TCagerec Cage;
        bool Spread;
    };
    const std::vector<TLine> Table = {
        {MakeCage({{3, 3}}, '+', 1), false},
        {MakeCage({{0, 2}, {1, 2}, {3, 2}}, '+', 1), false},
        {MakeCage({{4, 0}, {4, 5}, {4, 1}}, '+', 1), false},
        {MakeCage({{1, 1}, {1, 1}, {1, 1}}, '+', 1), false},
        {MakeCage({{0, 0}, {1, 0}, {1, 1}}, '+', 1), true},
        // The first cell shares a line with each other cell, which do not share one.
        {MakeCage({{0, 0}, {0, 1}, {1, 0}}, '+', 1), true},
        {MakeCage({{0, 0}, {0, 0}, {2, 2}}, '+', 1), true},
    };
    for (const TLine& L : Table) {
        EXPECT_EQ(W.F().NotOnOneLine(L.Cage), L.Spread);
        EXPECT_EQ(W.F().NotOnOneLine(L.Cage), ref::NotOnOneLine(L.Cage));
    }
}

TEST(Candidates, CandidateFitsCageComparesCellsThatShareALine) {
    TWindowFixture W;
    // L shape: A and B share a row, B and C a column.
    TCagerec Cage = MakeCage({{0, 0}, {1, 0}, {1, 1}}, '+', 0);
    const TTuples Tuples = {{1, 2, 1}, {2, 2, 1}, {1, 2, 2}, {3, 1, 2}};
    for (const TTuple& T : Tuples)
        for (size_t J = 0; J < 3; ++J) Cage.Cells[J].Candidates.push_back(static_cast<uint8_t>(T[J]));
    const std::vector<bool> Expected = {true, false, false, true};
    for (int32_t K = 0; K < 4; ++K) {
        EXPECT_EQ(W.F().CandidateFitsCage(Cage, K), Expected[static_cast<size_t>(K)]) << K;
        EXPECT_EQ(W.F().CandidateFitsCage(Cage, K), ref::CandidateFitsCage(Cage, K));
    }
    // A long cage with a repeat only far apart in the list.
    TCagerec Long;
    for (int I = 0; I < 40; ++I) {
        TCellrec Cell;
        Cell.Col = I % 9;
        Cell.Row = I / 9;
        Cell.Candidates = {static_cast<uint8_t>(1 + (I + I / 9) % 9)};
        Long.Cells.push_back(Cell);
    }
    EXPECT_TRUE(W.F().CandidateFitsCage(Long, 0));
    Long.Cells[39].Candidates[0] = Long.Cells[3].Candidates[0];  // (3,4) against (3,0): one column
    EXPECT_FALSE(W.F().CandidateFitsCage(Long, 0));
    EXPECT_EQ(W.F().CandidateFitsCage(Long, 0), ref::CandidateFitsCage(Long, 0));
}

// The depth-first walk against the generator's walk on the largest cages the tests can
// afford to walk in full: six spread cells on 9 x 9 (531,441 tuples), seven on one line.
TEST(Candidates, LargeCagesMatchTheGeneratorWalk) {
    TWindowFixture W;
    W.F().BoardSize = 9;
    struct TShape {
        TCagerec Cage;
        std::vector<int32_t> Targets;
    };
    const std::vector<TShape> Shapes = {
        {MakeCage({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, '+', 0), {6, 11, 27, 33, 52, 54}},
        {MakeCage({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, 'x', 0), {1, 64, 720, 5040, 2 * 3 * 5 * 7 * 8 * 9}},
        {MakeCage({{4, 4}, {3, 4}, {3, 5}, {2, 5}, {2, 6}, {1, 6}}, '+', 0), {20, 31}},
        {MakeCage({{4, 4}, {3, 4}, {3, 5}, {2, 5}, {2, 6}, {1, 6}}, 'x', 0), {1296, 40320}},
        {MakeCage({{5, 0}, {5, 3}, {5, 1}, {5, 8}, {5, 2}, {5, 7}, {5, 5}}, '+', 0), {28, 35, 42}},
        {MakeCage({{5, 0}, {5, 3}, {5, 1}, {5, 8}, {5, 2}, {5, 7}, {5, 5}}, 'x', 0), {5040, 60480}},
    };
    for (const TShape& S : Shapes)
        for (int32_t T : S.Targets) {
            TCagerec Fast = S.Cage, Plain = S.Cage;
            Fast.Target = Plain.Target = T;
            W.F().BuildCandidates(Fast);
            bool Overflow = false;
            ref::BuildCandidates(Plain, 9, Overflow);
            EXPECT_EQ(CellLists(Fast), CellLists(Plain)) << S.Cage.Op << ' ' << T;
        }
    EXPECT_TRUE(W.Messages().empty());
}

// Cages of any shape (cells anywhere, repeated or not) with targets near and far from
// reach: the walk's bounds must never drop a tuple the generator's walk accepts.
TEST(Candidates, RandomCagesMatchTheGeneratorWalk) {
    TWindowFixture W;
    std::mt19937_64 Rng(42);
    for (int Round = 0; Round < 1500; ++Round) {
        const int N = 4 + Round % 6;
        int R = 1;
        long Walk = N;
        while (Walk * N <= 300000 && std::uniform_int_distribution<int>(0, 3)(Rng)) ++R, Walk *= N;
        std::uniform_int_distribution<int> Coord(0, Round % 3 == 0 ? 2 : N - 1);
        TCagerec Cage;
        Cage.Op = Round % 2 ? '+' : 'x';
        for (int J = 0; J < R; ++J) Cage.Cells.push_back(MakeCage({{Coord(Rng), Coord(Rng)}}, '+', 0).Cells[0]);
        if (Cage.Op == '+') {
            Cage.Target = std::uniform_int_distribution<int>(R - 2, R * N + 2)(Rng);
        } else {
            Cage.Target = 1;
            for (int J = 0; J < R; ++J) Cage.Target *= std::uniform_int_distribution<int>(1, N)(Rng);
            if (Round % 7 == 0) Cage.Target += 1;
        }
        W.F().BoardSize = N;
        TCagerec Fast = Cage, Plain = Cage;
        W.F().BuildCandidates(Fast);
        bool Overflow = false;
        ref::BuildCandidates(Plain, N, Overflow);
        ASSERT_EQ(CellLists(Fast), CellLists(Plain))
            << "round " << Round << " N " << N << " R " << R << ' ' << Cage.Op << ' ' << Cage.Target;
    }
}

// Products are formed in 32 bits and wrap; a cage of twelve cells reaches far past that.
// Every tuple whose wrapped product is the target must be listed, in order, and nothing
// else: checked on tuples drawn at random.
TEST(Candidates, WrappedProductsOfALongCage) {
    TWindowFixture W;
    W.F().BoardSize = 9;
    TCagerec Shape;
    for (int R = 0; R < 2; ++R)
        for (int C = 0; C < 6; ++C) Shape.Cells.push_back(MakeCage({{C, R}}, 'x', 0).Cells[0]);
    Shape.Op = 'x';
    std::mt19937_64 Rng(7);
    for (int Round = 0; Round < 2; ++Round) {
        // Two rows of distinct large values, the second a shift of the first: a product
        // of some 3.7 billion, negative once wrapped.
        std::vector<int> Top = {4, 5, 6, 7, 8, 9};
        std::shuffle(Top.begin(), Top.end(), Rng);
        TTuple Tuple(Top.begin(), Top.end());
        for (int C = 0; C < 6; ++C) Tuple.push_back(Top[static_cast<size_t>((C + 1 + Round) % 6)]);
        uint32_t Product = 1;
        for (int V : Tuple) Product *= static_cast<uint32_t>(V);
        TCagerec Cage = Shape;
        Cage.Target = static_cast<int32_t>(Product);
        W.F().BuildCandidates(Cage);
        const TTuples Got = CandidateTuples(Cage);
        EXPECT_TRUE(std::binary_search(Got.begin(), Got.end(), Tuple));
        EXPECT_TRUE(std::adjacent_find(Got.begin(), Got.end(),
                                       [](const TTuple& A, const TTuple& B) { return !(A < B); }) == Got.end());
        for (int32_t K = 0; K < static_cast<int32_t>(Got.size()); ++K) {
            uint32_t P = 1;
            for (int V : Got[static_cast<size_t>(K)]) P *= static_cast<uint32_t>(V);
            ASSERT_EQ(static_cast<int32_t>(P), Cage.Target);
            ASSERT_TRUE(ref::CandidateFitsCage(Cage, K));
        }
    }
}

TEST(Candidates, LongCellListsEndWithoutWalking) {
    TWindowFixture W;
    W.F().BoardSize = 9;
    // One cell listed 200,000 times: one line, longer than N, so no tuple.
    TCagerec Same;
    Same.Op = '+';
    Same.Target = 5;
    Same.Cells.assign(200000, MakeCage({{0, 0}}, '+', 0).Cells[0]);
    W.F().BuildCandidates(Same);
    EXPECT_TRUE(W.Messages().empty());
    EXPECT_TRUE(CandidateTuples(Same).empty());

    // Spread over 602 cells: beyond the generator's capacity, which says so.
    auto Spread = [](size_t Count, char Op, int32_t Target) {
        TCagerec Cage;
        Cage.Op = Op;
        Cage.Target = Target;
        for (size_t I = 0; I < Count; ++I) Cage.Cells.push_back(MakeCage({{int(I % 2), int(I % 2)}}, Op, 0).Cells[0]);
        return Cage;
    };
    const std::string Capacity = "Values for N, R, and selected type exceed max values";
    TCagerec Big = Spread(602, '+', 1000);
    W.F().BuildCandidates(Big);
    EXPECT_EQ(W.Messages(), std::vector<std::string>{Capacity});
    EXPECT_TRUE(CandidateTuples(Big).empty());

    // 65,541 cells: a 16-bit count would wrap to 5 and pass; it saturates instead.
    W.Face.Clear();
    TCagerec Huge = Spread(65541, 'x', 1);
    W.F().BuildCandidates(Huge);
    EXPECT_EQ(W.Messages(), std::vector<std::string>{Capacity});
    EXPECT_TRUE(CandidateTuples(Huge).empty());

    // 30 cells within capacity: the two cells repeat, so no line can take them all.
    W.Face.Clear();
    TCagerec Thirty = Spread(30, '+', 60);
    W.F().BuildCandidates(Thirty);
    EXPECT_TRUE(W.Messages().empty());
    EXPECT_TRUE(CandidateTuples(Thirty).empty());
}

TEST(Candidates, SpreadCageOfTwentyCellsOverflowsTheGeneratorCount) {
    TWindowFixture W;
    W.F().BoardSize = 9;
    TCagerec Cage;
    Cage.Op = '+';
    Cage.Target = 100;
    for (int I = 0; I < 20; ++I) Cage.Cells.push_back(MakeCage({{I % 9, I / 9}}, '+', 0).Cells[0]);
    EXPECT_THROW(W.F().BuildCandidates(Cage), EComboOverflow);
}

// ---- cages past the candidate limit, and lists too long to gather in one walk

// Cols x Rows cells at the top left, listed row by row, with the target that the Latin
// square (r + c) mod N + 1 gives them; for 'x' the product wraps in 32 bits.
TCagerec Block(int Cols, int Rows, int N, char Op) {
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

struct THopelessCage {
    const char* Name;
    int N;
    TCagerec Cage;
};
void PrintTo(const THopelessCage& C, std::ostream* Out) { *Out << C.Name; }

class HopelessCages : public ::testing::TestWithParam<THopelessCage> {};

// Listing a cage up to the limit visits at least one node per candidate; a cage past it
// is refused after far fewer, with the message, no lists, and the limit flag. Counting
// alone gives the same verdict.
TEST_P(HopelessCages, AreRefusedWithoutWalkingToTheLimit) {
    const THopelessCage& C = GetParam();
    TWindowFixture W;
    W.F().BoardSize = C.N;
    TCagerec Cage = C.Cage;
    W.F().BuildCandidates(Cage);
    const std::vector<std::string> Refused = {"Too many candidates for cage at (1,1)"};
    EXPECT_EQ(W.Messages(), Refused);
    EXPECT_TRUE(W.F().CandidateLimitHit);
    for (const TCellrec& Cell : Cage.Cells) EXPECT_TRUE(Cell.Candidates.empty());
    EXPECT_LT(LastCandidateWork(), MaxCageCandidates);

    W.Face.Clear();
    EXPECT_EQ(CountCageCandidates(C.Cage, C.N), MaxCageCandidates + 1);
    EXPECT_EQ(W.Messages(), Refused);
    EXPECT_LT(LastCandidateWork(), MaxCageCandidates);
}

INSTANTIATE_TEST_SUITE_P(
    PastTheLimit, HopelessCages,
    ::testing::Values(
        THopelessCage{"Whole6x6Sum", 6, Block(6, 6, 6, '+')}, THopelessCage{"Whole9x9Sum", 9, Block(9, 9, 9, '+')},
        THopelessCage{"Whole6x6Product", 6, Block(6, 6, 6, 'x')},
        THopelessCage{"Whole9x9Product", 9, Block(9, 9, 9, 'x')}, THopelessCage{"Block5x3Sum", 9, Block(5, 3, 9, '+')},
        THopelessCage{"Block6x2Sum", 9, Block(6, 2, 9, '+')},
        THopelessCage{
            "Block4x3Sum60", 9,
            MakeCage({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}},
                     '+', 60)},
        THopelessCage{
            "TenCellsOnTenLines", 9,
            MakeCage({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {0, 8}}, '+', 50)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- a count within a budget (what verify keeps to)

struct TBoundedCount {
    const char* Name;
    int N;
    TCagerec Cage;
    bool CheapToCount;  // within the walk's unmetered nodes
};
void PrintTo(const TBoundedCount& C, std::ostream* Out) { *Out << C.Name; }

class BoundedCount : public ::testing::TestWithParam<TBoundedCount> {};

// With the time already up, a cage that needs few nodes is still counted exactly, and one
// that needs many is cut short: its answer is "unknown", never a partial count, nothing
// is said about the limit, and the budget reports itself spent.
TEST_P(BoundedCount, SpentBudgetLeavesOnlyCheapCagesCounted) {
    const TBoundedCount& C = GetParam();
    TWindowFixture W;
    TWorkBudget Spent = TWorkBudget::Until(TWorkBudget::TClock::now() - std::chrono::seconds(1));
    const int64_t Got = CountCageCandidates(C.Cage, C.N, Spent);
    const std::vector<std::string> SaidBounded = W.Messages();
    if (C.CheapToCount) {
        W.Face.Clear();
        const int64_t Exact = CountCageCandidates(C.Cage, C.N);
        EXPECT_LE(LastCandidateWork(), UnmeteredCandidateWork);
        EXPECT_EQ(Got, Exact);
        EXPECT_EQ(SaidBounded, W.Messages());
    } else {
        EXPECT_EQ(Got, CandidatesUnknown);
        EXPECT_TRUE(Spent.Over());
        EXPECT_TRUE(SaidBounded.empty());
        // It stops soon after the clock is first looked at, not at the end of the walk.
        EXPECT_LT(LastCandidateWork(), 2 * UnmeteredCandidateWork);
    }
}

// The product of the cells of Cage, wrapped as the rules wrap it, made 2^30 where that is
// not a positive target (a case file gives only positive ones); 2^30 needs thirty factors
// of two, which keeps a walk of a large cage busy.
TCagerec PositiveProduct(TCagerec Cage) {
    if (Cage.Target <= 0) Cage.Target = 1 << 30;
    return Cage;
}

INSTANTIATE_TEST_SUITE_P(
    Cages, BoundedCount,
    ::testing::Values(
        TBoundedCount{"PairPlus", 9, MakeCage({{0, 0}, {1, 0}}, '+', 9), true},
        TBoundedCount{"PairMinus", 9, MakeCage({{0, 0}, {0, 1}}, '-', 4), true},
        TBoundedCount{"PairDivide", 9, MakeCage({{0, 0}, {0, 1}}, '/', 2), true},
        TBoundedCount{"Single", 9, MakeCage({{4, 4}}, '=', 7), true},
        TBoundedCount{"LShapeProduct", 9, MakeCage({{0, 0}, {1, 0}, {1, 1}}, 'x', 72), true},
        TBoundedCount{"FiveOnARowPlus", 9, MakeCage({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}, '+', 25), true},
        TBoundedCount{"Square2x2Product", 6, Block(2, 2, 6, 'x'), true},
        TBoundedCount{"Block4x4Product", 9, PositiveProduct(Block(4, 4, 9, 'x')), false},
        TBoundedCount{"Block4x4Sum", 9, Block(4, 4, 9, '+'), false},
        TBoundedCount{"Block5x3Product", 9, PositiveProduct(Block(5, 3, 9, 'x')), false},
        TBoundedCount{"Whole6x6Sum", 6, Block(6, 6, 6, '+'), false},
        TBoundedCount{"Whole9x9Sum", 9, Block(9, 9, 9, '+'), false},
        TBoundedCount{"Block7x7ProductOn9x9", 9, PositiveProduct(Block(7, 7, 9, 'x')), false},
        TBoundedCount{"Whole9x9ProductPowerOfTwo", 9, PositiveProduct(Block(9, 9, 9, 'x')), false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// With time to spare the bounded count is the count, the limit and its message included,
// for cages cheap and costly (the costly ones here take a fraction of a second unbounded).
TEST(BoundedCount, AmpleBudgetGivesTheSameCountAndMessages) {
    const std::vector<TBoundedCount> Cages = {
        {"FiveOnARowPlus", 9, MakeCage({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}, '+', 25), true},
        {"EightSpreadPlus", 9, Block(4, 2, 9, '+'), true},
        {"Block6x2Sum", 9, Block(6, 2, 9, '+'), false},
        {"Whole6x6Sum", 6, Block(6, 6, 6, '+'), false},
        {"Whole6x6Product", 6, Block(6, 6, 6, 'x'), false},
        {"Whole9x9Sum", 9, Block(9, 9, 9, '+'), false},
    };
    for (const TBoundedCount& C : Cages) {
        TWindowFixture W;
        const int64_t Exact = CountCageCandidates(C.Cage, C.N);
        const bool Cheap = LastCandidateWork() <= UnmeteredCandidateWork;
        EXPECT_EQ(Cheap, C.CheapToCount) << C.Name;
        const std::vector<std::string> Said = W.Messages();
        W.Face.Clear();
        TWorkBudget Ample = TWorkBudget::Until(TWorkBudget::TClock::now() + std::chrono::hours(1));
        EXPECT_EQ(CountCageCandidates(C.Cage, C.N, Ample), Exact) << C.Name;
        EXPECT_EQ(W.Messages(), Said) << C.Name;
        EXPECT_FALSE(Ample.Over()) << C.Name;
    }
}

// A whole 5 x 5 board accepts every Latin square of order 5, 161,280 of them: more than
// one walk gathers, so they are counted first and then listed. The list must still be
// all of them, each once, in the generator's order; the count alone must agree.
TEST(Candidates, ListsCountedBeforeListingAreWhole) {
    TWindowFixture W;
    W.F().BoardSize = 5;
    for (const char Op : {'+', 'x'}) {
        TCagerec Cage = Block(5, 5, 5, Op);
        W.F().BuildCandidates(Cage);
        EXPECT_FALSE(W.F().CandidateLimitHit);
        const TTuples Got = CandidateTuples(Cage);
        ASSERT_EQ(Got.size(), 161280u) << Op;
        EXPECT_TRUE(std::adjacent_find(Got.begin(), Got.end(),
                                       [](const TTuple& A, const TTuple& B) { return !(A < B); }) == Got.end());
        for (const TTuple& T : Got)
            for (int L = 0; L < 5; ++L) {
                int RowValues = 0, ColValues = 0;
                for (int K = 0; K < 5; ++K) {
                    RowValues |= 1 << T[static_cast<size_t>(L * 5 + K)];
                    ColValues |= 1 << T[static_cast<size_t>(K * 5 + L)];
                }
                ASSERT_EQ(RowValues, 0x3E);
                ASSERT_EQ(ColValues, 0x3E);
            }
        EXPECT_EQ(CountCageCandidates(Cage, 5), 161280) << Op;
    }
    EXPECT_TRUE(W.Messages().empty());
}

// The count that verify reports is the length of the list, for cages of every kind.
TEST(Candidates, CountIsTheLengthOfTheList) {
    TWindowFixture W;
    std::mt19937_64 Rng(5);
    for (int Round = 0; Round < 400; ++Round) {
        const int N = 4 + Round % 6;
        const int R = 1 + static_cast<int>(Rng() % 8);
        std::uniform_int_distribution<int> Coord(0, Round % 3 == 0 ? 2 : N - 1);
        TCagerec Cage;
        Cage.Op = "+x-/="[Round % 5];
        for (int J = 0; J < R; ++J) Cage.Cells.push_back(MakeCage({{Coord(Rng), Coord(Rng)}}, '+', 0).Cells[0]);
        Cage.Target = Cage.Op == '+' ? std::uniform_int_distribution<int>(R, R * N)(Rng)
                                     : std::uniform_int_distribution<int>(1, Cage.Op == 'x' ? 5000 : N)(Rng);
        W.F().BoardSize = N;
        W.Face.Clear();
        TCagerec Listed = Cage;
        W.F().BuildCandidates(Listed);
        const std::vector<std::string> Said = W.Messages();
        W.Face.Clear();
        const int64_t Count = CountCageCandidates(Cage, N);
        EXPECT_EQ(W.Messages(), Said) << "round " << Round;
        if (W.F().CandidateLimitHit)
            EXPECT_EQ(Count, MaxCageCandidates + 1) << "round " << Round;
        else
            EXPECT_EQ(Count, static_cast<int64_t>(CandidateTuples(Listed).size())) << "round " << Round;
    }
}

}  // namespace
