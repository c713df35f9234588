#include "combo/UcomboV2.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/Services.h"

constinit thread_local int64_t SelectionRank = 0;
constinit thread_local TComboSet SharedComboSet;

namespace {

// Kinds that keep an N above MaxN (step 1 of Prepare).
constexpr bool KeepsLargeN(TSelectionKind K) {
    return K == skUnorderedDistinct || K == skUnorderedDistinctDown || K == skUnorderedDistinctColex ||
           K == skUnorderedDistinctColexDown;
}

// The repetition kinds 6..11, which keep an R above N (step 2 of Prepare).
constexpr bool KeepsLargeR(TSelectionKind K) { return K >= skOrderedRepeatAlias && K <= skUnorderedRepeatDown; }

// Kinds whose SelectionRank counts down from count + 1 (step 7 of Prepare).
constexpr bool IsDescending(TSelectionKind K) {
    return K == skUnorderedDistinctDown || K == skOrderedDistinctDown || K == skUnorderedDistinctColexDown ||
           K == skOrderedRepeatDown || K == skUnorderedRepeatDown;
}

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
    static constexpr int64_t Table[21] = {
        1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600,
        6227020800, 87178291200, 1307674368000, 20922789888000, 355687428096000,
        6402373705728000, 121645100408832000, 2432902008176640000};
    return (k >= 0 && k <= 20) ? Table[k] : 1;
}

void TComboSet::ReportOverflow() {
    ShowMessage("Values for N, R, and selected type exceed max values");
    N = 0;
    R = 0;
}

void TComboSet::Prepare(uint16_t NewR, uint16_t NewN, TSelectionKind NewKind) {
    // 1. N
    N = NewN;
    if (N == 0)
        N = 1;
    else if (N > MaxN && !KeepsLargeN(NewKind))
        N = MaxN;
    // 2. R
    R = NewR;
    if (R == 0)
        R = 1;
    else if (!KeepsLargeR(NewKind) && R > N)
        R = N;
    // 3. Kind
    Kind = NewKind;
    // 4. Clear both arrays.
    std::memset(Used, 0, sizeof Used);
    std::memset(Selected, 0, sizeof Selected);
    // 5. Refuse an R beyond capacity, or write the starting state (one step before the first
    //    selection).
    if (R > MaxN + 1) {
        ReportOverflow();
    } else {
        const int64_t n = N, r = R;
        int64_t* S = Selected;
        switch (Kind) {
        case skOrderedDistinct:  // 0, N, N-1, ..., N-R+2; every held value marked
            Used[0] = 1;
            for (int64_t i = 2; i <= r; ++i) {
                S[i] = n - i + 2;
                Used[S[i]] = 1;
            }
            break;
        case skUnorderedDistinctDown:  // N-R+1, ..., N, then position R raised by 1
            for (int64_t i = 1; i <= r; ++i) S[i] = n - r + i;
            ++S[r];
            break;
        case skOrderedDistinctDown:  // N, N-1, ..., N-R+2 (marked), then N+1
            for (int64_t i = 1; i < r; ++i) {
                S[i] = n - i + 1;
                Used[S[i]] = 1;
            }
            S[r] = n + 1;
            break;
        case skUnorderedDistinctColex:  // 0, 1, ..., R-1
            for (int64_t i = 1; i <= r; ++i) S[i] = i - 1;
            break;
        case skUnorderedDistinctColexDown:  // 1, 2, ..., R-1, then N+1
            for (int64_t i = 1; i < r; ++i) S[i] = i;
            S[r] = n + 1;
            break;
        case skOrderedRepeatAlias:
        case skOrderedRepeat:
        case skUnorderedRepeat:
        case skUnorderedRepeatAlias:  // 1, ..., 1, then 0
            for (int64_t i = 1; i < r; ++i) S[i] = 1;
            break;
        case skOrderedRepeatDown:
        case skUnorderedRepeatDown:  // N, ..., N, then N+1
            for (int64_t i = 1; i < r; ++i) S[i] = n;
            S[r] = n + 1;
            break;
        case skUnorderedDistinct:
        default:  // 1, 2, ..., R-1, then R-1 (also for a kind outside 0..11)
            for (int64_t i = 1; i < r; ++i) S[i] = i;
            S[r] = r - 1;
            break;
        }
    }
    // 6. The count, from the current N and R. An overflow error leaves the count and
    //    SelectionRank as they were.
    int64_t NewCount = 0;
    switch (Kind) {
    case skUnorderedDistinct:
    case skUnorderedDistinctDown:
    case skUnorderedDistinctColex:
    case skUnorderedDistinctColexDown:
        NewCount = Binomial(N, R);
        break;
    case skOrderedDistinct:
    case skOrderedDistinctDown: {
        const int64_t f = Factorial(R);
        int64_t c = 0;
        bool Overflow = false;
        try {
            c = Binomial(N, R);
        } catch (const EComboOverflow&) {
            Overflow = true;
        }
        if (Overflow) {
            ReportOverflow();
            NewCount = 0;
        } else {
            // Wraps in 64 bits, no overflow test.
            NewCount = static_cast<int64_t>(static_cast<uint64_t>(c) * static_cast<uint64_t>(f));
        }
        break;
    }
    case skOrderedRepeatAlias:
    case skOrderedRepeat:
    case skOrderedRepeatDown:
        NewCount = PowerCount(N, R);
        break;
    case skUnorderedRepeat:
    case skUnorderedRepeatAlias:
    case skUnorderedRepeatDown:
        NewCount = Binomial(static_cast<int64_t>(N) + R - 1, R);
        break;
    default:
        NewCount = 0;
        break;
    }
    Count = NewCount;
    // 7. SelectionRank (count + 1 wraps rather than overflowing).
    SelectionRank = IsDescending(Kind) ? static_cast<int64_t>(static_cast<uint64_t>(Count) + 1) : 0;
}

