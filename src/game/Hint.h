// Hints come from the puzzle's solution, found by the solution counter: it is fast, and
// it tells one solution from several, so a puzzle without a single answer gives none. The
// count runs bounded (RunBounded): past the work budget the puzzle is one the hint cannot
// tell, and it stays so until the next reset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generator/SolutionCounter.h"
#include "model/Puzzle.h"

class THintSource {
public:
    enum TState { hsUnknown, hsUnique, hsNone, hsSeveral, hsCannotTell };
    // Forgets the puzzle; the next question solves it again.
    void Reset();
    // Solves the puzzle on the first question after a reset.
    TState StateFor(int32_t N, const std::vector<TCagerec>& Cages);
    // The value of a cell in the unique solution, or 0.
    int32_t ValueAt(int32_t Col, int32_t Row) const;

private:
    TState State = hsUnknown;
    TBoardArray Solution;  // [column][row]
};
