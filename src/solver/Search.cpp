// The backtracking search: cage by cage in list order, candidate by candidate in candidate
// order, on a scratch board. The order of attempts fixes what is found and what is traced;
// everything here only makes that order cheaper to follow.
//
// - The next candidate of a cage is tried by a loop inside the cage's step, so the nesting
//   is one level per cage whatever the candidate counts.
// - When every cage cell lies in exactly one cage, the board always holds the chosen
//   candidates of the cages before the current one and nothing else, so the duplicate
//   test reduces to the values held per row and per column: bit masks. Otherwise (cells
//   shared by cages or listed twice) an undo can wipe an earlier cage's value, and the
//   test rescans the rows and columns of the board as they stand ("literal mode").
// - Traced, every attempt is written, so every attempt is made.
// - Untraced, a branch is left out when it can hold no solution; the branches left out
//   would all have failed, so the first solution found is the same one. In mask mode a
//   solution is one candidate per cage with no value twice in a line, whatever the order
//   of placing: every later cage keeps the set of its candidates that still fit, a cage
//   down to one candidate counts as placed, and when all cells are in cages every line
//   must still be able to get every value. In literal mode a failed branch leaves its
//   mark (wiped cells), so a branch is only left out where it could wipe nothing.
// - Untraced, a search from the first cage takes turns with the subtree oracle where it
//   applies (every cell in exactly one cage): the oracle proves that there is no
//   solution, or settles the plain order's first one cage by cage (SubtreeOracle.h).
// - Trace lines are collected and handed to the memo in bulk.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "solver/SearchTools.h"
#include "solver/SubtreeOracle.h"
#include "solver/SolverText.h"
#include "ui/U_Zelkan2.h"

namespace {

// Rows are lines 0..15, columns lines 16..31.
constexpr int ColumnLine = 16;
constexpr int MaxMaskN = 15;

uint16_t ValueBit(uint8_t V) { return V == 0 ? 0 : static_cast<uint16_t>(1u << V); }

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

}  // namespace

class TCageSearch {
public:
    // The search over cages First..End-1 (End -1: to the last cage).
    TCageSearch(TForm1& AForm, TBoardArray& ABoard, int32_t AFirst, bool ATrace, bool APrune, int32_t AEnd = -1);
    bool Run(int32_t C, int32_t K);
    // Counts complete assignments from the first cage, up to Limit; the board keeps nothing.
    int64_t CountAll(int64_t Limit, TBoardArray* FirstFound);
    int64_t Steps = 0;
    // The steps after which it gives up by throwing TOutOfBudget (0: never).
    int64_t Budget = 0;
    struct TOutOfBudget {};

private:
    enum TMode { mdMasks, mdLiteral };

    struct TCage {
        const TCagerec* Rec = nullptr;
        int32_t K = 0;                  // candidate count
        TSlice<const uint8_t*> Values;  // per cell of the list, its candidate values
        // The distinct cells, each at its last place in the list (the one whose value stays).
        TSlice<int32_t> Final;
        // The lines of the cage's cells, and per candidate the value bits it puts on each.
        TSlice<uint8_t> Lines;
        TSlice<uint16_t> Bits;
        TSlice<uint8_t> Clean;  // the candidate repeats no value in a line of its own
        uint32_t LineSet = 0;
        // Cells whose value no later cage overwrites, and the lines they lie on.
        TSlice<int32_t> Lasting;
        uint32_t LastingLines = 0;
        TSlice<int32_t> Neighbours;  // later cages on a line of a lasting cell
        int32_t Support = 0;         // a candidate last seen fitting
    };
    std::vector<const uint8_t*> ValuePool;
    std::vector<int32_t> IndexPool;
    std::vector<uint8_t> BytePool;
    std::vector<uint16_t> BitPool;

    TForm1& Form;
    TBoardArray& Board;
    const int32_t N;
    const int32_t First;
    const int32_t CageCount;
    const bool Trace;
    bool Prune;
    TMode Mode = mdMasks;
    std::vector<TCage> Cages;
    // Values per line: in mask mode everything placed, in literal mode what stays.
    uint16_t Held[32] = {};
    // Literal mode: for every board cell (column * N + row) the cages from First on that
    // list it, ascending.
    std::vector<std::vector<int32_t>> CellCages;
    // Live candidates (mask mode, untraced, lists small enough): per cage the candidates
    // that can still be part of a solution, as bit sets, kept consistent after every
    // placement. A solution is one candidate per cage with no value twice in a line,
    // whatever the order they are placed in; so a candidate clashing with a placed value,
    // or with the only candidate left to some other cage, is in no solution, and when every
    // cell is in a cage every line must end up holding every value.
    bool Propagating = false;
    bool Coverage = false;
    bool ValuesInRange = false;
    std::vector<uint8_t> InCages;  // per board cell: in one of the cages searched
    // Every cell is filled or in a cage searched, with values 1..N everywhere (the board
    // changes between uses of a kept search, so this is asked again each time).
    bool CoversBoard() const {
        if (!ValuesInRange) return false;
        for (int32_t C = 0; C < N; ++C)
            for (int32_t R = 0; R < N; ++R) {
                const uint8_t V = Board[static_cast<size_t>(C)][static_cast<size_t>(R)];
                if (V > N || (V == 0 && !InCages[static_cast<size_t>(C * N + R)])) return false;
            }
        return true;
    }
    uint16_t AllValues = 0;
    std::vector<uint64_t> Live;         // all cages' sets, one after another
    std::vector<size_t> LiveAt;         // where cage d's set starts
    std::vector<uint32_t> Words;        // words in cage d's set
    std::vector<uint64_t> ValueSets;    // per cage, line slot and value: the candidates putting it there
    std::vector<size_t> ValueSetsAt;
    struct TOnLine {
        int32_t Cage;
        uint8_t Slot;
    };
    // Per line, the cages with a cell on it and the line's slot in each.
    std::vector<TOnLine> OnLinePool;
    uint32_t OnLineAt[33] = {};
    struct TOnLines {
        const TOnLine *First, *Last;
        const TOnLine* begin() const { return First; }
        const TOnLine* end() const { return Last; }
        bool empty() const { return First == Last; }
    };
    TOnLines LineCages(int Line) const {
        return {OnLinePool.data() + OnLineAt[Line], OnLinePool.data() + OnLineAt[Line + 1]};
    }
    std::vector<uint8_t> Forced;        // down to one candidate, whose values are held already
    std::vector<std::pair<uint8_t, uint8_t>> Queue;  // (line, value) newly held
    uint32_t Dirty = 0;                              // lines whose coverage is in question
    // Per cage and line slot, the values its live candidates can bring to that line; asked
    // again, slot by slot, after the set changed.
    std::vector<uint16_t> PossiblePool;
    std::vector<size_t> PossibleAt;
    std::vector<uint32_t> StaleSlots;
    uint16_t Possible(int32_t D, int Slot) {
        const size_t I = static_cast<size_t>(D);
        uint16_t& P = PossiblePool[PossibleAt[I] + static_cast<size_t>(Slot)];
        if (StaleSlots[I] & (1u << Slot)) {
            const uint64_t* L = LiveSet(D);
            const uint32_t W = Words[I];
            uint16_t Mask = 0;
            for (int V = 1; V <= N; ++V) {
                const uint64_t* M = ValueSet(D, Slot, V);
                for (uint32_t X = 0; X < W; ++X)
                    if (L[X] & M[X]) {
                        Mask |= static_cast<uint16_t>(1u << V);
                        break;
                    }
            }
            P = Mask;
            StaleSlots[I] &= ~(1u << Slot);
        }
        return P;
    }
    // Cage D's live set changed: its lines are in question, its values to be asked again.
    void Touched(int32_t D) {
        Dirty |= Cages[static_cast<size_t>(D)].LineSet;
        StaleSlots[static_cast<size_t>(D)] = ~0u;
    }
    // What each level of the search puts back after every candidate it tries: the live sets
    // and forced marks of the cages after it and the held values; also the candidates it
    // tries. One pool each, with every level's place in it.
    std::vector<uint64_t> SavedLive, SavedTried;
    std::vector<uint8_t> SavedForced;
    std::vector<uint16_t> SavedHeld, SavedPossible;
    std::vector<uint32_t> SavedStale;
    std::vector<size_t> SavedLiveAt, SavedTriedAt;
    // Literal mode: from this cage on no cell is listed twice. Once no filled cell lies in
    // those cages, what remains is a search in mask mode on the board as it stands, and it
    // is handed to one (kept per first cage for the next time).
    int32_t OverlapFreeFrom = 0;
    std::vector<std::unique_ptr<TCageSearch>> Tails;
    bool RunTail(int32_t D, bool& Result);
    void Restart();
    // Literal mode, for the cages from S on: where the first cell listed a second time
    // lies (the cages S..RepeatFrom[S]-1 list every cell once).
    std::vector<int32_t> RepeatFrom;
    // The cages after C up to the first one that overlaps or holds a filled cell form a
    // window that the search below C runs through as in mask mode, writing only cells that
    // are empty now. If no choice of candidates gets through it, the search below fails
    // without a mark and is left out. The check is the mask-mode propagation, kept per window.
    std::vector<std::pair<int64_t, std::unique_ptr<TCageSearch>>> Windows;
    bool WindowBlocked(int32_t C);
    // Counting.
    bool Counting = false;
    int64_t Limit = 0, Found = 0;
    TBoardArray* FirstFound = nullptr;

