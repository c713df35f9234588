#include "combo/UcomboV2.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/Services.h"

constinit thread_local int64_t SelectionRank = 0;
constinit thread_local TComboSet SharedComboSet;

namespace {

constexpr long double Two63 = 9223372036854775808.0L;  // 2^63, exact in long double

// "x truncated to a signed 64-bit integer", failing with the overflow error where the
// value does not fit (also for an infinity or a NaN) instead of undefined behaviour.
int64_t TruncToInt64(long double X, const char* What) {
    if (!(X >= -Two63 && X < Two63))
        throw EComboOverflow(std::string("Floating point overflow: the ") + What +
                             " does not fit in a signed 64-bit integer");
    return static_cast<int64_t>(X);
}

// The power count of kinds 6, 7 and 8.
int64_t PowerCount(uint16_t N, uint16_t R) {
    if (N == 0) return 0;  // only after a refused set-up
    const long double X = static_cast<long double>(R) * std::log(static_cast<long double>(N));
    if (X > 62.999999999L) return 1;  // no message
    return TruncToInt64(std::exp(X) + 0.5L, "power count");
}

}  // namespace

int64_t TComboSet::Binomial(int64_t n, int64_t k) {
    if (n <= k) return 1;
    if (2 * k > n) k = n - k;
    long double a = 1.0L;
    int64_t m = n;
    for (int64_t i = 1; i <= k; ++i) {
        if (m % i == 0)
            a = a * static_cast<long double>(m / i);
        else
            a = (a / static_cast<long double>(i)) * static_cast<long double>(m);
        --m;
    }
    return TruncToInt64(a + 0.5L, "binomial count");
}

int64_t TComboSet::Factorial(int64_t k) {
    static constexpr int64_t Table[21] = {1,
                                          1,
                                          2,
                                          6,
                                          24,
                                          120,
                                          720,
                                          5040,
                                          40320,
                                          362880,
                                          3628800,
                                          39916800,
                                          479001600,
                                          6227020800,
                                          87178291200,
                                          1307674368000,
                                          20922789888000,
                                          355687428096000,
                                          6402373705728000,
                                          121645100408832000,
                                          2432902008176640000};
    return (k >= 0 && k <= 20) ? Table[k] : 1;
}

void TComboSet::ReportOverflow() {
    ShowMessage("Values for N, R, and selected type exceed max values");
    N = 0;
    R = 0;
}

void TComboSet::WriteStart(TStart Start) {
    const int64_t n = N, r = R;
    int64_t* S = Selected;
    switch (Start) {
        case TStart::BelowFirstArrangement:  // 0, N, N-1, ..., N-R+2; every held value marked
            Used[0] = 1;
            for (int64_t i = 2; i <= r; ++i) {
                S[i] = n - i + 2;
                Used[S[i]] = 1;
            }
            break;
        case TStart::AboveLastSubset:  // N-R+1, ..., N, then position R raised by 1
            for (int64_t i = 1; i <= r; ++i) S[i] = n - r + i;
            ++S[r];
            break;
        case TStart::AboveLastArrangement:  // N, N-1, ..., N-R+2 (marked), then N+1
            for (int64_t i = 1; i < r; ++i) {
                S[i] = n - i + 1;
                Used[S[i]] = 1;
            }
            S[r] = n + 1;
            break;
        case TStart::BelowFirstSubsetColex:  // 0, 1, ..., R-1
            for (int64_t i = 1; i <= r; ++i) S[i] = i - 1;
            break;
        case TStart::AboveLastSubsetColex:  // 1, 2, ..., R-1, then N+1
            for (int64_t i = 1; i < r; ++i) S[i] = i;
            S[r] = n + 1;
            break;
        case TStart::BelowAllOnes:  // 1, ..., 1, then 0
            for (int64_t i = 1; i < r; ++i) S[i] = 1;
            break;
        case TStart::AboveAllNs:  // N, ..., N, then N+1
            for (int64_t i = 1; i < r; ++i) S[i] = n;
            S[r] = n + 1;
            break;
        case TStart::BelowFirstSubset:  // 1, 2, ..., R-1, then R-1
            for (int64_t i = 1; i < r; ++i) S[i] = i;
            S[r] = r - 1;
            break;
    }
}

int64_t TComboSet::CountOf(TCountRule Rule) const {
    switch (Rule) {
        case TCountRule::Subsets:
            return Binomial(N, R);
        case TCountRule::Arrangements:
            // Wraps in 64 bits, no overflow test; the binomial's own overflow is the caller's.
            return static_cast<int64_t>(static_cast<uint64_t>(Binomial(N, R)) * static_cast<uint64_t>(Factorial(R)));
        case TCountRule::Tuples:
            return PowerCount(N, R);
        case TCountRule::Multisets:
            return Binomial(static_cast<int64_t>(N) + R - 1, R);
        case TCountRule::None:
            break;
    }
    return 0;
}

