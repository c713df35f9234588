// Property check over every kind for N 1..7 and R 1..7: the selections are exactly the
// mathematical set, each once, in the kind's order; the number of true steps is the
// mathematical count (and the stored count); SelectionRank is the 1-based rank in the
// ascending order of the family after every step.
//
// The expected sequences are built independently of the generator: every R-tuple over
// 1..N is decoded from its index in base N (which lists them in lexicographic order),
// filtered by the kind's rule, re-sorted for the colexicographic kinds and reversed for
// the descending ones.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ComboTestUtil.h"

using namespace combotest;

namespace {

enum class TRule { Increasing, Distinct, Any, NonDecreasing };

struct TFamily {
    TRule Rule;
    bool Colex;
    bool Down;
};

TFamily FamilyOf(int K) {
    switch (K) {
        case 0:
            return {TRule::Increasing, false, false};
        case 1:
            return {TRule::Distinct, false, false};
        case 2:
            return {TRule::Increasing, false, true};
        case 3:
            return {TRule::Distinct, false, true};
        case 4:
            return {TRule::Increasing, true, false};
        case 5:
            return {TRule::Increasing, true, true};
        case 6:
        case 7:
            return {TRule::Any, false, false};
        case 8:
            return {TRule::Any, false, true};
        case 9:
        case 10:
            return {TRule::NonDecreasing, false, false};
        default:
            return {TRule::NonDecreasing, false, true};
    }
}

// A tuple with values 1..7 packed in 3 bits per position, position 1 highest: numeric
// order of keys is the lexicographic order of the tuples.
using TKey = uint32_t;

TKey KeyOf(const int64_t* Values, int R) {
    TKey Key = 0;
    for (int i = 0; i < R; ++i) Key = Key << 3 | static_cast<TKey>(Values[i]);
    return Key;
}

TKey ReversedKey(TKey Key, int R) {
    TKey Out = 0;
    for (int i = 0; i < R; ++i, Key >>= 3) Out = Out << 3 | (Key & 7);
    return Out;
}

std::vector<TKey> Expected(int K, int N, int R) {
    const TFamily F = FamilyOf(K);
    std::vector<TKey> Keys;
    int64_t Total = 1;
    for (int i = 0; i < R; ++i) Total *= N;
    std::vector<int64_t> T(static_cast<size_t>(R));
    auto At = [&T](int i) -> int64_t& { return T[static_cast<size_t>(i)]; };
    for (int64_t Index = 0; Index < Total; ++Index) {
        int64_t X = Index;
        for (int i = R - 1; i >= 0; --i, X /= N) At(i) = X % N + 1;
        bool Keep = true;
        switch (F.Rule) {
            case TRule::Increasing:
                for (int i = 1; i < R && Keep; ++i) Keep = At(i - 1) < At(i);
                break;
            case TRule::NonDecreasing:
                for (int i = 1; i < R && Keep; ++i) Keep = At(i - 1) <= At(i);
                break;
            case TRule::Distinct: {
                unsigned Seen = 0;
                for (int i = 0; i < R && Keep; ++i) {
                    Keep = (Seen & (1u << At(i))) == 0;
                    Seen |= 1u << At(i);
                }
                break;
            }
            case TRule::Any:
                break;
        }
        if (Keep) Keys.push_back(KeyOf(T.data(), R));
    }
    if (F.Colex)
        std::sort(Keys.begin(), Keys.end(), [R](TKey A, TKey B) { return ReversedKey(A, R) < ReversedKey(B, R); });
    if (F.Down) std::reverse(Keys.begin(), Keys.end());
    return Keys;
}

int64_t Binom(int64_t n, int64_t k) {
    if (k < 0 || k > n) return 0;
    int64_t C = 1;
    for (int64_t i = 1; i <= k; ++i) C = C * (n - k + i) / i;
    return C;
}

int64_t MathematicalCount(int K, int64_t N, int64_t R) {
    switch (FamilyOf(K).Rule) {
        case TRule::Increasing:
            return Binom(N, R);
        case TRule::Distinct: {
            int64_t P = 1;
            for (int64_t i = 0; i < R; ++i) P *= N - i;
            return P;
        }
        case TRule::Any: {
            int64_t P = 1;
            for (int64_t i = 0; i < R; ++i) P *= N;
            return P;
        }
        case TRule::NonDecreasing:
            return Binom(N + R - 1, R);
    }
    return -1;
}

class EveryKind : public ::testing::TestWithParam<int> {
protected:
    THeadlessFace Face;
    TComboSet Set;
};

}  // namespace

