// Stepping through the selections of every kind.
#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <ostream>
#include <set>
#include <string>

#include "ComboTestUtil.h"

using namespace combotest;

// ---- the worked sequences table -------------------------------------------------------

namespace {

// A row of the worked table. After Prepare with R 2, this N and kind K, the run must yield
// Selections in this order; Ranks[i] is SelectionRank after step i, and FinalRank is its value
// after the false step that ends the run.
struct TWorked {
    int K;
    uint16_t N;
    std::vector<TTuple> Selections;
    std::vector<int64_t> Ranks;
    int64_t FinalRank;
};
// GoogleTest finds this overload through the namespace of TWorked, so it has to stay beside the
// struct for a failure to name its row.
void PrintTo(const TWorked& W, std::ostream* Out) { *Out << "kind " << W.K << ", N " << W.N; }

// Ascending kinds start at rank 0 and add one per step, so Up(3) is 1, 2, 3.
std::vector<int64_t> Up(int64_t Count) {
    std::vector<int64_t> V(static_cast<size_t>(Count));
    std::iota(V.begin(), V.end(), 1);
    return V;
}
// Descending kinds start at the count plus one and go down, so Down(3) is 3, 2, 1 and the closing
// false step leaves 0.
std::vector<int64_t> Down(int64_t Count) {
    std::vector<int64_t> V = Up(Count);
    std::reverse(V.begin(), V.end());
    return V;
}

// Must be defined above WorkedTable, which copies it: objects at namespace scope are initialized
// in order of definition.
const std::vector<TTuple> AllPairs3 = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};

// Kinds 4 and 5 use N 4 because pairs over 1..3 come out the same in colexicographic and
// lexicographic order; over 1..4 the orders part, with {2, 3} before {1, 4}.
const TWorked WorkedTable[] = {
    {0, 3, {{1, 2}, {1, 3}, {2, 3}}, Up(3), 4},
    {1, 3, {{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}}, Up(6), 7},
    {2, 3, {{2, 3}, {1, 3}, {1, 2}}, Down(3), 0},
    {3, 3, {{3, 2}, {3, 1}, {2, 3}, {2, 1}, {1, 3}, {1, 2}}, Down(6), 0},
    {4, 4, {{1, 2}, {1, 3}, {2, 3}, {1, 4}, {2, 4}, {3, 4}}, Up(6), 7},
    {5, 4, {{3, 4}, {2, 4}, {1, 4}, {2, 3}, {1, 3}, {1, 2}}, Down(6), 0},
    {6, 3, AllPairs3, Up(9), 10},
    {7, 3, AllPairs3, Up(9), 10},
    {8, 3, {AllPairs3.rbegin(), AllPairs3.rend()}, Down(9), 0},
    {9, 3, {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}}, Up(6), 7},
    {10, 3, {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}}, Up(6), 7},
    {11, 3, {{3, 3}, {2, 3}, {2, 2}, {1, 3}, {1, 2}, {1, 1}}, Down(6), 0},
};

class WorkedSequences : public ::testing::TestWithParam<TWorked> {
protected:
    THeadlessFace Face;
    TComboSet Set;
};

}  // namespace

// RunAll goes on until NextSelection answers false, so a selection too many fails the comparison
// just as a missing one does.
TEST_P(WorkedSequences, MatchesTheTable) {
    const TWorked& W = GetParam();
    Set.Prepare(2, W.N, Kind(W.K));
    EXPECT_EQ(Set.SelectionCount(), static_cast<int64_t>(W.Selections.size()));
    TRun Run = RunAll(Set);
    EXPECT_EQ(Run.Tuples, W.Selections);
    EXPECT_EQ(Run.Ranks, W.Ranks);
    EXPECT_EQ(Run.FinalRank, W.FinalRank);
    EXPECT_TRUE(Face.Messages().empty());
}

// Test names come from the kind alone and must be unique, so a second row for the same kind would
// need a name that also tells N.
INSTANTIATE_TEST_SUITE_P(Worked, WorkedSequences, ::testing::ValuesIn(WorkedTable),
                         [](const ::testing::TestParamInfo<TWorked>& I) { return "Kind" + std::to_string(I.param.K); });

// The start {0, 3} stands just before {1, 2}: position 2 already holds the highest value, so the
// step moves position 1 from 0 to 1 and gives position 2 the lowest value left, 2. The marks in
// Used have to follow, 0 and 3 going and 1 and 2 coming.
TEST_F(ComboTest, FirstArrangementReleasesAndRefillsFromTheRight) {
    Set.Prepare(2, 3, skOrderedDistinct);
    EXPECT_EQ(Current(Set), (TTuple{0, 3}));
    EXPECT_EQ(Set.Used[0], 1);
    EXPECT_EQ(Set.Used[3], 1);
    ASSERT_TRUE(Set.NextSelection());
    EXPECT_EQ(Current(Set), (TTuple{1, 2}));
    EXPECT_EQ(Set.Used[0], 0);
    EXPECT_EQ(Set.Used[1], 1);
    EXPECT_EQ(Set.Used[2], 1);
    EXPECT_EQ(Set.Used[3], 0);
}

