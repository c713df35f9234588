#include "drawing/BoardDrawing.h"

#include <algorithm>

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

// The room a roomy cell keeps from its rectangle on every side: past a cage line on the
// board's outer border, which reaches 3 pixels in.
constexpr int RoomyInset = 4;
// Its character heights in pixels of a 48-pixel cell: a label that leaves the cell's
// lower two thirds to the value and to three rows of notes (the window's 9-point label
// is 15 pixels high and the value 23).
constexpr int RoomyLabelHeight = 11;
constexpr int RoomyValueHeight = 20;

// The label, the value and the notes of a roomy cell, in the cell's own pixels; the
// canvas's font is as it was afterwards.
void DrawRoomyContent(TCanvas& Canvas, const TCellDrawing& Cell, TColor Ink) {
    const TRect& Rect = Cell.Rect;
    const std::string& Text = Cell.Text;
    const TFont Saved = Canvas.Font;
    const int Left = Rect.Left + RoomyInset, Right = Rect.Right - RoomyInset;
    // The label's band is as high in every cell, so that values and notes line up across
    // the board whether or not their cell holds a label.
    Canvas.Font.SetHeight(RoomyLabelHeight);
    const int Band = Canvas.TextHeight("0");
    Canvas.Brush.Style = bsClear;
    if (CellHasLabel(Text)) {
        const std::string Label = CellLabelTarget(Text) + CellLabelOp(Text);
        // A label wider than the cell is set smaller rather than run into its neighbour.
        while (Canvas.Font.Height() > 6 && Canvas.TextWidth(Label) > Right - Left)
            Canvas.Font.SetHeight(Canvas.Font.Height() - 1);
        Canvas.Font.Color = Cell.LabelInk.value_or(Ink);
        Canvas.TextOut(Left, Rect.Top + RoomyInset - 1, Label);
    }
    // The room under the label: from the foot of the label's digits (its band's last pixel
    // is the descent, which only a '/' reaches into) to the cage line along the bottom,
    // which reaches a pixel up, with a pixel to spare.
    const int RoomTop = Rect.Top + RoomyInset - 1 + Band - 1, RoomBottom = Rect.Bottom - 3;
    if (!CellIsBlank(Text)) {
        Canvas.Font.SetHeight(RoomyValueHeight);
        Canvas.Font.Color = Cell.ValueInk.value_or(Ink);
        const std::string Value(1, CellValueChar(Text));
        const int W = Canvas.TextWidth(Value), H = Canvas.TextHeight(Value);
        Canvas.TextOut((Rect.Left + Rect.Right - W) / 2, (RoomTop + RoomBottom - H) / 2, Value);
    } else if (Cell.Notes) {
        // Three rows of three under the label, spread over the cell's width, each digit as
        // large as its row allows: a digit's ink lies between a fifth and nine tenths of its
        // font's height below the point it is drawn at.
        const int Pitch = (RoomBottom - RoomTop) / 3;
        Canvas.Font.SetHeight(std::max(6, Pitch + 1));
        Canvas.Font.Bold = false;
        Canvas.Font.Color = Cell.NoteInk;
        const int Across = (Right - Left) / 3;
        for (int D = 1; D <= 9; ++D) {
            if (!(Cell.Notes & (1u << (D - 1)))) continue;
            const std::string Digit(1, static_cast<char>('0' + D));
            const int X = Left + (D - 1) % 3 * Across + (Across - Canvas.TextWidth(Digit)) / 2;
            const int Y = RoomTop + (D - 1) / 3 * Pitch + (Pitch - Canvas.Font.Height()) / 2;
            Canvas.TextOut(X, Y, Digit);
        }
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
    if (Cell.Roomy) {
        DrawRoomyContent(Canvas, Cell, Ink);
    } else {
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
            Canvas.TextOut(Rect.Left + Cell.TextOffsetX, Rect.Top + Cell.TextOffsetY,
                           std::string(1, CellValueChar(Text)));
            Canvas.Brush.Style = bsSolid;
        } else if (Cell.Notes) {
            DrawNotes(Canvas, Cell);
        }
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
