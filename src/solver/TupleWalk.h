// The walks behind a cage's candidates: a depth-first walk over a '+' or 'x' cage's tuples
// in the generator's order, which lists them into a sink or, for a cage that may pass the
// candidate limit, counts them exactly with a memo of subtree counts. Only
// solver/Candidates.cpp uses them.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "budget/WorkBudget.h"
#include "model/CageRules.h"
#include "model/Puzzle.h"
#include "model/ValueBits.h"
#include "solver/CandidateScratch.h"
#include "solver/SolverLimits.h"

#include "CountMemo.h"

namespace zkwalk {

constexpr int Infinite = 1 << 28;

// The nodes the walks of the last candidate build or count visited: the work it took.
inline thread_local int64_t CandidateWork = 0;

inline uint16_t Bit(int V) { return static_cast<uint16_t>(1u << V); }

// Collects accepted tuples and refuses the one that would pass the limit. The lists grow
// as candidates come. A walk that may accept millions first gathers them in one buffer,
// for a bounded work; a walk that passes that bound stops there, the cage's candidates
// are counted exactly without being listed, and only a cage within the limit is walked a
// second time, straight into lists of the size counted. So a cage bound to pass the
// limit is refused without ever holding its candidates.
class TCandidateSink {
public:
    // With no cage the sink only counts (the count that verify reports).
    TCandidateSink(TCagerec* ACage, size_t AR, bool ABuffered, TCandidateScratch& AScratch)
        : Cage(ACage), R(AR), Scratch(AScratch), Buffered(ABuffered && ACage != nullptr) {}
    TCandidateSink(const TCandidateSink&) = delete;
    TCandidateSink& operator=(const TCandidateSink&) = delete;
    ~TCandidateSink() { Buffer.clear(); }
    bool Add(const uint8_t* Values) {
        if (Count == MaxCageCandidates) {
            Overflow = true;
            return false;
        }
        if (Buffered && (CandidateWork > ProbeWork || Buffer.size() + R > BufferedBytes)) {
            Probed = true;
            return false;
        }
        ++Count;
        if (Cage == nullptr) return true;
        if (!Buffered) {
            for (size_t J = 0; J < R; ++J) Cage->Cells[J].Candidates.push_back(Values[J]);
        } else {
            const size_t At = Buffer.size();
            Buffer.resize(At + R);
            for (size_t J = 0; J < R; ++J) Buffer[At + J] = Values[J];
        }
        return true;
    }
    // After a buffered walk: moves the buffer into the lists. False when the walk stopped
    // at the buffer's bound, so that the candidates must be counted first.
    bool Finish() {
        if (!Buffered || Overflow) return true;
        if (Probed) return false;
        const size_t K = static_cast<size_t>(Count);
        for (size_t J = 0; J < R; ++J) {
            std::vector<uint8_t>& List = Cage->Cells[J].Candidates;
            List.resize(K);
            for (size_t I = 0; I < K; ++I) List[I] = Buffer[I * R + J];
        }
        Buffer.clear();
        return true;
    }
    // Back to the start, writing straight into the lists, sized for the count found.
    void Restart(int64_t Expected) {
        if (Cage != nullptr)
            for (TCellrec& Cell : Cage->Cells) Cell.Candidates.reserve(static_cast<size_t>(Expected));
        Buffered = Probed = false;
        Count = 0;
    }
    TCagerec* const Cage;
    const size_t R;
    int64_t Count = 0;
    bool Overflow = false;
    TCandidateScratch& Scratch;

private:
    // The buffered walk stops after this many nodes (some 30 ms), or this many bytes: little
    // enough that a hopeless cage is soon counted instead, and enough that a cage of a real
    // puzzle is listed in one walk (eight cells with 404,640 candidates take 540,000 nodes).
    static constexpr int64_t ProbeWork = int64_t{1} << 20;
    static constexpr size_t BufferedBytes = size_t{64} << 20;
    bool Buffered;
    bool Probed = false;
    // One buffer for every walk of the window, kept between them.
    std::vector<uint8_t>& Buffer = Scratch.Tuples;
};

// Counts are capped one past the limit, and a key holds at most 7 + 32 + 30 + 18 x 9 bits.
static_assert(MaxCageCandidates + 1 <= static_cast<int64_t>(TCountMemo::MaxCount));

// Sums of the K smallest and K largest values in a set of value bits 1..9; 30000 (and
// -30000) when the set holds fewer than K values, so that no target fits.
// Built by the compiler: at run time the table would cost more than a whole solve of a
// 9 x 9 board in a fresh process.
struct TSumTables {
    int16_t Min[1024][10];
    int16_t Max[1024][10];
    constexpr TSumTables() : Min(), Max() {
        for (int M = 0; M < 1024; ++M) {
            const int Bits = M & 0x3FE;
            for (int K = 0; K < 10; ++K) {
                int Lo = 0, Hi = 0, Taken = 0;
                for (int V = 1; V <= 9 && Taken < K; ++V)
                    if (Bits & (1 << V)) Lo += V, ++Taken;
                const bool Enough = Taken == K;
                Taken = 0;
                for (int V = 9; V >= 1 && Taken < K; --V)
                    if (Bits & (1 << V)) Hi += V, ++Taken;
                Min[M][K] = static_cast<int16_t>(Enough ? Lo : 30000);
                Max[M][K] = static_cast<int16_t>(Enough ? Hi : -30000);
            }
        }
    }
};
inline const TSumTables& SumTables() {
    static constexpr TSumTables T;
    return T;
}

// Exponents of 2, 3, 5 and 7 in a product of values 1..9.
using TExponents = TPrimeExponents;
constexpr TExponents ValueExponents[10] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {2, 0, 0, 0},
                                           {0, 0, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 1}, {3, 0, 0, 0}, {0, 2, 0, 0}};

