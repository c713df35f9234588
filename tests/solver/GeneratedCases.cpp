/*
 * Builds repeatable test puzzles by running the generator from a seed, then derives damaged
 * variants from a finished puzzle. The damage is done on a copy, whose stored solution is dropped
 * because it may no longer fit. One kind of damage shifts whole cell lists between cages. The
 * other two first map each cell to its cage, collect the borders between cages and draw one at
 * random.
 */
#include "GeneratedCases.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <utility>

#include "generator/Generator.h"

TGeneratedCase GeneratedCase(int32_t N, int32_t Level, uint64_t Seed) {
    static const char* const Levels[] = {"", "easy", "medium", "hard", "extreme"};
    TGeneratedPuzzle P;
    std::string Error;
    if (!GeneratePuzzle(N, Level, 6, Seed, P, Error)) throw std::runtime_error(Error);
    TGeneratedCase Out;
    Out.N = N;
    Out.Seed = Seed;
    Out.Name = std::to_string(N) + "x" + std::to_string(N) + "-" + Levels[Level] + "-" + std::to_string(Seed);
    Out.Cages = std::move(P.Cages);
    Out.Solution = std::move(P.Solution);
    return Out;
}

namespace {

bool SumOrProduct(char Op) { return Op == '+' || Op == 'x'; }

}  // namespace

TGeneratedCase SpoiltCase(const TGeneratedCase& Puzzle, TSpoil How, uint64_t Variant) {
    TGeneratedCase Out = Puzzle;
    Out.Solution.clear();
    // The puzzle's seed, the variant and the kind of damage all feed the generator, so the same
    // three values repeat the same choice.
    std::mt19937_64 Rng(Puzzle.Seed * 1000003u + Variant * 7919u + static_cast<uint64_t>(How));
    std::vector<TCagerec>& Cages = Out.Cages;
    const size_t Count = Cages.size();
    if (How == spCellListMoved) {
        // Needs at least two cages. The destination is clamped to the last cage: with 10 cages, F
        // = 8 and a step of 3 give T = 9.
        std::uniform_int_distribution<size_t> From(0, Count - 2), Step(1, 3);
        const size_t F = From(Rng), T = std::min(Count - 1, F + Step(Rng));
        TCellList Moved = std::move(Cages[F].Cells);
        // Only cell lists rotate, while operators and targets stay put. With F = 2 and T = 4, cage
        // 2 gets the cells of 3, cage 3 those of 4, and cage 4 the old cells of 2.
        for (size_t C = F; C < T; ++C) Cages[C].Cells = std::move(Cages[C + 1].Cells);
        Cages[T].Cells = std::move(Moved);
        Out.Name += "-list" + std::to_string(F + 1) + "to" + std::to_string(T + 1);
        return Out;
    }
    // Walls between sum or product cages, the giving cage keeping a cell.
    std::vector<int> Owner(static_cast<size_t>(Puzzle.N * Puzzle.N), -1);
    for (size_t C = 0; C < Count; ++C)
        for (const TCellrec& Cell : Cages[C].Cells)
            Owner[static_cast<size_t>(Cell.Row * Puzzle.N + Cell.Col)] = static_cast<int>(C);
    struct TWall {
        size_t From, Cell, To;
    };
    std::vector<TWall> Walls;
    for (size_t C = 0; C < Count; ++C) {
        // A giver of one cell would end up empty. Merging has no such limit on operators, since
        // the result becomes a sum.
        if (How == spCellMoved && (!SumOrProduct(Cages[C].Op) || Cages[C].Cells.size() < 2)) continue;
        for (size_t J = 0; J < Cages[C].Cells.size(); ++J) {
            const TCellrec& Cell = Cages[C].Cells[J];
            const int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& S : Steps) {
                const int Col = Cell.Col + S[0], Row = Cell.Row + S[1];
                if (Col < 0 || Row < 0 || Col >= Puzzle.N || Row >= Puzzle.N) continue;
                // Used as an index below, so the cages must cover the whole board.
                const int O = Owner[static_cast<size_t>(Row * Puzzle.N + Col)];
                if (O == static_cast<int>(C)) continue;
                const TCagerec& Other = Cages[static_cast<size_t>(O)];
                // A merged cage stays small enough for its candidates to be walked.
                if (How == spCagesMerged ? Cages[C].Cells.size() + Other.Cells.size() <= 6 : SumOrProduct(Other.Op))
                    Walls.push_back({C, J, static_cast<size_t>(O)});
            }
        }
    }
    if (Walls.empty()) {
        Out.Cages.clear();
        return Out;
    }
    const TWall W = Walls[std::uniform_int_distribution<size_t>(0, Walls.size() - 1)(Rng)];
    if (How == spCagesMerged) {
        // Keeping the lower index means the later erase shifts neither Keep nor the cage that Into
        // refers to.
        const size_t Keep = std::min(W.From, W.To), Gone = std::max(W.From, W.To);
        TCagerec& Into = Cages[Keep];
        Into.Cells.insert(Into.Cells.end(), Cages[Gone].Cells.begin(), Cages[Gone].Cells.end());
        Into.Op = '+';
        Into.Target = 0;
        // Reads the original's solution, as the copy's was cleared, so a merge has to start from
        // an unspoilt puzzle.
        for (const TCellrec& Cell : Into.Cells)
            Into.Target += Puzzle.Solution[static_cast<size_t>(Cell.Col)][static_cast<size_t>(Cell.Row)];
        Cages.erase(Cages.begin() + static_cast<std::ptrdiff_t>(Gone));
        Out.Name += "-merge" + std::to_string(Keep + 1) + "and" + std::to_string(Gone + 1);
        return Out;
    }
    // Copied before the erase, which would invalidate a reference to it.
    const TCellrec Cell = Cages[W.From].Cells[W.Cell];
    Cages[W.From].Cells.erase(Cages[W.From].Cells.begin() + static_cast<std::ptrdiff_t>(W.Cell));
    Cages[W.To].Cells.push_back(Cell);
    Out.Name += "-cell" + std::to_string(Cell.Col + 1) + std::to_string(Cell.Row + 1) + "to" + std::to_string(W.To + 1);
    return Out;
}