    void Prepare();
    bool Fits(const TCage& G, int32_t K) const {
        if (!G.Clean[static_cast<size_t>(K)]) return false;
        const size_t L = G.Lines.size();
        const uint16_t* B = G.Bits.Data + static_cast<size_t>(K) * L;
        for (size_t I = 0; I < L; ++I)
            if (Held[G.Lines[I]] & B[I]) return false;
        return true;
    }
    bool HasSupport(TCage& G) const;
    bool LiteralDuplicates(const TCage& G) const;
    void Write(const TCage& G, int32_t K) {
        const std::vector<TCellrec>& Cells = G.Rec->Cells;
        for (size_t J = 0; J < Cells.size(); ++J)
            Board[static_cast<size_t>(Cells[J].Col)][static_cast<size_t>(Cells[J].Row)] = G.Values[J][K];
    }
    void Clear(const TCage& G) {
        for (const TCellrec& Cell : G.Rec->Cells) Board[static_cast<size_t>(Cell.Col)][static_cast<size_t>(Cell.Row)] = 0;
    }
    void Hold(const TCage& G, int32_t K) {
        const size_t L = G.Lines.size();
        const uint16_t* B = G.Bits.Data + static_cast<size_t>(K) * L;
        for (size_t I = 0; I < L; ++I) Held[G.Lines[I]] |= B[I];
    }
    void Release(const TCage& G, int32_t K) {
        const size_t L = G.Lines.size();
        const uint16_t* B = G.Bits.Data + static_cast<size_t>(K) * L;
        for (size_t I = 0; I < L; ++I) Held[G.Lines[I]] &= static_cast<uint16_t>(~B[I]);
    }
    int32_t FirstExposedCage(int32_t C) const;
    bool LaterCagesSupported(int32_t C);
    void Note(int32_t C, int32_t K, const char* Message, bool WithBoard) {
        Form.TraceCage = C;
        Form.TraceCandidate = K;
        Form.TraceBoard = &Board;
        Form.TraceStep(Message, WithBoard);
    }
    bool Plain(int32_t C, int32_t K);
    bool Pruned(int32_t C, int32_t K);
    // Live candidates.
    void PrepareLive();
    // By pointer arithmetic, not indexing: a cage without candidates has no words, and its
    // set may start at the end of the list, or the list may be empty.
    uint64_t* LiveSet(int32_t D) { return Live.data() + LiveAt[static_cast<size_t>(D)]; }
    const uint64_t* ValueSet(int32_t D, int Slot, int V) const {
        return ValueSets.data() + ValueSetsAt[static_cast<size_t>(D)] +
               (static_cast<size_t>(Slot) * static_cast<size_t>(N + 1) + static_cast<size_t>(V)) *
                   Words[static_cast<size_t>(D)];
    }
    bool Single(int32_t D);
    bool HoldValues(const TCage& G, int32_t K);
    bool Force(int32_t D);
    bool Propagate(int32_t C);
    bool StartLive(int32_t C, int32_t K);
    bool Deep(int32_t C);
};

TCageSearch::TCageSearch(TForm1& AForm, TBoardArray& ABoard, int32_t AFirst, bool ATrace, bool APrune, int32_t AEnd)
    : Form(AForm),
      Board(ABoard),
      N(AForm.BoardSize),
      First(AFirst),
      CageCount(AEnd < 0 ? static_cast<int32_t>(AForm.Cages.size()) : AEnd),
      Trace(ATrace),
      Prune(APrune) {
    Prepare();
}