// The depth-first walk over a '+' or 'x' cage's tuples in the generator's order. Values run
// 1..N (N at most 9); positions are the cage's cells in list order, each in a row and a
// column 0..8. Distinct: every position differs from every other (the one-line kind);
// otherwise only positions that share a row or a column differ (the in-cage test).
class TTupleWalk {
public:
    // With no line holding more cells than values, no cage has more positions than this.
    static constexpr int MaxPositions = 81;

    TTupleWalk(const TCagerec& Cage, int AN, bool ADistinct, TCandidateSink& ASink)
        : R(static_cast<int>(Cage.Cells.size())),
          N(AN),
          Distinct(ADistinct),
          Target(Cage.Target),
          Full(static_cast<uint16_t>(((1u << (AN + 1)) - 1u) & ~1u)),
          Sink(ASink) {
        for (int J = 0; J < R; ++J) {
            Row[J] = static_cast<uint8_t>(Cage.Cells[static_cast<size_t>(J)].Row);
            Col[J] = static_cast<uint8_t>(Cage.Cells[static_cast<size_t>(J)].Col);
        }
        // For every depth j, the rows and columns that still have positions j..R-1, with
        // how many; lines 0..8 are rows, 9..17 columns.
        int Count[18] = {};
        for (int J = R; J >= 0; --J) {
            if (J < R) {
                ++Count[Row[J]];
                ++Count[9 + Col[J]];
            }
            LevelCount[J] = 0;
            for (int L = 0; L < 18; ++L)
                if (Count[L] > 0)
                    Levels[J][LevelCount[J]++] = {static_cast<uint8_t>(L), static_cast<uint8_t>(Count[L])};
        }
    }

    void RunSum() {
        if (!RoomLeft(0) || !SumFeasible(0, Target)) return;
        FindPeers();
        if (!Distinct) StartTally();
        Sum(0, 0);
    }

    void RunProduct() {
        if (!RoomLeft(0) || !PrepareProduct()) return;
        FindPeers();
        if (!ProductFeasible(0)) return;
        Product(0, 1u);
    }

