/*
 * Gathers one cell's text, selection and text offsets with the grid's size into a record, and
 * paints from that.
 */
#include "drawing/BoardDrawing.h"
#include "U_Zelkan2.h"

void TForm1::BoardGridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
    TCellDrawing Cell;
    Cell.Rect = Rect;
    Cell.Text = BoardGrid.Cells(ACol, ARow);
    Cell.Selected = (State & gdSelected) != 0;
    Cell.TextOffsetX = TextOffsetX;
    Cell.TextOffsetY = TextOffsetY;
    Cell.GridWidth = BoardGrid.Width();
    Cell.GridHeight = BoardGrid.Height();
    // Optional hook, run after the fields are filled.
    if (CellAids) CellAids(ACol, ARow, Cell);
    DrawBoardCell(BoardGrid.Canvas, Cell);
}
