#include "generator/CageFillings.h"

#include <algorithm>
#include <cstdlib>

#include "model/CageRules.h"

namespace zkgen {

TWorkBudget& WorkMeter() {
    thread_local TWorkBudget Meter;
    return Meter;
}

namespace {

// Beyond this many fillings a cage is enumerated on demand instead of listed: on a 9 x 9
// board a six-cell sum spread over three columns has some 13,000, a whole row 362,880.
constexpr int MaxListedFillings = 65536;

bool IsOperator(char Op) { return Op == '+' || Op == 'x' || Op == '-' || Op == '/' || Op == '='; }

// The visitor is a template parameter: building a cage's list visits every filling, and a
// call through std::function for each of them cost more than the walk itself.
template <class TVisit>
struct TFillingWalk {
    TWorkBudget& Meter;
    const TCageShape& Cage;
    const TDomain* Domains;
    const TVisit& Visit;
    const std::vector<std::vector<int>>& Lines;  // earlier cage cells in a line with each cell
    int R = 0;
    std::vector<TDomain> Chosen;
    std::vector<int64_t> MinRest, MaxRest;  // least and most the cells from i on add up to (most: multiply)
    // A product's figures: exact up to ProductCap (Acc), and in 32 bits, as the program
    // forms it, for the cells before each level.
    std::vector<uint32_t> Wrapped;
    static constexpr int64_t ProductCap = int64_t{1} << 40;

    bool Walk(int I, int64_t Acc) {
        if (!Meter.Spend()) return false;
        if (I == R) {
            if (!Complete(Acc)) return true;
            return Visit(Chosen.data());
        }
        TDomain Free = Domains[Cage.Cells[static_cast<size_t>(I)]];
        for (int J : Lines[static_cast<size_t>(I)]) Free &= static_cast<TDomain>(~Chosen[static_cast<size_t>(J)]);
        if (I == R - 1 && (Cage.Op == '+' || (Cage.Op == 'x' && Acc * 15 < (int64_t{1} << 32)))) {
            // The last value of a sum or product is the one the target leaves; most of a
            // walk is spent on this level. A product that stays below 2^32 does not wrap,
            // so it is the target's 32 bits read as unsigned.
            const int64_t T = Cage.Op == '+' ? int64_t{Cage.Target} : int64_t{static_cast<uint32_t>(Cage.Target)};
            const int64_t V = Cage.Op == '+' ? T - Acc : (Acc > 0 && T % Acc == 0 ? T / Acc : 0);
            if (V < 1 || V > 15 || !(Free & (1u << V))) return true;
            Chosen[static_cast<size_t>(I)] = static_cast<TDomain>(1u << V);
            // The step of the filling itself, as the walk one level down counts it.
            if (!Meter.Spend()) return false;
            return Visit(Chosen.data());
        }
        while (Free) {
            const int V = LowestValue(Free);
            Free &= static_cast<TDomain>(Free - 1);
            int64_t Next = Acc;
            if (!Fits(I, V, Acc, Next)) continue;
            Chosen[static_cast<size_t>(I)] = static_cast<TDomain>(1u << V);
            if (Cage.Op == 'x')
                Wrapped[static_cast<size_t>(I) + 1] = Wrapped[static_cast<size_t>(I)] * static_cast<uint32_t>(V);
            if (!Walk(I + 1, Next)) return false;
        }
        return true;
    }

    // Whether value V in cell I can still lead to the target; Next is the new running figure.
    bool Fits(int I, int V, int64_t Acc, int64_t& Next) const {
        const int64_t T = Cage.Target;
        const size_t Rest = static_cast<size_t>(I) + 1;
        switch (Cage.Op) {
            case '+':
                Next = Acc + V;
                return Next + MinRest[Rest] <= T && Next + MaxRest[Rest] >= T;
            case 'x':
                Next = std::min(Acc * V, ProductCap);
                return zkrules::ProductMayMeet(static_cast<uint64_t>(Next),
                                               Wrapped[static_cast<size_t>(I)] * static_cast<uint32_t>(V),
                                               static_cast<uint64_t>(MaxRest[Rest]), Cage.Target);
            case '=':
                return V == T;
            default:  // '-' and '/' are judged once both values stand
                Next = (I == 0) ? V : Acc;
                return true;
        }
    }

