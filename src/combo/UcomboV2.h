// TComboSet: the combination generator. It sets up and steps through the selections of R
// values out of 1..N in twelve kinds: with or without repetition, ordered or unordered,
// ascending or descending. The object holds fixed arrays only and allocates nothing after
// it is created; every step works in place.
//
// Calling order: Prepare; SelectionCount whenever wanted; then NextSelection (or, after an
// skOrderedDistinct set-up, NextOrderedDistinct) until it returns false, reading
// Selected[1..R] after each true result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <type_traits>

// Stored in one byte. A value outside 0..11 may be passed (static_cast): it gets the
// starting state of kind 0, the count 0, and no step.
enum TSelectionKind : uint8_t {
    skUnorderedDistinct = 0,
    skOrderedDistinct = 1,
    skUnorderedDistinctDown = 2,
    skOrderedDistinctDown = 3,
    skUnorderedDistinctColex = 4,
    skUnorderedDistinctColexDown = 5,
    skOrderedRepeatAlias = 6,
    skOrderedRepeat = 7,
    skOrderedRepeatDown = 8,
    skUnorderedRepeat = 9,
    skUnorderedRepeatAlias = 10,
    skUnorderedRepeatDown = 11,
};

inline constexpr int MaxN = 600;

// ---- the kinds, one row each ----------------------------------------------------------

// Where SelectionRank starts and which way it moves: an ascending kind counts it up from
// 0, a descending one down from count + 1.
enum class TDirection : uint8_t { Ascending, Descending };

// The state Prepare leaves, one step before the first selection (positions not named
// hold 0).
enum class TStart : uint8_t {
    BelowFirstSubset,       // 1, 2, ..., R-1, then R-1: one step from 1, 2, ..., R
    BelowFirstArrangement,  // 0, then N, N-1, ..., N-R+2, every value held marked in use
    AboveLastSubset,        // N-R+1, ..., N-1, then N+1: one step from N-R+1, ..., N
    AboveLastArrangement,   // N, N-1, ..., N-R+2 marked in use, then N+1
    BelowFirstSubsetColex,  // 0, 1, ..., R-1
    AboveLastSubsetColex,   // 1, 2, ..., R-1, then N+1
    BelowAllOnes,           // 1, ..., 1, then 0
    AboveAllNs,             // N, ..., N, then N+1
};

// How many selections the kind has.
enum class TCountRule : uint8_t {
    None,          // a kind outside 0..11: 0
    Subsets,       // C(N, R)
    Arrangements,  // R! x C(N, R), with R! taken as 1 above 20! and the product wrapping
    Tuples,        // N to the power R
    Multisets,     // C(N + R - 1, R)
};

// What one step does to the current selection.
enum class TStep : uint8_t {
    None,                 // a kind outside 0..11: false at once
    NextSubset,           // increasing sequences, lexicographic order
    PreviousSubset,       // the same, backwards
    NextSubsetColex,      // increasing sequences, colexicographic order
    PreviousSubsetColex,  // the same, backwards
    NextArrangement,      // distinct values in any order, lexicographic order
    PreviousArrangement,  // the same, backwards
    NextTuple,            // any values (an odometer, last position fastest)
    PreviousTuple,        // the same, backwards
    NextMultiset,         // non-decreasing sequences, lexicographic order
    PreviousMultiset,     // the same, backwards
};

struct TKindRow {
    TSelectionKind Kind;
    TDirection Direction;
    bool Ordered;  // a selection is a sequence of values, not a set (clamps N to MaxN)
    bool Repeats;  // a value may stand in several positions (keeps an R above N)
    TStart Start;
    TCountRule Count;
    TStep Step;
};

