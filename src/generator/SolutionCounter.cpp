#include "generator/SolutionCounter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "generator/CageFillings.h"

using namespace zkgen;

namespace {

// What a node of the search knows: the domains, the domains each cell had when its cage
// was last revised (the cage's live fillings fit those), and the live fillings of every
// listed cage as bit sets, with the range of words that can hold one. A branch copies
// its parent's frame, so undoing is free.
struct TFrame {
    TDomain D[MaxCells];
    TDomain Seen[MaxCells];
    TLiveRange* Range;
    uint64_t* Live;
};

// Depth-first search over cell values with the Latin rule and every cage kept arc
// consistent at each node, choosing the cell with the fewest values left.
class TCounter {
public:
    TCounter(const TPuzzleShape& Shape, int64_t CountLimit, size_t KeepCount, int64_t NodeBudget,
             const std::function<void()>& EveryFewNodes)
        : S(Shape),
          N(Shape.N),
          Cells(N * N),
          Limit(CountLimit),
          Keep(KeepCount),
          Budget(NodeBudget),
          Pulse(EveryFewNodes) {
        for (int C = 0; C < Cells; ++C) {
            int Count = 0;
            for (int K = 0; K < N; ++K) {
                const int RowPeer = (C / N) * N + K, ColPeer = K * N + C % N;
                if (RowPeer != C) Peers[C][Count++] = RowPeer;
                if (ColPeer != C) Peers[C][Count++] = ColPeer;
            }
        }
        PeerCount = 2 * (N - 1);
        for (int C = 0; C < Cells; ++C) LineBits[C] = (1u << (C / N)) | (1u << (N + C % N));
        size_t Words = 0;
        for (const TCageShape& Cage : S.Cages) {
            Offset.push_back(Words);
            Words += static_cast<size_t>(Cage.Words);
            Residue.emplace_back(Cage.Cells.size() * 10, 0);
        }
        TotalWords = Words;
        const size_t Depths = static_cast<size_t>(Cells) + 2;
        Frames.resize(Depths);
        RangeStore.reset(new TLiveRange[Depths * S.Cages.size()]);
        LiveStore.reset(new uint64_t[std::max<size_t>(1, Depths * TotalWords)]);
        for (size_t I = 0; I < Depths; ++I) {
            Frames[I].Range = RangeStore.get() + I * S.Cages.size();
            Frames[I].Live = LiveStore.get() + I * TotalWords;
        }
        // Pending cages are taken smallest table first: cheap to revise, and what they
        // settle makes the larger ones cheaper. Enumerated cages come last.
        ByCost.resize(S.Cages.size());
        for (size_t K = 0; K < ByCost.size(); ++K) ByCost[K] = static_cast<int>(K);
        auto Cost = [&](int K) {
            const TCageShape& Cage = S.Cages[static_cast<size_t>(K)];
            return Cage.Listed ? Cage.FillingCount : INT32_MAX;
        };
        std::stable_sort(ByCost.begin(), ByCost.end(), [&](int A, int B) { return Cost(A) < Cost(B); });
        Rank.resize(S.Cages.size());
        for (size_t I = 0; I < ByCost.size(); ++I) Rank[static_cast<size_t>(ByCost[I])] = static_cast<int>(I);
    }

    int64_t Run() {
        TFrame& Root = Frame(0);
        std::fill(std::begin(Root.D), std::end(Root.D), TDomain{0});
        std::fill(std::begin(Root.Seen), std::end(Root.Seen), TDomain{0});
        std::copy(S.Start.begin(), S.Start.end(), Root.D);
        for (size_t K = 0; K < S.Cages.size(); ++K) {
            const TCageShape& Cage = S.Cages[K];
            if (!Cage.Listed) continue;
            Root.Range[K] = SetAllLive(Cage, &Root.Live[Offset[K]]);
            // The full lists fit any domain; the first revision narrows them.
            for (int C : Cage.Cells) Root.Seen[C] = FullDomain(N);
        }
        for (int C = 0; C < Cells; ++C) Push(C);
        bool Ok = true;
        for (size_t K = 0; K < S.Cages.size() && Ok; ++K) Ok = ReviseCage(Root, static_cast<int>(K), true);
        if (Propagate(Root) && Ok) Search(0);
        return Found;
    }