// ---- edge cases -----------------------------------------------------------------------

TEST_F(ComboTest, ROneYieldsEveryValue) {
    // With R 1 there is no order inside a selection, so kinds with different rules share one list
    // per direction.
    const std::vector<TTuple> Asc = {{1}, {2}, {3}, {4}, {5}};
    const std::vector<TTuple> Desc = {{5}, {4}, {3}, {2}, {1}};
    for (int K : {0, 4, 1}) {
        Set.Prepare(1, 5, Kind(K));
        EXPECT_EQ(RunAll(Set).Tuples, Asc) << "kind " << K;
    }
    for (int K : {2, 5, 3}) {
        Set.Prepare(1, 5, Kind(K));
        EXPECT_EQ(RunAll(Set).Tuples, Desc) << "kind " << K;
    }
}

// With R equal to N the unordered kinds have the single selection 1..6, while the ordered ones run
// through all 6! = 720 permutations.
TEST_F(ComboTest, REqualsNForTheDistinctKinds) {
    const uint16_t N = 6;
    TTuple Identity(N);
    std::iota(Identity.begin(), Identity.end(), 1);
    for (int K : {0, 2, 4, 5}) {
        Set.Prepare(N, N, Kind(K));
        EXPECT_EQ(RunAll(Set).Tuples, std::vector<TTuple>{Identity}) << "kind " << K;
    }
    std::vector<TTuple> Perms;
    TTuple P = Identity;
    // Starting from the sorted tuple, next_permutation visits the permutations in lexicographic
    // order; the do loop keeps the first one too.
    do Perms.push_back(P);
    while (std::next_permutation(P.begin(), P.end()));
    ASSERT_EQ(Perms.size(), 720u);
    Set.Prepare(N, N, skOrderedDistinct);
    EXPECT_EQ(RunAll(Set).Tuples, Perms);
    std::reverse(Perms.begin(), Perms.end());
    Set.Prepare(N, N, skOrderedDistinctDown);
    EXPECT_EQ(RunAll(Set).Tuples, Perms);
}

// One value leaves one triple whatever the order: 1^3 = 1 and C(1 + 3 - 1, 3) = 1.
TEST_F(ComboTest, NOneWithRThreeForTheRepetitionKinds) {
    for (int K = 6; K <= 11; ++K) {
        Set.Prepare(3, 1, Kind(K));
        EXPECT_EQ(Set.SelectionCount(), 1) << "kind " << K;
        EXPECT_EQ(RunAll(Set).Tuples, (std::vector<TTuple>{{1, 1, 1}})) << "kind " << K;
    }
}

// R must not be clamped to N here: the 2^3 = 8 triples would shrink to 4 pairs.
TEST_F(ComboTest, RAboveNForOrderedRepeat) {
    Set.Prepare(3, 2, skOrderedRepeat);
    EXPECT_EQ(
        RunAll(Set).Tuples,
        (std::vector<TTuple>{{1, 1, 1}, {1, 1, 2}, {1, 2, 1}, {1, 2, 2}, {2, 1, 1}, {2, 1, 2}, {2, 2, 1}, {2, 2, 2}}));
}

// Both set-ups store a count of 1 but have far more selections. A step that used the count as its
// limit would stop after the first, so 2000 true steps rule that out.
TEST_F(ComboTest, StepsDoNotReadAFallbackCount) {
    // The power count is 1 above its threshold and the permutation count C(N, R) for
    // R above 20; the sequences go on regardless.
    Set.Prepare(29, 9, skOrderedRepeat);
    ASSERT_EQ(Set.SelectionCount(), 1);
    std::set<TTuple> Seen;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(Set.NextSelection());
        EXPECT_TRUE(Seen.insert(Current(Set)).second);
    }
    EXPECT_EQ(SelectionRank, 2000);

    Set.Prepare(21, 21, skOrderedDistinct);
    ASSERT_EQ(Set.SelectionCount(), 1);
    Seen.clear();
    // An empty vector is less than any other, so the first comparison passes; from then on a
    // strict rise also rules out repeats.
    TTuple Previous;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(Set.NextSelection());
        TTuple T = Current(Set);
        TTuple Sorted = T;
        std::sort(Sorted.begin(), Sorted.end());
        TTuple Identity(21);
        std::iota(Identity.begin(), Identity.end(), 1);
        EXPECT_EQ(Sorted, Identity);
        EXPECT_LT(Previous, T);
        Previous = T;
    }
}

// NextOrderedDistinct yields the same arrangements but leaves SelectionRank alone, so the 0 set by
// Prepare stays even after the false step.
TEST_F(ComboTest, NextOrderedDistinctMatchesNextSelection) {
    for (uint16_t N = 1; N <= 6; ++N)
        for (uint16_t R = 1; R <= N; ++R) {
            Set.Prepare(R, N, skOrderedDistinct);
            TRun Expected = RunAll(Set);
            Set.Prepare(R, N, skOrderedDistinct);
            std::vector<TTuple> Got;
            while (Set.NextOrderedDistinct()) {
                Got.push_back(Current(Set));
                ASSERT_EQ(SelectionRank, 0);
            }
            EXPECT_EQ(SelectionRank, 0);
            EXPECT_EQ(Got, Expected.Tuples) << "N " << N << " R " << R;
        }
}