    // How many tuples RunSum and RunProduct would accept, counted up to Cap without
    // listing them. The same walk with the same bounds, but a subtree is counted once for
    // every state that decides it: the position, the running figure and the values taken
    // in the lines still to be filled. A whole-board cage has some 10^27 tuples and only a
    // few thousand such states before the count passes any cap.
    //
    // With a budget the count gives up once the budget is spent, and Spent() then says
    // so: what it answered is no count. The first UnmeteredCandidateWork nodes go free.
    uint64_t CountSums(uint64_t ACap, TWorkBudget* ABudget = nullptr) {
        Budget = ABudget;
        if (!RoomLeft(0) || !SumFeasible(0, Target)) return 0;
        FindPeers();
        if (!Distinct) StartTally();
        Cap = ACap;
        GroupLines();
        TCountMemo Memo;
        Counts = &Memo;
        return CountSum(0, 0);
    }

    uint64_t CountProducts(uint64_t ACap, TWorkBudget* ABudget = nullptr) {
        Budget = ABudget;
        if (!RoomLeft(0) || !PrepareProduct()) return 0;
        FindPeers();
        if (!ProductFeasible(0)) return 0;
        Cap = ACap;
        CountingProducts = true;
        GroupLines();
        TCountMemo Memo;
        Counts = &Memo;
        return CountProduct(0, 1u);
    }

    bool Spent() const { return OutOfBudget; }

private:
    struct TLine {
        uint8_t Line, Left;
    };

    const int R, N;
    const bool Distinct;
    const int32_t Target;
    const uint16_t Full;
    TCandidateSink& Sink;
    // Written before they are read, up to R; left uninitialised, as most cages are small.
    uint8_t Row[MaxPositions], Col[MaxPositions], Values[MaxPositions];
    TLine Levels[MaxPositions + 1][18];
    uint8_t LevelCount[MaxPositions + 1];
    // Per position, the later ones sharing a line with it: at most N - 1 on each line.
    uint8_t Peers[MaxPositions][16];
    uint8_t PeerCount[MaxPositions];
    uint16_t Used[18] = {};  // values held per row (0..8) and column (9..17)
    uint16_t AllUsed = 0;    // values held anywhere (the one-line kind)
    bool Stop = false;

    bool Free(int J, uint16_t B) const {
        if (Distinct) return !(AllUsed & B);
        return !((Used[Row[J]] | Used[9 + Col[J]]) & B);
    }
    void Take(int J, uint16_t B) {
        AllUsed ^= B;
        Used[Row[J]] ^= B;
        Used[9 + Col[J]] ^= B;
    }
    // Enough free values in every line for the positions it still has.
    bool RoomLeft(int J) const {
        if (Distinct) return CountValues(Full & ~AllUsed) >= R - J;
        for (int I = 0; I < LevelCount[J]; ++I)
            if (CountValues(Full & ~Used[Levels[J][I].Line]) < Levels[J][I].Left) return false;
        return true;
    }
    // Every later position on a line of position J still has a value it may take.
    bool PeersFree(int J) const {
        for (int I = 0; I < PeerCount[J]; ++I) {
            const int P = Peers[J][I];
            if (!(Full & ~(Used[Row[P]] | Used[9 + Col[P]]))) return false;
        }
        return true;
    }
    // Called once no line is known to hold more cells than values.
    void FindPeers() {
        if (Distinct) return;
        for (int J = 0; J < R; ++J) PeerCount[J] = 0;
        for (int J = 0; J < R; ++J)
            for (int P = J + 1; P < R; ++P)
                if ((Row[P] == Row[J] || Col[P] == Col[J]) && PeerCount[J] < 16)
                    Peers[J][PeerCount[J]++] = static_cast<uint8_t>(P);
    }
    void Accept() {
        if (!Sink.Add(Values)) Stop = true;
    }