    // Solutions kept, values by cell index.
    std::vector<std::vector<int>> Kept;
    int64_t Nodes = 0;
    bool OverBudget() const { return (Budget > 0 && Nodes > Budget) || Meter.Over(); }

private:
    TWorkBudget& Meter = WorkMeter();
    const TPuzzleShape& S;
    int N, Cells;
    int64_t Limit;
    size_t Keep;
    int64_t Budget;
    const std::function<void()>& Pulse;
    int64_t Found = 0;
    int Peers[MaxCells][16];
    int PeerCount = 0;
    std::vector<size_t> Offset;  // of each cage's words in a frame's Live
    size_t TotalWords = 0;
    std::vector<std::vector<uint16_t>> Residue;
    // One frame for each depth the search can reach: every level below the root fixes a
    // cell. The stores are left uninitialised; a frame is written before it is read.
    std::vector<TFrame> Frames;
    std::unique_ptr<TLiveRange[]> RangeStore;
    std::unique_ptr<uint64_t[]> LiveStore;

    int Queue[MaxCells];
    int QueueLength = 0;
    bool Queued[MaxCells] = {};
    std::vector<int> ByCost, Rank;
    uint64_t Pending[2] = {};          // by rank; a board has at most 81 cages
    uint32_t LineBits[MaxCells] = {};  // the bits of a cell's row r and column N + c
    uint32_t LinesToScan = 0;

    TFrame& Frame(size_t Depth) { return Frames[Depth]; }

    // A changed cell is queued, and its row and column are looked at again for values
    // with one place left.
    void Push(int C) {
        if (!Queued[C]) {
            Queued[C] = true;
            Queue[QueueLength++] = C;
        }
        LinesToScan |= LineBits[C];
    }
    void MarkCage(int K) {
        const int R = Rank[static_cast<size_t>(K)];
        Pending[R / 64] |= uint64_t{1} << (R % 64);
    }
    // The pending cage of least rank, taken off the list; -1 when none is pending.
    int NextPending() {
        for (int Word = 0; Word < 2; ++Word)
            if (Pending[Word]) {
                const int Bit = __builtin_ctzll(Pending[Word]);
                Pending[Word] &= Pending[Word] - 1;
                return ByCost[static_cast<size_t>(Word * 64 + Bit)];
            }
        return -1;
    }
    void ClearPending() {
        for (int I = 0; I < QueueLength; ++I) Queued[Queue[I]] = false;
        QueueLength = 0;
        Pending[0] = Pending[1] = 0;
        LinesToScan = 0;
    }

    bool Narrow(TDomain* D, int C, TDomain Allowed) {
        const TDomain Next = D[C] & Allowed;
        if (Next == D[C]) return true;
        D[C] = Next;
        if (!Next) return false;
        Push(C);
        return true;
    }

