#include "model/Coverage.h"

#include <vector>

TCoverageFault FirstCoverageFault(const TPuzzle& Puzzle) {
    TCoverageFault Fault;
    const int32_t N = Puzzle.Size;
    if (N <= 0) return Fault;
    // The cage that first listed each cell, -1 for none yet.
    std::vector<int32_t> Owner(static_cast<size_t>(N) * static_cast<size_t>(N), -1);
    for (size_t C = 0; C < Puzzle.Cages.size(); ++C) {
        const int32_t Cage = static_cast<int32_t>(C);
        for (const TCellrec& Cell : Puzzle.Cages[C].Cells) {
            if (Cell.Col < 0 || Cell.Row < 0 || Cell.Col >= N || Cell.Row >= N) {
                Fault.Kind = TCoverageFault::cfOutside;
                Fault.Col = Cell.Col;
                Fault.Row = Cell.Row;
                Fault.SecondCage = Cage;
                return Fault;
            }
            int32_t& First = Owner[static_cast<size_t>(Cell.Row) * static_cast<size_t>(N) + static_cast<size_t>(Cell.Col)];
            if (First >= 0) {
                Fault.Kind = TCoverageFault::cfTwice;
                Fault.Col = Cell.Col;
                Fault.Row = Cell.Row;
                Fault.FirstCage = First;
                Fault.SecondCage = Cage;
                return Fault;
            }
            First = Cage;
        }
    }
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C)
            if (Owner[static_cast<size_t>(R) * static_cast<size_t>(N) + static_cast<size_t>(C)] < 0) {
                Fault.Kind = TCoverageFault::cfNoCage;
                Fault.Col = C;
                Fault.Row = R;
                return Fault;
            }
    return Fault;
}
