// Setting up a selection: clamps, starting states, counts and overflow.
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <type_traits>

#include "ComboTestUtil.h"

using namespace combotest;

namespace {

// The tests compare this with the recorded messages as a whole, so any change in wording breaks
// them.
const std::string OverflowText = "Values for N, R, and selected type exceed max values";

// The start-up state, read while the program starts, before any test runs.
const int64_t RankAtStart = SelectionRank;
// The lambda runs during static initialization and keeps only a flag. A check inside a test would
// depend on no earlier code having prepared the shared object.
const bool SharedZeroAtStart = [] {
    const TComboSet& S = SharedComboSet;
    bool Zero = S.N == 0 && S.R == 0 && S.SelectionCount() == 0 && S.Kind == skUnorderedDistinct;
    for (int64_t V : S.Used) Zero = Zero && V == 0;
    for (int64_t V : S.Selected) Zero = Zero && V == 0;
    return Zero;
}();

// The range is half open and an empty one counts as zero. Passing a later start, such as Selected
// + 3, checks just the entries behind the positions in use.
bool AllZero(const int64_t* Begin, const int64_t* End) {
    for (const int64_t* P = Begin; P != End; ++P)
        if (*P != 0) return false;
    return true;
}

}  // namespace

// The shared object stays prepared after this test. The count is 9 * 8 = 72.
TEST(ComboLifecycle, SharedComboSetStartsZeroAndCanBePrepared) {
    EXPECT_TRUE(SharedZeroAtStart);
    EXPECT_EQ(RankAtStart, 0);
    SharedComboSet.Prepare(2, 9, skOrderedDistinct);
    EXPECT_EQ(SharedComboSet.SelectionCount(), 72);
    ASSERT_TRUE(SharedComboSet.NextSelection());
    EXPECT_EQ(Current(SharedComboSet), (TTuple{1, 2}));
}

// ---- clamps ---------------------------------------------------------------------------

TEST_F(ComboTest, ZeroRAndZeroNBecomeOne) {
    // Both zeros are raised to 1, which leaves the single selection {1} before the first false
    // step.
    Set.Prepare(0, 0, skUnorderedDistinct);
    EXPECT_EQ(Set.N, 1);
    EXPECT_EQ(Set.R, 1);
    EXPECT_EQ(Set.SelectionCount(), 1);
    ASSERT_TRUE(Set.NextSelection());
    EXPECT_EQ(Current(Set), (TTuple{1}));
    EXPECT_FALSE(Set.NextSelection());
}

// Three values cannot fill five different positions, so R drops to 3 and C(3, 3) = 1 selection is
// left.
TEST_F(ComboTest, DistinctKindClampsRToN) {
    Set.Prepare(5, 3, skUnorderedDistinct);
    EXPECT_EQ(Set.R, 3);
    EXPECT_EQ(Set.SelectionCount(), 1);
    TRun Run = RunAll(Set);
    EXPECT_EQ(Run.Tuples, (std::vector<TTuple>{{1, 2, 3}}));
}

TEST_F(ComboTest, RepetitionKindKeepsRAboveN) {
    // Repeated values need no clamp: 3^5 = 243 tuples of five positions.
    Set.Prepare(5, 3, skOrderedRepeat);
    EXPECT_EQ(Set.R, 5);
    EXPECT_EQ(Set.SelectionCount(), 243);
    EXPECT_EQ(RunAll(Set).Tuples.size(), 243u);
}

TEST_F(ComboTest, OrderedDistinctClampsNTo600) {
    // Kind skOrderedDistinct marks values in Used, which has 602 entries, so N is cut to 600 and
    // the count is 600 * 599 = 359400.
    Set.Prepare(2, 1000, skOrderedDistinct);
    EXPECT_EQ(Set.N, 600);
    EXPECT_EQ(Set.SelectionCount(), 359400);
    EXPECT_EQ(RunAll(Set).Tuples.size(), 359400u);
}

TEST_F(ComboTest, UnorderedDistinctKeepsNAbove600) {
    // This kind sets no marks in Used, so N may pass 600: 1000 * 999 / 2 = 499500 pairs.
    Set.Prepare(2, 1000, skUnorderedDistinct);
    EXPECT_EQ(Set.N, 1000);
    EXPECT_EQ(Set.SelectionCount(), 499500);
    int64_t Steps = 0, Max = 0;
    while (Set.NextSelection()) {
        ++Steps;
        // Reaching 1000 shows that the large values are really generated, not just that N was
        // stored.
        Max = std::max(Max, Set.Selected[2]);
    }
    EXPECT_EQ(Steps, 499500);
    EXPECT_EQ(Max, 1000);
    // The closing false step leaves the last selection readable.
    EXPECT_EQ(Current(Set), (TTuple{999, 1000}));
}