inline constexpr TKindRow SelectionKinds[12] = {
    // kind                        direction                ordered repeats start                          count step
    {skUnorderedDistinct, TDirection::Ascending, false, false, TStart::BelowFirstSubset, TCountRule::Subsets,
     TStep::NextSubset},
    {skOrderedDistinct, TDirection::Ascending, true, false, TStart::BelowFirstArrangement, TCountRule::Arrangements,
     TStep::NextArrangement},
    {skUnorderedDistinctDown, TDirection::Descending, false, false, TStart::AboveLastSubset, TCountRule::Subsets,
     TStep::PreviousSubset},
    {skOrderedDistinctDown, TDirection::Descending, true, false, TStart::AboveLastArrangement, TCountRule::Arrangements,
     TStep::PreviousArrangement},
    {skUnorderedDistinctColex, TDirection::Ascending, false, false, TStart::BelowFirstSubsetColex, TCountRule::Subsets,
     TStep::NextSubsetColex},
    {skUnorderedDistinctColexDown, TDirection::Descending, false, false, TStart::AboveLastSubsetColex,
     TCountRule::Subsets, TStep::PreviousSubsetColex},
    {skOrderedRepeatAlias, TDirection::Ascending, true, true, TStart::BelowAllOnes, TCountRule::Tuples,
     TStep::NextTuple},
    {skOrderedRepeat, TDirection::Ascending, true, true, TStart::BelowAllOnes, TCountRule::Tuples, TStep::NextTuple},
    {skOrderedRepeatDown, TDirection::Descending, true, true, TStart::AboveAllNs, TCountRule::Tuples,
     TStep::PreviousTuple},
    {skUnorderedRepeat, TDirection::Ascending, false, true, TStart::BelowAllOnes, TCountRule::Multisets,
     TStep::NextMultiset},
    {skUnorderedRepeatAlias, TDirection::Ascending, false, true, TStart::BelowAllOnes, TCountRule::Multisets,
     TStep::NextMultiset},
    {skUnorderedRepeatDown, TDirection::Descending, false, true, TStart::AboveAllNs, TCountRule::Multisets,
     TStep::PreviousMultiset},
};

// A kind value outside 0..11: clamped as the ordered distinct kinds are, started as kind
// 0, with no selection.
inline constexpr TKindRow OutsideKind = {skUnorderedDistinct,      TDirection::Ascending, true,       false,
                                         TStart::BelowFirstSubset, TCountRule::None,      TStep::None};

constexpr const TKindRow& KindRow(TSelectionKind K) {
    return static_cast<size_t>(K) < std::size(SelectionKinds) ? SelectionKinds[K] : OutsideKind;
}

static_assert(
    [] {
        for (size_t K = 0; K < std::size(SelectionKinds); ++K)
            if (SelectionKinds[K].Kind != K) return false;
        return true;
    }(),
    "one row per kind, in the order of the ordinals");

// ---- the object -----------------------------------------------------------------------

// The overflow error that Prepare passes to its caller.
class EComboOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// Shared by every TComboSet instance of a thread: between steps the 1-based rank of the current
// selection in the ascending order of its kind's family.
extern thread_local int64_t SelectionRank;

class TComboSet {
public:
    // Fields in their fixed order. N, R, Kind, Used and Selected are readable by
    // clients; only Prepare and the steps are to write them.
    uint16_t N = 0;  // values run from 1 to N
    uint16_t R = 0;  // number of positions in a selection

private:
    int64_t Count = 0;  // number of selections of the current set-up (SelectionCount)

public:
    TSelectionKind Kind = skUnorderedDistinct;
    int64_t Used[MaxN + 2] = {};      // in-use flag per value (the ordered distinct kinds only)
    int64_t Selected[MaxN + 3] = {};  // positions 1..R: the selection; 0 and R+1.. hold 0

    constexpr TComboSet() = default;

    // Sets up the kind for R values out of 1..N; replaces any previous set-up. May show
    // the overflow message; may throw EComboOverflow.
    void Prepare(uint16_t NewR, uint16_t NewN, TSelectionKind NewKind);

    int64_t SelectionCount() const { return Count; }

    // The step of the current Kind, then SelectionRank moves by 1 (up for an ascending
    // kind, down for a descending one) whatever the step returned. A kind outside 0..11
    // returns false and changes nothing.
    inline bool NextSelection();

    // The ordered distinct step on the current state whatever Kind holds; SelectionRank
    // is left alone. Where no ordered distinct state can exist (N above MaxN, or R above
    // N, which only another kind's set-up gives) it returns false and changes nothing.
    inline bool NextOrderedDistinct();

private:
    static int64_t Binomial(int64_t n, int64_t k);
    static int64_t Factorial(int64_t k);
    void ReportOverflow();
    void WriteStart(TStart Start);
    int64_t CountOf(TCountRule Rule) const;

