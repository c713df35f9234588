#include "model/CellText.h"
#include "U_Zelkan2.h"

void TForm1::BoardGridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
    TCanvas& Canvas = BoardGrid.Canvas;

    // Edges on the grid's outer border would be half clipped, so they get a second line
    // just inside the border.
    auto DrawCageEdge = [&](int X1, int Y1, int X2, int Y2) {
        const int W = BoardGrid.Width();
        const int H = BoardGrid.Height();
        if (X1 == 0 && X2 == 0) {
            Canvas.MoveTo(2, Y1);
            Canvas.LineTo(2, Y2);
        } else if (X1 == X2 && X2 > W - 32) {
            Canvas.MoveTo(X1 - 1, Y1);
            Canvas.LineTo(X2 - 1, Y2);
        } else if (Y1 == 0 && Y2 == 0) {
            Canvas.MoveTo(X1, 2);
            Canvas.LineTo(X2, 2);
        } else if (Y1 == H && Y2 == H) {
            Canvas.MoveTo(X1, H - 2);
            Canvas.LineTo(X2, H - 2);
        }
        Canvas.MoveTo(X1, Y1);
        Canvas.LineTo(X2, Y2);
    };

    Canvas.Brush.Color = (State & gdSelected) ? clMoneyGreen : clWhite;
    Canvas.FillRect(Rect);
    Canvas.Pen.Color = clRed;
    Canvas.Pen.Width = 2;

    const std::string Text = BoardGrid.Cells(ACol, ARow);
    if (CellHasLabel(Text)) {
        Canvas.Font.Size = 9;
        Canvas.TextOut(Rect.Left + 2, Rect.Top + 2, CellLabelTarget(Text) + CellLabelOp(Text));
    }
    if (!CellIsBlank(Text)) {
        Canvas.Font.Size = 14;
        Canvas.TextOut(Rect.Left + TextOffsetX, Rect.Top + TextOffsetY, std::string(1, CellValueChar(Text)));
    }
    if (CellEdgeIsBorder(Text, 0)) DrawCageEdge(Rect.Left, Rect.Top, Rect.Right, Rect.Top);
    if (CellEdgeIsBorder(Text, 1)) DrawCageEdge(Rect.Right, Rect.Top, Rect.Right, Rect.Bottom);
    if (CellEdgeIsBorder(Text, 2)) DrawCageEdge(Rect.Left, Rect.Bottom, Rect.Right, Rect.Bottom);
    if (CellEdgeIsBorder(Text, 3)) DrawCageEdge(Rect.Left, Rect.Top, Rect.Left, Rect.Bottom);
}