// ---- steps, beyond their cheap first case ----------------------------------------------
// A refused set-up (N = R = 0) is never to be stepped; the guards on R == 0 make such a
// step return false instead of reading before the arrays.

// A, steps 2 and 3.
bool TComboSet::StepUnorderedDistinct() {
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

// B.
bool TComboSet::StepUnorderedDistinctDown() {
    int64_t* S = Selected;
    const int64_t n = N, r = R;
    int64_t c = r;
    while (c >= 1 && S[c] - S[c - 1] == 1) --c;
    if (c < 1) return false;  // 1, 2, ..., R
    --S[c];
    for (int64_t j = c + 1; j <= r; ++j) S[j] = n - r + j;
    return true;
}

// C.
bool TComboSet::StepUnorderedDistinctColex() {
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

// D.
bool TComboSet::StepUnorderedDistinctColexDown() {
    int64_t* S = Selected;
    const int64_t r = R;
    if (S[r] <= r) return false;  // 1, 2, ..., R
    int64_t c = 1;
    while (S[c] == c) ++c;  // ends at R at the latest, since Selected[R] > R
    --S[c];
    for (int64_t j = c - 1; j >= 1; --j) S[j] = S[j + 1] - 1;
    return true;
}

// E, from step 4 at p = R (steps 1-3 at p = R are inline in NextOrderedDistinct, which
// also guarantees N <= MaxN and R <= N).
bool TComboSet::StepOrderedDistinctCarry() {
    int64_t* S = Selected;
    int64_t* U = Used;
    const int64_t n = N, r = R;
    int64_t p = r;
    for (;;) {
        // 4. No free value above Selected[p].
        if (p <= 1) return false;
        U[S[p]] = 0;
        --p;
        // 2. The smallest free value above Selected[p].
        int64_t v = S[p] + 1;
        while (v <= n && U[v] != 0) ++v;
        if (v <= n) {  // 3.
            U[S[p]] = 0;
            U[v] = 1;
            S[p] = v;
            break;
        }
    }
    // 5. Fill p+1..R with the smallest free values, increasing; the search for the next
    //    one goes on above the last one placed.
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

// F.
bool TComboSet::StepOrderedDistinctDown() {
    if (N > MaxN || R > N) return false;  // not an ordered-distinct state
    int64_t* S = Selected;
    int64_t* U = Used;
    const int64_t n = N, r = R;
    int64_t p = r;
    for (;;) {
        // 2. The largest free value below Selected[p].
        int64_t v = S[p] - 1;
        while (v >= 1 && U[v] != 0) --v;
        if (v >= 1) {  // 3.
            U[S[p]] = 0;
            U[v] = 1;
            S[p] = v;
            break;
        }
        // 4.
        if (p <= 1) return false;
        U[S[p]] = 0;
        --p;
    }
    // 5. Fill p+1..R with the largest free values, decreasing.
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

// G, steps 2 and 3.
bool TComboSet::StepOrderedRepeat() {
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

// H, steps 2 and 3.
bool TComboSet::StepOrderedRepeatDown() {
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

// I, steps 2 and 3.
bool TComboSet::StepUnorderedRepeat() {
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

// J.
bool TComboSet::StepUnorderedRepeatDown() {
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
