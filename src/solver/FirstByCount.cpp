/*
 * Finds the solution whose values, read cage by cage in each cage's cell order, come first, by
 * counting solutions instead of searching the candidate lists. The puzzle is turned into a shape
 * for the counter, a first count gives a witness, and each cell in turn is then pinned to the
 * least value that still leaves a solution. All counts draw on one node budget, and running out
 * gives Unknown, not No.
 */
#include "solver/FirstByCount.h"

#include <algorithm>

#include "generator/CageFillings.h"

using namespace zkgen;

namespace zksolve {

namespace {

// The shortest list bounds the index, so a filling read across the cage stays inside every cell's
// list.
size_t ListLength(const TCagerec& Cage) {
    size_t K = Cage.Cells.empty() ? 0 : Cage.Cells[0].Candidates.size();
    for (const TCellrec& Cell : Cage.Cells) K = std::min(K, Cell.Candidates.size());
    return K;
}

}  // namespace

TAnswer FirstSolutionByCount(const TPuzzle& Puzzle, const std::vector<size_t>& Unlisted, TBoardArray& Board,
                             int64_t NodeBudget, int64_t& Nodes, const std::function<void()>& EveryFewNodes) {
    Nodes = 0;
    const int32_t N = Puzzle.Size;
    if (N < 1 || N > 9) return TAnswer::Unknown;
    const size_t Cells = static_cast<size_t>(N * N);
    // A repeated cell is refused here and a missing one by the size check on Order, so the cages
    // must cover the board exactly once.
    std::vector<uint8_t> Seen(Cells, 0);
    std::vector<int> Order;  // cell indices, cage by cage, each cage's cells in its order
    TPuzzleShape Shape;
    Shape.N = N;
    Shape.Cages.resize(Puzzle.Cages.size());
    for (size_t C = 0; C < Puzzle.Cages.size(); ++C) {
        const TCagerec& Cage = Puzzle.Cages[C];
        if (Cage.Cells.empty()) return TAnswer::Unknown;
        for (const TCellrec& Cell : Cage.Cells) {
            if (Cell.Col < 0 || Cell.Col >= N || Cell.Row < 0 || Cell.Row >= N) return TAnswer::Unknown;
            const int At = Cell.Row * N + Cell.Col;
            if (Seen[static_cast<size_t>(At)]++) return TAnswer::Unknown;
            Order.push_back(At);
        }
        const bool ByArithmetic = std::find(Unlisted.begin(), Unlisted.end(), C) != Unlisted.end();
        if (ByArithmetic) {
            if ((Cage.Op != '+' && Cage.Op != 'x') || !BuildCage(N, Cage, Shape.Cages[C])) return TAnswer::Unknown;
            continue;
        }
        // Taken as listed, so that the counter's own reading of the operators never comes in.
        const size_t K = ListLength(Cage), R = Cage.Cells.size();
        std::vector<TDomain> Fillings(K * R);
        for (size_t J = 0; J < R; ++J)
            for (size_t I = 0; I < K; ++I) {
                const uint8_t V = Cage.Cells[J].Candidates[I];
                if (V < 1 || V > N) return TAnswer::Unknown;
                // Fillings lie one after another, R cells each: with R = 3, filling 2 puts its
                // cell 1 at index 7. Value V becomes bit V, so 3 is stored as 8.
                Fillings[I * R + J] = static_cast<TDomain>(1u << V);
            }
        if (!ListedCage(N, Cage, std::move(Fillings), Shape.Cages[C])) return TAnswer::Unknown;
    }
    if (Order.size() != Cells || !AssembleShape(Shape) || !Shape.Valid) return TAnswer::Unknown;

    std::vector<std::vector<int>> Kept;
    auto Count = [&](int64_t Limit) {
        const int64_t Left = NodeBudget - Nodes;
        if (Left <= 0) return int64_t{-1};
        const int64_t Before = WorkMeter().Used();
        Kept.clear();
        const int64_t Found = CountShape(Shape, Limit, 1, &Kept, Left, EveryFewNodes);
        // Charging at least 1 makes the budget shrink even when the meter did not move.
        Nodes += std::max<int64_t>(WorkMeter().Used() - Before, 1);
        return Found;
    };
    // A limit of 2 is enough to tell none, one and several apart; a sole solution needs no
    // narrowing.
    const int64_t All = Count(2);
    if (All < 0) return TAnswer::Unknown;
    if (All == 0) return TAnswer::No;
    std::vector<int> Witness = Kept[0];
    if (All > 1) {
        // The least value of each cell in turn: below the witness's value, else the
        // witness's own, which is known to leave a solution.
        for (const int At : Order) {
            const TDomain Open = Shape.Start[static_cast<size_t>(At)];
            // With witness 5 and 2, 4 and 5 open, only 2 and 4 are counted; if both fail, 5 stands
            // without a count.
            for (int V = 1; V < Witness[static_cast<size_t>(At)]; ++V) {
                if (!(Open >> V & 1u)) continue;
                Shape.Start[static_cast<size_t>(At)] = static_cast<TDomain>(1u << V);
                const int64_t Found = Count(1);
                if (Found < 0) return TAnswer::Unknown;
                if (Found > 0) {
                    Witness = Kept[0];
                    break;
                }
            }
            // This also undoes a failed trial, and later cells are counted with this one fixed.
            Shape.Start[static_cast<size_t>(At)] = static_cast<TDomain>(1u << Witness[static_cast<size_t>(At)]);
        }
    }
    Board.assign(static_cast<size_t>(N), std::vector<uint8_t>(static_cast<size_t>(N), 0));
    // Board is indexed column first: for N = 4, cell 6 goes to Board[2][1].
    for (int At = 0; At < N * N; ++At)
        Board[static_cast<size_t>(At % N)][static_cast<size_t>(At / N)] =
            static_cast<uint8_t>(Witness[static_cast<size_t>(At)]);
    return TAnswer::Yes;
}

}  // namespace zksolve