// N 65535 is the largest value the parameter can hold. Only the four kinds that combine different
// values without regard to order keep it; the others fall to 600.
TEST_F(ComboTest, LargeNKeptExactlyByKinds0245) {
    for (int K = 0; K <= 11; ++K) {
        Set.Prepare(2, 65535, Kind(K));
        bool Keeps = K == 0 || K == 2 || K == 4 || K == 5;
        EXPECT_EQ(Set.N, Keeps ? 65535 : 600) << "kind " << K;
        EXPECT_EQ(Set.R, 2) << "kind " << K;
    }
    EXPECT_TRUE(Face.Messages().empty());
}

TEST_F(ComboTest, RAboveNKeptExactlyByKinds6To11) {
    // Kind 12 is outside the range and is included to show that it clamps R to N like the distinct
    // kinds.
    for (int K = 0; K <= 12; ++K) {
        Set.Prepare(9, 4, Kind(K));
        EXPECT_EQ(Set.N, 4) << "kind " << K;
        EXPECT_EQ(Set.R, (K >= 6 && K <= 11) ? 9 : 4) << "kind " << K;
    }
}

// ---- counts ---------------------------------------------------------------------------

TEST_F(ComboTest, OrderedDistinctCountsAndStartingRanks) {
    Set.Prepare(2, 9, skOrderedDistinct);
    EXPECT_EQ(Set.SelectionCount(), 72);
    EXPECT_EQ(SelectionRank, 0);
    Set.Prepare(2, 9, skOrderedDistinctDown);
    EXPECT_EQ(Set.SelectionCount(), 72);
    // A descending run starts one above the count, so that its first step lands on 72, the rank of
    // the last arrangement in ascending order.
    EXPECT_EQ(SelectionRank, 73);
}

TEST_F(ComboTest, StartingRankByKind) {
    for (int K = 0; K <= 11; ++K) {
        // SelectionRank is shared by all sets, so a stray value is put in first; a Prepare that
        // forgot to reset it would fail here.
        SelectionRank = 12345;
        Set.Prepare(3, 5, Kind(K));
        EXPECT_EQ(SelectionRank, IsDescendingKind(K) ? Set.SelectionCount() + 1 : 0) << "kind " << K;
    }
}

TEST_F(ComboTest, UnorderedRepeatCounts) {
    // Choosing with repetition counts C(N + R - 1, R): C(7, 3) = 35 here, and C(4, 4) = 1 for the
    // next set-up.
    Set.Prepare(3, 5, skUnorderedRepeat);
    EXPECT_EQ(Set.SelectionCount(), 35);
    Set.Prepare(4, 1, skUnorderedRepeatDown);
    EXPECT_EQ(Set.SelectionCount(), 1);
}

// The count of arrangements is C(N, R) * R!. Above 20 the factorial no longer fits in 64 signed
// bits and is taken as 1, so C(30, 25) = 142506 is what remains.
TEST_F(ComboTest, FactorialAbove20GivesOne) {
    Set.Prepare(25, 30, skOrderedDistinct);
    EXPECT_EQ(Set.SelectionCount(), 142506);
    Set.Prepare(25, 30, skOrderedDistinctDown);
    EXPECT_EQ(Set.SelectionCount(), 142506);
    Set.Prepare(21, 21, skOrderedDistinct);
    EXPECT_EQ(Set.SelectionCount(), 1);
    Set.Prepare(20, 20, skOrderedDistinct);
    // 20! is the largest factorial that fits, and C(20, 20) = 1 leaves it as it is.
    EXPECT_EQ(Set.SelectionCount(), 2432902008176640000);
    EXPECT_TRUE(Face.Messages().empty());
}

TEST_F(ComboTest, PermutationCountWrapsIn64Bits) {
    Set.Prepare(20, 21, skOrderedDistinct);
    // C(21, 20) = 21 times 20! passes the signed range. The expected value is worked out unsigned,
    // where wrapping is defined; a signed product would be undefined behaviour.
    const uint64_t Wrapped = 2432902008176640000ull * 21ull;  // 21! mod 2^64
    EXPECT_EQ(Set.SelectionCount(), static_cast<int64_t>(Wrapped));
    EXPECT_EQ(Set.SelectionCount(), -4249290049419214848);
    EXPECT_TRUE(Face.Messages().empty());
}

