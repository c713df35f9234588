#include "generator/Generator.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <string>
#include <unordered_map>

#include "generator/CageFillings.h"
#include "generator/Grader.h"
#include "generator/HumanSolver.h"
#include "generator/Random.h"
#include "model/CageRules.h"
#include "model/CaseWriter.h"

using namespace zkgen;

namespace {

// How a level's first drafts are drawn. Larger cages and more sums make harder puzzles;
// single cells, quotients and differences give a person footholds.
struct TStyle {
    std::array<uint32_t, 10> SizeWeight;  // chance of a cage size 1..9, in parts
    uint32_t QuotientPercent;             // of two-cell cages whose values divide
    uint32_t DifferencePercent;           // of the other two-cell cages
    uint32_t ProductPercent;              // of cages of three cells or more, and of the rest of the pairs
    uint32_t LonePercent;                 // of the cells left alone by the cutting that stay so
    // Search nodes a uniqueness count of a draft may take. Drafts that need more have
    // long sums that people find tedious rather than hard, and a fresh draft is quicker.
    // Hard puzzles take the most drafts, and on 9 x 9 a fresh draft costs less than a
    // count that runs past a couple of hundred nodes, so hard drafts get less.
    int64_t CountBudget;
};

const TStyle Styles[5] = {
    {},
    {{0, 14, 46, 30, 10, 0, 0, 0, 0, 0}, 60, 55, 40, 100, 4000},
    {{0, 6, 40, 34, 16, 4, 0, 0, 0, 0}, 45, 45, 35, 50, 4000},
    {{0, 3, 30, 34, 20, 9, 4, 0, 0, 0}, 30, 35, 30, 20, 200},
    {{0, 2, 24, 32, 22, 12, 8, 0, 0, 0}, 20, 30, 25, 10, 4000},
};

// Drafts tried before giving up. Small boards rarely need subsets without giving way to
// easier techniques first, so a 4 x 4 hard puzzle takes a hundred drafts or so; a draft
// there costs a fraction of a millisecond.
constexpr int MaxDrafts = 3000;

struct TDraftCage {
    std::vector<int> Cells;  // ascending cell index: row by row, so the first is the label cell
    char Op = '+';
    int32_t Target = 0;
};

// What a solution puts into a cage's cells, as the operators see it.
struct TFigures {
    size_t Count = 0;
    int32_t Sum = 0, Product = 1;  // as the program forms them, wrapping
    int Hi = 0, Lo = 10;
};

TFigures FiguresOf(const std::vector<int>& Cells, const std::vector<int>& Values) {
    TFigures F;
    for (int C : Cells) {
        const int V = Values[static_cast<size_t>(C)];
        ++F.Count;
        F.Sum = zkrules::WrapAdd(F.Sum, V);
        F.Product = zkrules::WrapMul(F.Product, V);
        F.Hi = std::max(F.Hi, V);
        F.Lo = std::min(F.Lo, V);
    }
    return F;
}

// The target an operator makes of the figures; 0 when it cannot take them (a difference
// or quotient needs two cells, a quotient values that divide, '=' one cell).
int32_t TargetOf(char Op, const TFigures& F) {
    switch (Op) {
        case '+':
            return F.Sum;
        case 'x':
            return F.Product;
        case '-':
            return F.Count == 2 ? F.Hi - F.Lo : 0;
        case '/':
            return F.Count == 2 && F.Hi % F.Lo == 0 ? F.Hi / F.Lo : 0;
        case '=':
            return F.Count == 1 ? F.Hi : 0;
    }
    return 0;
}

bool Meets(const TDraftCage& Cage, const std::vector<int>& Values) {
    std::vector<int32_t> Held;
    Held.reserve(Cage.Cells.size());
    for (int C : Cage.Cells) Held.push_back(Values[static_cast<size_t>(C)]);
    return zkrules::ValuesMeetCage(Cage.Op, Cage.Target, Held);
}

class TDraft {
public:
    // Cages stay within MaxCage cells and, on boards smaller than that, within a row's
    // length, unless more than the usual 6 is asked for.
    TDraft(int32_t Size, int32_t AtLevel, int32_t CageLimit, uint64_t Seed)
        : N(Size),
          Level(AtLevel),
          MaxCage(CageLimit),
          Largest(CageLimit > 6 ? CageLimit : std::min(CageLimit, Size)),
          Rng(Seed) {}

