// What every way of searching shares: the scratch board, the cages from the first one
// searched on with their candidates as value bits per line, the values held per line, and
// the tests and writes made on them. The strategies (PlainOrder, MaskSearch,
// LiteralSearch) derive from it; SearchPlan chooses one.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "budget/WorkBudget.h"
#include "model/Puzzle.h"

namespace zksearch {

// Rows are lines 0..15, columns lines 16..31.
constexpr int ColumnLine = 16;
constexpr int MaxMaskN = 15;
constexpr int LineCount = 32;

inline uint16_t ValueBit(uint8_t V) { return V == 0 ? 0 : static_cast<uint16_t>(1u << V); }
inline uint32_t LinesOf(const TCellrec& Cell) { return (1u << Cell.Row) | (1u << (ColumnLine + Cell.Col)); }

// A run of a pool that the search fills once: one allocation for all cages instead of a
// few per cage. While the pool grows the run knows only where it starts; Fix points it
// into the pool once the pool is complete.
template <class T>
struct TSlice {
    T* Data = nullptr;
    uint32_t At = 0, Count = 0;
    size_t size() const { return Count; }
    T& operator[](size_t I) const { return Data[I]; }
    T* begin() const { return Data; }
    T* end() const { return Data + Count; }
    void Open(const std::vector<T>& Pool) { At = static_cast<uint32_t>(Pool.size()), Count = 0; }
    void Close(const std::vector<T>& Pool) { Count = static_cast<uint32_t>(Pool.size()) - At; }
    void Fix(std::vector<T>& Pool) { Data = Pool.data() + At; }
};

struct TSearchCage {
    const TCagerec* Rec = nullptr;
    int32_t CandidateCount = 0;
    TSlice<const uint8_t*> Values;  // per cell of the list, its candidate values
    // The distinct cells, each at its last place in the list (the one whose value stays).
    TSlice<int32_t> DistinctCells;
    // The lines of the cage's cells, and per candidate the value bits it puts on each.
    TSlice<uint8_t> Lines;
    TSlice<uint16_t> LineBits;
    TSlice<uint8_t> RepeatFree;  // per candidate: it repeats no value in a line of its own
    uint32_t LineMask = 0;
    // Cells whose value no later cage overwrites, and the lines they lie on.
    TSlice<int32_t> KeptCells;
    uint32_t KeptLines = 0;
    TSlice<int32_t> Neighbours;  // later cages on a line of a kept cell
    int32_t LastFitting = 0;     // a candidate last seen fitting
};

// Shared by a search and the searches it hands parts of its work to: the clock that keeps
// the window painting during a long search, and the test that may leave out a subtree.
class TSearchPulse {
public:
    // A search longer than this lets the window paint.
    static constexpr std::chrono::milliseconds Quiet{100};
    // Called with the step count after every step; cheap but for one in 1024.
    void Step(int64_t Steps) {
        if ((Steps & 1023) == 0) Look();
        if (Budget.UsedUpBy(Steps)) throw TOutOfBudget{};
    }
    // The steps of a search that counts them here: at the step that uses it up the search
    // gives up by throwing TOutOfBudget. The untraced search runs on one while it takes
    // turns with the subtree oracle (SubtreeOracle.h), the plain order when it measures.
    TWorkBudget Budget;
    struct TOutOfBudget {};
    // Lets the window paint when the search has run long enough.
    void Look();
    // Set by whoever can prove that no solution lies below the cages already placed:
    // called before an untraced search goes down to cage C, with the board as it stands;
    // false leaves the subtree out. Such a test must answer true whenever a solution
    // remains, so that the first solution found stays the plain order's first.
    std::function<bool(const TBoardArray& Board, int32_t C)> MayHoldSolution;

private:
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now(), LastPaint = Start;
};

class TSearchBase {
public:
    virtual ~TSearchBase() = default;
    // Tries cage C from its candidate K on, and the cages after it.
    virtual bool Run(int32_t C, int32_t K) = 0;
    // Counts complete assignments from the first cage, up to Limit; the board keeps nothing.
    int64_t CountAll(int64_t Limit, TBoardArray* FirstFound);
    // For a search that takes over part of another's work: count as that one counts.
    void CountFrom(bool ACounting, int64_t ALimit, TBoardArray* AFirstFound) {
        Counting = ACounting;
        Limit = ALimit;
        Found = 0;
        FirstFound = AFirstFound;
    }
    int64_t FoundCount() const { return Found; }
    int64_t Steps = 0;
    TSearchPulse& Pulse;

protected:
    // The search over cages First..End-1 of the puzzle's list.
    TSearchBase(const TPuzzle& APuzzle, TBoardArray& ABoard, TSearchPulse& APulse, int32_t AFirst, int32_t AEnd);

