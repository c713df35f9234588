// The puzzle as the counter and the grader see it: cells numbered row by row, a bit set
// of possible values for every cell, and for every cage the fillings its arithmetic allows.
// Shared by CountSolutions and the grader; not part of any public interface.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "budget/WorkBudget.h"
#include "model/Puzzle.h"
#include "model/ValueBits.h"

namespace zkgen {

// Bit v (1..9) set when the value v is still possible.
using TDomain = uint16_t;

// The most cells a board has, and so the most a cage can have.
constexpr int MaxCells = 81;
// A cage touches at most every row and every column.
constexpr int MaxSlots = 18;

inline int PopCount(TDomain D) { return CountValues(D); }
inline int LowestValue(TDomain D) { return __builtin_ctz(D); }
inline TDomain FullDomain(int N) { return static_cast<TDomain>(((1u << N) - 1u) << 1); }

struct TCageShape {
    std::vector<int> Cells;                   // cell index = row * N + column, in the cage's own order
    std::vector<std::vector<int>> LineMates;  // per cell: earlier cells of the cage in its row or column
    char Op = ' ';
    int32_t Target = 0;
    // Every filling as one value bit per cell, R entries per filling; used when the
    // fillings are few enough to list. Otherwise Listed is false and fillings are
    // enumerated against the current domains each time they are needed.
    bool Listed = false;
    std::vector<TDomain> Fillings;
    int FillingCount = 0;
    // The rows and columns the cage touches, as slots: line index (row r is r, column c is
    // N + c), the slots of each cell's row and column, and each line's cells outside the
    // cage (filled in by AssembleShape).
    std::vector<int> SlotLine;
    std::vector<std::array<uint8_t, 2>> CellSlot;
    std::vector<std::vector<int>> Outside;
    // The slots that hold two cells of the cage or more, with those cells (indices into
    // Cells). Only there can a value be bound to a line without being placed already.
    std::vector<std::pair<size_t, std::vector<size_t>>> WideSlots;
    // A listed cage's fillings as bit sets, one bit per filling in Words words:
    // Has[(J * 10 + V) * Words + W] holds the fillings with value V in cell J.
    int32_t Words = 0;
    std::vector<uint64_t> Has;
    // When not empty, the only fillings a count may use, one bit per filling in Words words.
    std::vector<uint64_t> Allowed;
    const uint64_t* HasValue(size_t J, int V) const {
        return Has.data() + (J * 10 + static_cast<size_t>(V)) * static_cast<size_t>(Words);
    }
};

struct TPuzzleShape {
    int N = 0;
    bool Valid = false;  // every cell in exactly one cage, every cage well formed
    std::vector<TCageShape> Cages;
    std::vector<int> CellCage;   // cage of every cell
    std::vector<TDomain> Start;  // domains before any reasoning
};

// Builds the shape; Valid is false when cages overlap, leave cells out, lie outside the
// board, or have a cell count their operator cannot take.
TPuzzleShape BuildShape(int32_t N, const std::vector<TCagerec>& Cages);

// One cage of the shape, fillings listed when few enough. False when the cage is
// malformed: no cells, a cell outside the board or listed twice, an unknown operator, or a
// cell count its operator cannot take. With Like, a built cage of the same operator and
// target whose cells share rows and columns in the same pattern (the same LineMates), the
// fillings are taken from it instead of being enumerated again: they are the same.
bool BuildCage(int32_t N, const TCagerec& Cage, TCageShape& Out, const TCageShape* Like = nullptr);
// A cage whose fillings are given (R value bits per filling, in their order) instead of
// worked out from its operator, so that a count keeps to exactly those tuples. False when
// the cage has no cells, a cell outside the board, or more fillings than bit sets with
// 16-bit word indices hold (4,194,240).
bool ListedCage(int32_t N, const TCagerec& Cage, std::vector<TDomain> Fillings, TCageShape& Out);
// Sets CellCage, Start and Valid from N and Cages; false when cells overlap or some cell
// is in no cage.
bool AssembleShape(TPuzzleShape& Shape);

// Counts solutions of a built shape up to Limit (0: all), keeping up to Keep of them as
// values by cell index. EveryFewNodes, when set, is called every 256 nodes (a window keeps
// painting by it). With a NodeBudget above 0 the search gives up after that many
// nodes and answers -1.
int64_t CountShape(const TPuzzleShape& Shape, int64_t Limit, size_t Keep, std::vector<std::vector<int>>* Kept,
                   int64_t NodeBudget = 0, const std::function<void()>& EveryFewNodes = {});

// The live fillings of a listed cage are kept as a bit set of Words words, of which only
// those in Range can hold one. These work on one; Before and Now give the domains of the
// cage's cells (in the cage's order) that the live fillings fit and that they must fit
// from now on.
struct TLiveRange {
    uint16_t Lo = 0, Hi = 0;
};
TLiveRange SetAllLive(const TCageShape& Cage, uint64_t* Live);
// Drops the live fillings that no longer fit and narrows the range; false when none is left.
bool FilterLive(const TCageShape& Cage, uint64_t* Live, TLiveRange& Range, const TDomain* Before, const TDomain* Now);
// The values the live fillings give each cell; the live fillings must fit Now. Residue
// (10 entries per cell) remembers where each value was last found, which makes the next
// look quick; any content is valid.
void LiveSupport(const TCageShape& Cage, const uint64_t* Live, TLiveRange Range, const TDomain* Now, TDomain* Support,
                 uint16_t* Residue);
// For each wide slot, the values that every live filling places in it. With Wanted (one
// set per wide slot), only those values are looked for: a caller that narrows the rest of
// each line asks only for the values still open there.
void LiveMust(const TCageShape& Cage, const uint64_t* Live, TLiveRange Range, TDomain* Must,
              const TDomain* Wanted = nullptr);

// The work of the filling walks and the counter's search on this thread, in steps (a
// node of either), within the budget set here (none unless a caller sets one). Past the
// budget every walk ends at once, and what it found is not to be trusted; the caller that
// set the budget asks Over() and throws its answer away.
TWorkBudget& WorkMeter();

// Calls Visit with one value bit per cage cell for every filling of the cage that fits
// the domains; Visit answers false to stop. Answers false when stopped early.
bool ForEachFilling(const TCageShape& Cage, const TDomain* Domains, const std::function<bool(const TDomain*)>& Visit);

// The values each cell of the cage takes in some filling that fits the domains.
// Answers false when no filling fits.
bool CageSupport(const TCageShape& Cage, const TDomain* Domains, TDomain* Support);

// Cell K of a line of an N x N board: lines 0..N-1 are the rows, N..2N-1 the columns.
inline int LineCell(int N, int Line, int K) { return Line < N ? Line * N + K : K * N + (Line - N); }

}  // namespace zkgen