void TCageSearch::Prepare() {
    if (N < 0 || Board.size() < static_cast<size_t>(N)) throw std::out_of_range("The board is smaller than the puzzle");
    for (int32_t C = 0; C < N; ++C)
        if (Board[static_cast<size_t>(C)].size() < static_cast<size_t>(N))
            throw std::out_of_range("The board is smaller than the puzzle");

    bool MasksFit = N <= MaxMaskN;
    std::vector<int32_t> Occurrences(static_cast<size_t>(N) * static_cast<size_t>(N), 0);
    Cages.resize(static_cast<size_t>(CageCount));
    for (int32_t C = First; C < CageCount; ++C) {
        TCage& G = Cages[static_cast<size_t>(C)];
        G.Rec = &Form.Cages[static_cast<size_t>(C)];
        const std::vector<TCellrec>& Cells = G.Rec->Cells;
        // The count is the first cell's; a shorter list in another cell would be read past
        // its end, so the shortest one bounds it.
        size_t K = Cells.empty() ? 0 : Cells[0].Candidates.size();
        for (const TCellrec& Cell : Cells) {
            if (Cell.Col < 0 || Cell.Col >= N || Cell.Row < 0 || Cell.Row >= N)
                throw std::out_of_range("A cage cell lies outside the board");
            K = std::min(K, Cell.Candidates.size());
            int32_t& Seen = Occurrences[static_cast<size_t>(Cell.Col * N + Cell.Row)];
            if (++Seen > 1) MasksFit = false;
        }
        G.K = static_cast<int32_t>(K);
        if (G.K == 0) continue;
        G.Values.Open(ValuePool);
        for (const TCellrec& Cell : Cells) {
            ValuePool.push_back(Cell.Candidates.data());
            for (size_t I = 0; I < K && MasksFit; ++I)
                if (Cell.Candidates[I] > MaxMaskN) MasksFit = false;
        }
        G.Values.Close(ValuePool);
    }
    for (int32_t C = First; C < CageCount; ++C) Cages[static_cast<size_t>(C)].Values.Fix(ValuePool);
    // The board as it stands: in mask mode it must hold no repeat and nothing on a cage
    // cell, since the masks start from it.
    for (int32_t C = 0; C < N && MasksFit; ++C)
        for (int32_t R = 0; R < N && MasksFit; ++R) {
            const uint8_t V = Board[static_cast<size_t>(C)][static_cast<size_t>(R)];
            if (V == 0) continue;
            if (V > MaxMaskN || Occurrences[static_cast<size_t>(C * N + R)] > 0) {
                MasksFit = false;
                break;
            }
            const uint16_t B = ValueBit(V);
            if ((Held[R] | Held[ColumnLine + C]) & B) MasksFit = false;
            Held[R] |= B;
            Held[ColumnLine + C] |= B;
        }
    Mode = MasksFit ? mdMasks : mdLiteral;
    if (Mode == mdLiteral) {
        std::fill(std::begin(Held), std::end(Held), 0);
        // Pruning works on value bits; values the masks cannot hold leave it out.
        bool Small = N <= MaxMaskN;
        for (int32_t C = First; C < CageCount && Small; ++C)
            for (const TCellrec& Cell : Form.Cages[static_cast<size_t>(C)].Cells) {
                for (size_t I = 0; I < static_cast<size_t>(Cages[static_cast<size_t>(C)].K); ++I)
                    if (Cell.Candidates[I] > MaxMaskN) Small = false;
                if (!Small) break;
            }
        for (int32_t C = 0; C < N && Small; ++C)
            for (int32_t R = 0; R < N; ++R)
                if (Board[static_cast<size_t>(C)][static_cast<size_t>(R)] > MaxMaskN) Small = false;
        Prune = Prune && Small;
        CellCages.assign(static_cast<size_t>(N) * static_cast<size_t>(N), {});
        for (int32_t C = First; C < CageCount; ++C)
            for (const TCellrec& Cell : Form.Cages[static_cast<size_t>(C)].Cells) {
                std::vector<int32_t>& List = CellCages[static_cast<size_t>(Cell.Col * N + Cell.Row)];
                if (List.empty() || List.back() != C) List.push_back(C);
            }
        std::vector<uint8_t> Seen(static_cast<size_t>(N) * static_cast<size_t>(N), 0);
        OverlapFreeFrom = CageCount;
        for (int32_t C = CageCount - 1; C >= First; --C) {
            bool Repeats = false;
            for (const TCellrec& Cell : Form.Cages[static_cast<size_t>(C)].Cells) {
                uint8_t& S = Seen[static_cast<size_t>(Cell.Col * N + Cell.Row)];
                Repeats = Repeats || S;
                S = 1;
            }
            if (Repeats) break;
            OverlapFreeFrom = C;
        }
        RepeatFrom.assign(static_cast<size_t>(CageCount) + 1, CageCount);
        {
            std::vector<int32_t> Owner(static_cast<size_t>(N) * static_cast<size_t>(N), -1);
            for (int32_t S = First; S < CageCount; ++S) {
                std::fill(Owner.begin(), Owner.end(), -1);
                int32_t E = S;
                for (bool Clash = false; E < CageCount && !Clash; ++E) {
                    for (const TCellrec& Cell : Form.Cages[static_cast<size_t>(E)].Cells) {
                        int32_t& O = Owner[static_cast<size_t>(Cell.Col * N + Cell.Row)];
                        Clash = Clash || O >= 0;
                        O = E;
                    }
                    if (Clash) break;
                }
                RepeatFrom[static_cast<size_t>(S)] = E;
            }
        }
        // Values off every cage from First on stay for the whole search.
        if (Prune)
            for (int32_t C = 0; C < N; ++C)
                for (int32_t R = 0; R < N; ++R)
                    if (CellCages[static_cast<size_t>(C * N + R)].empty()) {
                        const uint16_t B = ValueBit(Board[static_cast<size_t>(C)][static_cast<size_t>(R)]);
                        Held[R] |= B;
                        Held[ColumnLine + C] |= B;
                    }
    }
    if (Mode == mdLiteral && !Prune) return;

    // Per cage: its distinct cells, lines, the bits of every candidate, and the cells that
    // keep their value once the cage is placed.
    std::vector<int32_t> LastCage(static_cast<size_t>(N) * static_cast<size_t>(N), -1);
    for (int32_t C = First; C < CageCount; ++C)
        for (const TCellrec& Cell : Form.Cages[static_cast<size_t>(C)].Cells)
            LastCage[static_cast<size_t>(Cell.Col * N + Cell.Row)] = C;
    std::vector<int32_t> Stamp(static_cast<size_t>(N) * static_cast<size_t>(N), -1);
    for (int32_t C = First; C < CageCount; ++C) {
        TCage& G = Cages[static_cast<size_t>(C)];
        const std::vector<TCellrec>& Cells = G.Rec->Cells;
        G.Final.Open(IndexPool);
        for (int32_t J = static_cast<int32_t>(Cells.size()) - 1; J >= 0; --J) {
            const TCellrec& Cell = Cells[static_cast<size_t>(J)];
            int32_t& S = Stamp[static_cast<size_t>(Cell.Col * N + Cell.Row)];
            if (S == C) continue;
            S = C;
            IndexPool.push_back(J);
            G.LineSet |= (1u << Cell.Row) | (1u << (ColumnLine + Cell.Col));
        }
        G.Final.Close(IndexPool);
        std::reverse(IndexPool.begin() + G.Final.At, IndexPool.end());
        G.Lasting.Open(IndexPool);
        for (uint32_t I = G.Final.At; I < G.Final.At + G.Final.Count; ++I) {
            const TCellrec& Cell = Cells[static_cast<size_t>(IndexPool[I])];
            if (LastCage[static_cast<size_t>(Cell.Col * N + Cell.Row)] != C) continue;
            IndexPool.push_back(IndexPool[I]);
            G.LastingLines |= (1u << Cell.Row) | (1u << (ColumnLine + Cell.Col));
        }
        G.Lasting.Close(IndexPool);
        G.Lines.Open(BytePool);
        for (int L = 0; L < 32; ++L)
            if (G.LineSet & (1u << L)) BytePool.push_back(static_cast<uint8_t>(L));
        G.Lines.Close(BytePool);
        G.Clean.Open(BytePool);
        BytePool.resize(BytePool.size() + static_cast<size_t>(G.K), 1);
        G.Clean.Close(BytePool);
        G.Bits.Open(BitPool);
        BitPool.resize(BitPool.size() + static_cast<size_t>(G.K) * G.Lines.Count, 0);
        G.Bits.Close(BitPool);
    }
    // Only cages with cells can be neighbours (a case may hold any number without).
    std::vector<int32_t> WithCells;
    for (int32_t C = First; C < CageCount; ++C)
        if (Cages[static_cast<size_t>(C)].LineSet) WithCells.push_back(C);
    for (size_t I = 0; I < WithCells.size(); ++I) {
        TCage& G = Cages[static_cast<size_t>(WithCells[I])];
        G.Neighbours.Open(IndexPool);
        for (size_t J = I + 1; J < WithCells.size(); ++J)
            if (Cages[static_cast<size_t>(WithCells[J])].LineSet & G.LastingLines) IndexPool.push_back(WithCells[J]);
        G.Neighbours.Close(IndexPool);
    }
    for (int32_t C = First; C < CageCount; ++C) {
        TCage& G = Cages[static_cast<size_t>(C)];
        G.Final.Fix(IndexPool);
        G.Lasting.Fix(IndexPool);
        G.Neighbours.Fix(IndexPool);
        G.Lines.Fix(BytePool);
        G.Clean.Fix(BytePool);
        G.Bits.Fix(BitPool);
    }
    for (int32_t C = First; C < CageCount; ++C) {
        TCage& G = Cages[static_cast<size_t>(C)];
        const std::vector<TCellrec>& Cells = G.Rec->Cells;
        const size_t L = G.Lines.size();
        uint8_t Slot[32] = {};
        for (size_t I = 0; I < L; ++I) Slot[G.Lines[I]] = static_cast<uint8_t>(I);
        for (int32_t K = 0; K < G.K; ++K) {
            uint16_t* B = G.Bits.Data + static_cast<size_t>(K) * L;
            for (int32_t J : G.Final) {
                const TCellrec& Cell = Cells[static_cast<size_t>(J)];
                const uint16_t V = ValueBit(G.Values[static_cast<size_t>(J)][K]);
                uint16_t& OnRow = B[Slot[Cell.Row]];
                uint16_t& OnCol = B[Slot[ColumnLine + Cell.Col]];
                if ((OnRow | OnCol) & V) G.Clean[static_cast<size_t>(K)] = 0;
                OnRow |= V;
                OnCol |= V;
            }
        }
    }
    if (Mode == mdMasks && Prune) PrepareLive();
}

