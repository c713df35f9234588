#include "game/CageAids.h"

#include <algorithm>
#include <unordered_set>

#include "game/BoundedWork.h"
#include "generator/CageFillings.h"

namespace {

// The values not yet in the cell's row or column, for every cell; a filled cell its own.
std::vector<zkgen::TDomain> LineDomains(const TBoardValues& Values) {
    const int32_t N = Values.N;
    std::vector<zkgen::TDomain> Domains(static_cast<size_t>(N * N), zkgen::FullDomain(N));
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) {
            const int32_t V = Values.At(C, R);
            if (V < 1 || V > N) continue;
            const auto Bit = static_cast<zkgen::TDomain>(1u << V);
            for (int32_t K = 0; K < N; ++K) {
                Domains[static_cast<size_t>(R * N + K)] &= static_cast<zkgen::TDomain>(~Bit);
                Domains[static_cast<size_t>(K * N + C)] &= static_cast<zkgen::TDomain>(~Bit);
            }
        }
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) {
            const int32_t V = Values.At(C, R);
            if (V >= 1 && V <= N) Domains[static_cast<size_t>(R * N + C)] = static_cast<zkgen::TDomain>(1u << V);
        }
    return Domains;
}

// A share of the thread's work meter for one cage, taken back when the walk ends, whatever
// happens there: the steps count against the whole job, and a job called off or out of
// time ends its cages too.
class TBoundedWalk {
public:
    explicit TBoundedWalk(int64_t Steps) : Whole(zkgen::WorkMeter()), Outer(ShareOf(Whole)) {
        zkgen::WorkMeter() = Outer.Share(Steps);
    }
    ~TBoundedWalk() {
        const TWorkBudget Part = zkgen::WorkMeter();
        zkgen::WorkMeter() = Whole;
        zkgen::WorkMeter().Join(Part);
    }
    TBoundedWalk(const TBoundedWalk&) = delete;
    TBoundedWalk& operator=(const TBoundedWalk&) = delete;
    bool Spent() const { return zkgen::WorkMeter().Over(); }

private:
    // With no budget set, the walks still keep to the aids' budget.
    static TWorkBudget ShareOf(const TWorkBudget& Meter) {
        if (Meter.Limit() > 0) return Meter;
        return Meter.Share(AidWorkBudget);
    }
    const TWorkBudget Whole;
    const TWorkBudget Outer;
};

// A set of values (each at most 81 times in a cage) as one word: seven bits of count per
// value 1..9.
uint64_t SetKey(const zkgen::TDomain* Filling, size_t R) {
    uint64_t Key = 0;
    for (size_t J = 0; J < R; ++J) Key += uint64_t{1} << (7 * (zkgen::LowestValue(Filling[J]) - 1));
    return Key;
}

std::string CageTitle(const TCagerec& Cage) {
    return "Cage " + std::to_string(Cage.Target) + Cage.Op + " (" + std::to_string(Cage.Cells.size()) +
           (Cage.Cells.size() == 1 ? " cell): " : " cells): ");
}

std::vector<int32_t> SetOfKey(uint64_t Key) {
    std::vector<int32_t> Set;
    for (int32_t V = 1; V <= 9; ++V)
        for (uint64_t Count = (Key >> (7 * (V - 1))) & 0x7F; Count > 0; --Count) Set.push_back(V);
    return Set;
}

}  // namespace

int32_t CageHolding(const std::vector<TCagerec>& Cages, int32_t Col, int32_t Row) {
    for (size_t K = 0; K < Cages.size(); ++K)
        for (const TCellrec& Cell : Cages[K].Cells)
            if (Cell.Col == Col && Cell.Row == Row) return static_cast<int32_t>(K);
    return -1;
}

