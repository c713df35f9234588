#include "game/CageAids.h"

#include <algorithm>
#include <set>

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

// Keeps the generator's per-thread work meter as it was found, whatever happens here.
class TBoundedWalk {
public:
    TBoundedWalk() : Outer(zkgen::WorkMeter()) { zkgen::WorkMeter() = TWorkBudget(CageAidWorkBudget); }
    ~TBoundedWalk() { zkgen::WorkMeter() = Outer; }
    TBoundedWalk(const TBoundedWalk&) = delete;
    TBoundedWalk& operator=(const TBoundedWalk&) = delete;
    bool Spent() const { return zkgen::WorkMeter().Over(); }

private:
    const TWorkBudget Outer;
};

int32_t CageOf(const std::vector<TCagerec>& Cages, int32_t Col, int32_t Row) {
    for (size_t K = 0; K < Cages.size(); ++K)
        for (const TCellrec& Cell : Cages[K].Cells)
            if (Cell.Col == Col && Cell.Row == Row) return static_cast<int32_t>(K);
    return -1;
}

}  // namespace

TPossibleValues PossibleValues(const TBoardValues& Values, const std::vector<TCagerec>& Cages) {
    TPossibleValues Out;
    Out.N = Values.N;
    const std::vector<zkgen::TDomain> Lines = LineDomains(Values);
    std::vector<zkgen::TDomain> Result = Lines;
    std::vector<zkgen::TDomain> Support;
    for (const TCagerec& Cage : Cages) {
        zkgen::TCageShape Shape;
        TBoundedWalk Walk;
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
    TCageFillings Out;
    Out.Cage = CageOf(Cages, Col, Row);
    if (Out.Cage < 0) return Out;
    const std::vector<zkgen::TDomain> Lines = LineDomains(Values);
    zkgen::TCageShape Shape;
    TBoundedWalk Walk;
    if (!zkgen::BuildCage(Values.N, Cages[static_cast<size_t>(Out.Cage)], Shape) || Walk.Spent()) {
        Out.CutShort = Walk.Spent();
        return Out;
    }
    std::set<std::vector<int32_t>> Sets;
    zkgen::ForEachFilling(Shape, Lines.data(), [&](const zkgen::TDomain* Filling) {
        std::vector<int32_t> Set;
        for (size_t J = 0; J < Shape.Cells.size(); ++J) Set.push_back(zkgen::LowestValue(Filling[J]));
        std::sort(Set.begin(), Set.end());
        Sets.insert(std::move(Set));
        return true;
    });
    Out.CutShort = Walk.Spent();
    Out.Sets.assign(Sets.begin(), Sets.end());
    return Out;
}

std::string DescribeCageFillings(const TCageFillings& Fillings, const std::vector<TCagerec>& Cages, size_t Most) {
    if (Fillings.Cage < 0 || static_cast<size_t>(Fillings.Cage) >= Cages.size()) return "This cell is in no cage.";
    const TCagerec& Cage = Cages[static_cast<size_t>(Fillings.Cage)];
    std::string Text = "Cage " + std::to_string(Cage.Target) + Cage.Op + " (" + std::to_string(Cage.Cells.size()) +
                       (Cage.Cells.size() == 1 ? " cell): " : " cells): ");
    if (Fillings.Sets.empty()) {
        Text += Fillings.CutShort ? "too many fillings to list." : "no filling fits the board as it is.";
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
