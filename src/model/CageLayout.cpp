#include <array>
#include <string>

#include "model/CellText.h"
#include "ui/U_Zelkan2.h"

void TForm1::LayoutCages() {
    for (int32_t Index = 0; Index < CageCount; ++Index) {
        TCagerec& Cage = Cages[static_cast<size_t>(Index)];
        // An edge of a cell opens when another cell of the same cage lies across it.
        // Looking the neighbours up in a map of the cage gives exactly what testing every
        // pair of cells gives, without the square cost on a cage that lists cells many
        // times over (cells lie on the board, so the map is at most 9 x 9).
        std::array<std::array<bool, 11>, 11> InCage{};
        for (const TCellrec& Cell : Cage.Cells)
            InCage[static_cast<size_t>(Cell.Col + 1)][static_cast<size_t>(Cell.Row + 1)] = true;
        for (TCellrec& Cell : Cage.Cells) {
            const size_t C = static_cast<size_t>(Cell.Col + 1), R = static_cast<size_t>(Cell.Row + 1);
            if (InCage[C][R - 1]) Cell.Edges[0] = '0';
            if (InCage[C + 1][R]) Cell.Edges[1] = '0';
            if (InCage[C][R + 1]) Cell.Edges[2] = '0';
            if (InCage[C - 1][R]) Cell.Edges[3] = '0';
        }
        if (Cage.Cells.empty()) continue;
        const TCellrec& First = Cage.Cells[0];
        BoardGrid.SetCell(First.Col, First.Row, MakeCellText(' ', First.Edges, Cage.Op, Cage.Target));
        for (size_t I = 1; I < Cage.Cells.size(); ++I)
            BoardGrid.SetCell(Cage.Cells[I].Col, Cage.Cells[I].Row, MakeCellText(' ', Cage.Cells[I].Edges));
    }
    BoardGrid.SetFocus();
    BoardGrid.Repaint();
}