    // ---- counting
    uint64_t Cap = 0;
    TCountMemo* Counts = nullptr;
    bool CountingProducts = false;
    TWorkBudget* Budget = nullptr;
    bool OutOfBudget = false;
    // One node of a count spends a step; false once the budget is spent, and from then on
    // every node answers at once, so the walk unwinds.
    bool MayGoOn() {
        if (OutOfBudget) return false;
        if (Budget == nullptr || CandidateWork <= UnmeteredCandidateWork || Budget->Spend()) return true;
        OutOfBudget = true;
        return false;
    }
    // How many tuples a subtree accepts does not depend on the order of its positions, so
    // two open lines of one kind (two rows, or two columns) whose positions still to be
    // filled lie across the same lines, as often, are interchangeable: swapping their
    // values taken maps the subtree's tuples one to one onto the other's. So the state of
    // such a group is the sorted list of its values taken. Levels[J] is ordered group by
    // group for it (its other readers take its lines in any order).
    bool GroupStart[MaxPositions + 1][18];
    bool Touched[MaxPositions + 1][18];
    bool WholeRows[MaxPositions + 1];
    void GroupLines() {
        for (int J = 0; J <= R; ++J) {
            uint64_t Shape[18] = {};
            for (int I = 0; I < LevelCount[J]; ++I) {
                const int L = Levels[J][I].Line;
                for (int P = J; P < R; ++P) {
                    if (L < 9 && Row[P] == L) Shape[I] += uint64_t{1} << (4 * Col[P]);
                    if (L >= 9 && 9 + Col[P] == L) Shape[I] += uint64_t{1} << (4 * Row[P]);
                }
                Shape[I] |= static_cast<uint64_t>(L >= 9) << 40;
            }
            int Order[18];
            for (int I = 0; I < LevelCount[J]; ++I) Order[I] = I;
            std::stable_sort(Order, Order + LevelCount[J], [&](int A, int B) { return Shape[A] < Shape[B]; });
            TLine Sorted[18];
            for (int I = 0; I < LevelCount[J]; ++I) {
                Sorted[I] = Levels[J][Order[I]];
                GroupStart[J][I] = I == 0 || Shape[Order[I]] != Shape[Order[I - 1]];
                // A line that no earlier position lies on holds no value yet in any state.
                const int L = Sorted[I].Line;
                Touched[J][I] = false;
                for (int P = 0; P < J; ++P) Touched[J][I] = Touched[J][I] || (L < 9 ? Row[P] == L : 9 + Col[P] == L);
            }
            std::copy(Sorted, Sorted + LevelCount[J], Levels[J]);
            // Whole rows still to fill, none begun: each takes every value once, so its sum
            // and product are fixed, and the values themselves may be relabelled.
            int InRow[9] = {}, Before[9] = {};
            for (int P = 0; P < R; ++P) ++(P < J ? Before : InRow)[Row[P]];
            WholeRows[J] = !Distinct && J < R;
            for (int P = J; P < R; ++P) WholeRows[J] = WholeRows[J] && Before[Row[P]] == 0 && InRow[Row[P]] == N;
        }
    }
    // Everything a subtree at position J depends on, up to the swaps above.
    TCountMemo::TKey StateKey(int J, uint32_t Partial) const {
        TCountMemo::TKey K;
        K.Put(static_cast<uint64_t>(J) + 1, 7);  // never 0: an empty slot's first word is
        K.Put(Partial, 32);
        if (CountingProducts) {
            K.Put(static_cast<uint64_t>(Now.A), 8);
            K.Put(static_cast<uint64_t>(Now.B), 8);
            K.Put(static_cast<uint64_t>(Now.C), 7);
            K.Put(static_cast<uint64_t>(Now.D), 7);
        }
        if (Distinct) {
            K.Put((AllUsed >> 1) & 0x1FFu, 9);
        } else {
            // Where only whole rows are left, a relabelling of the values maps the state's
            // tuples one to one onto the relabelled state's, sum and product unchanged.
            // Values are renumbered in the order they first appear, line by line: a state
            // and its relabellings then mostly share one key (never a key with another
            // count, as every key is that of a relabelling of its own state).
            uint16_t Label[10];
            for (int V = 0; V <= 9; ++V) Label[V] = static_cast<uint16_t>(1u << V);
            if (WholeRows[J]) {
                int Next = 1;
                bool Given[10] = {};
                for (int I = 0; I < LevelCount[J]; ++I) {
                    if (!Touched[J][I]) continue;
                    for (int V = 1; V <= N; ++V)
                        if ((Used[Levels[J][I].Line] >> V & 1u) && !Given[V]) {
                            Given[V] = true;
                            Label[V] = static_cast<uint16_t>(1u << Next++);
                        }
                }
                for (int V = 1; V <= N; ++V)
                    if (!Given[V]) Label[V] = static_cast<uint16_t>(1u << Next++);
            }
            auto Relabelled = [&](uint16_t Bits) {
                if (!WholeRows[J]) return Bits;
                uint16_t Out = 0;
                for (int V = 1; V <= N; ++V)
                    if (Bits >> V & 1u) Out = static_cast<uint16_t>(Out | Label[V]);
                return Out;
            };
            for (int I = 0; I < LevelCount[J];) {
                uint16_t Group[18];
                int Size = 0;
                do
                    if (Touched[J][I])
                        Group[Size++] = static_cast<uint16_t>((Relabelled(Used[Levels[J][I].Line]) >> 1) & 0x1FFu);
                while (++I < LevelCount[J] && !GroupStart[J][I]);
                for (int A = 1; A < Size; ++A)  // a few values: insertion is quickest
                    for (int B = A; B > 0 && Group[B - 1] > Group[B]; --B) std::swap(Group[B - 1], Group[B]);
                for (int G = 0; G < Size; ++G) K.Put(Group[G], 9);
            }
        }
        return K;
    }

