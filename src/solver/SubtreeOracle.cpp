#include "solver/SubtreeOracle.h"

#include <algorithm>

using namespace zkgen;

namespace {

// The counter holds a cage's fillings as bit sets, ten per cell and one per level of its
// search: some 20 MB for a list this long.
constexpr size_t MaxOracleCandidates = size_t{1} << 20;

size_t CandidateCount(const TCagerec& Cage) {
    size_t K = Cage.Cells.empty() ? 0 : Cage.Cells[0].Candidates.size();
    for (const TCellrec& Cell : Cage.Cells) K = std::min(K, Cell.Candidates.size());
    return K;
}

}  // namespace

bool TSubtreeOracle::Applies(const TPuzzle& Puzzle) {
    const int32_t N = Puzzle.Size;
    if (N < 1 || N > 9) return false;
    std::vector<uint8_t> Seen(static_cast<size_t>(N * N), 0);
    size_t Cells = 0;
    for (const TCagerec& Cage : Puzzle.Cages) {
        if (Cage.Cells.empty()) return false;
        const size_t K = CandidateCount(Cage);
        if (K > MaxOracleCandidates) return false;
        for (const TCellrec& Cell : Cage.Cells) {
            if (Cell.Col < 0 || Cell.Col >= N || Cell.Row < 0 || Cell.Row >= N) return false;
            uint8_t& S = Seen[static_cast<size_t>(Cell.Row * N + Cell.Col)];
            if (S) return false;
            S = 1;
            ++Cells;
            for (size_t I = 0; I < K; ++I)
                if (Cell.Candidates[I] < 1 || Cell.Candidates[I] > N) return false;
        }
    }
    return Cells == static_cast<size_t>(N * N);
}

std::unique_ptr<TSubtreeOracle> TSubtreeOracle::For(const TPuzzle& Puzzle) {
    if (!Applies(Puzzle)) return nullptr;
    std::unique_ptr<TSubtreeOracle> O(new TSubtreeOracle(Puzzle));
    if (!O->Shape.Valid) return nullptr;
    return O;
}

TSubtreeOracle::TSubtreeOracle(const TPuzzle& APuzzle) : Puzzle(APuzzle), N(APuzzle.Size) {
    Shape.N = N;
    Shape.Cages.resize(Puzzle.Cages.size());
    for (size_t C = 0; C < Puzzle.Cages.size(); ++C) {
        const TCagerec& Cage = Puzzle.Cages[C];
        const size_t K = CandidateCount(Cage), R = Cage.Cells.size();
        std::vector<TDomain> Fillings(K * R);
        for (size_t J = 0; J < R; ++J)
            for (size_t I = 0; I < K; ++I)
                Fillings[I * R + J] = static_cast<TDomain>(1u << Cage.Cells[J].Candidates[I]);
        if (!ListedCage(N, Cage, std::move(Fillings), Shape.Cages[C])) return;
    }
    AssembleShape(Shape);
}

int32_t TSubtreeOracle::IndexOf(int32_t C, const std::vector<int>& Values) const {
    const TCagerec& Cage = Puzzle.Cages[static_cast<size_t>(C)];
    const TCageShape& G = Shape.Cages[static_cast<size_t>(C)];
    const size_t R = G.Cells.size();
    for (int32_t K = 0; K < G.FillingCount; ++K) {
        if (!G.Allowed.empty() && !(G.Allowed[static_cast<size_t>(K / 64)] >> (K % 64) & 1)) continue;
        bool Same = true;
        for (size_t J = 0; J < R && Same; ++J)
            Same = Cage.Cells[J].Candidates[static_cast<size_t>(K)] == Values[static_cast<size_t>(G.Cells[J])];
        if (Same) return K;
    }
    return -1;  // not reached: the counter keeps to the listed fillings
}