void TCageSearch::PrepareLive() {
    // Beyond these sizes the sets cost more memory than they save time; the check of later
    // cages for a fitting candidate stays.
    // Every level of the search keeps a copy of the sets of the cages after it.
    constexpr size_t MaxWords = size_t{1} << 23;
    size_t Saves = 0, TotalValueSets = 0;
    for (int32_t C = First; C < CageCount; ++C) {
        const TCage& G = Cages[static_cast<size_t>(C)];
        const size_t W = (static_cast<size_t>(G.K) + 63) / 64;
        Saves += W * static_cast<size_t>(C - First + 1);
        TotalValueSets += G.Lines.size() * static_cast<size_t>(N + 1) * W;
    }
    if (Saves > MaxWords || TotalValueSets > MaxWords) return;
    // A cage without candidates fails the search at once; with none, every cage has a cell
    // of its own, so there are at most N * N of them.
    for (int32_t C = First; C < CageCount; ++C)
        if (Cages[static_cast<size_t>(C)].K == 0) return;
    Propagating = true;
    AllValues = static_cast<uint16_t>(((1u << (N + 1)) - 1u) & ~1u);
    LiveAt.assign(static_cast<size_t>(CageCount) + 1, 0);
    Words.assign(static_cast<size_t>(CageCount), 0);
    ValueSetsAt.assign(static_cast<size_t>(CageCount), 0);
    size_t At = 0, VAt = 0;
    for (int32_t C = 0; C < CageCount; ++C) {
        LiveAt[static_cast<size_t>(C)] = At;
        ValueSetsAt[static_cast<size_t>(C)] = VAt;
        if (C < First) continue;
        const TCage& G = Cages[static_cast<size_t>(C)];
        const uint32_t W = static_cast<uint32_t>((static_cast<size_t>(G.K) + 63) / 64);
        Words[static_cast<size_t>(C)] = W;
        At += W;
        VAt += G.Lines.size() * static_cast<size_t>(N + 1) * W;
    }
    LiveAt[static_cast<size_t>(CageCount)] = At;
    Live.assign(At, 0);
    ValueSets.assign(VAt, 0);
    // Every line must end up holding every value when all cells are in cages (or on the
    // board already) and every value lies in 1..N.
    ValuesInRange = true;
    InCages.assign(static_cast<size_t>(N) * static_cast<size_t>(N), 0);
    for (int32_t C = First; C < CageCount; ++C)
        for (uint8_t Line : Cages[static_cast<size_t>(C)].Lines) ++OnLineAt[Line + 1];
    for (int L = 0; L < 32; ++L) OnLineAt[L + 1] += OnLineAt[L];
    OnLinePool.resize(OnLineAt[32]);
    {
        uint32_t Next[32];
        std::copy(OnLineAt, OnLineAt + 32, Next);
        for (int32_t C = First; C < CageCount; ++C) {
            const TCage& G = Cages[static_cast<size_t>(C)];
            for (size_t S = 0; S < G.Lines.size(); ++S) OnLinePool[Next[G.Lines[S]]++] = {C, static_cast<uint8_t>(S)};
        }
    }
    for (int32_t C = First; C < CageCount; ++C) {
        const TCage& G = Cages[static_cast<size_t>(C)];
        for (const TCellrec& Cell : G.Rec->Cells) InCages[static_cast<size_t>(Cell.Col * N + Cell.Row)] = 1;
        const size_t L = G.Lines.size();
        const size_t W = Words[static_cast<size_t>(C)];
        uint64_t* Sets = ValueSets.data() + ValueSetsAt[static_cast<size_t>(C)];
        for (int32_t K = 0; K < G.K; ++K) {
            const uint16_t* B = G.Bits.Data + static_cast<size_t>(K) * L;
            const size_t Word = static_cast<size_t>(K) / 64;
            const uint64_t Mask = uint64_t{1} << (K % 64);
            for (size_t S = 0; S < L; ++S) {
                if (B[S] & ~AllValues) ValuesInRange = false;
                for (unsigned Rest = B[S] & AllValues; Rest; Rest &= Rest - 1)
                    Sets[(S * static_cast<size_t>(N + 1) + static_cast<size_t>(std::countr_zero(Rest))) * W + Word] |= Mask;
            }
        }
    }
    Coverage = CoversBoard();
    Forced.assign(static_cast<size_t>(CageCount), 0);
    PossibleAt.assign(static_cast<size_t>(CageCount) + 1, 0);
    for (int32_t C = 0; C < CageCount; ++C)
        PossibleAt[static_cast<size_t>(C) + 1] =
            PossibleAt[static_cast<size_t>(C)] + (C < First ? 0 : Cages[static_cast<size_t>(C)].Lines.size());
    PossiblePool.assign(PossibleAt.back(), 0);
    StaleSlots.assign(static_cast<size_t>(CageCount), ~0u);
    SavedPossible.resize(static_cast<size_t>(CageCount) * PossiblePool.size());
    SavedStale.resize(static_cast<size_t>(CageCount) * static_cast<size_t>(CageCount));
    SavedLiveAt.assign(static_cast<size_t>(CageCount) + 1, 0);
    SavedTriedAt.assign(static_cast<size_t>(CageCount) + 1, 0);
    for (int32_t C = 0; C < CageCount; ++C) {
        SavedLiveAt[static_cast<size_t>(C) + 1] =
            SavedLiveAt[static_cast<size_t>(C)] + (C < First ? 0 : Live.size() - LiveAt[static_cast<size_t>(C) + 1]);
        SavedTriedAt[static_cast<size_t>(C) + 1] = SavedTriedAt[static_cast<size_t>(C)] + Words[static_cast<size_t>(C)];
    }
    SavedLive.resize(SavedLiveAt.back());
    SavedTried.resize(SavedTriedAt.back());
    SavedForced.resize(static_cast<size_t>(CageCount) * static_cast<size_t>(CageCount));
    SavedHeld.resize(static_cast<size_t>(CageCount) * 32);
}