void TComboSet::Prepare(uint16_t NewR, uint16_t NewN, TSelectionKind NewKind) {
    const TKindRow& Row = KindRow(NewKind);
    // N at least 1; only the unordered distinct kinds keep an N above MaxN.
    N = NewN;
    if (N == 0)
        N = 1;
    else if (N > MaxN && (Row.Ordered || Row.Repeats))
        N = MaxN;
    // R at least 1; only the repetition kinds keep an R above N.
    R = NewR;
    if (R == 0)
        R = 1;
    else if (!Row.Repeats && R > N)
        R = N;
    Kind = NewKind;
    // Nothing of the previous set-up remains.
    std::memset(Used, 0, sizeof Used);
    std::memset(Selected, 0, sizeof Selected);
    // An R beyond the arrays is refused, leaving them clear; otherwise the kind's starting
    // state, one step before its first selection.
    if (R > MaxN + 1)
        ReportOverflow();
    else
        WriteStart(Row.Start);
    // The count, from N and R as they now are. For the arrangement count the binomial's
    // overflow is reported here and the count is 0; for every other kind the overflow
    // error leaves the count and SelectionRank as they were.
    int64_t NewCount = 0;
    if (Row.Count == TCountRule::Arrangements) {
        try {
            NewCount = CountOf(Row.Count);
        } catch (const EComboOverflow&) {
            ReportOverflow();
            NewCount = 0;
        }
    } else {
        NewCount = CountOf(Row.Count);
    }
    Count = NewCount;
    // count + 1 wraps rather than overflowing.
    SelectionRank =
        Row.Direction == TDirection::Descending ? static_cast<int64_t>(static_cast<uint64_t>(Count) + 1) : 0;
}

// ---- steps, past their cheap case -------------------------------------------------------
// A refused set-up (N = R = 0) is never to be stepped; the guards on R == 0 make such a
// step return false instead of reading before the arrays.

// Past the last value at position R: the rightmost position that can still rise (one not
// followed by a run of consecutive values) rises by 1, and the positions after it continue
// from it in steps of 1.
bool TComboSet::CarrySubset() {
    if (R == 0) return false;
    int64_t* S = Selected;
    const int64_t n = N, r = R;
    if (S[1] > n - r) return false;  // N-R+1, ..., N was the last
    int64_t c = r;
    while (c >= 2 && S[c] - S[c - 1] == 1) --c;
    if (c < 2) return false;  // not reached from a state the kind produces
    ++S[c - 1];
    for (int64_t j = c; j <= r; ++j) S[j] = S[j - 1] + 1;
    return true;
}

// The rightmost position more than 1 above its left neighbour (position 0 holding 0) falls
// by 1; the positions after it take the largest values, N-R+j at position j.
bool TComboSet::PreviousSubset() {
    int64_t* S = Selected;
    const int64_t n = N, r = R;
    int64_t c = r;
    while (c >= 1 && S[c] - S[c - 1] == 1) --c;
    if (c < 1) return false;  // 1, 2, ..., R
    --S[c];
    for (int64_t j = c + 1; j <= r; ++j) S[j] = n - r + j;
    return true;
}

// The leftmost position not followed by its value + 1 rises by 1; the positions before it
// fall back to 1, 2, ...
bool TComboSet::NextSubsetColex() {
    if (R == 0) return false;
    int64_t* S = Selected;
    const int64_t n = N, r = R;
    if (S[1] > n - r) return false;  // N-R+1, ..., N was the last
    int64_t c = 1;
    while (c < r && S[c + 1] - S[c] == 1) {
        S[c] = c;
        ++c;
    }
    ++S[c];
    return true;
}

// The leftmost position above its own index falls by 1; the positions before it take the
// values just below it.
bool TComboSet::PreviousSubsetColex() {
    int64_t* S = Selected;
    const int64_t r = R;
    if (S[r] <= r) return false;  // 1, 2, ..., R
    int64_t c = 1;
    while (S[c] == c) ++c;  // ends at R at the latest, since Selected[R] > R
    --S[c];
    for (int64_t j = c - 1; j >= 1; --j) S[j] = S[j + 1] - 1;
    return true;
}

