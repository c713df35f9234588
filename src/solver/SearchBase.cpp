/*
 * Prepares and drives a search that picks one candidate per cage for the cages from First up to
 * CageCount. The constructor ties each cage to its puzzle record and candidate values,
 * BuildLineTables works out which rows and columns each candidate touches, and HoldBoard turns the
 * current board into one bit mask per line. Per-cage lists are spans in shared pools, filled first
 * and given pointers afterwards. CountAll sets the counting state and hands over to Run, while
 * TSearchPulse keeps window messages moving.
 */
#include "solver/SearchBase.h"

#include <algorithm>

#include "platform/Services.h"

namespace zksearch {

void TSearchPulse::Look() {
    const auto Now = std::chrono::steady_clock::now();
    // A few dozen paints a second keep the window alive without slowing the search.
    if (Now - Start < Quiet || Now - LastPaint < std::chrono::milliseconds(40)) return;
    // Stamped before the messages run, so a nested call from a message handler meets the 40 ms
    // test and returns.
    LastPaint = Now;
    ProcessMessages();
}

TSearchBase::TSearchBase(const TPuzzle& APuzzle, TBoardArray& ABoard, TSearchPulse& APulse, int32_t AFirst, int32_t AEnd)
    : Pulse(APulse), Puzzle(APuzzle), Board(ABoard), N(APuzzle.Size), First(AFirst), CageCount(AEnd) {
    Cages.resize(static_cast<size_t>(CageCount));
    for (int32_t C = First; C < CageCount; ++C) {
        TSearchCage& Cage = CageAt(C);
        Cage.Rec = &Puzzle.Cages[static_cast<size_t>(C)];
        const TCellList& Cells = Cage.Rec->Cells;
        // The count is the first cell's; a shorter list in another cell would be read past
        // its end, so the shortest one bounds it.
        size_t K = Cells.empty() ? 0 : Cells[0].Candidates.size();
        for (const TCellrec& C1 : Cells) K = std::min(K, C1.Candidates.size());
        Cage.CandidateCount = static_cast<int32_t>(K);
        if (K == 0) continue;
        Cage.Values.Open(ValuePool);
        // One pointer per cell, so Values[J][K] is the value candidate K gives cell J. They point
        // into Puzzle's own vectors, which must not be resized while the search uses them.
        for (const TCellrec& C1 : Cells) ValuePool.push_back(C1.Candidates.data());
        Cage.Values.Close(ValuePool);
    }
    // Pointers are taken only after the last push_back, because a growing vector may move its
    // storage. Until then a span is just an offset and a count.
    for (int32_t C = First; C < CageCount; ++C) CageAt(C).Values.Fix(ValuePool);
}

// Mask mode starts from the board as it stands (which holds no repeat).
void TSearchBase::HoldBoard() {
    std::fill(std::begin(Held), std::end(Held), 0);
    for (int32_t C = 0; C < N; ++C)
        for (int32_t R = 0; R < N; ++R) {
            const uint16_t B = ValueBit(BoardAt(C, R));
            Held[R] |= B;
            Held[ColumnLine + C] |= B;
        }
}

void TSearchBase::BuildLineTables() {
    const size_t Cells = static_cast<size_t>(N) * static_cast<size_t>(N);
    // Ends up holding the highest-numbered cage that lists each cell, as later cages overwrite
    // earlier ones.
    std::vector<int32_t> LastCage(Cells, -1);
    for (int32_t C = First; C < CageCount; ++C)
        for (const TCellrec& Cell : Puzzle.Cages[static_cast<size_t>(C)].Cells)
            LastCage[static_cast<size_t>(Cell.Col * N + Cell.Row)] = C;
    // Marking cells with the cage number saves clearing the array for each cage.
    std::vector<int32_t> Stamp(Cells, -1);
    for (int32_t C = First; C < CageCount; ++C) {
        TSearchCage& Cage = CageAt(C);
        const TCellList& List = Cage.Rec->Cells;
        Cage.DistinctCells.Open(IndexPool);
        // Walking backwards keeps the last listing of a repeated cell. For cells A, B, A it pushes
        // 2, then 1, and skips 0; the reverse below restores list order as 1, 2.
        for (int32_t J = static_cast<int32_t>(List.size()) - 1; J >= 0; --J) {
            const TCellrec& Cell = List[static_cast<size_t>(J)];
            int32_t& S = Stamp[static_cast<size_t>(Cell.Col * N + Cell.Row)];
            if (S == C) continue;
            S = C;
            IndexPool.push_back(J);
            Cage.LineMask |= LinesOf(Cell);
        }
        Cage.DistinctCells.Close(IndexPool);
        std::reverse(IndexPool.begin() + Cage.DistinctCells.At, IndexPool.end());
        Cage.KeptCells.Open(IndexPool);
        // Goes by index because the loop appends to the pool it reads, and growth would invalidate
        // iterators.
        for (uint32_t I = Cage.DistinctCells.At; I < Cage.DistinctCells.At + Cage.DistinctCells.Count; ++I) {
            const TCellrec& Cell = List[static_cast<size_t>(IndexPool[I])];
            // If cages 3 and 5 share a cell, it counts as kept for cage 5 only.
            if (LastCage[static_cast<size_t>(Cell.Col * N + Cell.Row)] != C) continue;
            IndexPool.push_back(IndexPool[I]);
            Cage.KeptLines |= LinesOf(Cell);
        }
        Cage.KeptCells.Close(IndexPool);
        Cage.Lines.Open(BytePool);
        for (int L = 0; L < LineCount; ++L)
            if (Cage.LineMask & (1u << L)) BytePool.push_back(static_cast<uint8_t>(L));
        Cage.Lines.Close(BytePool);
        Cage.RepeatFree.Open(BytePool);
        BytePool.resize(BytePool.size() + static_cast<size_t>(Cage.CandidateCount), 1);
        Cage.RepeatFree.Close(BytePool);
        Cage.LineBits.Open(BitPool);
        BitPool.resize(BitPool.size() + static_cast<size_t>(Cage.CandidateCount) * Cage.Lines.Count, 0);
        Cage.LineBits.Close(BitPool);
    }
    // Only cages with cells can be neighbours (a case may hold any number without).
    std::vector<int32_t> WithCells;
    for (int32_t C = First; C < CageCount; ++C)
        if (CageAt(C).LineMask) WithCells.push_back(C);
    for (size_t I = 0; I < WithCells.size(); ++I) {
        TSearchCage& Cage = CageAt(WithCells[I]);
        Cage.Neighbours.Open(IndexPool);
        // Starting at I + 1 lists each pair once, under the earlier cage.
        for (size_t J = I + 1; J < WithCells.size(); ++J)
            if (CageAt(WithCells[J]).LineMask & Cage.KeptLines) IndexPool.push_back(WithCells[J]);
        Cage.Neighbours.Close(IndexPool);
    }
    for (int32_t C = First; C < CageCount; ++C) {
        TSearchCage& Cage = CageAt(C);
        Cage.DistinctCells.Fix(IndexPool);
        Cage.KeptCells.Fix(IndexPool);
        Cage.Neighbours.Fix(IndexPool);
        Cage.Lines.Fix(BytePool);
        Cage.RepeatFree.Fix(BytePool);
        Cage.LineBits.Fix(BitPool);
    }
    for (int32_t C = First; C < CageCount; ++C) {
        TSearchCage& Cage = CageAt(C);
        const TCellList& List = Cage.Rec->Cells;
        const size_t L = Cage.Lines.size();
        uint8_t Slot[LineCount] = {};
        for (size_t I = 0; I < L; ++I) Slot[Cage.Lines[I]] = static_cast<uint8_t>(I);
        for (int32_t K = 0; K < Cage.CandidateCount; ++K) {
            uint16_t* B = Cage.LineBits.Data + static_cast<size_t>(K) * L;
            for (int32_t J : Cage.DistinctCells) {
                const TCellrec& Cell = List[static_cast<size_t>(J)];
                const uint16_t V = ValueBit(Cage.Values[static_cast<size_t>(J)][K]);
                uint16_t& OnRow = B[Slot[Cell.Row]];
                uint16_t& OnCol = B[Slot[ColumnLine + Cell.Col]];
                // Tested before the bits are set, or each value would clash with itself. Using
                // distinct cells likewise stops a cell listed twice from counting as a repeat.
                if ((OnRow | OnCol) & V) Cage.RepeatFree[static_cast<size_t>(K)] = 0;
                OnRow |= V;
                OnCol |= V;
            }
        }
    }
}

bool TSearchBase::HasFittingCandidate(TSearchCage& Cage) const {
    if (Cage.CandidateCount == 0) return false;
    // The search resumes from the last hit and wraps round: with six candidates and LastFitting 3,
    // the order is 3, 4, 5, 0, 1, 2. If none fits, LastFitting stays as it was.
    if (Fits(Cage, Cage.LastFitting)) return true;
    for (int32_t K = Cage.LastFitting + 1; K < Cage.CandidateCount; ++K)
        if (Fits(Cage, K)) return Cage.LastFitting = K, true;
    for (int32_t K = 0; K < Cage.LastFitting; ++K)
        if (Fits(Cage, K)) return Cage.LastFitting = K, true;
    return false;
}

// The literal test on the board as it stands: a repeat in a row or column of the cage.
bool TSearchBase::LiteralDuplicates(const TSearchCage& Cage) const {
    uint32_t Lines = 0;
    for (const TCellrec& C1 : Cage.Rec->Cells) Lines |= LinesOf(C1);
    bool Seen[256];
    for (int L = 0; L < LineCount; ++L) {
        if (!(Lines & (1u << L))) continue;
        std::fill(std::begin(Seen), std::end(Seen), false);
        for (int32_t I = 0; I < N; ++I) {
            // Scans the whole line, including cells outside the cage. Zeros are skipped as empty,
            // so they never count as repeats.
            const uint8_t V = L < ColumnLine ? BoardAt(I, L) : BoardAt(L - ColumnLine, I);
            if (V == 0) continue;
            if (Seen[V]) return true;
            Seen[V] = true;
        }
    }
    return false;
}

int64_t TSearchBase::CountAll(int64_t ALimit, TBoardArray* AFirstFound) {
    Counting = true;
    Limit = ALimit;
    FirstFound = AFirstFound;
    Found = 0;
    if (First >= CageCount) {
        // With no cages left to place, the board itself is the single solution. It is copied out
        // even when the limit makes the count 0.
        if (FirstFound) *FirstFound = Board;
        return Limit > 0 ? 1 : 0;
    }
    Run(First, 0);
    return Found;
}

}  // namespace zksearch