    // Force revises a cage even when its cells have not changed: the first time, when
    // its fillings have not yet had their say.
    bool ReviseCage(TFrame& F, int K, bool Force = false) {
        const TCageShape& Cage = S.Cages[static_cast<size_t>(K)];
        const size_t R = Cage.Cells.size();
        TDomain Support[MaxCells];
        if (!Cage.Listed) {
            if (!CageSupport(Cage, F.D, Support)) return false;
            for (size_t J = 0; J < R; ++J)
                if (!Narrow(F.D, Cage.Cells[J], Support[J])) return false;
            return true;
        }
        TDomain Before[MaxCells], Now[MaxCells];
        bool Changed = false;
        for (size_t J = 0; J < R; ++J) {
            Before[J] = F.Seen[Cage.Cells[J]];
            Now[J] = F.D[Cage.Cells[J]];
            Changed |= Before[J] != Now[J];
        }
        if (!Changed && !Force) return true;
        uint64_t* Live = &F.Live[Offset[static_cast<size_t>(K)]];
        TLiveRange& Range = F.Range[static_cast<size_t>(K)];
        // Metered by what it scans: the live words of every cell that changed.
        Meter.Spend(static_cast<int64_t>(R) * (1 + Range.Hi - Range.Lo));
        if (!FilterLive(Cage, Live, Range, Before, Now)) return false;
        LiveSupport(Cage, Live, Range, Now, Support, Residue[static_cast<size_t>(K)].data());
        for (size_t J = 0; J < R; ++J) {
            if (!Narrow(F.D, Cage.Cells[J], Support[J])) return false;
            F.Seen[Cage.Cells[J]] = F.D[Cage.Cells[J]];
        }
        // A value that every live filling puts into one of the cage's rows or columns
        // cannot stand anywhere else in that line. Large sum cages leave the cell
        // candidates wide open, and this is what ties them to their neighbours.
        TDomain Must[MaxSlots], Open[MaxSlots];
        bool AnyOpen = false;
        for (size_t W = 0; W < Cage.WideSlots.size(); ++W) {
            Open[W] = 0;
            for (int C : Cage.Outside[Cage.WideSlots[W].first]) Open[W] |= F.D[C];
            AnyOpen |= Open[W] != 0;
        }
        if (!AnyOpen) return true;
        LiveMust(Cage, Live, Range, Must, Open);
        for (size_t W = 0; W < Cage.WideSlots.size(); ++W)
            if (Must[W])
                for (int C : Cage.Outside[Cage.WideSlots[W].first])
                    if (!Narrow(F.D, C, static_cast<TDomain>(~Must[W]))) return false;
        return true;
    }

    // A value with one place left in a row or column goes there. Only lines with a cell
    // changed since they were last looked at can hold news: the frame a search node
    // starts from had none left.
    bool HiddenSingles(TDomain* D) {
        while (LinesToScan) {
            const int Line = __builtin_ctz(LinesToScan);
            LinesToScan &= LinesToScan - 1;
            Meter.Spend(N);  // metered by what it scans
            TDomain Once = 0, Twice = 0, Placed = 0;
            for (int K = 0; K < N; ++K) {
                const TDomain X = D[LineCell(N, Line, K)];
                Twice |= Once & X;
                Once |= X;
                if (PopCount(X) == 1) Placed |= X;
            }
            if (Once != FullDomain(N)) return false;
            TDomain Single = Once & static_cast<TDomain>(~Twice) & static_cast<TDomain>(~Placed);
            while (Single) {
                const TDomain Bit = Single & static_cast<TDomain>(-Single);
                Single &= static_cast<TDomain>(Single - 1);
                for (int K = 0; K < N; ++K) {
                    const int C = LineCell(N, Line, K);
                    if (D[C] & Bit) {
                        D[C] = Bit;
                        Push(C);
                        break;
                    }
                }
            }
        }
        return true;
    }
    bool Propagate(TFrame& F) {
        const bool Ok = PropagateQueued(F);
        ClearPending();
        return Ok;
    }
    bool PropagateQueued(TFrame& F) {
        for (;;) {
            while (QueueLength > 0) {
                const int C = Queue[--QueueLength];
                Queued[C] = false;
                const TDomain X = F.D[C];
                if (!X) return false;
                MarkCage(S.CellCage[static_cast<size_t>(C)]);
                if (PopCount(X) == 1)
                    for (int I = 0; I < PeerCount; ++I)
                        if (!Narrow(F.D, Peers[C][I], static_cast<TDomain>(~X))) return false;
            }
            if (const int K = NextPending(); K >= 0) {
                if (!ReviseCage(F, K)) return false;
                continue;
            }
            if (!HiddenSingles(F.D)) return false;
            if (QueueLength == 0) return true;
        }
    }

    void CopyFrame(const TFrame& From, TFrame& To) const {
        std::memcpy(To.D, From.D, sizeof(TDomain) * static_cast<size_t>(Cells));
        std::memcpy(To.Seen, From.Seen, sizeof(TDomain) * static_cast<size_t>(Cells));
        std::copy(From.Range, From.Range + S.Cages.size(), To.Range);
        // Only words inside a cage's range are ever read.
        for (size_t K = 0; K < S.Cages.size(); ++K) {
            const size_t At = Offset[K];
            std::copy(From.Live + At + From.Range[K].Lo, From.Live + At + From.Range[K].Hi,
                      To.Live + At + From.Range[K].Lo);
        }
    }