// Exactly one candidate left.
bool TCageSearch::Single(int32_t D) {
    const uint64_t* L = LiveSet(D);
    bool Seen = false;
    for (uint32_t W = 0; W < Words[static_cast<size_t>(D)]; ++W) {
        if (!L[W]) continue;
        if (Seen || (L[W] & (L[W] - 1))) return false;
        Seen = true;
    }
    return Seen;
}

// Puts a candidate's values into the held lines and queues them; false on a clash.
bool TCageSearch::HoldValues(const TCage& G, int32_t K) {
    const size_t L = G.Lines.size();
    const uint16_t* B = G.Bits.Data + static_cast<size_t>(K) * L;
    for (size_t S = 0; S < L; ++S) {
        const uint8_t Line = G.Lines[S];
        if (Held[Line] & B[S]) return false;
        Held[Line] |= B[S];
        for (uint16_t Rest = B[S]; Rest; Rest &= static_cast<uint16_t>(Rest - 1))
            Queue.push_back({Line, static_cast<uint8_t>(std::countr_zero(Rest))});
    }
    return true;
}

// Cage D has one candidate left: its values are as good as placed.
bool TCageSearch::Force(int32_t D) {
    const uint64_t* L = LiveSet(D);
    int32_t K = -1;
    for (uint32_t W = 0; W < Words[static_cast<size_t>(D)]; ++W)
        if (L[W]) {
            K = static_cast<int32_t>(W * 64 + static_cast<uint32_t>(std::countr_zero(L[W])));
            break;
        }
    Forced[static_cast<size_t>(D)] = 1;
    return HoldValues(Cages[static_cast<size_t>(D)], K);
}

// Brings the live sets of the cages after C up to date with the queued values.
bool TCageSearch::Propagate(int32_t C) {
    // Whether a line can still get a value changes only where a cage on it lost candidates
    // or was placed; at the start, every line is in question.
    Dirty = C >= First ? Cages[static_cast<size_t>(C)].LineSet : ~0u;
    for (;;) {
        while (!Queue.empty()) {
            const auto [Line, V] = Queue.back();
            Queue.pop_back();
            for (const TOnLine& O : LineCages(Line)) {
                if (O.Cage <= C || Forced[static_cast<size_t>(O.Cage)]) continue;
                uint64_t* L = LiveSet(O.Cage);
                const uint64_t* M = ValueSet(O.Cage, O.Slot, V);
                uint64_t Changed = 0, Any = 0;
                for (uint32_t W = 0; W < Words[static_cast<size_t>(O.Cage)]; ++W) {
                    Changed |= L[W] & M[W];
                    L[W] &= ~M[W];
                    Any |= L[W];
                }
                if (!Changed) continue;
                if (!Any) return false;
                Touched(O.Cage);
                if (Single(O.Cage) && !Force(O.Cage)) return false;
            }
        }
        if (!Coverage) return true;
        bool Changed = false;
        const uint32_t Lines = Dirty;
        Dirty = 0;
        for (int Line = 0; Line < 32; ++Line) {
            if (!(Lines & (1u << Line)) || LineCages(Line).empty()) continue;
            const uint16_t Missing = AllValues & ~Held[Line];
            if (!Missing) continue;
            // The values the cages still on this line can bring, and those two or more can.
            uint16_t Any = 0, Twice = 0;
            for (const TOnLine& O : LineCages(Line)) {
                if (O.Cage <= C || Forced[static_cast<size_t>(O.Cage)]) continue;
                const uint16_t P = Possible(O.Cage, O.Slot);
                Twice |= Any & P;
                Any |= P;
            }
            if (Missing & ~Any) return false;
            for (uint16_t Once = Missing & ~Twice; Once; Once &= static_cast<uint16_t>(Once - 1)) {
                const int V = std::countr_zero(Once);
                // A cage forced on the way may have brought V meanwhile.
                if (Held[Line] & (1u << V)) continue;
                const TOnLine* Only = nullptr;
                for (const TOnLine& O : LineCages(Line))
                    if (O.Cage > C && !Forced[static_cast<size_t>(O.Cage)] && (Possible(O.Cage, O.Slot) & (1u << V))) Only = &O;
                if (!Only) return false;
                // The one cage that can bring V to this line must.
                uint64_t* L = LiveSet(Only->Cage);
                const uint64_t* M = ValueSet(Only->Cage, Only->Slot, V);
                uint64_t Dropped = 0, Left = 0;
                for (uint32_t W = 0; W < Words[static_cast<size_t>(Only->Cage)]; ++W) {
                    Dropped |= L[W] & ~M[W];
                    L[W] &= M[W];
                    Left |= L[W];
                }
                if (!Dropped) continue;
                if (!Left) return false;
                Changed = true;
                Touched(Only->Cage);
                if (Single(Only->Cage) && !Force(Only->Cage)) return false;
            }
        }
        if (!Changed && Queue.empty() && !Dirty) return true;
    }
}