TPossibleValues PossibleValues(const TBoardValues& Values, const std::vector<TCagerec>& Cages) {
    TPossibleValues Out;
    Out.N = Values.N;
    const std::vector<zkgen::TDomain> Lines = LineDomains(Values);
    std::vector<zkgen::TDomain> Result = Lines;
    std::vector<zkgen::TDomain> Support;
    for (const TCagerec& Cage : Cages) {
        if (zkgen::WorkMeter().Over()) {
            Out.BudgetSpent = true;
            ++Out.CagesCutShort;
            continue;
        }
        zkgen::TCageShape Shape;
        TBoundedWalk Walk(CageAidWorkBudget);
        // A malformed cage (a cell off the board, an operator its cell count cannot take)
        // says nothing about its cells beyond their lines.
        if (!zkgen::BuildCage(Values.N, Cage, Shape) || Walk.Spent()) {
            if (Walk.Spent()) ++Out.CagesCutShort;
            continue;
        }
        // The walks take the domains of the whole board, by cell index.
        Support.assign(Shape.Cells.size(), 0);
        const bool Any = zkgen::CageSupport(Shape, Lines.data(), Support.data());
        if (Walk.Spent()) {
            ++Out.CagesCutShort;
            continue;
        }
        for (size_t J = 0; J < Shape.Cells.size(); ++J)
            Result[static_cast<size_t>(Shape.Cells[J])] &= Any ? Support[J] : zkgen::TDomain(0);
    }
    // The domains hold value v as bit v, the notes as bit v - 1.
    for (const zkgen::TDomain D : Result) Out.Cells.push_back(static_cast<TNoteMask>(D >> 1));
    return Out;
}

TCageFillings CageFillingsAt(const TBoardValues& Values, const std::vector<TCagerec>& Cages, int32_t Col,
                             int32_t Row) {
    const int32_t Index = CageHolding(Cages, Col, Row);
    if (Index < 0) return TCageFillings();
    return FillingsOfCage(Values, Cages[static_cast<size_t>(Index)], Index);
}

TCageFillings FillingsOfCage(const TBoardValues& Values, const TCagerec& Cage, int32_t Index) {
    TCageFillings Out;
    Out.Cage = Index;
    const std::vector<zkgen::TDomain> Lines = LineDomains(Values);
    zkgen::TCageShape Shape;
    TBoundedWalk Walk(AidWorkBudget);
    if (!zkgen::BuildCage(Values.N, Cage, Shape) || Walk.Spent()) {
        Out.CutShort = Walk.Spent();
        return Out;
    }
    // Keyed by the count of each value: a set is one word, however many cells the cage has.
    std::unordered_set<uint64_t> Keys;
    bool Full = false;
    const size_t R = Shape.Cells.size();
    zkgen::ForEachFilling(Shape, Lines.data(), [&](const zkgen::TDomain* Filling) {
        Keys.insert(SetKey(Filling, R));
        Full = Keys.size() > MostFillingSets;
        return !Full;
    });
    Out.CutShort = Walk.Spent() || Full;
    for (const uint64_t Key : Keys) Out.Sets.push_back(SetOfKey(Key));
    std::sort(Out.Sets.begin(), Out.Sets.end());
    if (Out.Sets.size() > MostFillingSets) Out.Sets.resize(MostFillingSets);
    return Out;
}

std::string DescribeCageFillings(const TCageFillings& Fillings, const std::vector<TCagerec>& Cages, size_t Most) {
    if (Fillings.Cage < 0 || static_cast<size_t>(Fillings.Cage) >= Cages.size()) return "This cell is in no cage.";
    return DescribeCageFillings(Fillings, Cages[static_cast<size_t>(Fillings.Cage)], Most);
}

std::string DescribeCageFillings(const TCageFillings& Fillings, const TCagerec& Cage, size_t Most) {
    std::string Text = CageTitle(Cage);
    if (Fillings.Sets.empty()) {
        Text += Fillings.CutShort ? "its fillings could not be worked out within the work budget."
                                  : "no filling fits the board as it is.";
        return Text;
    }
    for (size_t I = 0; I < Fillings.Sets.size() && I < Most; ++I) {
        if (I) Text += " | ";
        for (size_t J = 0; J < Fillings.Sets[I].size(); ++J) {
            if (J) Text += ' ';
            Text += std::to_string(Fillings.Sets[I][J]);
        }
    }
    if (Fillings.Sets.size() > Most) Text += " and " + std::to_string(Fillings.Sets.size() - Most) + " more";
    if (Fillings.CutShort) Text += " (and perhaps more: the list was cut short)";
    return Text;
}

std::string DescribeCageBeingWalked(const TCagerec& Cage) { return CageTitle(Cage) + "looking for its fillings..."; }