TEST_F(ComboTest, AliasKindsYieldIdenticalSequences) {
    for (uint16_t N = 1; N <= 5; ++N)
        for (uint16_t R = 1; R <= 5; ++R) {
            Set.Prepare(R, N, skOrderedRepeatAlias);
            TRun A = RunAll(Set);
            Set.Prepare(R, N, skOrderedRepeat);
            TRun B = RunAll(Set);
            EXPECT_EQ(A.Tuples, B.Tuples);
            EXPECT_EQ(A.Ranks, B.Ranks);
            Set.Prepare(R, N, skUnorderedRepeat);
            A = RunAll(Set);
            Set.Prepare(R, N, skUnorderedRepeatAlias);
            B = RunAll(Set);
            EXPECT_EQ(A.Tuples, B.Tuples);
            EXPECT_EQ(A.Ranks, B.Ranks);
        }
}

// Steps past the end keep the last selection but still move the rank. For kind 0 the count is 10,
// the run ends at 11 and three more calls give 12, 13 and 14; a descending kind goes from 0 to -1,
// -2 and -3.
TEST_F(ComboTest, ExhaustedStateStaysExhausted) {
    for (int K = 0; K <= 11; ++K) {
        Set.Prepare(3, 5, Kind(K));
        TRun Run = RunAll(Set);
        const TTuple Last = Current(Set);
        EXPECT_EQ(Last, Run.Tuples.back()) << "kind " << K;  // the last selection is kept
        // Kind 1 ends on {5, 4, 3} with just Used[5] set, kind 3 on {1, 2, 3} with just Used[1].
        if (K == 1 || K == 3) {
            // Only the value of position 1 is still marked.
            for (int64_t V = 0; V < 602; ++V) EXPECT_EQ(Set.Used[V], V == Last[0] ? 1 : 0) << "kind " << K;
            continue;  // a further step after the end yields nothing promised
        }
        for (int i = 1; i <= 3; ++i) {
            EXPECT_FALSE(Set.NextSelection()) << "kind " << K;
            EXPECT_EQ(Current(Set), Last) << "kind " << K;
            EXPECT_EQ(SelectionRank, Run.FinalRank + (IsDescendingKind(K) ? -i : i)) << "kind " << K;
        }
    }
}

TEST_F(ComboTest, NextOrderedDistinctAfterAnotherKindIsBounded) {
    // Whatever such a step yields, it stays within the arrays and ends.
    for (int K = 0; K <= 12; ++K)
        for (uint16_t N : std::initializer_list<uint16_t>{1, 3, 9, 600, 1000, 65535})
            for (uint16_t R : std::initializer_list<uint16_t>{1, 2, 5, 601}) {
                // An overflow is swallowed on purpose, since the state it leaves behind is stepped
                // as well.
                try {
                    Set.Prepare(R, N, Kind(K));
                } catch (const EComboOverflow&) {
                }
                int Steps = 0;
                while (Steps < 3000 && Set.NextOrderedDistinct()) ++Steps;
                EXPECT_EQ(Set.Selected[0], 0);
            }
}

TEST_F(ComboTest, AnyInputStaysInBounds) {
    // The values sit on both sides of the limits: 20 for the factorial, 600 for N in the clamping
    // kinds and 601 for R.
    const uint16_t Values[] = {0, 1, 2, 3, 20, 21, 28, 29, 300, 599, 600, 601, 602, 1000, 65534, 65535};
    for (int K : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 200, 255})
        for (uint16_t N : Values)
            for (uint16_t R : Values) {
                bool Threw = false;
                try {
                    Set.Prepare(R, N, Kind(K));
                } catch (const EComboOverflow&) {
                    Threw = true;
                }
                // A refused set-up has N and R at 0, so the lower bounds hold only when N is not
                // 0.
                if (!Threw && Set.N != 0) {  // the invariants after a successful Prepare
                    EXPECT_GE(Set.N, 1);
                    EXPECT_GE(Set.R, 1);
                    EXPECT_LE(Set.R, 601);
                    if (!(K == 0 || K == 2 || K == 4 || K == 5)) {
                        EXPECT_LE(Set.N, 600);
                    }
                    // Kinds above 11 clamp R to N as the distinct kinds do, so they belong to this
                    // check.
                    if (!(K >= 6 && K <= 11)) {
                        EXPECT_LE(Set.R, Set.N);
                    }
                }
                for (int Steps = 0; Steps < 300 && Set.NextSelection(); ++Steps) {
                    ASSERT_EQ(Set.Selected[0], 0);
                    ASSERT_GE(Set.Selected[Set.R], 1);
                    ASSERT_LE(Set.Selected[Set.R], Set.N);
                }
            }
}