// The live sets before the first placement: what fits the board, from candidate K on for
// cage C.
bool TCageSearch::StartLive(int32_t C, int32_t K) {
    Queue.clear();
    for (int32_t D = C; D < CageCount; ++D) {
        TCage& G = Cages[static_cast<size_t>(D)];
        uint64_t* L = LiveSet(D);
        bool Any = false;
        for (int32_t J = D == C ? K : 0; J < G.K; ++J)
            if (Fits(G, J)) {
                L[J / 64] |= uint64_t{1} << (J % 64);
                Any = true;
            }
        if (!Any) return false;
    }
    for (int32_t D = C; D < CageCount; ++D)
        if (Single(D) && !Forced[static_cast<size_t>(D)] && !Force(D)) return false;
    return Propagate(C - 1);
}

bool TCageSearch::Deep(int32_t C) {
    if (C >= CageCount) {
        if (!Counting) return true;
        if (++Found == 1 && FirstFound) *FirstFound = Board;
        return Found >= Limit;
    }
    TCage& G = Cages[static_cast<size_t>(C)];
    const size_t From = LiveAt[static_cast<size_t>(C) + 1];
    const size_t Tail = Live.size() - From, Later = static_cast<size_t>(CageCount - C - 1);
    uint64_t* Tried = SavedTried.data() + SavedTriedAt[static_cast<size_t>(C)];
    uint64_t* LiveCopy = SavedLive.data() + SavedLiveAt[static_cast<size_t>(C)];
    uint8_t* ForcedCopy = SavedForced.data() + static_cast<size_t>(C) * static_cast<size_t>(CageCount);
    uint16_t* HeldCopy = SavedHeld.data() + static_cast<size_t>(C) * 32;
    std::copy(LiveSet(C), LiveSet(C) + Words[static_cast<size_t>(C)], Tried);
    const bool WasForced = Forced[static_cast<size_t>(C)];
    std::copy(Live.begin() + static_cast<std::ptrdiff_t>(From), Live.end(), LiveCopy);
    std::copy(Forced.begin() + C + 1, Forced.end(), ForcedCopy);
    std::copy(std::begin(Held), std::end(Held), HeldCopy);
    const size_t PossibleFrom = PossibleAt[static_cast<size_t>(C) + 1], PossibleTail = PossiblePool.size() - PossibleFrom;
    uint16_t* PossibleCopy = SavedPossible.data() + static_cast<size_t>(C) * PossiblePool.size();
    uint32_t* StaleCopy = SavedStale.data() + static_cast<size_t>(C) * static_cast<size_t>(CageCount);
    std::copy(PossiblePool.begin() + static_cast<std::ptrdiff_t>(PossibleFrom), PossiblePool.end(), PossibleCopy);
    std::copy(StaleSlots.begin() + C + 1, StaleSlots.end(), StaleCopy);
    for (uint32_t W = 0; W < Words[static_cast<size_t>(C)]; ++W) {
        for (uint64_t Rest = Tried[W]; Rest; Rest &= Rest - 1) {
            const int32_t K = static_cast<int32_t>(W * 64 + static_cast<uint32_t>(std::countr_zero(Rest)));
            if (++Steps == Budget) throw TOutOfBudget{};
            Write(G, K);
            Queue.clear();
            // A forced cage's values are held already.
            const bool Ok = (WasForced || HoldValues(G, K)) && Propagate(C);
            if (Ok && Deep(C + 1)) return true;
            std::copy(LiveCopy, LiveCopy + Tail, Live.begin() + static_cast<std::ptrdiff_t>(From));
            std::copy(ForcedCopy, ForcedCopy + Later, Forced.begin() + C + 1);
            std::copy(PossibleCopy, PossibleCopy + PossibleTail, PossiblePool.begin() + static_cast<std::ptrdiff_t>(PossibleFrom));
            std::copy(StaleCopy, StaleCopy + Later, StaleSlots.begin() + C + 1);
            std::copy(HeldCopy, HeldCopy + 32, Held);
            Clear(G);
        }
    }
    return false;
}

bool TCageSearch::HasSupport(TCage& G) const {
    if (G.K == 0) return false;
    if (Fits(G, G.Support)) return true;
    for (int32_t K = G.Support + 1; K < G.K; ++K)
        if (Fits(G, K)) return G.Support = K, true;
    for (int32_t K = 0; K < G.Support; ++K)
        if (Fits(G, K)) return G.Support = K, true;
    return false;
}

// The literal test on the board as it stands: a repeat in a row or column of the cage.
bool TCageSearch::LiteralDuplicates(const TCage& G) const {
    uint32_t Lines = 0;
    for (const TCellrec& Cell : G.Rec->Cells) Lines |= (1u << Cell.Row) | (1u << (ColumnLine + Cell.Col));
    bool Seen[256];
    for (int L = 0; L < 32; ++L) {
        if (!(Lines & (1u << L))) continue;
        std::fill(std::begin(Seen), std::end(Seen), false);
        for (int32_t I = 0; I < N; ++I) {
            const uint8_t V = L < ColumnLine ? Board[static_cast<size_t>(I)][static_cast<size_t>(L)]
                                             : Board[static_cast<size_t>(L - ColumnLine)][static_cast<size_t>(I)];
            if (V == 0) continue;
            if (Seen[V]) return true;
            Seen[V] = true;
        }
    }
    return false;
}

