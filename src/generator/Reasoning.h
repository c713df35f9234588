// The reasoning engine: the deductions a person makes on a puzzle, at the four levels of
// technique, found one small step at a time in the order a person meets them. A rating is
// the hardest level on the path these steps take from the empty board (GradePuzzle), and
// an explanation says the step this engine finds for the board in words (zk_explain), so a
// rating and the explanation of its path are one and the same path.
//
// Where only a level is wanted and no step is said, THumanSolver (HumanSolver.h) runs the
// same levels to the end at once: the generator's drafts and the outcome of an assumption
// of level 4. The tests hold the two to the same level on generated puzzles of every
// level and size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "generator/CageFillings.h"

namespace zkgen {

// What a step works on: every cell's candidates, and which cells hold a value.
struct TReasonState {
    int N = 0;
    std::vector<TDomain> D;
    std::vector<char> Placed;
    // The values already placed in a line (rows 0..N-1, then columns).
    TDomain PlacedIn(int Line) const {
        TDomain Out = 0;
        for (int K = 0; K < N; ++K) {
            const size_t C = static_cast<size_t>(LineCell(N, Line, K));
            if (Placed[C]) Out |= D[C];
        }
        return Out;
    }
};

enum class TDeductionRule {
    OnlyValue,     // a cell with one value left
    LastPlace,     // a value with one place left in a line
    CageFillings,  // the fillings of a cage narrow (or decide) its cells
    CageLine,      // values every filling puts in a line leave the rest of it
    NakedSubset,   // k cells of a line holding only k values
    HiddenSubset,  // k values of a line with only k places
    Trial,         // an assumption that ends in a contradiction
    TrialSolves,   // an assumption that solves the puzzle through the fillings and singles
    Guess,         // trial and error with no contradiction: the value that leads on
};

// The first contradiction an assumption followed with the fillings and singles runs into.
struct TContradiction {
    enum TKind { None, NoValueLeft, NoPlaceInLine, NoFillingLeft, CellNeedsTwo };
    TKind Kind = None;
    int Cell = -1, Line = -1, Cage = -1;
    int ValueA = 0, ValueB = 0;
};

struct TDeduction {
    int32_t Level = 0;
    TDeductionRule Rule = TDeductionRule::OnlyValue;
    // A decided cell and its value; -1 when the step narrows candidates instead.
    int Cell = -1, Value = 0;
    // The cells whose candidates it narrows, with the values each keeps.
    std::vector<int> Narrowed;
    std::vector<TDomain> Kept;
    int Cage = -1;  // the cage it reads
    int Line = -1;  // the row (0..N-1) or column (N..2N-1) it reasons about
    // A naked subset's cells, a hidden subset's places.
    std::vector<int> Subset;
    // A subset's values; the values a cage binds to a line.
    TDomain Values = 0;
    // The values a naked subset takes from the rest of its line.
    TDomain Taken = 0;
    // The cells a cage's fillings narrow or decide, as indices into the cage.
    std::vector<size_t> CageTargets;
    bool ByLines = false;  // an only value whose row and column hold every other value
    // Trial and error: the assumption, and what it runs into.
    int AssumedCell = -1, AssumedValue = 0;
    TContradiction Why;
};

// Called while a step is looked for: Tick in the inner loops, Now before each assumption.
// Either may end the look by throwing.
struct TReasonClock {
    std::function<void()> Tick, Now;
};

// The values each cell of a cage takes in some filling that fits Domains (by cage cell),
// and whether any filling does; Visit, when set, sees every such filling.
struct TCageFit {
    TDomain Support[MaxCells] = {};
    bool Any = false;
};
TCageFit FitCage(const TCageShape& Cage, const TDomain* Domains, const TReasonClock& Clock,
                 const std::function<void(const TDomain*)>& Visit = {});

// For each wide slot of the cage, the values every filling that fits Domains places in
// it. False when no filling fits.
bool CageLineMust(const TCageShape& Cage, int N, const TDomain* Domains, TDomain* Must,
                  const std::function<void()>& Tick = {});

class TReasoner {
public:
    // Solution: the puzzle's one solution by cell index, for the guess a person finally makes.
    TReasoner(TPuzzleShape Shape, std::vector<int> Solution);
    ~TReasoner();
    TReasoner(const TReasoner&) = delete;
    TReasoner& operator=(const TReasoner&) = delete;

    // The easiest step for the state, in the order a person meets them: an only value, a
    // cage that decides a cell, a last place, a cage that narrows, a cage bound to a line,
    // subsets from the smallest, then trial and error. None when every cell holds a value.
    // Remembers what it found about the cages and the assumptions that failed, for the
    // next state; so it is not for two threads at once.
    std::optional<TDeduction> Next(const TReasonState& State, const TReasonClock& Clock = {});

    // The state after the step: a decided value is placed and leaves its row and column;
    // narrowed cells keep what the step leaves them.
    static void Apply(TReasonState& State, const TDeduction& Step);

    const TPuzzleShape& Shape() const { return S; }

private:
    TPuzzleShape S;
    std::vector<int> Solution;
    struct TMemo;
    std::unique_ptr<TMemo> Memo;
};

}  // namespace zkgen