    bool Make(TGeneratedPuzzle& Out);

private:
    int N, Level, MaxCage, Largest;
    TRandom Rng;
    std::vector<int> Square;  // values by cell index
    std::vector<TDraftCage> Cages;
    TPuzzleShape Shape;
    // The last change of Steer, to take it back without building the other cages again:
    // the cages A and B as they were, drafts and shapes.
    struct TUndo {
        enum { Cut, Join, Relabel } Kind;
        size_t A, B;
        TCageShape OldA, OldB;
        TDraftCage DraftA, DraftB;
    } Undo{};
    void TakeBack();

    void FillSquare();
    bool FillFrom(int Cell, std::vector<uint32_t>& RowUsed, std::vector<uint32_t>& ColUsed);
    void CutCages();
    int DrawSize();
    void Label(TDraftCage& Cage);
    void LabelAs(TDraftCage& Cage, char Op) const;
    void BuildShapeOfDraft();
    void RebuildCage(size_t K);
    // Built cages by what their fillings depend on (see FillingsKey), so that a cage
    // drawn again, or one like it, takes its fillings over instead of enumerating them.
    // Bounded: the fillings of a draft's cages are a few hundred kilobytes.
    std::unordered_map<std::string, TCageShape> Built;
    size_t BuiltBytes = 0;
    std::string FillingsKey(const TDraftCage& Cage) const;
    TCagerec Record(const TDraftCage& Cage) const;
    bool MakeUnique();
    bool Exclude(const std::vector<int>& Other);
    int32_t Rate();
    bool Ease(bool& Recount);
    bool Toughen();
    bool Steer(int32_t Rating);
    bool Connected(const std::vector<int>& Cells, uint32_t Mask) const;
    bool CompletesLine(const std::vector<int>& Cells, int Next) const;
    bool CutMakesLine(const std::vector<int>& Cells, uint32_t Mask) const;
    // The cells above, left, right and below, those that exist.
    struct TNeighbours {
        int Cell[4];
        int Count = 0;
        const int* begin() const { return Cell; }
        const int* end() const { return Cell + Count; }
    };
    TNeighbours Neighbours(int Cell) const;
};

TDraft::TNeighbours TDraft::Neighbours(int Cell) const {
    TNeighbours Out;
    const int R = Cell / N, C = Cell % N;
    if (R > 0) Out.Cell[Out.Count++] = Cell - N;
    if (C > 0) Out.Cell[Out.Count++] = Cell - 1;
    if (C + 1 < N) Out.Cell[Out.Count++] = Cell + 1;
    if (R + 1 < N) Out.Cell[Out.Count++] = Cell + N;
    return Out;
}

// A Latin square filled cell by cell in a random value order, backing up where a cell
// has no value left.
void TDraft::FillSquare() {
    Square.assign(static_cast<size_t>(N * N), 0);
    std::vector<uint32_t> RowUsed(static_cast<size_t>(N)), ColUsed(static_cast<size_t>(N));
    FillFrom(0, RowUsed, ColUsed);
}

bool TDraft::FillFrom(int Cell, std::vector<uint32_t>& RowUsed, std::vector<uint32_t>& ColUsed) {
    if (Cell == N * N) return true;
    const size_t R = static_cast<size_t>(Cell / N), C = static_cast<size_t>(Cell % N);
    std::vector<int> Values;
    for (int V = 1; V <= N; ++V)
        if (!((RowUsed[R] | ColUsed[C]) & (1u << V))) Values.push_back(V);
    Rng.Shuffle(Values);
    for (int V : Values) {
        RowUsed[R] |= 1u << V;
        ColUsed[C] |= 1u << V;
        Square[static_cast<size_t>(Cell)] = V;
        if (FillFrom(Cell + 1, RowUsed, ColUsed)) return true;
        RowUsed[R] &= ~(1u << V);
        ColUsed[C] &= ~(1u << V);
    }
    return false;
}

int TDraft::DrawSize() {
    const TStyle& Style = Styles[Level];
    uint32_t Total = 0;
    for (int S = 1; S <= Largest; ++S) Total += Style.SizeWeight[static_cast<size_t>(S)];
    if (Total == 0) return Largest;
    uint32_t Pick = Rng.Below(Total);
    for (int S = 1; S <= Largest; ++S) {
        const uint32_t W = Style.SizeWeight[static_cast<size_t>(S)];
        if (Pick < W) return S;
        Pick -= W;
    }
    return Largest;
}

// Grows cages from random free cells into random free neighbours.
void TDraft::CutCages() {
    std::vector<int> Owner(static_cast<size_t>(N * N), -1);
    std::vector<int> Order(static_cast<size_t>(N * N));
    for (int C = 0; C < N * N; ++C) Order[static_cast<size_t>(C)] = C;
    Rng.Shuffle(Order);
    Cages.clear();
    for (int Start : Order) {
        if (Owner[static_cast<size_t>(Start)] >= 0) continue;
        const int Id = static_cast<int>(Cages.size());
        TDraftCage Cage;
        Cage.Cells.push_back(Start);
        Owner[static_cast<size_t>(Start)] = Id;
        const int Want = DrawSize();
        while (static_cast<int>(Cage.Cells.size()) < Want) {
            std::vector<int> Free;
            for (int C : Cage.Cells)
                for (int Next : Neighbours(C))
                    if (Owner[static_cast<size_t>(Next)] < 0 && std::find(Free.begin(), Free.end(), Next) == Free.end())
                        Free.push_back(Next);
            std::sort(Free.begin(), Free.end());
            std::erase_if(Free, [&](int Next) { return CompletesLine(Cage.Cells, Next); });
            if (Free.empty()) break;
            const int Pick = Free[Rng.Below(static_cast<uint32_t>(Free.size()))];
            Owner[static_cast<size_t>(Pick)] = Id;
            Cage.Cells.push_back(Pick);
        }
        std::sort(Cage.Cells.begin(), Cage.Cells.end());
        Cages.push_back(std::move(Cage));
    }
    // Growing cages leave cells hemmed in; the harder levels give most of them to the
    // smallest neighbouring cage that has room.
    for (size_t K = 0; K < Cages.size(); ++K) {
        if (Cages[K].Cells.size() != 1 || Rng.Chance(Styles[Level].LonePercent)) continue;
        const int Cell = Cages[K].Cells[0];
        int Into = -1;
        for (int Next : Neighbours(Cell)) {
            const int Other = Owner[static_cast<size_t>(Next)];
            const size_t Size = Cages[static_cast<size_t>(Other)].Cells.size();
            if (Size < 2 || Size >= static_cast<size_t>(Largest)) continue;
            if (CompletesLine(Cages[static_cast<size_t>(Other)].Cells, Cell)) continue;
            if (Into < 0 || Size < Cages[static_cast<size_t>(Into)].Cells.size()) Into = Other;
        }
        if (Into < 0) continue;
        TDraftCage& Target = Cages[static_cast<size_t>(Into)];
        Target.Cells.insert(std::lower_bound(Target.Cells.begin(), Target.Cells.end(), Cell), Cell);
        Owner[static_cast<size_t>(Cell)] = Into;
        Cages[K].Cells.clear();
    }
    std::erase_if(Cages, [](const TDraftCage& Cage) { return Cage.Cells.empty(); });
    for (TDraftCage& Cage : Cages) Label(Cage);
}

// Chooses the operator by the level's style and takes the target from the square.
void TDraft::Label(TDraftCage& Cage) {
    const TStyle& Style = Styles[Level];
    const TFigures F = FiguresOf(Cage.Cells, Square);
    if (F.Count == 1)
        Cage.Op = '=';
    else if (F.Count == 2 && TargetOf('/', F) && Rng.Chance(Style.QuotientPercent))
        Cage.Op = '/';
    else if (F.Count == 2 && Rng.Chance(Style.DifferencePercent))
        Cage.Op = '-';
    else
        Cage.Op = Rng.Chance(Style.ProductPercent) ? 'x' : '+';
    Cage.Target = TargetOf(Cage.Op, F);
}

// A part of a sum or product cage sums or multiplies to its own share; a single cell
// simply shows its value.
void TDraft::LabelAs(TDraftCage& Cage, char Op) const {
    Cage.Op = Cage.Cells.size() == 1 ? '=' : Op;
    Cage.Target = TargetOf(Cage.Op, FiguresOf(Cage.Cells, Square));
}

TCagerec TDraft::Record(const TDraftCage& Cage) const {
    TCagerec Out;
    for (int C : Cage.Cells) {
        TCellrec Cell;
        Cell.Col = C % N;
        Cell.Row = C / N;
        Out.Cells.push_back(Cell);
    }
    Out.Op = Cage.Op;
    Out.Target = Cage.Target;
    return Out;
}

// The fillings of a cage follow from its operator, its target and which of its cells
// share a row or column, cell by cell in its order.
std::string TDraft::FillingsKey(const TDraftCage& Cage) const {
    std::string Key;
    Key += Cage.Op;
    Key += std::to_string(Cage.Target);
    for (size_t I = 0; I < Cage.Cells.size(); ++I) {
        uint32_t Mates = 0;
        for (size_t J = 0; J < I; ++J) {
            const int A = Cage.Cells[I], B = Cage.Cells[J];
            if (A / N == B / N || A % N == B % N) Mates |= 1u << J;
        }
        Key += ':';
        Key += std::to_string(Mates);
    }
    return Key;
}

void TDraft::RebuildCage(size_t K) {
    constexpr size_t MaxBuiltBytes = size_t{8} << 20;
    // Cages of up to three cells are quick to enumerate; the table keeps the larger ones.
    if (Cages[K].Cells.size() < 4) {
        BuildCage(N, Record(Cages[K]), Shape.Cages[K]);
        return;
    }
    std::string Key = FillingsKey(Cages[K]);
    const auto Known = Built.find(Key);
    if (Known != Built.end()) {
        BuildCage(N, Record(Cages[K]), Shape.Cages[K], &Known->second);
        return;
    }
    BuildCage(N, Record(Cages[K]), Shape.Cages[K]);
    const TCageShape& Made = Shape.Cages[K];
    const size_t Bytes = Made.Fillings.size() * sizeof(TDomain) + Made.Has.size() * sizeof(uint64_t) + 256;
    if (BuiltBytes + Bytes > MaxBuiltBytes) {
        Built.clear();
        BuiltBytes = 0;
    }
    Built.emplace(std::move(Key), Made);
    BuiltBytes += Bytes;
}

void TDraft::BuildShapeOfDraft() {
    Shape = TPuzzleShape();
    Shape.N = N;
    Shape.Cages.resize(Cages.size());
    for (size_t K = 0; K < Cages.size(); ++K) RebuildCage(K);
    AssembleShape(Shape);
}

// Changes a cage that the other solution also meets so that it no longer does: another
// operator where one tells the two apart, otherwise the cage is cut in two.
bool TDraft::Exclude(const std::vector<int>& Other) {
    std::vector<size_t> Candidates;
    for (size_t K = 0; K < Cages.size(); ++K)
        for (int C : Cages[K].Cells)
            if (Other[static_cast<size_t>(C)] != Square[static_cast<size_t>(C)]) {
                Candidates.push_back(K);
                break;
            }
    if (Candidates.empty()) return false;
    const size_t K = Candidates[Rng.Below(static_cast<uint32_t>(Candidates.size()))];
    TDraftCage& Cage = Cages[K];
    // Another operator on the same cells.
    std::vector<TDraftCage> Options;
    const TFigures F = FiguresOf(Cage.Cells, Square);
    for (char Op : {'+', 'x', '-', '/'}) {
        TDraftCage Try = Cage;
        Try.Op = Op;
        Try.Target = TargetOf(Op, F);
        if (Op != Cage.Op && Try.Target && !Meets(Try, Other)) Options.push_back(Try);
    }
    if (!Options.empty()) {
        Cage = Options[Rng.Below(static_cast<uint32_t>(Options.size()))];
        RebuildCage(K);
        AssembleShape(Shape);
        return true;
    }
    // Cut the cage in two connected parts, at least one of which the other solution misses.
    const size_t R = Cage.Cells.size();
    std::vector<std::pair<TDraftCage, TDraftCage>> Cuts;
    for (uint32_t Mask = 1; Mask < (1u << R) - 1; ++Mask) {
        if (!(Mask & 1u)) continue;  // each cut once
        TDraftCage A, B;
        for (size_t J = 0; J < R; ++J) ((Mask >> J) & 1u ? A : B).Cells.push_back(Cage.Cells[J]);
        if (!Connected(Cage.Cells, Mask) || !Connected(Cage.Cells, ~Mask & ((1u << R) - 1)) ||
            CutMakesLine(Cage.Cells, Mask))
            continue;
        Label(A);
        Label(B);
        if (!Meets(A, Other) || !Meets(B, Other)) Cuts.emplace_back(A, B);
    }
    if (Cuts.empty()) return false;
    auto [A, B] = Cuts[Rng.Below(static_cast<uint32_t>(Cuts.size()))];
    Cage = A;
    Cages.push_back(B);
    RebuildCage(K);
    Shape.Cages.emplace_back();
    RebuildCage(Cages.size() - 1);
    AssembleShape(Shape);
    return true;
}

bool TDraft::MakeUnique() {
    for (int Round = 0; Round < 4 * N * N; ++Round) {
        std::vector<std::vector<int>> Found;
        const int64_t Count = CountShape(Shape, 2, 2, &Found, Styles[Level].CountBudget);
        if (Count == 1) return true;
        if (Count <= 0) return false;  // a draft this hard to count is not worth mending
        const std::vector<int>& Other = Found[0] == Square ? Found[1] : Found[0];
        if (!Exclude(Other)) return false;
    }
    return false;
}

int32_t TDraft::Rate() {
    THumanSolver Solver(Shape);
    return Solver.Solve(tqSubsets);
}

// Gives a person one more foothold. Mostly a cage is cut in two connected parts that
// keep its operation (a single cell tells its value): whatever the parts allow the whole
// cage allowed too, so the solution stays the only one. Cuts that leave a single cell
// come last, as puzzles full of given cells are dull; now and then a pair changes its
// operation instead, which the caller must count again. Answers whether it changed
// anything and, in Recount, whether the change needs counting.
bool TDraft::Ease(bool& Recount) {
    Recount = false;
    struct TCut {
        size_t Cage;
        uint32_t Mask;
    };
    std::vector<TCut> Cuts, CutsToCells;
    for (size_t K = 0; K < Cages.size(); ++K) {
        const size_t R = Cages[K].Cells.size();
        if (R < 2) continue;
        for (uint32_t Mask = 1; Mask < (1u << R) - 1; ++Mask) {
            const uint32_t Rest = ~Mask & ((1u << R) - 1);
            if (!(Mask & 1u) || !Connected(Cages[K].Cells, Mask) || !Connected(Cages[K].Cells, Rest) ||
                CutMakesLine(Cages[K].Cells, Mask))
                continue;
            const bool LeavesCell =
                PopCount(static_cast<TDomain>(Mask)) == 1 || PopCount(static_cast<TDomain>(Rest)) == 1;
            (LeavesCell ? CutsToCells : Cuts).push_back({K, Mask});
        }
    }
    std::vector<std::pair<size_t, char>> Relabels;
    for (size_t K = 0; K < Cages.size(); ++K) {
        const TDraftCage& Cage = Cages[K];
        if (Cage.Cells.size() != 2 || Cage.Op == '-' || Cage.Op == '/') continue;
        for (char Op : {'-', '/'})
            if (TargetOf(Op, FiguresOf(Cage.Cells, Square))) Relabels.emplace_back(K, Op);
    }

    if (!Relabels.empty() && (Rng.Chance(25) || (Cuts.empty() && Rng.Chance(60)))) {
        const auto [K, Op] = Relabels[Rng.Below(static_cast<uint32_t>(Relabels.size()))];
        TDraftCage& Cage = Cages[K];
        Undo = {TUndo::Relabel, K, 0, std::move(Shape.Cages[K]), {}, Cage, {}};
        Cage.Op = Op;
        Cage.Target = TargetOf(Op, FiguresOf(Cage.Cells, Square));
        RebuildCage(K);
        AssembleShape(Shape);
        Recount = true;
        return true;
    }
    const std::vector<TCut>& From = !Cuts.empty() && Rng.Chance(85) ? Cuts : CutsToCells.empty() ? Cuts : CutsToCells;
    if (From.empty()) return false;
    const TCut Cut = From[Rng.Below(static_cast<uint32_t>(From.size()))];
    const size_t K = Cut.Cage;
    const TDraftCage Cage = Cages[K];
    TDraftCage A, B;
    for (size_t J = 0; J < Cage.Cells.size(); ++J) ((Cut.Mask >> J) & 1u ? A : B).Cells.push_back(Cage.Cells[J]);
    LabelAs(A, Cage.Op);
    LabelAs(B, Cage.Op);
    Undo = {TUndo::Cut, K, 0, std::move(Shape.Cages[K]), {}, Cage, {}};
    Cages[K] = A;
    Cages.push_back(B);
    RebuildCage(K);
    Shape.Cages.emplace_back();
    RebuildCage(Cages.size() - 1);
    AssembleShape(Shape);
    return true;
}

// Takes a foothold away: two neighbouring cages become one.
bool TDraft::Toughen() {
    std::vector<int> Owner(static_cast<size_t>(N * N));
    for (size_t K = 0; K < Cages.size(); ++K)
        for (int C : Cages[K].Cells) Owner[static_cast<size_t>(C)] = static_cast<int>(K);
    std::vector<std::pair<int, int>> Pairs;
    for (int C = 0; C < N * N; ++C)
        for (int Next : Neighbours(C)) {
            const int A = Owner[static_cast<size_t>(C)], B = Owner[static_cast<size_t>(Next)];
            if (A < B &&
                Cages[static_cast<size_t>(A)].Cells.size() + Cages[static_cast<size_t>(B)].Cells.size() <=
                    static_cast<size_t>(Largest) &&
                std::find(Pairs.begin(), Pairs.end(), std::make_pair(A, B)) == Pairs.end())
                Pairs.emplace_back(A, B);
        }
    std::erase_if(Pairs, [&](const std::pair<int, int>& P) {
        std::vector<int> Both = Cages[static_cast<size_t>(P.first)].Cells;
        const std::vector<int>& Other = Cages[static_cast<size_t>(P.second)].Cells;
        Both.insert(Both.end(), Other.begin(), Other.end() - 1);
        return CompletesLine(Both, Other.back());
    });
    if (Pairs.empty()) return false;
    const auto [A, B] = Pairs[Rng.Below(static_cast<uint32_t>(Pairs.size()))];
    TDraftCage& Into = Cages[static_cast<size_t>(A)];
    Undo = {TUndo::Join,
            static_cast<size_t>(A),
            static_cast<size_t>(B),
            std::move(Shape.Cages[static_cast<size_t>(A)]),
            std::move(Shape.Cages[static_cast<size_t>(B)]),
            Into,
            std::move(Cages[static_cast<size_t>(B)])};
    Into.Cells.insert(Into.Cells.end(), Undo.DraftB.Cells.begin(), Undo.DraftB.Cells.end());
    std::sort(Into.Cells.begin(), Into.Cells.end());
    Label(Into);
    RebuildCage(static_cast<size_t>(A));
    Cages.erase(Cages.begin() + B);
    Shape.Cages.erase(Shape.Cages.begin() + B);
    AssembleShape(Shape);
    return true;
}

// Whether Cells and Next together are a whole row or column: such a cage tells nothing,
// its sum and product being those of every line.
bool TDraft::CompletesLine(const std::vector<int>& Cells, int Next) const {
    if (static_cast<int>(Cells.size()) + 1 != N) return false;
    const bool Row = std::all_of(Cells.begin(), Cells.end(), [&](int C) { return C / N == Next / N; });
    const bool Col = std::all_of(Cells.begin(), Cells.end(), [&](int C) { return C % N == Next % N; });
    return Row || Col;
}

// Whether cutting a cage leaves one part a whole row or column: a cage larger than a
// line may hold one, and cutting it off would make such a cage after all.
bool TDraft::CutMakesLine(const std::vector<int>& Cells, uint32_t Mask) const {
    for (const bool Side : {true, false}) {
        std::vector<int> Part;
        for (size_t J = 0; J < Cells.size(); ++J)
            if (((Mask >> J) & 1u) == Side) Part.push_back(Cells[J]);
        if (Part.size() < 2) continue;
        const int Last = Part.back();
        Part.pop_back();
        if (CompletesLine(Part, Last)) return true;
    }
    return false;
}

bool TDraft::Connected(const std::vector<int>& Cells, uint32_t Mask) const {
    std::vector<int> Part;
    for (size_t J = 0; J < Cells.size(); ++J)
        if ((Mask >> J) & 1u) Part.push_back(Cells[J]);
    if (Part.empty()) return false;
    std::vector<int> Seen{Part[0]};
    for (size_t I = 0; I < Seen.size(); ++I)
        for (int Next : Neighbours(Seen[I]))
            if (std::find(Part.begin(), Part.end(), Next) != Part.end() &&
                std::find(Seen.begin(), Seen.end(), Next) == Seen.end())
                Seen.push_back(Next);
    return Seen.size() == Part.size();
}

void TDraft::TakeBack() {
    Shape.Cages[Undo.A] = std::move(Undo.OldA);
    Cages[Undo.A] = std::move(Undo.DraftA);
    if (Undo.Kind == TUndo::Cut) {
        Shape.Cages.pop_back();
        Cages.pop_back();
    } else if (Undo.Kind == TUndo::Join) {
        const auto At = static_cast<std::ptrdiff_t>(Undo.B);
        Shape.Cages.insert(Shape.Cages.begin() + At, std::move(Undo.OldB));
        Cages.insert(Cages.begin() + At, std::move(Undo.DraftB));
    }
    AssembleShape(Shape);
}

// Walks from a unique draft towards the level: footholds are added while it rates
// harder and taken away while it rates easier, and a step that overshoots or loses
// uniqueness is taken back.
bool TDraft::Steer(int32_t Rating) {
    for (int Step = 0; Step < 6 * N && Rating != Level; ++Step) {
        const bool TooHard = Rating > Level;
        bool Recount = true;
        const bool Moved = TooHard ? Ease(Recount) : Toughen();
        if (!Moved) return false;
        if (!Shape.Cages[Undo.A].Listed) {
            // A cage with that many fillings is slow to check and dull to solve.
            TakeBack();
            continue;
        }
        // Below the hardest level the rating comes first: it is cheap and turns most steps
        // down, and only a step it would take needs the count. A draft with a second
        // solution merely stalls the rating, so the order changes no outcome. A step
        // towards the hardest level cannot overshoot, so there the count alone decides.
        auto StaysUnique = [&] { return !Recount || CountShape(Shape, 2, 0, nullptr, Styles[Level].CountBudget) == 1; };
        int32_t Next = 0;
        bool Take = false;
        if (Level == tqTrial) {
            Take = StaysUnique() && (Next = Rate()) != 0;
        } else {
            Next = Rate();
            Take = Next != 0 && (TooHard ? Next >= Level : Next <= Level) && StaysUnique();
        }
        if (Take) {
            Rating = Next;
        } else {
            TakeBack();
        }
    }
    return Rating == Level;
}

bool TDraft::Make(TGeneratedPuzzle& Out) {
    for (int Attempt = 0; Attempt < MaxDrafts; ++Attempt) {
        FillSquare();
        CutCages();
        BuildShapeOfDraft();
        if (!MakeUnique()) continue;
        if (!Steer(Rate())) continue;
        Out.Size = N;
        Out.Level = Level;
        Out.MaxCage = MaxCage;
        std::sort(Cages.begin(), Cages.end(),
                  [](const TDraftCage& A, const TDraftCage& B) { return A.Cells.front() < B.Cells.front(); });
        Out.Cages.clear();
        for (const TDraftCage& Cage : Cages) Out.Cages.push_back(Record(Cage));
        Out.Solution.assign(static_cast<size_t>(N), std::vector<uint8_t>(static_cast<size_t>(N)));
        for (int C = 0; C < N * N; ++C)
            Out.Solution[static_cast<size_t>(C % N)][static_cast<size_t>(C / N)] =
                static_cast<uint8_t>(Square[static_cast<size_t>(C)]);
        return true;
    }
    return false;
}

}  // namespace