// In literal mode a branch that fails still leaves its mark: the cages it reached end with
// their cells at 0, also cells that an earlier cage had filled. Leaving a branch out is
// only exact when the cells it could wipe are empty already; this is the first cage after
// C with a filled cell.
int32_t TCageSearch::FirstExposedCage(int32_t C) const {
    int32_t Exposed = CageCount;
    for (int32_t Col = 0; Col < N; ++Col)
        for (int32_t Row = 0; Row < N; ++Row) {
            if (Board[static_cast<size_t>(Col)][static_cast<size_t>(Row)] == 0) continue;
            const std::vector<int32_t>& List = CellCages[static_cast<size_t>(Col * N + Row)];
            const auto Next = std::upper_bound(List.begin(), List.end(), C);
            if (Next != List.end()) Exposed = std::min(Exposed, *Next);
        }
    return Exposed;
}

bool TCageSearch::LaterCagesSupported(int32_t C) {
    const TCage& G = Cages[static_cast<size_t>(C)];
    if (Mode == mdMasks) {
        for (int32_t D : G.Neighbours)
            if (!HasSupport(Cages[static_cast<size_t>(D)])) return false;
        return true;
    }
    const int32_t Exposed = FirstExposedCage(C);
    for (int32_t D : G.Neighbours) {
        if (D >= Exposed) break;
        if (!HasSupport(Cages[static_cast<size_t>(D)])) return false;
    }
    return true;
}

// The plain order, every attempt traced when the trace is on.
bool TCageSearch::Plain(int32_t C, int32_t K) {
    if (C >= CageCount) return true;
    TCage& G = Cages[static_cast<size_t>(C)];
    for (;;) {
        if (++Steps == Budget) throw TOutOfBudget{};
        if (Trace) Note(C, K, "Entered: ", true);
        if (K >= G.K) return false;
        bool Fit;
        if (Mode == mdMasks) {
            Fit = Fits(G, K);
            if (Fit) {
                Write(G, K);
                Hold(G, K);
            }
        } else {
            Write(G, K);
            Fit = !LiteralDuplicates(G);
            if (!Fit) Clear(G);
        }
        if (Fit) {
            if (Trace) Note(C, K, "Fit OK for", false);
            if (Plain(C + 1, 0)) return true;
            Clear(G);
            if (Mode == mdMasks) Release(G, K);
            if (Trace) Note(C, K, "Next cage failed, try another candidate ", false);
        } else if (Trace) {
            Note(C, K, "Dups, undo", false);
        }
        if (K + 1 >= G.K) return false;
        ++K;
    }
}

// The same order, leaving out what cannot hold a solution.
bool TCageSearch::Pruned(int32_t C, int32_t K) {
    if (C >= CageCount) {
        if (!Counting) return true;
        if (++Found == 1 && FirstFound) *FirstFound = Board;
        return Found >= Limit;
    }
    TCage& G = Cages[static_cast<size_t>(C)];
    if (K >= G.K) {
        ++Steps;
        return false;
    }
    for (; K < G.K; ++K) {
        if (++Steps == Budget) throw TOutOfBudget{};
        if (Mode == mdMasks) {
            if (!Fits(G, K)) continue;
            Write(G, K);
            Hold(G, K);
            if (LaterCagesSupported(C) && Pruned(C + 1, 0)) return true;
            Release(G, K);
            Clear(G);
        } else {
            // Every attempt writes the board, and a failed one wipes the cage's cells, also
            // where they overlap earlier cages; so each one is made as the plain order makes it.
            Write(G, K);
            if (!LiteralDuplicates(G)) {
                bool Handed = false, Result = false;
                if (C + 1 < CageCount && C + 1 >= OverlapFreeFrom && FirstExposedCage(C) == CageCount)
                    Handed = RunTail(C + 1, Result);
                if (Handed) {
                    if (Result) return true;
                    Clear(G);
                    continue;
                }
                if (WindowBlocked(C)) {
                    Clear(G);
                    continue;
                }
                uint16_t Saved[32];
                std::copy(std::begin(Held), std::end(Held), Saved);
                for (int32_t J : G.Lasting) {
                    const TCellrec& Cell = G.Rec->Cells[static_cast<size_t>(J)];
                    const uint16_t B = ValueBit(G.Values[static_cast<size_t>(J)][K]);
                    Held[Cell.Row] |= B;
                    Held[ColumnLine + Cell.Col] |= B;
                }
                const bool Found1 = LaterCagesSupported(C) && Pruned(C + 1, 0);
                std::copy(std::begin(Saved), std::end(Saved), Held);
                if (Found1) return true;
            }
            Clear(G);
        }
    }
    return false;
}

bool TCageSearch::WindowBlocked(int32_t C) {
    const int32_t From = C + 1;
    if (From >= CageCount) return false;
    const int32_t To = std::min(FirstExposedCage(C), RepeatFrom[static_cast<size_t>(From)]);
    if (To <= From) return false;
    const int64_t Key = static_cast<int64_t>(From) * (CageCount + 1) + To;
    TCageSearch* W = nullptr;
    for (auto& [K, E] : Windows)
        if (K == Key) W = E.get();
    if (W) {
        W->Restart();
    } else {
        Windows.emplace_back(Key, std::make_unique<TCageSearch>(Form, Board, From, false, true, To));
        W = Windows.back().second.get();
    }
    if (W->Mode != mdMasks || !W->Propagating) return false;
    return !W->StartLive(From, 0);
}

bool TCageSearch::RunTail(int32_t D, bool& Result) {
    if (Tails.empty()) Tails.resize(static_cast<size_t>(CageCount) + 1);
    std::unique_ptr<TCageSearch>& T = Tails[static_cast<size_t>(D)];
    if (T)
        T->Restart();
    else
        T = std::make_unique<TCageSearch>(Form, Board, D, false, true);
    if (T->Mode != mdMasks) return false;
    T->Counting = Counting;
    T->Limit = Limit - Found;
    T->Found = 0;
    T->FirstFound = Found == 0 ? FirstFound : nullptr;
    Result = T->Run(D, 0);
    Steps += T->Steps;
    Found += T->Found;
    return true;
}