    // ---- '+'
    // Rest is what positions j..R-1 must add up to. Cells of one line take distinct free
    // values, so the rows give one pair of bounds and the columns another.
    bool SumFeasible(int J, int64_t Rest) const {
        const int Left = R - J;
        if (Left == 0) return Rest == 0;
        const TSumTables& T = SumTables();
        if (Distinct) {
            const uint16_t Free = Full & ~AllUsed;
            return Rest >= T.Min[Free][Left] && Rest <= T.Max[Free][Left];
        }
        int64_t LoRows = 0, HiRows = 0, LoCols = 0, HiCols = 0;
        for (int I = 0; I < LevelCount[J]; ++I) {
            const TLine& L = Levels[J][I];
            const uint16_t Free = Full & ~Used[L.Line];
            if (L.Left > 9) return false;
            const int Lo = T.Min[Free][L.Left], Hi = T.Max[Free][L.Left];
            if (Lo > Hi) return false;
            if (L.Line < 9) {
                LoRows += Lo;
                HiRows += Hi;
            } else {
                LoCols += Lo;
                HiCols += Hi;
            }
        }
        return Rest >= std::max(LoRows, LoCols) && Rest <= std::min(HiRows, HiCols);
    }

    // The row and column bounds of SumFeasible, kept up to date as positions are filled:
    // a placement changes only the terms of its own row and column.
    int LineLeft[18] = {}, TermLo[18] = {}, TermHi[18] = {};
    int64_t SumLo[2] = {}, SumHi[2] = {};
    void Retally(int L) {
        const int Side = L < 9 ? 0 : 1;
        SumLo[Side] -= TermLo[L];
        SumHi[Side] -= TermHi[L];
        const uint16_t Free = Full & ~Used[L];
        TermLo[L] = LineLeft[L] ? SumTables().Min[Free][LineLeft[L]] : 0;
        TermHi[L] = LineLeft[L] ? SumTables().Max[Free][LineLeft[L]] : 0;
        SumLo[Side] += TermLo[L];
        SumHi[Side] += TermHi[L];
    }
    void StartTally() {
        for (int I = 0; I < LevelCount[0]; ++I) {
            LineLeft[Levels[0][I].Line] = Levels[0][I].Left;
            Retally(Levels[0][I].Line);
        }
    }
    void Fill(int J, uint16_t B, int Step) {
        Take(J, B);
        const int Lines[2] = {Row[J], 9 + Col[J]};
        for (const int L : Lines) {
            LineLeft[L] -= Step;
            Retally(L);
        }
    }
    bool TallyFits(int64_t Rest) const {
        return Rest >= std::max(SumLo[0], SumLo[1]) && Rest <= std::min(SumHi[0], SumHi[1]);
    }