bool GeneratePuzzle(int32_t Size, int32_t Level, int32_t MaxCage, uint64_t Seed, TGeneratedPuzzle& Out,
                    std::string& Error) {
    if (Size < 4 || Size > 9 || Level < 1 || Level > 4 || MaxCage < 2 || MaxCage > 9) {
        Error = "size, difficulty or largest cage out of range";
        return false;
    }
    // The seed alone picks the puzzle among those of its size, level and largest cage.
    uint64_t Mix = Seed ^ (static_cast<uint64_t>(Size) << 56) ^ (static_cast<uint64_t>(Level) << 48) ^
                   (static_cast<uint64_t>(MaxCage) << 40);
    TDraft Draft(Size, Level, MaxCage, SplitMix64(Mix));
    Out = TGeneratedPuzzle();
    Out.Seed = Seed;
    if (!Draft.Make(Out)) {
        Error = "no " + LevelName(Level) + " puzzle of size " + std::to_string(Size) +
                (MaxCage != 6 ? " with cages of at most " + std::to_string(MaxCage) + " cells" : "") +
                " found for seed " + std::to_string(Seed);
        return false;
    }
    return true;
}

std::string CaseComment(int32_t Size, int32_t Level, uint64_t Seed, int32_t MaxCage) {
    std::string Comment = "Zelkan puzzle: size " + std::to_string(Size) + ", difficulty " + LevelName(Level) +
                          ", seed " + std::to_string(Seed);
    if (MaxCage != 6) Comment += ", largest cage " + std::to_string(MaxCage);
    return Comment;
}

std::string CaseFileText(const TGeneratedPuzzle& Puzzle) {
    return WriteCase(PuzzleOf(Puzzle), CaseComment(Puzzle.Size, Puzzle.Level, Puzzle.Seed, Puzzle.MaxCage));
}

TPuzzle PuzzleOf(const TGeneratedPuzzle& Puzzle) { return TPuzzle{Puzzle.Size, Puzzle.Cages}; }

std::string CaseFileName(const TGeneratedPuzzle& Puzzle) {
    return std::to_string(Puzzle.Size) + "x" + std::to_string(Puzzle.Size) + "-" + LevelName(Puzzle.Level) + "-" +
           std::to_string(Puzzle.Seed) + ".txt";
}

uint64_t RandomSeed() {
    std::random_device Device;
    uint64_t Mix = (static_cast<uint64_t>(Device()) << 32) ^ Device() ^
                   static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return SplitMix64(Mix) % 1000000000ull;
}
