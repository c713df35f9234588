#include "drawing/BoardDrawing.h"

#include "model/CellText.h"

namespace {

// Edges on the grid's outer border would be half clipped, so they get a second line just
// inside the border first.
void DrawCageEdge(TCanvas& Canvas, const TCellDrawing& Cell, int X1, int Y1, int X2, int Y2) {
    const int W = Cell.GridWidth;
    const int H = Cell.GridHeight;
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
}

// Each digit in its own place of a 3 x 3 block below the label, in a small font of its
// own; the canvas's font is as it was afterwards.
void DrawNotes(TCanvas& Canvas, const TCellDrawing& Cell) {
    const TFont Saved = Canvas.Font;
    Canvas.Font.SetHeight(9);
    Canvas.Font.Bold = false;
    Canvas.Font.Color = Cell.NoteInk;
    Canvas.Brush.Style = bsClear;
    for (int D = 1; D <= 9; ++D) {
        if (!(Cell.Notes & (1u << (D - 1)))) continue;
        const int X = Cell.Rect.Left + 6 + (D - 1) % 3 * 15;
        const int Y = Cell.Rect.Top + 18 + (D - 1) / 3 * 9;
        Canvas.TextOut(X, Y, std::string(1, static_cast<char>('0' + D)));
    }
    Canvas.Brush.Style = bsSolid;
    Canvas.Font = Saved;
}

}  // namespace

void DrawBoardCell(TCanvas& Canvas, const TCellDrawing& Cell) {
    const TRect& Rect = Cell.Rect;
    const std::string& Text = Cell.Text;
    Canvas.Brush.Color = Cell.Selected ? clMoneyGreen : Cell.Fill.value_or(clWhite);
    Canvas.Brush.Style = bsSolid;
    Canvas.FillRect(Rect);
    Canvas.Pen.Color = clRed;
    Canvas.Pen.Width = 2;

    const TColor Ink = Canvas.Font.Color;
    if (CellHasLabel(Text)) {
        Canvas.Font.Size = 9;
        Canvas.Font.Color = Cell.LabelInk.value_or(Ink);
        Canvas.TextOut(Rect.Left + 2, Rect.Top + 2, CellLabelTarget(Text) + CellLabelOp(Text));
    }
    if (!CellIsBlank(Text)) {
        // The digit's box reaches up into the label: filling it would wipe the label's
        // lower part ("12x" read "12v"). The cell's fill is its background already.
        Canvas.Font.Size = 14;
        Canvas.Font.Color = Cell.ValueInk.value_or(Ink);
        Canvas.Brush.Style = bsClear;
        Canvas.TextOut(Rect.Left + Cell.TextOffsetX, Rect.Top + Cell.TextOffsetY, std::string(1, CellValueChar(Text)));
        Canvas.Brush.Style = bsSolid;
    } else if (Cell.Notes) {
        DrawNotes(Canvas, Cell);
    }
    Canvas.Font.Color = Ink;
    if (CellEdgeIsBorder(Text, 0)) DrawCageEdge(Canvas, Cell, Rect.Left, Rect.Top, Rect.Right, Rect.Top);
    if (CellEdgeIsBorder(Text, 1)) DrawCageEdge(Canvas, Cell, Rect.Right, Rect.Top, Rect.Right, Rect.Bottom);
    if (CellEdgeIsBorder(Text, 2)) DrawCageEdge(Canvas, Cell, Rect.Left, Rect.Bottom, Rect.Right, Rect.Bottom);
    if (CellEdgeIsBorder(Text, 3)) DrawCageEdge(Canvas, Cell, Rect.Left, Rect.Top, Rect.Left, Rect.Bottom);
}

TCellDrawing TBoardPicture::Drawing(int Col, int Row) const {
    TCellDrawing D;
    D.Rect = At(Col, Row).Rect;
    D.Text = At(Col, Row).Text;
    D.Selected = Col == SelectedCol && Row == SelectedRow;
    D.TextOffsetX = TextOffsetX;
    D.TextOffsetY = TextOffsetY;
    D.GridWidth = Width;
    D.GridHeight = Height;
    D.Notes = At(Col, Row).Notes;
    D.NoteInk = NoteInk;
    return D;
}

TBoardPicture PictureOfGrid(const TStringGrid& Grid, int32_t TextOffsetX, int32_t TextOffsetY) {
    TBoardPicture P;
    P.Cols = Grid.ColCount();
    P.Rows = Grid.RowCount();
    P.Width = Grid.Width();
    P.Height = Grid.Height();
    P.LineWidth = Grid.GridLineWidth;
    P.Color = Grid.Color;
    for (int R = 0; R < P.Rows; ++R)
        for (int C = 0; C < P.Cols; ++C) P.Cells.push_back({Grid.CellRect(C, R), Grid.Cells(C, R)});
    P.TextOffsetX = TextOffsetX;
    P.TextOffsetY = TextOffsetY;
    P.SelectedCol = Grid.Col();
    P.SelectedRow = Grid.Row();
    return P;
}