    // The steps, each past its cheap case (only position R changes), which is inline
    // below: most calls end there.
    bool CarrySubset();          // raise the last position that can rise, refill after it
    bool PreviousSubset();       // lower the last position above its left neighbour + 1
    bool NextSubsetColex();      // raise the first position below its right neighbour - 1
    bool PreviousSubsetColex();  // lower the first position above its own index
    bool CarryArrangement();     // release the last position, raise the one before it
    bool PreviousArrangement();  // the next smaller free value, from the right
    bool CarryTuple();           // a run of N at the end: the position before it rises
    bool BorrowTuple();          // a run of 1 at the end: the position before it falls
    bool CarryMultiset();        // a run of N at the end: rises with the position before
    bool PreviousMultiset();     // lower the run at the end, fill after it with N

    // The layout is part of the object's interface (fields in this order, arrays of fixed
    // size): checked where a member's body sees the whole class, private fields included.
    static constexpr bool LayoutHolds();
};

// The program's one instance per thread (windows solving on separate threads must not share
// it), constant-initialised (all fields 0) before the thread runs.
extern thread_local TComboSet SharedComboSet;

static_assert(sizeof(TSelectionKind) == 1);
static_assert(std::is_same_v<std::underlying_type_t<TSelectionKind>, uint8_t>);
static_assert(MaxN == 600);

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // mixed access: offsetof still exact here
#endif
constexpr bool TComboSet::LayoutHolds() {
    static_assert(std::is_same_v<decltype(N), uint16_t> && std::is_same_v<decltype(R), uint16_t>);
    static_assert(std::is_same_v<decltype(Count), int64_t>);
    static_assert(std::is_same_v<decltype(Kind), TSelectionKind>);
    static_assert(std::is_same_v<decltype(Used), int64_t[602]>);
    static_assert(std::is_same_v<decltype(Selected), int64_t[603]>);
    static_assert(offsetof(TComboSet, N) < offsetof(TComboSet, R));
    static_assert(offsetof(TComboSet, R) < offsetof(TComboSet, Count));
    static_assert(offsetof(TComboSet, Count) < offsetof(TComboSet, Kind));
    static_assert(offsetof(TComboSet, Kind) < offsetof(TComboSet, Used));
    static_assert(offsetof(TComboSet, Used) + sizeof(Used) <= offsetof(TComboSet, Selected));
    return true;
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// ---- inline steps -------------------------------------------------------------------

inline bool TComboSet::NextOrderedDistinct() {
    // Not an ordered distinct state (only after a set-up of another kind): no step.
    if (N > MaxN || R > N) return false;
    // The cheap case: the smallest free value above Selected[R] takes its place.
    int64_t& Last = Selected[R];
    for (int64_t v = Last + 1; v <= N; ++v) {
        if (Used[v] == 0) {
            Used[Last] = 0;
            Used[v] = 1;
            Last = v;
            return true;
        }
    }
    return CarryArrangement();
}

inline bool TComboSet::NextSelection() {
    const TKindRow& Row = KindRow(Kind);
    bool Result;
    switch (Row.Step) {
        case TStep::NextSubset:
            if (Selected[R] < N) {
                ++Selected[R];
                Result = true;
            } else {
                Result = CarrySubset();
            }
            break;
        case TStep::NextArrangement:
            Result = NextOrderedDistinct();
            break;
        case TStep::PreviousSubset:
            Result = PreviousSubset();
            break;
        case TStep::PreviousArrangement:
            Result = PreviousArrangement();
            break;
        case TStep::NextSubsetColex:
            Result = NextSubsetColex();
            break;
        case TStep::PreviousSubsetColex:
            Result = PreviousSubsetColex();
            break;
        case TStep::NextTuple:
            if (Selected[R] < N) {
                ++Selected[R];
                Result = true;
            } else {
                Result = CarryTuple();
            }
            break;
        case TStep::PreviousTuple:
            if (Selected[R] > 1) {
                --Selected[R];
                Result = true;
            } else {
                Result = BorrowTuple();
            }
            break;
        case TStep::NextMultiset:
            if (Selected[R] < N) {
                ++Selected[R];
                Result = true;
            } else {
                Result = CarryMultiset();
            }
            break;
        case TStep::PreviousMultiset:
            Result = PreviousMultiset();
            break;
        case TStep::None:
        default:
            return false;
    }
    // Moved in unsigned arithmetic: wraps instead of undefined overflow.
    SelectionRank = static_cast<int64_t>(static_cast<uint64_t>(SelectionRank) +
                                         (Row.Direction == TDirection::Ascending ? 1u : ~uint64_t{0}));
    return Result;
}