    void Search(size_t Depth) {
        // A node copies its frame and looks at every cell.
        if (++Nodes, Meter.Spend(Cells + static_cast<int64_t>(TotalWords)), OverBudget()) return;
        if (Pulse && (Nodes & 255) == 0) Pulse();
        TFrame& F = Frame(Depth);
        int Best = -1, BestCount = 99;
        for (int C = 0; C < Cells; ++C) {
            const int P = PopCount(F.D[C]);
            if (P > 1 && P < BestCount) {
                Best = C;
                BestCount = P;
                if (P == 2) break;
            }
        }
        if (Best < 0) {
            if (Kept.size() < Keep) {
                std::vector<int> Values(static_cast<size_t>(Cells));
                for (int C = 0; C < Cells; ++C) Values[static_cast<size_t>(C)] = LowestValue(F.D[C]);
                Kept.push_back(std::move(Values));
            }
            ++Found;
            return;
        }
        TFrame& Here = F;
        TFrame& Next = Frame(Depth + 1);
        TDomain Values = Here.D[Best];
        while (Values) {
            const TDomain Bit = Values & static_cast<TDomain>(-Values);
            Values &= static_cast<TDomain>(Values - 1);
            CopyFrame(Here, Next);
            Next.D[Best] = Bit;
            Push(Best);
            if (Propagate(Next)) Search(Depth + 1);
            if ((Limit > 0 && Found >= Limit) || OverBudget()) return;
            if (!Values) return;
            // The value is done with; what its absence implies narrows the other branches.
            Here.D[Best] &= static_cast<TDomain>(~Bit);
            Push(Best);
            if (!Propagate(Here)) return;
            Values &= Here.D[Best];
            if (PopCount(Here.D[Best]) == 1) {
                Search(Depth);
                return;
            }
        }
    }
};

}  // namespace

int64_t zkgen::CountShape(const TPuzzleShape& Shape, int64_t Limit, size_t Keep, std::vector<std::vector<int>>* Kept,
                          int64_t NodeBudget, const std::function<void()>& EveryFewNodes) {
    if (!Shape.Valid) return 0;
    TCounter Counter(Shape, Limit, Kept ? Keep : 0, NodeBudget, EveryFewNodes);
    const int64_t Found = Counter.Run();
    if (Counter.OverBudget()) return -1;
    if (Kept) *Kept = std::move(Counter.Kept);
    return Found;
}

TCountResult CountSolutions(int32_t N, const std::vector<TCagerec>& Cages, int64_t Limit, int64_t WorkBudget) {
    return CountSolutions(N, Cages, Limit, TWorkBudget(WorkBudget));
}

TCountResult CountSolutions(int32_t N, const std::vector<TCagerec>& Cages, int64_t Limit, const TWorkBudget& Budget) {
    // The budget covers the listing of the cages' fillings as well as the search.
    TWorkBudget& Meter = WorkMeter();
    const TWorkBudget Outer = Meter;
    Meter = Budget;
    TCountResult Result = CountSolutions(N, Cages, Limit);
    Result.Work = Meter.Used();
    if (Meter.Over()) {
        Result = TCountResult();
        Result.Unknown = true;
        Result.Complete = false;
        Result.Work = Meter.Used();
    }
    Meter = Outer;
    return Result;
}

TCountResult CountSolutions(int32_t N, const std::vector<TCagerec>& Cages, int64_t Limit) {
    TCountResult Result;
    std::vector<std::vector<int>> First;
    Result.Solutions = CountShape(BuildShape(N, Cages), Limit, 1, &First);
    Result.Complete = Limit <= 0 || Result.Solutions < Limit;
    if (!First.empty()) {
        Result.First.assign(static_cast<size_t>(N), std::vector<uint8_t>(static_cast<size_t>(N), 0));
        for (int C = 0; C < N * N; ++C)
            Result.First[static_cast<size_t>(C % N)][static_cast<size_t>(C / N)] =
                static_cast<uint8_t>(First.front()[static_cast<size_t>(C)]);
    }
    return Result;
}