    bool Complete(int64_t Acc) const {
        const int64_t T = Cage.Target;
        switch (Cage.Op) {
            case '+':
                return Acc == T;
            case 'x':
                return static_cast<int32_t>(Wrapped[static_cast<size_t>(R)]) == Cage.Target;
            case '=':
                return true;
            case '-':
                return zkrules::DifferenceMeets(LowestValue(Chosen[0]), LowestValue(Chosen[1]), Cage.Target);
            case '/':
                return zkrules::QuotientMeets(LowestValue(Chosen[0]), LowestValue(Chosen[1]), Cage.Target);
            default:
                return false;
        }
    }
};

std::vector<std::vector<int>> LinePartners(const TCageShape& Cage, int N) {
    std::vector<std::vector<int>> Lines(Cage.Cells.size());
    for (size_t I = 0; I < Cage.Cells.size(); ++I)
        for (size_t J = 0; J < I; ++J) {
            const int A = Cage.Cells[I], B = Cage.Cells[J];
            if (A / N == B / N || A % N == B % N) Lines[I].push_back(static_cast<int>(J));
        }
    return Lines;
}

// The fillings of a cage that fit the domains, enumerated in lexicographic order.
template <class TVisit>
bool WalkFillings(const TCageShape& Cage, const TDomain* Domains, const TVisit& Visit) {
    const int R = static_cast<int>(Cage.Cells.size());
    TFillingWalk<TVisit> W{WorkMeter(),
                           Cage,
                           Domains,
                           Visit,
                           Cage.LineMates,
                           R,
                           std::vector<TDomain>(static_cast<size_t>(R)),
                           std::vector<int64_t>(static_cast<size_t>(R) + 1, 0),
                           std::vector<int64_t>(static_cast<size_t>(R) + 1, 0),
                           std::vector<uint32_t>(static_cast<size_t>(R) + 1, 1)};
    if (Cage.Op == 'x') W.MaxRest[static_cast<size_t>(R)] = 1;
    for (int I = R - 1; I >= 0; --I) {
        const TDomain D = Domains[Cage.Cells[static_cast<size_t>(I)]];
        if (!D) return true;
        const int Lo = LowestValue(D), Hi = 31 - __builtin_clz(D);
        const size_t U = static_cast<size_t>(I);
        if (Cage.Op == 'x') {
            // Saturated: past 2^32 only the factors of two are told apart.
            W.MaxRest[U] = std::min<int64_t>(W.MaxRest[U + 1] * Hi, int64_t{1} << 40);
        } else {
            W.MinRest[U] = W.MinRest[U + 1] + Lo;
            W.MaxRest[U] = W.MaxRest[U + 1] + Hi;
        }
    }
    return W.Walk(0, Cage.Op == 'x' ? 1 : 0);
}

}  // namespace

bool ForEachFilling(const TCageShape& Cage, const TDomain* Domains, const std::function<bool(const TDomain*)>& Visit) {
    if (Cage.Listed) {
        const size_t R = Cage.Cells.size();
        for (int F = 0; F < Cage.FillingCount; ++F) {
            const TDomain* Row = &Cage.Fillings[static_cast<size_t>(F) * R];
            bool Fits = true;
            for (size_t K = 0; K < R && Fits; ++K) Fits = (Domains[Cage.Cells[K]] & Row[K]) != 0;
            if (Fits && !Visit(Row)) return false;
        }
        return true;
    }
    return WalkFillings(Cage, Domains, Visit);
}

bool CageSupport(const TCageShape& Cage, const TDomain* Domains, TDomain* Support) {
    const size_t R = Cage.Cells.size();
    std::fill(Support, Support + R, TDomain{0});
    // One filling, then for each value that no filling found so far gives its cell, a
    // walk with the cell held to that value, ended by its first filling. Walking every
    // filling until each value turns up can take the fillings of a large cage in their
    // billions: a cell's last value comes only after all those of its first.
    auto Gather = [&](const TDomain* Filling) {
        for (size_t K = 0; K < R; ++K) Support[K] |= Filling[K];
        return false;
    };
    ForEachFilling(Cage, Domains, Gather);
    if (std::all_of(Support, Support + R, [](TDomain D) { return D == 0; })) return false;
    int Last = 0;
    for (int C : Cage.Cells) Last = std::max(Last, C);
    std::vector<TDomain> Held(Domains, Domains + Last + 1);
    for (size_t J = 0; J < R; ++J) {
        const int Cell = Cage.Cells[J];
        for (TDomain Open = static_cast<TDomain>(Domains[Cell] & ~Support[J]); Open;) {
            const TDomain Bit = Open & static_cast<TDomain>(-Open);
            Open &= static_cast<TDomain>(~Bit);
            if (Support[J] & Bit) continue;  // a walk for another value found it meanwhile
            Held[static_cast<size_t>(Cell)] = Bit;
            ForEachFilling(Cage, Held.data(), Gather);
            Held[static_cast<size_t>(Cell)] = Domains[Cell];
            if (WorkMeter().Over()) return true;
        }
    }
    return true;
}

namespace {

// The cage's cells, their rows and columns as slots, and which cells share a line.
bool PlaceCells(int32_t N, const TCagerec& In, TCageShape& Cage) {
    // A cage cannot hold more cells than the board, nor one cell twice. Both are refused
    // here, in one pass, because everything after this is quadratic in the cell count: a
    // case line that repeats one cell 40,000 times would otherwise build gigabytes of
    // line partners before the overlap is noticed.
    if (In.Cells.size() > static_cast<size_t>(MaxCells)) return false;
    uint8_t Taken[MaxCells] = {};
    for (const TCellrec& Cell : In.Cells) {
        if (Cell.Col < 0 || Cell.Col >= N || Cell.Row < 0 || Cell.Row >= N) return false;
        const int Index = Cell.Row * N + Cell.Col;
        if (Taken[Index]++) return false;
        Cage.Cells.push_back(Index);
    }
    for (int C : Cage.Cells) {
        std::array<uint8_t, 2> Slot{};
        const int Own[2] = {C / N, N + C % N};
        for (size_t L = 0; L < 2; ++L) {
            auto At = std::find(Cage.SlotLine.begin(), Cage.SlotLine.end(), Own[L]);
            if (At == Cage.SlotLine.end()) At = Cage.SlotLine.insert(Cage.SlotLine.end(), Own[L]);
            Slot[L] = static_cast<uint8_t>(At - Cage.SlotLine.begin());
        }
        Cage.CellSlot.push_back(Slot);
    }
    Cage.LineMates = LinePartners(Cage, N);
    const size_t R = Cage.Cells.size();
    for (size_t Q = 0; Q < Cage.SlotLine.size(); ++Q) {
        std::vector<size_t> Inside;
        for (size_t J = 0; J < R; ++J)
            if (Cage.CellSlot[J][0] == Q || Cage.CellSlot[J][1] == Q) Inside.push_back(J);
        if (Inside.size() >= 2) Cage.WideSlots.emplace_back(Q, std::move(Inside));
    }
    return true;
}

void SetFillings(TCageShape& Cage, std::vector<TDomain> Found) {
    const size_t R = Cage.Cells.size();
    Cage.Listed = true;
    Cage.FillingCount = static_cast<int>(Found.size() / R);
    Cage.Fillings = std::move(Found);
    Cage.Words = (Cage.FillingCount + 63) / 64;
    Cage.Has.assign(R * 10 * static_cast<size_t>(Cage.Words), 0);
    for (int F = 0; F < Cage.FillingCount; ++F)
        for (size_t J = 0; J < R; ++J) {
            const int V = LowestValue(Cage.Fillings[static_cast<size_t>(F) * R + J]);
            Cage.Has[(J * 10 + static_cast<size_t>(V)) * static_cast<size_t>(Cage.Words) +
                     static_cast<size_t>(F / 64)] |= uint64_t{1} << (F % 64);
        }
}

}  // namespace

bool BuildCage(int32_t N, const TCagerec& In, TCageShape& Cage, const TCageShape* Like) {
    Cage = TCageShape();
    Cage.Op = In.Op == 'X' ? 'x' : In.Op;
    Cage.Target = In.Target;
    const size_t R = In.Cells.size();
    if (R == 0 || !IsOperator(Cage.Op)) return false;
    if ((Cage.Op == '-' || Cage.Op == '/') && R != 2) return false;
    if (Cage.Op == '=' && R != 1) return false;
    if (!PlaceCells(N, In, Cage)) return false;
    if (Like) {
        Cage.Listed = Like->Listed;
        Cage.Fillings = Like->Fillings;
        Cage.FillingCount = Like->FillingCount;
        Cage.Words = Like->Words;
        Cage.Has = Like->Has;
        return true;
    }

    // List the fillings when there are few enough of them.
    std::vector<TDomain> Full(static_cast<size_t>(N * N), FullDomain(N));
    std::vector<TDomain> Found;
    bool TooMany = false;
    WalkFillings(Cage, Full.data(), [&](const TDomain* Filling) {
        if (Found.size() >= static_cast<size_t>(MaxListedFillings) * R) {
            TooMany = true;
            return false;
        }
        Found.insert(Found.end(), Filling, Filling + R);
        return true;
    });
    if (!TooMany) SetFillings(Cage, std::move(Found));
    return true;
}

bool ListedCage(int32_t N, const TCagerec& In, std::vector<TDomain> Fillings, TCageShape& Cage) {
    Cage = TCageShape();
    Cage.Op = In.Op;
    Cage.Target = In.Target;
    const size_t R = In.Cells.size();
    // Word indices of the bit sets are 16-bit.
    if (R == 0 || Fillings.size() % R || Fillings.size() / R > size_t{65535} * 64) return false;
    if (!PlaceCells(N, In, Cage)) return false;
    SetFillings(Cage, std::move(Fillings));
    return true;
}

TLiveRange SetAllLive(const TCageShape& Cage, uint64_t* Live) {
    std::fill(Live, Live + Cage.Words, ~uint64_t{0});
    if (Cage.FillingCount % 64) Live[Cage.Words - 1] = (uint64_t{1} << (Cage.FillingCount % 64)) - 1;
    if (!Cage.Allowed.empty())
        for (size_t W = 0; W < static_cast<size_t>(Cage.Words); ++W) Live[W] &= Cage.Allowed[W];
    return {0, static_cast<uint16_t>(Cage.Words)};
}

bool FilterLive(const TCageShape& Cage, uint64_t* Live, TLiveRange& Range, const TDomain* Before, const TDomain* Now) {
    const size_t Lo = Range.Lo, Hi = Range.Hi;
    for (size_t J = 0; J < Cage.Cells.size(); ++J) {
        TDomain Removed = Before[J] & static_cast<TDomain>(~Now[J]);
        if (!Removed) continue;
        TDomain Kept = Before[J] & Now[J];
        // Whichever is shorter: clear the fillings of the values gone, or keep those of
        // the values left.
        if (PopCount(Removed) <= PopCount(Kept)) {
            while (Removed) {
                const uint64_t* Has = Cage.HasValue(J, LowestValue(Removed));
                Removed &= static_cast<TDomain>(Removed - 1);
                for (size_t W = Lo; W < Hi; ++W) Live[W] &= ~Has[W];
            }
        } else {
            const uint64_t* Keep[9];
            int K = 0;
            for (; Kept; Kept &= static_cast<TDomain>(Kept - 1)) Keep[K++] = Cage.HasValue(J, LowestValue(Kept));
            for (size_t W = Lo; W < Hi; ++W) {
                if (!Live[W]) continue;
                uint64_t Any = 0;
                for (int I = 0; I < K; ++I) Any |= Keep[I][W];
                Live[W] &= Any;
            }
        }
    }
    size_t First = Lo, Last = Hi;
    while (First < Last && !Live[First]) ++First;
    while (Last > First && !Live[Last - 1]) --Last;
    Range = {static_cast<uint16_t>(First), static_cast<uint16_t>(Last)};
    return First < Last;
}

void LiveSupport(const TCageShape& Cage, const uint64_t* Live, TLiveRange Range, const TDomain* Now, TDomain* Support,
                 uint16_t* Residue) {
    const bool AnyLive = Range.Lo < Range.Hi;
    for (size_t J = 0; J < Cage.Cells.size(); ++J) {
        Support[J] = 0;
        // Every live filling fits Now, so it puts a cell's one value there.
        if (PopCount(Now[J]) == 1) {
            if (AnyLive) Support[J] = Now[J];
            continue;
        }
        for (TDomain Values = Now[J]; Values; Values &= static_cast<TDomain>(Values - 1)) {
            const int V = LowestValue(Values);
            const uint64_t* Has = Cage.HasValue(J, V);
            uint16_t& Last = Residue[J * 10 + static_cast<size_t>(V)];
            if (Last >= Range.Lo && Last < Range.Hi && (Live[Last] & Has[Last])) {
                Support[J] |= static_cast<TDomain>(1u << V);
                continue;
            }
            for (size_t W = Range.Lo; W < Range.Hi; ++W)
                if (Live[W] & Has[W]) {
                    Last = static_cast<uint16_t>(W);
                    Support[J] |= static_cast<TDomain>(1u << V);
                    break;
                }
        }
    }
}

void LiveMust(const TCageShape& Cage, const uint64_t* Live, TLiveRange Range, TDomain* Must, const TDomain* Wanted) {
    const size_t R = Cage.Cells.size();
    std::fill(Must, Must + Cage.WideSlots.size(), TDomain{0});
    if (Range.Lo >= Range.Hi) return;
    // Only values that the first and the last live filling both place in a slot can be
    // bound to it; that rules out nearly every value before any long scan.
    const size_t First = Range.Lo, Last = Range.Hi - 1u;
    const TDomain* FirstRow = &Cage.Fillings[(First * 64 + static_cast<size_t>(__builtin_ctzll(Live[First]))) * R];
    const TDomain* LastRow = &Cage.Fillings[(Last * 64 + 63 - static_cast<size_t>(__builtin_clzll(Live[Last]))) * R];
    for (size_t S = 0; S < Cage.WideSlots.size(); ++S) {
        const std::vector<size_t>& In = Cage.WideSlots[S].second;
        TDomain InFirst = 0, InLast = 0;
        for (size_t J : In) InFirst |= FirstRow[J], InLast |= LastRow[J];
        TDomain Candidates = InFirst & InLast;
        if (Wanted) Candidates &= Wanted[S];
        for (; Candidates; Candidates &= static_cast<TDomain>(Candidates - 1)) {
            const int V = LowestValue(Candidates);
            bool Always = true;
            for (size_t W = First; W <= Last && Always; ++W) {
                if (!Live[W]) continue;
                uint64_t Placed = 0;
                for (size_t J : In) Placed |= Cage.HasValue(J, V)[W];
                Always = (Live[W] & ~Placed) == 0;
            }
            if (Always) Must[S] |= static_cast<TDomain>(1u << V);
        }
    }
}

bool AssembleShape(TPuzzleShape& S) {
    S.Valid = false;
    if (S.N < 1 || S.N > 9) return false;
    const int Count = S.N * S.N;
    S.CellCage.assign(static_cast<size_t>(Count), -1);
    S.Start.assign(static_cast<size_t>(Count), FullDomain(S.N));
    for (size_t K = 0; K < S.Cages.size(); ++K)
        for (int C : S.Cages[K].Cells) {
            if (S.CellCage[static_cast<size_t>(C)] != -1) return false;
            S.CellCage[static_cast<size_t>(C)] = static_cast<int>(K);
        }
    for (int Owner : S.CellCage)
        if (Owner < 0) return false;
    for (size_t K = 0; K < S.Cages.size(); ++K) {
        TCageShape& Cage = S.Cages[K];
        // Cleared rather than replaced: the generator assembles its drafts again and again.
        Cage.Outside.resize(Cage.SlotLine.size());
        for (size_t Q = 0; Q < Cage.SlotLine.size(); ++Q) {
            Cage.Outside[Q].clear();
            const int Line = Cage.SlotLine[Q];
            for (int I = 0; I < S.N; ++I) {
                const int C = Line < S.N ? Line * S.N + I : I * S.N + (Line - S.N);
                if (S.CellCage[static_cast<size_t>(C)] != static_cast<int>(K)) Cage.Outside[Q].push_back(C);
            }
        }
    }
    S.Valid = true;
    return true;
}

TPuzzleShape BuildShape(int32_t N, const std::vector<TCagerec>& Cages) {
    TPuzzleShape S;
    S.N = N;
    if (N < 1 || N > 9) return S;
    S.Cages.resize(Cages.size());
    for (size_t C = 0; C < Cages.size(); ++C)
        if (!BuildCage(N, Cages[C], S.Cages[C])) return S;
    AssembleShape(S);
    return S;
}

}  // namespace zkgen