// Mask mode, for a search kept as a tail: the board has changed since, outside its cages.
void TCageSearch::Restart() {
    Steps = 0;
    std::fill(std::begin(Held), std::end(Held), 0);
    for (int32_t C = 0; C < N; ++C)
        for (int32_t R = 0; R < N; ++R) {
            const uint16_t B = ValueBit(Board[static_cast<size_t>(C)][static_cast<size_t>(R)]);
            Held[R] |= B;
            Held[ColumnLine + C] |= B;
        }
    for (TCage& G : Cages) G.Support = 0;
    if (Propagating) {
        std::fill(Live.begin(), Live.end(), 0);
        std::fill(Forced.begin(), Forced.end(), 0);
        Queue.clear();
        std::fill(StaleSlots.begin(), StaleSlots.end(), ~0u);
        Coverage = CoversBoard();
    }
}

bool TCageSearch::Run(int32_t C, int32_t K) {
    if (!Prune) return Plain(C, K);
    if (Propagating) {
        ++Steps;
        if (!StartLive(C, K)) return false;
        --Steps;
        return Deep(C);
    }
    // A cage that no candidate fits now can never be placed, since what it clashes with
    // stays: the whole search fails. (In literal mode the scratch board then keeps what
    // it held instead of the plain order's wiped cells; a failed search's board is dropped.)
    for (int32_t D = C; D < CageCount; ++D)
        if (!HasSupport(Cages[static_cast<size_t>(D)])) {
            ++Steps;
            return false;
        }
    return Pruned(C, K);
}

int64_t TCageSearch::CountAll(int64_t ALimit, TBoardArray* AFirstFound) {
    Counting = true;
    Limit = ALimit;
    FirstFound = AFirstFound;
    Found = 0;
    if (First >= CageCount) {
        if (FirstFound) *FirstFound = Board;
        return Limit > 0 ? 1 : 0;
    }
    Run(First, 0);
    return Found;
}

// ---- TForm1

namespace {

bool BoardEmpty(const TBoardArray& Board) {
    for (const std::vector<uint8_t>& Column : Board)
        for (uint8_t V : Column)
            if (V) return false;
    return true;
}

}  // namespace

bool TForm1::SearchCages(TBoardArray& Board, int32_t C, int32_t K) {
    ErrLbl.SetVisible(false);
    C = std::max(C, 0);
    K = std::max(K, 0);
    if (C >= static_cast<int32_t>(Cages.size())) return true;
    const bool Tracing = Verbosebox.Checked();
    // The trace so far reaches the memo also when an error ends the search; if handing it
    // over fails in turn (memory), it is dropped rather than thrown from here.
    struct TFlushAtEnd {
        TForm1& F;
        ~TFlushAtEnd() {
            F.TraceBoard = nullptr;
            try {
                F.FlushTrace(true);
            } catch (...) {
                F.TraceLines.clear();
            }
        }
    } Flush{*this};
    if (!Tracing && C == 0 && K == 0 && BoardEmpty(Board)) {
        int64_t Steps = 0;
        const bool Result = SearchTakingTurns(*this, Board, Steps, [&](int64_t Budget, int64_t& Made) {
            TCageSearch Search(*this, Board, C, false, true);
            Search.Budget = Budget;
            TAnswer Answer = TAnswer::Unknown;
            try {
                Answer = Search.Run(C, K) ? TAnswer::Yes : TAnswer::No;
            } catch (const TCageSearch::TOutOfBudget&) {
            }
            Made += Search.Steps;
            return Answer;
        });
        LastSearchSteps = Steps;
        return Result;
    }
    TCageSearch Search(*this, Board, C, Tracing, !Tracing);
    const bool Result = Search.Run(C, K);
    LastSearchSteps = Search.Steps;
    return Result;
}

void TForm1::TraceStep(const std::string& Message, bool WithBoard) {
    if (!Verbosebox.Checked()) return;
    std::string Head;
    Head.reserve(Message.size() + 40);
    Head += Message;
    Head += " Cage #: ";
    AppendNumber(Head, TraceCage);
    Head += ", Candidate #: ";
    AppendNumber(Head, TraceCandidate);
    TraceLines.push_back(std::move(Head));

    std::string Values = "Candidate: ";
    if (TraceCage >= 0 && static_cast<size_t>(TraceCage) < Cages.size() && TraceCandidate >= 0) {
        for (const TCellrec& Cell : Cages[static_cast<size_t>(TraceCage)].Cells) {
            if (static_cast<size_t>(TraceCandidate) >= Cell.Candidates.size()) continue;
            Values += ' ';
            AppendNumber(Values, Cell.Candidates[static_cast<size_t>(TraceCandidate)]);
        }
    }
    TraceLines.push_back(std::move(Values));

    if (WithBoard) {
        TraceLines.emplace_back("Board at entry time");
        for (int32_t R = 0; R < BoardSize; ++R) {
            std::string Line;
            Line.reserve(static_cast<size_t>(BoardSize));
            for (int32_t C = 0; C < BoardSize; ++C) {
                uint8_t V = 0;
                if (TraceBoard && static_cast<size_t>(C) < TraceBoard->size() &&
                    static_cast<size_t>(R) < (*TraceBoard)[static_cast<size_t>(C)].size())
                    V = (*TraceBoard)[static_cast<size_t>(C)][static_cast<size_t>(R)];
                AppendNumber(Line, V);
            }
            TraceLines.push_back(std::move(Line));
        }
    }
    FlushTrace(false);
}

void TForm1::FlushTrace(bool Force) {
    if (TraceLines.empty()) return;
    // Handing over at least as many lines as the memo holds keeps the memo's growth
    // geometric however long the trace gets.
    const size_t Enough = std::max<size_t>(size_t{1} << 16, static_cast<size_t>(Memo2.Lines.Count()));
    if (!Force && TraceLines.size() < Enough) return;
    Memo2.Lines.AddStrings(std::move(TraceLines));
    TraceLines.clear();
}

// ---- tools

int64_t CountSearchSolutions(TForm1& Form, int64_t Limit, TBoardArray* First) {
    TBoardArray Board(static_cast<size_t>(std::max(Form.BoardSize, 0)),
                      std::vector<uint8_t>(static_cast<size_t>(std::max(Form.BoardSize, 0)), 0));
    TCageSearch Search(Form, Board, 0, false, true);
    return Search.CountAll(Limit, First);
}

bool SearchWithoutPruning(TForm1& Form, TBoardArray& Board, int64_t* Steps, int64_t Budget) {
    if (Form.Cages.empty()) return true;
    TCageSearch Search(Form, Board, 0, false, false);
    Search.Budget = Budget;
    bool Result = false;
    try {
        Result = Search.Run(0, 0);
    } catch (const TCageSearch::TOutOfBudget&) {
        Result = false;
    }
    if (Steps) *Steps = Search.Steps;
    return Result;
}
