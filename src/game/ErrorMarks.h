// What "Mark errors" shows while the player plays: every value that repeats in its row or
// column, and every cage whose cells are all filled but miss its target. The rules are
// the checker's, so a board that "Check" passes shows no mark.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Puzzle.h"
#include "platform/Controls.h"

// The values of a board, row by row, 0 for a blank cell.
struct TBoardValues {
    int32_t N = 0;
    std::vector<int32_t> Cells;
    int32_t At(int32_t Col, int32_t Row) const {
        return Col >= 0 && Row >= 0 && Col < N && Row < N ? Cells[static_cast<size_t>(Row * N + Col)] : 0;
    }
};

// The values as the cell texts hold them: character 1, a digit or blank.
TBoardValues ValuesOfGrid(const TStringGrid& Grid, int32_t N);

struct TErrorMarks {
    int32_t N = 0;
    std::vector<bool> Repeated;    // row by row: the cell's value is also elsewhere in its row or column
    std::vector<bool> WrongCage;   // by cage index
    std::vector<bool> WrongLabel;  // row by row: the cell carries the label of a wrong cage
    bool RepeatedAt(int32_t Col, int32_t Row) const { return Flag(Repeated, Col, Row); }
    bool WrongLabelAt(int32_t Col, int32_t Row) const { return Flag(WrongLabel, Col, Row); }
    bool Any() const;
    bool operator==(const TErrorMarks&) const = default;

private:
    bool Flag(const std::vector<bool>& V, int32_t Col, int32_t Row) const {
        return Col >= 0 && Row >= 0 && Col < N && Row < N && V[static_cast<size_t>(Row * N + Col)];
    }
};

// True when the cage's cells are all filled and its values miss the target under its
// operator, as the checker judges it (a '-' or '/' cage needs exactly two cells, '=' one).
bool CageMissesTarget(const TCagerec& Cage, const TBoardValues& Values);

TErrorMarks FindErrorMarks(const TBoardValues& Values, const std::vector<TCagerec>& Cages);