TEST_F(ComboTest, PowerCounts) {
    // Counts with repetition are N^R, here 9^4 = 6561.
    Set.Prepare(4, 9, skOrderedRepeat);
    EXPECT_EQ(Set.SelectionCount(), 6561);
    Set.Prepare(29, 9, skOrderedRepeat);
    EXPECT_EQ(Set.SelectionCount(), 1);
    Set.Prepare(601, 600, skOrderedRepeatDown);
    EXPECT_EQ(Set.SelectionCount(), 1);
    // The starting rank follows the stored count even when that is the fallback: 1 + 1 = 2.
    EXPECT_EQ(SelectionRank, 2);
    // 9^19 = 1350851717672992089, below 2^63: the floating-point method does not promise
    // the last digits there (no exact digits promised).
    Set.Prepare(19, 9, skOrderedRepeatAlias);
    EXPECT_LE(std::llabs(Set.SelectionCount() - 1350851717672992089), 1000);
    Set.Prepare(8, 9, skOrderedRepeat);
    EXPECT_EQ(Set.SelectionCount(), 43046721);
    Set.Prepare(7, 7, skOrderedRepeatDown);
    EXPECT_EQ(Set.SelectionCount(), 823543);
    Set.Prepare(5, 1, skOrderedRepeat);
    EXPECT_EQ(Set.SelectionCount(), 1);
    EXPECT_TRUE(Face.Messages().empty());
}

TEST_F(ComboTest, BinomialCounts) {
    Set.Prepare(3, 9, skUnorderedDistinct);
    EXPECT_EQ(Set.SelectionCount(), 84);
    Set.Prepare(7, 9, skUnorderedDistinctColex);  // 2k > n: k := n - k
    // C(9, 7) is worked out as C(9, 2) = 9 * 8 / 2 = 36.
    EXPECT_EQ(Set.SelectionCount(), 36);
    Set.Prepare(30, 60, skUnorderedDistinctDown);
    EXPECT_EQ(Set.SelectionCount(), 118264581564861424);
    Set.Prepare(8, 9, skUnorderedRepeat);
    EXPECT_EQ(Set.SelectionCount(), 12870);  // C(16, 8)
    Set.Prepare(600, 600, skUnorderedDistinctColexDown);
    EXPECT_EQ(Set.SelectionCount(), 1);
}

// ---- failures -------------------------------------------------------------------------

TEST_F(ComboTest, PowerOverflowReachesTheCaller) {
    // This leaves a count of 9^2 = 81 and, after two steps, rank 2. Both are easy to recognize
    // when the next Prepare throws before replacing them.
    Set.Prepare(2, 9, skOrderedRepeat);
    ASSERT_TRUE(Set.NextSelection());
    ASSERT_TRUE(Set.NextSelection());
    try {
        Set.Prepare(28, 9, skOrderedRepeat);
        FAIL() << "no overflow error";
    } catch (const EComboOverflow& E) {
        // Binding to this reference compiles only while EComboOverflow derives publicly from
        // std::overflow_error, which callers may catch instead.
        const std::overflow_error& Base = E;
        EXPECT_NE(std::string(Base.what()).find("overflow"), std::string::npos) << Base.what();
    }
    // The new set-up is in place; the count and SelectionRank are those from before.
    EXPECT_EQ(Set.N, 9);
    EXPECT_EQ(Set.R, 28);
    EXPECT_EQ(Set.Kind, skOrderedRepeat);
    EXPECT_EQ(Set.SelectionCount(), 81);
    EXPECT_EQ(SelectionRank, 2);
    // The starting tuple is already written when the count throws: ones, with a 0 in the last
    // position that a first step would raise to 1.
    for (int i = 1; i < 28; ++i) EXPECT_EQ(Set.Selected[i], 1);
    EXPECT_EQ(Set.Selected[28], 0);
    EXPECT_TRUE(Face.Messages().empty());
}

