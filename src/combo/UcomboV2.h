// TComboSet: the combination generator. It sets up and steps through selections of R
// values out of 1..N in twelve kinds.
//
// Sets up and steps through the selections of R values out of 1..N in twelve kinds: with
// or without repetition, ordered or unordered, ascending or descending. The object holds
// fixed arrays only and allocates nothing after it is created; every step works in place.
//
// Calling order: Prepare; SelectionCount whenever wanted; then NextSelection (or, after an
// skOrderedDistinct set-up, NextOrderedDistinct) until it returns false, reading
// Selected[1..R] after each true result.
#pragma once

#include <cstdint>
#include <stdexcept>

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
    int64_t Used[MaxN + 2] = {};      // in-use flag per value (kinds 1 and 3 only)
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

    // Step E on the current state whatever Kind holds; SelectionRank is left alone. Where no ordered-distinct state can exist (N above MaxN, or R above
    // N, which only another kind's set-up gives) it returns false and changes nothing.
    inline bool NextOrderedDistinct();

private:
    static int64_t Binomial(int64_t n, int64_t k);
    static int64_t Factorial(int64_t k);
    void ReportOverflow();

    // The parts of steps A..J after their cheap first case (which is inline below).
    bool StepUnorderedDistinct();            // A, from its step 2
    bool StepUnorderedDistinctDown();        // B
    bool StepUnorderedDistinctColex();       // C
    bool StepUnorderedDistinctColexDown();   // D
    bool StepOrderedDistinctCarry();         // E, from its step 4 at p = R
    bool StepOrderedDistinctDown();          // F
    bool StepOrderedRepeat();                // G, from its step 2
    bool StepOrderedRepeatDown();            // H, from its step 2
    bool StepUnorderedRepeat();              // I, from its step 2
    bool StepUnorderedRepeatDown();          // J
};

// The program's one instance per thread (windows solving on separate threads must not share
// it), constant-initialised (all fields 0) before the thread runs.
extern thread_local TComboSet SharedComboSet;

// ---- inline steps -------------------------------------------------------------------

inline bool TComboSet::NextOrderedDistinct() {
    // Not an ordered-distinct state (only after a set-up of another kind): no step.
    if (N > MaxN || R > N) return false;
    // Step E, steps 1-3 at p = R: the smallest free value above Selected[R].
    int64_t& Last = Selected[R];
    for (int64_t v = Last + 1; v <= N; ++v) {
        if (Used[v] == 0) {
            Used[Last] = 0;
            Used[v] = 1;
            Last = v;
            return true;
        }
    }
    return StepOrderedDistinctCarry();
}

inline bool TComboSet::NextSelection() {
    bool Result;
    bool Up = true;
    switch (Kind) {
    case skUnorderedDistinct:  // A
        if (Selected[R] < N) {
            ++Selected[R];
            Result = true;
        } else {
            Result = StepUnorderedDistinct();
        }
        break;
    case skOrderedDistinct:  // E
        Result = NextOrderedDistinct();
        break;
    case skUnorderedDistinctDown:  // B
        Result = StepUnorderedDistinctDown();
        Up = false;
        break;
    case skOrderedDistinctDown:  // F
        Result = StepOrderedDistinctDown();
        Up = false;
        break;
    case skUnorderedDistinctColex:  // C
        Result = StepUnorderedDistinctColex();
        break;
    case skUnorderedDistinctColexDown:  // D
        Result = StepUnorderedDistinctColexDown();
        Up = false;
        break;
    case skOrderedRepeatAlias:
    case skOrderedRepeat:  // G
        if (Selected[R] < N) {
            ++Selected[R];
            Result = true;
        } else {
            Result = StepOrderedRepeat();
        }
        break;
    case skOrderedRepeatDown:  // H
        if (Selected[R] > 1) {
            --Selected[R];
            Result = true;
        } else {
            Result = StepOrderedRepeatDown();
        }
        Up = false;
        break;
    case skUnorderedRepeat:
    case skUnorderedRepeatAlias:  // I
        if (Selected[R] < N) {
            ++Selected[R];
            Result = true;
        } else {
            Result = StepUnorderedRepeat();
        }
        break;
    case skUnorderedRepeatDown:  // J
        Result = StepUnorderedRepeatDown();
        Up = false;
        break;
    default:
        return false;
    }
    // Moved in unsigned arithmetic: wraps instead of undefined overflow.
    SelectionRank = static_cast<int64_t>(static_cast<uint64_t>(SelectionRank) + (Up ? 1u : ~uint64_t{0}));
    return Result;
}
