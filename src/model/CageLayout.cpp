#include "model/CageLayout.h"

#include <array>

#include "model/CellText.h"

namespace {

bool OnAnyBoard(const TCellrec& Cell) { return Cell.Col >= 0 && Cell.Row >= 0 && Cell.Col < 9 && Cell.Row < 9; }

}  // namespace

void OpenCageEdges(TCagerec& Cage) {
    // An edge of a cell opens when another cell of the same cage lies across it. Looking
    // the neighbours up in a map of the cage gives exactly what testing every pair of
    // cells gives, without the square cost on a cage that lists cells many times over
    // (cells lie on the board, so the map is at most 9 x 9, with a margin all round).
    std::array<std::array<bool, 11>, 11> InCage{};
    for (const TCellrec& Cell : Cage.Cells)
        if (OnAnyBoard(Cell)) InCage[static_cast<size_t>(Cell.Col + 1)][static_cast<size_t>(Cell.Row + 1)] = true;
    for (TCellrec& Cell : Cage.Cells) {
        if (!OnAnyBoard(Cell)) continue;
        const size_t C = static_cast<size_t>(Cell.Col + 1), R = static_cast<size_t>(Cell.Row + 1);
        if (InCage[C][R - 1]) Cell.Edges[0] = '0';
        if (InCage[C + 1][R]) Cell.Edges[1] = '0';
        if (InCage[C][R + 1]) Cell.Edges[2] = '0';
        if (InCage[C - 1][R]) Cell.Edges[3] = '0';
    }
}

std::string LaidOutCellText(const TCagerec& Cage, size_t I) {
    const TCellrec& Cell = Cage.Cells[I];
    return I == 0 ? MakeCellText(' ', Cell.Edges, Cage.Op, Cage.Target) : MakeCellText(' ', Cell.Edges);
}

TCellTexts LayOutPuzzle(TPuzzle& Puzzle) {
    const size_t N = Puzzle.Size > 0 ? static_cast<size_t>(Puzzle.Size) : 0;
    TCellTexts Texts(N, std::vector<std::string>(N, " "));
    for (TCagerec& Cage : Puzzle.Cages) {
        OpenCageEdges(Cage);
        for (size_t I = 0; I < Cage.Cells.size(); ++I) {
            const TCellrec& Cell = Cage.Cells[I];
            if (Cell.Col < 0 || Cell.Row < 0 || static_cast<size_t>(Cell.Col) >= N || static_cast<size_t>(Cell.Row) >= N)
                continue;
            Texts[static_cast<size_t>(Cell.Col)][static_cast<size_t>(Cell.Row)] = LaidOutCellText(Cage, I);
        }
    }
    return Texts;
}