int64_t TSubtreeOracle::Count(int64_t Limit, int32_t From, std::vector<int32_t>& Witness, int64_t Nodes) {
    std::vector<std::vector<int>> Kept;
    const int64_t Found = CountShape(Shape, Limit, 1, &Kept, Nodes, EveryFewNodes);
    if (Found > 0 && !Kept.empty()) {
        Witness.resize(Shape.Cages.size());
        for (int32_t C = From; C < static_cast<int32_t>(Shape.Cages.size()); ++C)
            Witness[static_cast<size_t>(C)] = IndexOf(C, Kept.front());
    }
    return Found;
}

TAnswer TSubtreeOracle::Holds(int32_t C, const std::vector<int32_t>& Chosen, int32_t Lo, int32_t Hi,
                              std::vector<int32_t>& Witness, int64_t Nodes) {
    const int32_t Cages = static_cast<int32_t>(Shape.Cages.size());
    std::fill(Shape.Start.begin(), Shape.Start.end(), FullDomain(N));
    for (int32_t D = 0; D < C && D < Cages; ++D) {
        const TCagerec& Cage = Puzzle.Cages[static_cast<size_t>(D)];
        const size_t K = static_cast<size_t>(Chosen[static_cast<size_t>(D)]);
        for (const TCellrec& Cell : Cage.Cells)
            Shape.Start[static_cast<size_t>(Cell.Row * N + Cell.Col)] = static_cast<TDomain>(1u << Cell.Candidates[K]);
    }
    TCageShape* Limited = nullptr;
    if (C < Cages) {
        Limited = &Shape.Cages[static_cast<size_t>(C)];
        Lo = std::max(Lo, 0);
        Hi = std::min(Hi, Limited->FillingCount);
        if (Lo >= Hi) return TAnswer::No;
        Limited->Allowed.assign(static_cast<size_t>(Limited->Words), 0);
        for (int32_t K = Lo; K < Hi; ++K) Limited->Allowed[static_cast<size_t>(K / 64)] |= uint64_t{1} << (K % 64);
    }
    std::vector<int32_t> Found = Chosen;
    const int64_t Solutions = Count(1, C, Found, Nodes);
    if (Limited) Limited->Allowed.clear();
    if (Solutions < 0) return TAnswer::Unknown;
    if (Solutions == 0) return TAnswer::No;
    Witness = std::move(Found);
    return TAnswer::Yes;
}

TAnswer TSubtreeOracle::FirstSolution(std::vector<int32_t>& Chosen, int64_t& Steps, int64_t Nodes) {
    const int32_t Cages = static_cast<int32_t>(Shape.Cages.size());
    std::fill(Shape.Start.begin(), Shape.Start.end(), FullDomain(N));
    std::vector<int32_t> Witness;
    // Proving that a puzzle has one solution costs about as much as finding the first of
    // several, and one solution is the first in any order.
    const int64_t Solutions = Count(2, 0, Witness, Nodes);
    if (Solutions < 0) return TAnswer::Unknown;
    if (Solutions == 0) {
        ++Steps;
        return TAnswer::No;
    }
    if (Solutions > 1) {
        // Values per row and per column of the cages settled.
        std::vector<uint16_t> Rows(static_cast<size_t>(N), 0), Columns(static_cast<size_t>(N), 0);
        for (int32_t C = 0; C < Cages; ++C) {
            const TCagerec& Cage = Puzzle.Cages[static_cast<size_t>(C)];
            // The cage's earlier candidates that fit beside the settled cages; only these
            // need asking about.
            auto Fits = [&](int32_t K) {
                uint16_t OnRow[9] = {}, OnColumn[9] = {};
                for (const TCellrec& Cell : Cage.Cells) {
                    const uint16_t B = static_cast<uint16_t>(1u << Cell.Candidates[static_cast<size_t>(K)]);
                    uint16_t& R = OnRow[Cell.Row];
                    uint16_t& L = OnColumn[Cell.Col];
                    if ((R | L | Rows[static_cast<size_t>(Cell.Row)] | Columns[static_cast<size_t>(Cell.Col)]) & B)
                        return false;
                    R |= B;
                    L |= B;
                }
                return true;
            };
            for (int32_t Lo = 0;;) {
                const int32_t Hi = Witness[static_cast<size_t>(C)];
                while (Lo < Hi && !Fits(Lo)) ++Lo;
                if (Lo >= Hi) break;
                const TAnswer Earlier = Holds(C, Witness, Lo, Hi, Witness, Nodes);
                if (Earlier == TAnswer::Unknown) return TAnswer::Unknown;
                if (Earlier == TAnswer::No) break;
            }
            const size_t K = static_cast<size_t>(Witness[static_cast<size_t>(C)]);
            for (const TCellrec& Cell : Cage.Cells) {
                const uint16_t B = static_cast<uint16_t>(1u << Cell.Candidates[K]);
                Rows[static_cast<size_t>(Cell.Row)] |= B;
                Columns[static_cast<size_t>(Cell.Col)] |= B;
            }
        }
    }
    Steps += Cages;
    Chosen = std::move(Witness);
    return TAnswer::Yes;
}

