// The reasoning engine's levels run to the end at once: solving the way a person does, one
// level of technique at a time, for the hardest level a puzzle needs, where no step is
// said. The generator drafts with it, and the engine's trial and error (Reasoning.h)
// follows each assumption with it; the tests hold its level to that of the engine's path.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "generator/CageFillings.h"

namespace zkgen {

// The levels, easiest first; a rating is the hardest level a solution needed.
enum TTechnique : int32_t {
    tqCageFillings = 1,  // candidates narrowed by each cage's fillings, singles in rows and columns
    tqCageLines = 2,     // values a cage must place in a line leave the rest of that line
    tqSubsets = 3,       // naked and hidden subsets in rows and columns
    tqTrial = 4,         // trial and error
};

class THumanSolver {
public:
    explicit THumanSolver(const TPuzzleShape& Shape);
    // The state of Origin with Cell set to Value; Origin must not change while this lives.
    THumanSolver(const THumanSolver& Origin, int Cell, TDomain Value);
    THumanSolver(const THumanSolver&) = delete;
    THumanSolver& operator=(const THumanSolver&) = delete;

    // Solves with the techniques up to MaxLevel, always using the easiest one that gets
    // on. Answers the hardest level used, 0 if the puzzle contradicts itself, or
    // MaxLevel + 1 if the techniques up to MaxLevel stall. Trial and error needs
    // Solution (values by cell index) and then always finishes: an assumption that ends
    // in a contradiction removes its value, and when none does, the solution's value is
    // placed. Without Solution, level 4 answers 4 as soon as levels 1 to 3 stall.
    int32_t Solve(int32_t MaxLevel, const std::vector<int>* Solution = nullptr);

    // How many times each level moved the solution on, by level (index 0 unused).
    std::array<int32_t, 5> Steps{};
    const std::vector<TDomain>& Domains() const { return D; }

private:
    const TPuzzleShape& S;
    int N;
    std::vector<TDomain> D;
    // The domains each cell had when its cage was last revised; its live fillings fit them.
    std::vector<TDomain> Seen;
    // The live fillings of each listed cage as bit sets (see CageFillings.h): read from
    // the origin of an assumption until the assumption revises the cage and keeps its own.
    std::vector<const uint64_t*> Live;
    std::vector<TLiveRange> Range;
    std::vector<uint64_t> Store;
    std::vector<size_t> Offset;                                   // of each cage's words in Store
    std::shared_ptr<std::vector<std::vector<uint16_t>>> Residue;  // hints, shared with assumptions
    // What changed since each technique last looked: cages for their fillings and for the
    // lines they touch, rows and columns (row r, then column c as N + c) for subsets.
    std::vector<char> Dirty, LinesDirty, LineDirty;
    // For the singles of level 1: the cells whose value has left their row and column
    // already, and the lines changed since they were last looked at for a value with one
    // place left.
    std::vector<char> Cleared, SinglesDirty;
    bool Changed = false;

    bool Narrow(int Cell, TDomain Keep);
    bool Solved() const;

    // Each answers false on a contradiction.
    bool CageFillings();
    bool CageLines();
    bool Subsets();
    bool Trial(const std::vector<int>* Solution);

    bool ReviseCage(size_t K, TDomain* Support);
    uint64_t* OwnLive(size_t K);
};

}  // namespace zkgen