    void Sum(int J, int64_t Partial) {
        ++CandidateWork;
        if (J == R) {
            if (static_cast<int64_t>(Target) == Partial) Accept();
            return;
        }
        if (J == R - 1) {
            // The last value is what is missing, if it is free.
            const int64_t V = Target - Partial;
            if (V < 1 || V > N || !Free(J, Bit(static_cast<int>(V)))) return;
            Values[J] = static_cast<uint8_t>(V);
            Accept();
            return;
        }
        const int Left = R - J - 1;
        // Every later position holds at most N: a smaller value cannot reach the target.
        const int64_t Lowest = Target - Partial - static_cast<int64_t>(Left) * N;
        for (int V = static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(Lowest, N + 1))); V <= N && !Stop; ++V) {
            // Every later position holds at least 1: a larger value only overshoots more.
            if (Partial + V + Left > Target) break;
            const uint16_t B = Bit(V);
            if (!Free(J, B)) continue;
            Values[J] = static_cast<uint8_t>(V);
            if (Left == 1) {
                // The last position is checked exactly; no bounds are worth their cost here.
                Take(J, B);
                Sum(J + 1, Partial + V);
                Take(J, B);
            } else if (Distinct) {
                Take(J, B);
                if (SumFeasible(J + 1, Target - Partial - V)) Sum(J + 1, Partial + V);
                Take(J, B);
            } else {
                Fill(J, B, 1);
                if (PeersFree(J) && TallyFits(Target - Partial - V)) Sum(J + 1, Partial + V);
                Fill(J, B, -1);
            }
        }
    }

    // Sum, counting instead of accepting.
    uint64_t CountSum(int J, int64_t Partial) {
        ++CandidateWork;
        if (!MayGoOn()) return 0;
        if (J == R) return static_cast<int64_t>(Target) == Partial ? 1 : 0;
        if (J == R - 1) {
            const int64_t V = Target - Partial;
            return (V < 1 || V > N || !Free(J, Bit(static_cast<int>(V)))) ? 0 : 1;
        }
        const int Left = R - J - 1;
        const bool Remember = Left >= 2;
        TCountMemo::TKey Key;
        if (Remember) {
            Key = StateKey(J, static_cast<uint32_t>(Partial));
            if (uint64_t Known = 0; Counts->Find(Key, Known)) return Known;
        }
        uint64_t Total = 0;
        // The values the walk would try here: every later position holds 1..N.
        const int Lo = static_cast<int>(std::max<int64_t>(1, Target - Partial - static_cast<int64_t>(Left) * N));
        const int Hi = static_cast<int>(std::min<int64_t>(N, Target - Partial - Left));
        // Middle values first: a sum's most tuples lie there, so a count bound to pass the
        // cap passes it soonest. The order changes when it stops, never what it counts.
        const int Mid = (Lo + Hi) / 2;
        for (int K = 0; K <= 2 * (Hi - Lo) && Total < Cap && !OutOfBudget; ++K) {
            const int V = K % 2 == 0 ? Mid + K / 2 : Mid - (K + 1) / 2;
            if (V < Lo || V > Hi) continue;
            const uint16_t B = Bit(V);
            if (!Free(J, B)) continue;
            if (Left == 1) {
                Take(J, B);
                Total += CountSum(J + 1, Partial + V);
                Take(J, B);
            } else if (Distinct) {
                Take(J, B);
                if (SumFeasible(J + 1, Target - Partial - V)) Total += CountSum(J + 1, Partial + V);
                Take(J, B);
            } else {
                Fill(J, B, 1);
                if (PeersFree(J) && TallyFits(Target - Partial - V)) Total += CountSum(J + 1, Partial + V);
                Fill(J, B, -1);
            }
        }
        Total = std::min(Total, Cap);
        // A subtree cut short has no count to remember.
        if (Remember && !OutOfBudget) Counts->Store(Key, Total);
        return Total;
    }

    // ---- 'x'
    // The product is formed in 32 bits and wraps, so the accepted products P are
    // those with P = Target modulo 2^32. For values 1..9, P mod 2^32 is decided by the
    // exponents of 2, 3, 5 and 7 in P: Goals holds every exponent vector that R values can
    // reach and that lands on the target. A partial product is kept when some goal is
    // still reachable with the positions left (ignoring the in-cage rule, which the walk
    // applies itself).
    int MaxA = 0, MaxB = 0;
    bool Fives = false, Sevens = false, Sixes = false;
    bool ZeroTarget = false;  // Target = 0 mod 2^32: needs 32 factors of 2
    bool Coarse = false;      // too many goals to test; only the factor 2 is checked
    int GoalA = 0;
    // Kept from cage to cage, as most cages need them.
    std::vector<TExponents>& Goals = ClearedGoals(Sink.Scratch);
    std::vector<int>& PairCost = Sink.Scratch.PairCost;  // fewest values (2..N) giving exactly a twos and b threes
    static std::vector<TExponents>& ClearedGoals(TCandidateScratch& Scratch) {
        Scratch.Goals.clear();
        return Scratch.Goals;
    }
    int PairStride = 0;
    TExponents Now;

    int PairAMax = 0, PairBMax = 0;
    int Cost(int A, int B, int C, int D) const {
        if (A < 0 || B < 0 || C < 0 || D < 0) return Infinite;
        if ((C > 0 && !Fives) || (D > 0 && !Sevens)) return Infinite;
        if (A > PairAMax || B > PairBMax) return Infinite;
        return PairCost[static_cast<size_t>(A * PairStride + B)] + C + D;
    }
    // The fewest values giving exactly A twos and B threes, for A, B up to the maxima.
    void CountPairCosts(int AMax, int BMax) {
        PairAMax = AMax;
        PairBMax = BMax;
        PairStride = BMax + 1;
        PairCost.assign(static_cast<size_t>((AMax + 1) * (BMax + 1)), Infinite);
        for (int A = 0; A <= AMax; ++A)
            for (int B = 0; B <= BMax; ++B) {
                int Best = Infinite;
                const int SixMax = Sixes ? std::min(A, B) : 0;
                for (int K = 0; K <= SixMax; ++K) {
                    const int RestA = A - K, RestB = B - K;
                    if ((RestA > 0 && MaxA == 0) || (RestB > 0 && MaxB == 0)) continue;
                    const int Count =
                        K + (MaxA ? (RestA + MaxA - 1) / MaxA : 0) + (MaxB ? (RestB + MaxB - 1) / MaxB : 0);
                    Best = std::min(Best, Count);
                }
                PairCost[static_cast<size_t>(A * PairStride + B)] = Best;
            }
    }

    bool PrepareProduct() {
        MaxA = N >= 8 ? 3 : N >= 4 ? 2 : N >= 2 ? 1 : 0;
        MaxB = N >= 9 ? 2 : N >= 3 ? 1 : 0;
        Fives = N >= 5;
        Sevens = N >= 7;
        Sixes = N >= 6;
        const uint32_t U = static_cast<uint32_t>(Target);
        // Below 2^32 the product never wraps: it must be the target itself, whose factors
        // are then the one goal.
        uint64_t Largest = 1;
        for (int J = 0; J < R && Largest < (uint64_t{1} << 32); ++J) Largest *= static_cast<uint64_t>(N);
        if (Largest < (uint64_t{1} << 32)) {
            if (U == 0) return false;
            TExponents G;
            uint32_t Rest = U;
            for (; Rest % 2 == 0; Rest /= 2) ++G.A;
            for (; Rest % 3 == 0; Rest /= 3) ++G.B;
            for (; Rest % 5 == 0; Rest /= 5) ++G.C;
            for (; Rest % 7 == 0; Rest /= 7) ++G.D;
            if (Rest != 1) return false;
            CountPairCosts(G.A, G.B);
            if (Cost(G.A, G.B, G.C, G.D) > R) return false;
            GoalA = G.A;
            Goals.push_back(G);
            return true;
        }
        const int AMax = MaxA * R, BMax = MaxB * R;
        CountPairCosts(AMax, BMax);
        if (U == 0) {
            ZeroTarget = true;
            return AMax >= 32;
        }
        GoalA = std::countr_zero(U);
        if (GoalA > AMax) return false;
        const int CMax = Fives ? R : 0, DMax = Sevens ? R : 0;
        constexpr size_t GoalLimit = 64;
        uint32_t P3 = 1;
        for (int B = 0; B <= BMax; ++B, P3 *= 3u) {
            if (Cost(GoalA, B, 0, 0) > R) continue;
            uint32_t P35 = P3;
            for (int C = 0; C <= CMax; ++C, P35 *= 5u) {
                if (Cost(GoalA, B, C, 0) > R) break;
                uint32_t P357 = P35;
                for (int D = 0; D <= DMax; ++D, P357 *= 7u) {
                    if (Cost(GoalA, B, C, D) > R) break;
                    if (static_cast<uint32_t>(P357 << GoalA) != U) continue;
                    if (Goals.size() == GoalLimit) {
                        Coarse = true;
                        return true;
                    }
                    Goals.push_back({GoalA, B, C, D});
                }
            }
        }
        return !Goals.empty();
    }

    bool ProductFeasible(int J) const {
        const int Left = R - J;
        if (!RoomLeft(J)) return false;
        if (ZeroTarget) return Now.A + MaxA * Left >= 32;
        if (Now.A > GoalA || Now.A + MaxA * Left < GoalA) return false;
        if (Coarse) return true;
        for (const TExponents& G : Goals)
            if (Cost(G.A - Now.A, G.B - Now.B, G.C - Now.C, G.D - Now.D) <= Left) return true;
        return false;
    }

    void Product(int J, uint32_t Partial) {
        ++CandidateWork;
        if (J == R) {
            if (static_cast<int32_t>(Partial) == Target) Accept();
            return;
        }
        if (J == R - 1) {
            for (int V = 1; V <= N && !Stop; ++V) {
                if (zkrules::WrapMul(static_cast<int32_t>(Partial), V) != Target || !Free(J, Bit(V))) continue;
                Values[J] = static_cast<uint8_t>(V);
                Accept();
            }
            return;
        }
        for (int V = 1; V <= N && !Stop; ++V) {
            const uint16_t B = Bit(V);
            if (!Free(J, B)) continue;
            const TExponents E = ValueExponents[V];
            Values[J] = static_cast<uint8_t>(V);
            Take(J, B);
            Now.A += E.A, Now.B += E.B, Now.C += E.C, Now.D += E.D;
            // Before the last position, which is checked exactly, no bounds are worth their cost.
            if (J + 2 == R || ((Distinct || PeersFree(J)) && ProductFeasible(J + 1)))
                Product(J + 1, Partial * static_cast<uint32_t>(V));
            Now.A -= E.A, Now.B -= E.B, Now.C -= E.C, Now.D -= E.D;
            Take(J, B);
        }
    }

    // Product, counting instead of accepting.
    uint64_t CountProduct(int J, uint32_t Partial) {
        ++CandidateWork;
        if (!MayGoOn()) return 0;
        if (J == R) return static_cast<int32_t>(Partial) == Target ? 1 : 0;
        if (J == R - 1) {
            uint64_t Total = 0;
            for (int V = 1; V <= N; ++V)
                if (zkrules::WrapMul(static_cast<int32_t>(Partial), V) == Target && Free(J, Bit(V))) ++Total;
            return Total;
        }
        const bool Remember = R - J - 1 >= 2;
        TCountMemo::TKey Key;
        if (Remember) {
            Key = StateKey(J, Partial);
            if (uint64_t Known = 0; Counts->Find(Key, Known)) return Known;
        }
        uint64_t Total = 0;
        for (int V = 1; V <= N && Total < Cap && !OutOfBudget; ++V) {
            const uint16_t B = Bit(V);
            if (!Free(J, B)) continue;
            const TExponents E = ValueExponents[V];
            Take(J, B);
            Now.A += E.A, Now.B += E.B, Now.C += E.C, Now.D += E.D;
            if (J + 2 == R || ((Distinct || PeersFree(J)) && ProductFeasible(J + 1)))
                Total += CountProduct(J + 1, Partial * static_cast<uint32_t>(V));
            Now.A -= E.A, Now.B -= E.B, Now.C -= E.C, Now.D -= E.D;
            Take(J, B);
        }
        Total = std::min(Total, Cap);
        if (Remember && !OutOfBudget) Counts->Store(Key, Total);
        return Total;
    }
};

}  // namespace zkwalk
