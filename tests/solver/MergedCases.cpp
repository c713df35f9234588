/*
 * Derives puzzles with one large sum cage from generated ones by growing a connected set of cages
 * and putting a single cage in its place. The solution is carried over unchanged, so the merged
 * puzzle still has that one, but the dropped targets of the parts may let others in. Each merge is
 * therefore filtered by candidate count and uniqueness before it is kept. An empty cage list is
 * the sign of a failed merge and has to be tested first, since the later checks index the largest
 * cage.
 */
#include "MergedCases.h"

#include <algorithm>
#include <random>
#include <string>

#include "generator/SolutionCounter.h"
#include "platform/headless/HeadlessFace.h"
#include "solver/CandidateCount.h"
#include "solver/SolverLimits.h"

namespace {

// Cells touch when they share an edge, a distance of 1; (0,0) and (1,1) are 2 apart and do not
// count.
bool Neighbours(const TCagerec& A, const TCagerec& B) {
    for (const TCellrec& X : A.Cells)
        for (const TCellrec& Y : B.Cells)
            if (std::abs(X.Col - Y.Col) + std::abs(X.Row - Y.Row) == 1) return true;
    return false;
}

}  // namespace

TGeneratedCase MergedCase(const TGeneratedCase& Puzzle, int MinCells, int MaxCells, uint64_t Variant) {
    TGeneratedCase Out = Puzzle;
    // The size bounds enter the seed as well, 7 and 12 adding 124, so the same arguments repeat
    // the same draws. Unsigned arithmetic wraps harmlessly here.
    std::mt19937_64 Rng(Puzzle.Seed * 998244353u + Variant * 104729u + static_cast<uint64_t>(MinCells * 16 + MaxCells));
    std::vector<TCagerec>& Cages = Out.Cages;
    // Needs at least one cage, as size() - 1 would wrap on an empty list.
    const size_t Start = std::uniform_int_distribution<size_t>(0, Cages.size() - 1)(Rng);
    std::vector<size_t> Parts{Start};
    size_t Cells = Cages[Start].Cells.size();
    // A start cage that already has MinCells cells skips the loop and only becomes a sum cage.
    while (static_cast<int>(Cells) < MinCells) {
        std::vector<size_t> Next;
        for (size_t K = 0; K < Cages.size(); ++K) {
            if (std::find(Parts.begin(), Parts.end(), K) != Parts.end()) continue;
            // With 10 cells and MaxCells 12, a neighbour of 3 is left out while one of 2 may still
            // join.
            if (static_cast<int>(Cells + Cages[K].Cells.size()) > MaxCells) continue;
            for (size_t P : Parts)
                if (Neighbours(Cages[P], Cages[K])) {
                    Next.push_back(K);
                    // Stopping at the first touching part lists a cage once, so each neighbour is
                    // equally likely to be drawn.
                    break;
                }
        }
        if (Next.empty()) {
            Out.Cages.clear();
            return Out;
        }
        const size_t Pick = Next[std::uniform_int_distribution<size_t>(0, Next.size() - 1)(Rng)];
        Parts.push_back(Pick);
        Cells += Cages[Pick].Cells.size();
    }
    // Ascending order makes front() the lowest index, the place the merged cage takes below.
    std::sort(Parts.begin(), Parts.end());
    TCagerec Big;
    for (size_t P : Parts) Big.Cells.insert(Big.Cells.end(), Cages[P].Cells.begin(), Cages[P].Cells.end());
    std::sort(Big.Cells.begin(), Big.Cells.end(),
              [](const TCellrec& A, const TCellrec& B) { return A.Row != B.Row ? A.Row < B.Row : A.Col < B.Col; });
    Big.Op = '+';
    for (const TCellrec& Cell : Big.Cells)
        Big.Target += Puzzle.Solution[static_cast<size_t>(Cell.Col)][static_cast<size_t>(Cell.Row)];
    std::vector<TCagerec> Merged;
    for (size_t K = 0; K < Cages.size(); ++K) {
        if (K == Parts.front())
            Merged.push_back(Big);
        else if (std::find(Parts.begin(), Parts.end(), K) == Parts.end())
            Merged.push_back(Cages[K]);
    }
    Cages = std::move(Merged);
    // Size and first cell, counted from 1, tell merges of one puzzle apart: 9 cells from column 0,
    // row 2 give "-merged9at13". MergedUniqueCases compares these names to drop repeats.
    Out.Name += "-merged" + std::to_string(Big.Cells.size()) + "at" + std::to_string(Big.Cells[0].Col + 1) +
                std::to_string(Big.Cells[0].Row + 1);
    return Out;
}

bool Unique(const TGeneratedCase& Case) {
    const TCountResult R = CountSolutions(Case.N, Case.Cages, 2, 50'000'000);
    return !R.Unknown && R.Solutions == 1;
}

size_t LargestCage(const TGeneratedCase& Case) {
    // Ties go to the lowest index. An empty list also gives 0, which is then no valid index.
    size_t Best = 0;
    for (size_t K = 1; K < Case.Cages.size(); ++K)
        if (Case.Cages[K].Cells.size() > Case.Cages[Best].Cells.size()) Best = K;
    return Best;
}

bool WithinCandidateLimit(const TGeneratedCase& Case) {
    THeadlessFace Quiet;  // the refusal's message is not for anyone here
    const TCagerec& Big = Case.Cages[LargestCage(Case)];
    return CountCageCandidates(Big, Case.N) <= MaxCageCandidates;
}

std::vector<TGeneratedCase> MergedUniqueCases(uint64_t FirstSeed, int Count, int MinCells, int MaxCells) {
    std::vector<TGeneratedCase> Out;
    // No last seed is set: the loop ends only when Count cases are kept. MaxCells must not be
    // below MinCells, or the modulus below breaks.
    for (uint64_t Seed = FirstSeed; static_cast<int>(Out.size()) < Count; ++Seed) {
        const TGeneratedCase P = GeneratedCase(9, 3, Seed);
        for (uint64_t V = 0; V < 4 && static_cast<int>(Out.size()) < Count; ++V) {
            // Sizes spread over the whole range: a merge stops as soon as it has enough.
            const int Least = MinCells + static_cast<int>((Seed + V) % static_cast<uint64_t>(MaxCells - MinCells + 1));
            // For 7 to 12 cells, seed 10 and V 3 give 7 + 13 % 6 = 8 as the least size.
            TGeneratedCase C = MergedCase(P, Least, MaxCells, V);
            if (C.Cages.empty() || !WithinCandidateLimit(C) || !Unique(C)) continue;
            const bool Seen =
                std::any_of(Out.begin(), Out.end(), [&](const TGeneratedCase& X) { return X.Name == C.Name; });
            if (!Seen) Out.push_back(std::move(C));
        }
    }
    return Out;
}