TEST_F(ComboTest, OverflowErrorIsAnOverflowError) {
    EXPECT_THROW(Set.Prepare(28, 9, skOrderedRepeat), std::overflow_error);
    EXPECT_THROW(Set.Prepare(28, 9, skOrderedRepeatDown), EComboOverflow);
    EXPECT_THROW(Set.Prepare(28, 9, skOrderedRepeatAlias), EComboOverflow);
}

TEST_F(ComboTest, BinomialOverflowReachesTheCallerForOtherKinds) {
    for (int K : {0, 2, 4, 5, 9, 10, 11}) {
        // A good set-up comes first in each round, with count C(5, 3) = 10 and rank 11, so that a
        // failed Prepare can be seen to leave both alone while N, R and Kind change.
        Set.Prepare(3, 5, skUnorderedDistinctDown);
        const int64_t RankBefore = SelectionRank;
        EXPECT_THROW(Set.Prepare(300, 600, Kind(K)), EComboOverflow) << "kind " << K;
        EXPECT_EQ(Set.SelectionCount(), 10) << "kind " << K;
        EXPECT_EQ(SelectionRank, RankBefore) << "kind " << K;
        EXPECT_EQ(Set.N, 600);
        EXPECT_EQ(Set.R, 300);
        EXPECT_EQ(Set.Kind, Kind(K));
    }
    // R 601 is still within capacity, so it is the binomial that fails here and not the check on
    // R.
    EXPECT_THROW(Set.Prepare(601, 65535, skUnorderedDistinct), EComboOverflow);
    EXPECT_TRUE(Face.Messages().empty());
}

// Unlike the other kinds, the ordered distinct ones do not let the binomial overflow out: Prepare
// returns normally, shows one message and zeroes N and R. A caller has to look at N or at the
// first step to notice.
TEST_F(ComboTest, PermutationCountReportsBinomialOverflowOnce) {
    Set.Prepare(300, 600, skOrderedDistinct);
    EXPECT_EQ(Face.Messages(), (std::vector<std::string>{OverflowText}));
    EXPECT_EQ(Set.N, 0);
    EXPECT_EQ(Set.R, 0);
    EXPECT_EQ(Set.SelectionCount(), 0);
    EXPECT_EQ(SelectionRank, 0);
    // The starting state stays: 0, 600, 599, ..., 302; values 0 and 302..600 marked.
    EXPECT_EQ(Set.Selected[1], 0);
    EXPECT_EQ(Set.Selected[2], 600);
    EXPECT_EQ(Set.Selected[300], 302);
    EXPECT_EQ(Set.Used[0], 1);
    EXPECT_EQ(Set.Used[301], 0);
    EXPECT_EQ(Set.Used[302], 1);
    EXPECT_EQ(Set.Used[600], 1);
    // With N and R at 0 both ways of stepping answer false, and neither adds a second message.
    EXPECT_FALSE(Set.NextSelection());
    EXPECT_FALSE(Set.NextOrderedDistinct());
    EXPECT_EQ(Face.Messages().size(), 1u);

    // Without clearing, the message of the first set-up would still be in the list compared below.
    Face.Clear();
    Set.Prepare(300, 600, skOrderedDistinctDown);
    EXPECT_EQ(Face.Messages(), (std::vector<std::string>{OverflowText}));
    EXPECT_EQ(Set.SelectionCount(), 0);
    // A descending kind starts at count + 1 even with count 0, and the refused step still takes
    // the rank down to 0.
    EXPECT_EQ(SelectionRank, 1);
    EXPECT_FALSE(Set.NextSelection());
    EXPECT_EQ(SelectionRank, 0);
}