    // Per cage: its distinct cells, lines, the bits of every candidate, and the cells that
    // keep their value once the cage is placed.
    void BuildLineTables();
    void HoldBoard();

    bool Fits(const TSearchCage& Cage, int32_t K) const {
        if (!Cage.RepeatFree[static_cast<size_t>(K)]) return false;
        const size_t L = Cage.Lines.size();
        const uint16_t* B = Cage.LineBits.Data + static_cast<size_t>(K) * L;
        for (size_t I = 0; I < L; ++I)
            if (Held[Cage.Lines[I]] & B[I]) return false;
        return true;
    }
    bool HasFittingCandidate(TSearchCage& Cage) const;
    bool LiteralDuplicates(const TSearchCage& Cage) const;
    void Write(const TSearchCage& Cage, int32_t K) {
        const TCellList& Cells = Cage.Rec->Cells;
        for (size_t J = 0; J < Cells.size(); ++J)
            Board[static_cast<size_t>(Cells[J].Col)][static_cast<size_t>(Cells[J].Row)] = Cage.Values[J][K];
    }
    void Clear(const TSearchCage& Cage) {
        for (const TCellrec& Cell : Cage.Rec->Cells)
            Board[static_cast<size_t>(Cell.Col)][static_cast<size_t>(Cell.Row)] = 0;
    }
    void Hold(const TSearchCage& Cage, int32_t K) {
        const size_t L = Cage.Lines.size();
        const uint16_t* B = Cage.LineBits.Data + static_cast<size_t>(K) * L;
        for (size_t I = 0; I < L; ++I) Held[Cage.Lines[I]] |= B[I];
    }
    void Release(const TSearchCage& Cage, int32_t K) {
        const size_t L = Cage.Lines.size();
        const uint16_t* B = Cage.LineBits.Data + static_cast<size_t>(K) * L;
        for (size_t I = 0; I < L; ++I) Held[Cage.Lines[I]] &= static_cast<uint16_t>(~B[I]);
    }
    TSearchCage& CageAt(int32_t C) { return Cages[static_cast<size_t>(C)]; }
    uint8_t& BoardAt(int32_t Col, int32_t Row) { return Board[static_cast<size_t>(Col)][static_cast<size_t>(Row)]; }
    uint8_t BoardAt(int32_t Col, int32_t Row) const {
        return Board[static_cast<size_t>(Col)][static_cast<size_t>(Row)];
    }
    // Past the last cage: a solution. Counting, true once enough are found.
    bool Complete() {
        if (!Counting) return true;
        if (++Found == 1 && FirstFound) *FirstFound = Board;
        return Found >= Limit;
    }
    // One step made (c, k), told to the pulse.
    void CountStep() {
        ++Steps;
        Pulse.Step(Steps);
    }
    // A cage that no candidate fits now can never be placed, since what it clashes with
    // stays: then the whole search fails at once (counted as one step).
    bool EveryCageCanFit(int32_t C) {
        for (int32_t D = C; D < CageCount; ++D)
            if (!HasFittingCandidate(CageAt(D))) {
                ++Steps;
                return false;
            }
        return true;
    }
    // The pruning test from outside, when one is set.
    bool MayHoldSolution(int32_t C) const { return !Pulse.MayHoldSolution || Pulse.MayHoldSolution(Board, C); }

    const TPuzzle& Puzzle;
    TBoardArray& Board;
    const int32_t N;
    const int32_t First;
    const int32_t CageCount;
    std::vector<TSearchCage> Cages;
    std::vector<const uint8_t*> ValuePool;
    std::vector<int32_t> IndexPool;
    std::vector<uint8_t> BytePool;
    std::vector<uint16_t> BitPool;
    // Values per line: in mask mode everything placed, in literal mode what stays.
    uint16_t Held[LineCount] = {};

    // Counting.
    bool Counting = false;
    int64_t Limit = 0, Found = 0;
    TBoardArray* FirstFound = nullptr;
};

}  // namespace zksearch