TEST_P(EveryKind, SelectionsAreTheMathematicalSetInOrder) {
    const int K = GetParam();
    const bool Distinct = K <= 5;
    for (int N = 1; N <= 7; ++N)
        for (int R = 1; R <= 7; ++R) {
            SCOPED_TRACE("kind " + std::to_string(K) + " N " + std::to_string(N) + " R " + std::to_string(R));
            Set.Prepare(static_cast<uint16_t>(R), static_cast<uint16_t>(N), Kind(K));
            const int Eff = Distinct ? std::min(R, N) : R;  // the distinct kinds clamp R to N
            ASSERT_EQ(Set.N, N);
            ASSERT_EQ(Set.R, Eff);
            const std::vector<TKey> Want = Expected(K, N, Eff);
            const int64_t Count = MathematicalCount(K, N, Eff);
            ASSERT_EQ(static_cast<int64_t>(Want.size()), Count);
            EXPECT_EQ(Set.SelectionCount(), Count);
            EXPECT_EQ(SelectionRank, IsDescendingKind(K) ? Count + 1 : 0);

            std::vector<TKey> Got;
            Got.reserve(Want.size());
            bool RanksOk = true, BoundsOk = true, UsedOk = true;
            while (Set.NextSelection()) {
                if (static_cast<int64_t>(Got.size()) > Count) break;  // runaway sequence
                Got.push_back(KeyOf(Set.Selected + 1, Eff));
                const int64_t I = static_cast<int64_t>(Got.size()) - 1;
                RanksOk = RanksOk && SelectionRank == (IsDescendingKind(K) ? Count - I : I + 1);
                BoundsOk = BoundsOk && Set.Selected[0] == 0 && Set.Selected[Eff + 1] == 0;
                for (int i = 1; i <= Eff; ++i) BoundsOk = BoundsOk && Set.Selected[i] >= 1 && Set.Selected[i] <= N;
                if (K == 1 || K == 3) {
                    // Used marks exactly the values held by positions 1..R.
                    int Marked = 0;
                    for (int V = 0; V <= N + 1; ++V) Marked += Set.Used[V] != 0;
                    UsedOk = UsedOk && Marked == Eff;
                    for (int i = 1; i <= Eff; ++i) UsedOk = UsedOk && Set.Used[Set.Selected[i]] == 1;
                }
            }
            EXPECT_EQ(static_cast<int64_t>(Got.size()), Count);
            EXPECT_TRUE(Got == Want);
            EXPECT_EQ(std::set<TKey>(Got.begin(), Got.end()).size(), Got.size());  // each once
            EXPECT_TRUE(RanksOk);
            EXPECT_TRUE(BoundsOk);
            EXPECT_TRUE(UsedOk);
            EXPECT_EQ(SelectionRank, IsDescendingKind(K) ? 0 : Count + 1);
            for (int i = Eff + 1; i < 603; ++i) ASSERT_EQ(Set.Selected[i], 0);
            if (K != 1 && K != 3) {
                for (int V = 0; V < 602; ++V) ASSERT_EQ(Set.Used[V], 0);
            }
        }
    EXPECT_TRUE(Face.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, EveryKind, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int>& I) { return "Kind" + std::to_string(I.param); });