TEST_F(ComboTest, RBeyondCapacityIsRefused) {
    // Count and Rank are what Prepare leaves behind after refusing R. Rank is 0 for ascending
    // kinds and Count + 1 for descending ones, so count 1 gives 2.
    struct TCase {
        uint16_t R, N;
        int K;
        int64_t Count, Rank;
    };
    // Kinds 0, 2, 4 and 5 get here only with N above 601 as well, since R is clamped to N first.
    // Kinds 1 and 3 are absent because their N, and with it R, stops at 600.
    const TCase Cases[] = {
        {602, 1, 7, 0, 0},    {602, 1, 6, 0, 0},    {602, 1, 8, 0, 1},  // power count 0
        {602, 5, 9, 1, 0},    {602, 5, 10, 1, 0},   {65535, 5, 11, 1, 2},    {700, 1000, 0, 1, 0},
        {700, 1000, 2, 1, 2}, {700, 1000, 4, 1, 0}, {65535, 65535, 5, 1, 2},
    };
    for (const TCase& C : Cases) {
        Face.Clear();
        Set.Prepare(C.R, C.N, Kind(C.K));
        EXPECT_EQ(Face.Messages(), (std::vector<std::string>{OverflowText})) << "kind " << C.K;
        EXPECT_EQ(Set.N, 0);
        EXPECT_EQ(Set.R, 0);
        EXPECT_EQ(Set.Kind, Kind(C.K));
        EXPECT_EQ(Set.SelectionCount(), C.Count) << "kind " << C.K;
        EXPECT_EQ(SelectionRank, C.Rank) << "kind " << C.K;
        // R is refused before any starting state is written, so both arrays have to be zero
        // throughout.
        EXPECT_TRUE(AllZero(std::begin(Set.Used), std::end(Set.Used)));
        EXPECT_TRUE(AllZero(std::begin(Set.Selected), std::end(Set.Selected)));
        // Such a set-up is not to be stepped; a step answers false.
        EXPECT_FALSE(Set.NextSelection()) << "kind " << C.K;
        EXPECT_FALSE(Set.NextOrderedDistinct()) << "kind " << C.K;
        EXPECT_TRUE(AllZero(std::begin(Set.Selected), std::end(Set.Selected)));
    }
}

// Positions 1..601 lie between Selected[0] and Selected[602], which must both stay 0; 601 is
// therefore the largest R the array can hold.
TEST_F(ComboTest, RAtCapacityIsAccepted) {
    Set.Prepare(601, 601, skUnorderedDistinct);
    EXPECT_EQ(Set.R, 601);
    EXPECT_EQ(Set.SelectionCount(), 1);
    TRun Run = RunAll(Set);
    ASSERT_EQ(Run.Tuples.size(), 1u);
    for (int i = 1; i <= 601; ++i) EXPECT_EQ(Set.Selected[i], i);
    EXPECT_EQ(Set.Selected[602], 0);

    Set.Prepare(601, 1, skOrderedRepeat);
    EXPECT_EQ(Set.SelectionCount(), 1);
    Run = RunAll(Set);
    ASSERT_EQ(Run.Tuples.size(), 1u);
    // The parentheses matter: TTuple(601, 1) is 601 ones, whereas braces would give the two values
    // 601 and 1.
    EXPECT_EQ(Run.Tuples[0], TTuple(601, 1));
    EXPECT_EQ(Set.Selected[0], 0);
    EXPECT_EQ(Set.Selected[602], 0);

    Set.Prepare(601, 1, skUnorderedRepeatDown);
    Run = RunAll(Set);
    ASSERT_EQ(Run.Tuples.size(), 1u);
    EXPECT_EQ(Run.Tuples[0], TTuple(601, 1));
    EXPECT_TRUE(Face.Messages().empty());
}

TEST_F(ComboTest, KindOutsideRange) {
    for (int K : {12, 13, 100, 255}) {
        SelectionRank = 77;
        // N is cut to 600 and then R to N, so R 700 ends up within capacity and no message
        // appears, although kind 0 refuses the same input.
        Set.Prepare(700, 1000, Kind(K));
        EXPECT_EQ(Set.N, 600) << "kind " << K;
        EXPECT_EQ(Set.R, 600) << "kind " << K;
        EXPECT_EQ(Set.SelectionCount(), 0);
        EXPECT_EQ(SelectionRank, 0);
        Set.Prepare(3, 5, Kind(K));
        EXPECT_EQ(Current(Set), (TTuple{1, 2, 2}));  // the starting state of kind 0
        EXPECT_EQ(Set.SelectionCount(), 0);
        EXPECT_EQ(SelectionRank, 0);
        // There is no rule for stepping such a kind, so each call answers false and changes
        // neither the selection nor the rank.
        EXPECT_FALSE(Set.NextSelection());
        EXPECT_FALSE(Set.NextSelection());
        EXPECT_EQ(Current(Set), (TTuple{1, 2, 2}));
        EXPECT_EQ(SelectionRank, 0);
        Set.Prepare(1, 4, Kind(K));
        EXPECT_EQ(Set.Selected[1], 0);
    }
    EXPECT_TRUE(Face.Messages().empty());
}