void TSubtreeOracle::Place(const std::vector<int32_t>& Chosen, TBoardArray& Board) const {
    for (size_t C = 0; C < Puzzle.Cages.size(); ++C)
        for (const TCellrec& Cell : Puzzle.Cages[C].Cells)
            Board[static_cast<size_t>(Cell.Col)][static_cast<size_t>(Cell.Row)] =
                Cell.Candidates[static_cast<size_t>(Chosen[C])];
}

namespace {

// The turns' budgets. The first turn of the search is well under a millisecond on a 9 x 9,
// about what a count costs on most puzzles; the first of the oracle holds the count of
// every extreme generated 9 x 9 puzzle of seeds 1-500 (at most some 3,500 nodes) and of
// every one-line edit of generated hard and extreme ones that we tried (at most 9,500).
// After that, a turn of either costs some 100 ms or more, and each next one eight times
// as much.
constexpr int64_t FirstSearchSteps = 250, SecondSearchSteps = 100'000, FirstOracleNodes = 16'000;
constexpr int64_t TurnGrowth = 8;

void Clear(TBoardArray& Board) {
    for (std::vector<uint8_t>& Column : Board) std::fill(Column.begin(), Column.end(), 0);
}

}  // namespace

bool SearchTakingTurns(const TPuzzle& Puzzle, TBoardArray& Board, int64_t& Steps,
                       const std::function<TAnswer(int64_t Budget, int64_t& Steps)>& Search,
                       const std::function<void()>& EveryFewNodes) {
    if (!TSubtreeOracle::Applies(Puzzle)) return Search(0, Steps) == TAnswer::Yes;
    std::unique_ptr<TSubtreeOracle> Oracle;
    for (int64_t SearchSteps = FirstSearchSteps, OracleNodes = FirstOracleNodes;; OracleNodes *= TurnGrowth) {
        const TAnswer Searched = Search(SearchSteps, Steps);
        if (Searched != TAnswer::Unknown) return Searched == TAnswer::Yes;
        Clear(Board);
        if (!Oracle) Oracle = TSubtreeOracle::For(Puzzle);
        if (!Oracle) return Search(0, Steps) == TAnswer::Yes;
        Oracle->EveryFewNodes = EveryFewNodes;
        std::vector<int32_t> Chosen;
        const TAnswer Asked = Oracle->FirstSolution(Chosen, Steps, OracleNodes);
        if (Asked == TAnswer::Yes) Oracle->Place(Chosen, Board);
        if (Asked != TAnswer::Unknown) return Asked == TAnswer::Yes;
        // Far past any budget that ever ends, the search goes on to its end.
        SearchSteps = SearchSteps == FirstSearchSteps    ? SecondSearchSteps
                      : SearchSteps > (int64_t{1} << 40) ? 0
                                                         : SearchSteps * TurnGrowth;
    }
}
