#include "model/CageLayout.h"
#include "ui/U_Zelkan2.h"

void TForm1::LayoutCages() {
    for (int32_t Index = 0; Index < CageCount; ++Index) {
        TCagerec& Cage = Cages[static_cast<size_t>(Index)];
        OpenCageEdges(Cage);
        // Cage by cage, as the grid has always been written: a later cage's text over a
        // shared cell is the one that stays.
        for (size_t I = 0; I < Cage.Cells.size(); ++I)
            BoardGrid.SetCell(Cage.Cells[I].Col, Cage.Cells[I].Row, LaidOutCellText(Cage, I));
    }
    BoardGrid.SetFocus();
    BoardGrid.Repaint();
}