// No free value lies above Selected[R] (the cheap case, inline in NextOrderedDistinct,
// which also makes sure of N <= MaxN and R <= N): positions are released from the right
// until one can take a larger free value; the positions after it are refilled with the
// smallest free values, in increasing order.
bool TComboSet::CarryArrangement() {
    int64_t* S = Selected;
    int64_t* U = Used;
    const int64_t n = N, r = R;
    int64_t p = r;
    for (;;) {
        // No free value above Selected[p]: release it and move left.
        if (p <= 1) return false;
        U[S[p]] = 0;
        --p;
        // The smallest free value above Selected[p] takes its place.
        int64_t v = S[p] + 1;
        while (v <= n && U[v] != 0) ++v;
        if (v <= n) {
            U[S[p]] = 0;
            U[v] = 1;
            S[p] = v;
            break;
        }
    }
    // Fill p+1..R with the smallest free values, increasing; the search for the next one
    // goes on above the last one placed.
    int64_t v = 1;
    for (int64_t j = p + 1; j <= r; ++j) {
        while (v <= n && U[v] != 0) ++v;
        if (v > n) return false;  // not reached from an ordered-distinct state
        U[v] = 1;
        S[j] = v;
        ++v;
    }
    return true;
}

// The mirror of the ascending step: from the right, the first position that can take a
// smaller free value does, and the positions after it are refilled with the largest free
// values, in decreasing order.
bool TComboSet::PreviousArrangement() {
    if (N > MaxN || R > N) return false;  // not an ordered-distinct state
    int64_t* S = Selected;
    int64_t* U = Used;
    const int64_t n = N, r = R;
    int64_t p = r;
    for (;;) {
        // The largest free value below Selected[p] takes its place.
        int64_t v = S[p] - 1;
        while (v >= 1 && U[v] != 0) --v;
        if (v >= 1) {
            U[S[p]] = 0;
            U[v] = 1;
            S[p] = v;
            break;
        }
        // None: release it and move left.
        if (p <= 1) return false;
        U[S[p]] = 0;
        --p;
    }
    // Fill p+1..R with the largest free values, decreasing.
    int64_t v = n;
    for (int64_t j = p + 1; j <= r; ++j) {
        while (v >= 1 && U[v] != 0) --v;
        if (v < 1) return false;  // not reached from an ordered-distinct state
        U[v] = 1;
        S[j] = v;
        --v;
    }
    return true;
}

// Position R holds N: the trailing run of N gives way, the position before it rises by 1
// and the run starts again at 1.
bool TComboSet::CarryTuple() {
    if (R == 0) return false;
    int64_t* S = Selected;
    const int64_t r = R;
    const int64_t Last = S[r];
    int64_t c = r;
    while (c > 1 && S[c - 1] == Last) --c;  // the trailing run c..R
    if (c == 1) return false;               // every position holds N
    ++S[c - 1];
    for (int64_t j = c; j <= r; ++j) S[j] = 1;
    return true;
}

// Position R holds 1: the trailing run of 1 gives way, the position before it falls by 1
// and the run starts again at N.
bool TComboSet::BorrowTuple() {
    if (R == 0) return false;
    int64_t* S = Selected;
    const int64_t n = N, r = R;
    const int64_t Last = S[r];
    int64_t c = r;
    while (c > 1 && S[c - 1] == Last) --c;  // the trailing run c..R
    if (c == 1) return false;               // every position holds 1
    --S[c - 1];
    for (int64_t j = c; j <= r; ++j) S[j] = n;
    return true;
}

// Position R holds N: the position before the trailing run of N rises by 1, and the run
// takes its new value, so the sequence stays non-decreasing.
bool TComboSet::CarryMultiset() {
    if (R == 0) return false;
    int64_t* S = Selected;
    const int64_t n = N, r = R;
    if (S[1] >= n) return false;  // every position holds N
    const int64_t Last = S[r];
    int64_t c = r;
    while (c > 1 && S[c - 1] == Last) --c;  // the trailing run c..R
    if (c < 2) return false;                // not reached from a state the kind produces
    const int64_t Value = ++S[c - 1];
    for (int64_t j = c; j <= r; ++j) S[j] = Value;
    return true;
}

// The trailing run's first position falls by 1 and the positions after it take N.
bool TComboSet::PreviousMultiset() {
    if (R == 0) return false;
    int64_t* S = Selected;
    const int64_t n = N, r = R;
    const int64_t Last = S[r];
    int64_t c = r;
    while (c > 1 && S[c - 1] == Last) --c;  // the trailing run c..R
    if (c == 1 && S[1] <= 1) return false;  // every position holds 1
    --S[c];
    for (int64_t j = c + 1; j <= r; ++j) S[j] = n;
    return true;
}