TEST_F(ComboTest, SecondPrepareStartsFromClearedArrays) {
    Set.Prepare(7, 9, skOrderedDistinct);
    // There are 9! / 2! = 181440 arrangements, so 1000 steps end in the middle of the run, with
    // values in positions 1..7 and marks set that the next Prepare must clear.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(Set.NextSelection());
    Set.Prepare(2, 9, skUnorderedDistinct);
    EXPECT_TRUE(AllZero(std::begin(Set.Used), std::end(Set.Used)));
    EXPECT_EQ(Current(Set), (TTuple{1, 1}));
    EXPECT_TRUE(AllZero(Set.Selected + 3, std::end(Set.Selected)));
    EXPECT_EQ(Set.Selected[0], 0);
    EXPECT_EQ(RunAll(Set).Tuples.size(), 36u);
}

// ---- starting states ------------------------------------------------------------------

TEST_F(ComboTest, StartingStatesOfTheTable) {
    // What Prepare(3, 5) must leave for a kind: Start in positions 1..3 and Marks as the values
    // set in Used. First and Last are the ends of the run that follows.
    struct TCase {
        int K;
        TTuple Start;
        std::set<int64_t> Marks;
        TTuple First, Last;
    };
    // Each Start lies one step before First. Kind 0 raises the last position of {1, 2, 2} to get
    // {1, 2, 3}; kind 2 lowers that of {3, 4, 6} to get {3, 4, 5}. In kind 3 the 6 is above N and
    // carries no mark.
    const TCase Cases[] = {
        {0, {1, 2, 2}, {}, {1, 2, 3}, {3, 4, 5}},  {1, {0, 5, 4}, {0, 4, 5}, {1, 2, 3}, {5, 4, 3}},
        {2, {3, 4, 6}, {}, {3, 4, 5}, {1, 2, 3}},  {3, {5, 4, 6}, {4, 5}, {5, 4, 3}, {1, 2, 3}},
        {4, {0, 1, 2}, {}, {1, 2, 3}, {3, 4, 5}},  {5, {1, 2, 6}, {}, {3, 4, 5}, {1, 2, 3}},
        {6, {1, 1, 0}, {}, {1, 1, 1}, {5, 5, 5}},  {7, {1, 1, 0}, {}, {1, 1, 1}, {5, 5, 5}},
        {8, {5, 5, 6}, {}, {5, 5, 5}, {1, 1, 1}},  {9, {1, 1, 0}, {}, {1, 1, 1}, {5, 5, 5}},
        {10, {1, 1, 0}, {}, {1, 1, 1}, {5, 5, 5}}, {11, {5, 5, 6}, {}, {5, 5, 5}, {1, 1, 1}},
    };
    for (const TCase& C : Cases) {
        Set.Prepare(3, 5, Kind(C.K));
        EXPECT_EQ(Current(Set), C.Start) << "kind " << C.K;
        std::set<int64_t> Marks;
        for (int64_t V = 0; V < 602; ++V)
            if (Set.Used[V] != 0) {
                EXPECT_EQ(Set.Used[V], 1);
                Marks.insert(V);
            }
        EXPECT_EQ(Marks, C.Marks) << "kind " << C.K;
        EXPECT_EQ(Set.Selected[0], 0);
        // Positions 1..3 are in use, so everything from index 4 on must be zero.
        EXPECT_TRUE(AllZero(Set.Selected + 4, std::end(Set.Selected)));
        TRun Run = RunAll(Set);
        ASSERT_FALSE(Run.Tuples.empty());
        EXPECT_EQ(Run.Tuples.front(), C.First) << "kind " << C.K;
        EXPECT_EQ(Run.Tuples.back(), C.Last) << "kind " << C.K;
    }
}

TEST_F(ComboTest, StartingStatesForROne) {
    for (int K = 0; K <= 11; ++K) {
        Set.Prepare(1, 6, Kind(K));
        const bool Down = IsDescendingKind(K);
        // The start lies just outside 1..6 on the side the run comes from: 0 going up, N + 1 = 7
        // going down.
        EXPECT_EQ(Set.Selected[1], Down ? 7 : 0) << "kind " << K;
        std::set<int64_t> Marks;
        for (int64_t V = 0; V < 602; ++V)
            if (Set.Used[V] != 0) Marks.insert(V);
        // Kind 1 marks its starting 0 as a held value, while kind 3 leaves the 7 unmarked.
        EXPECT_EQ(Marks, K == 1 ? std::set<int64_t>{0} : std::set<int64_t>{}) << "kind " << K;
    }
}
