// Small helpers of the solver's tests: cages written compactly, candidate lists read back
// as tuples.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"
#include "ui/U_Zelkan2.h"

using TTuple = std::vector<int>;
using TTuples = std::vector<TTuple>;

// Candidate k as the tuple of the cells' values in list order.
inline TTuples CandidateTuples(const TCagerec& Cage) {
    TTuples Out;
    const size_t K = Cage.Cells.empty() ? 0 : Cage.Cells[0].Candidates.size();
    for (size_t I = 0; I < K; ++I) {
        TTuple T;
        for (const TCellrec& Cell : Cage.Cells) T.push_back(I < Cell.Candidates.size() ? Cell.Candidates[I] : -1);
        Out.push_back(T);
    }
    return Out;
}

// Every cell's list, so that lists of unequal length show.
inline std::vector<std::vector<uint8_t>> CellLists(const TCagerec& Cage) {
    std::vector<std::vector<uint8_t>> Out;
    for (const TCellrec& Cell : Cage.Cells) Out.push_back(Cell.Candidates);
    return Out;
}

// Rows of a board, top first, as digit strings.
inline std::vector<std::string> BoardRows(const TBoardArray& B) {
    std::vector<std::string> Out;
    const size_t N = B.size();
    for (size_t R = 0; R < N; ++R) {
        std::string Line;
        for (size_t C = 0; C < N; ++C) Line += std::to_string(B[C][R]);
        Out.push_back(Line);
    }
    return Out;
}
