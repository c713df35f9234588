/*
 * Checks the cover in two passes: one over the cages notes in two tables which cages list each
 * cell, one over the board reads the tables row by row. Faults thus come out in board order, not
 * cage order, except a cell off the board, which ends the first pass at once.
 */
#include "model/Coverage.h"

#include <vector>

TCoverageFault FirstCoverageFault(const TPuzzle& Puzzle) {
    TCoverageFault Fault;
    const int32_t N = Puzzle.Size;
    if (N <= 0) return Fault;
    const auto At = [N](int32_t Col, int32_t Row) {
        return static_cast<size_t>(Row) * static_cast<size_t>(N) + static_cast<size_t>(Col);
    };
    // For each cell the cages of its first and second listing, -1 for none yet.
    std::vector<int32_t> First(static_cast<size_t>(N) * static_cast<size_t>(N), -1);
    std::vector<int32_t> Second(First.size(), -1);
    for (size_t C = 0; C < Puzzle.Cages.size(); ++C) {
        const int32_t Cage = static_cast<int32_t>(C);
        for (const TCellrec& Cell : Puzzle.Cages[C].Cells) {
            // Must come before At: on a board of 4, Col 4, Row 0 would give index 4, which is Col
            // 0, Row 1.
            if (Cell.Col < 0 || Cell.Row < 0 || Cell.Col >= N || Cell.Row >= N) {
                Fault.Kind = TCoverageFault::cfOutside;
                Fault.Col = Cell.Col;
                Fault.Row = Cell.Row;
                Fault.SecondCage = Cage;
                return Fault;
            }
            const size_t I = At(Cell.Col, Cell.Row);
            // Later listings change nothing: cages 0, 2 and 5 on one cell leave First 0 and Second
            // 2.
            if (First[I] < 0)
                First[I] = Cage;
            else if (Second[I] < 0)
                Second[I] = Cage;
        }
    }
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) {
            const size_t I = At(C, R);
            if (First[I] >= 0 && Second[I] < 0) continue;
            Fault.Kind = First[I] < 0 ? TCoverageFault::cfNoCage : TCoverageFault::cfTwice;
            Fault.Col = C;
            Fault.Row = R;
            Fault.FirstCage = First[I];
            Fault.SecondCage = Second[I];
            return Fault;
        }
    return Fault;
}
