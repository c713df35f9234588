#include "ui/U_Zelkan2.h"

void TForm1::InitBoard(int32_t N) {
    BoardSize = N;
    BoardGrid.SetRowCount(N);
    BoardGrid.SetColCount(N);
    for (int R = 0; R < N; ++R)
        for (int C = 0; C < N; ++C) BoardGrid.SetCell(C, R, " ");
    FitGridToCells(BoardGrid);
    PlaceErrorLabel();
    FilledCount = 0;
    BoardGrid.Canvas.Font.Name = "Arial";
    BoardGrid.Canvas.Font.Size = 12;
    BoardGrid.Canvas.Font.PixelHeight = 0;
    // Measured at 12 points although the digit is drawn at 14: the board has always
    // placed its digits this way.
    TextOffsetX = (BoardGrid.DefaultColWidth - BoardGrid.Canvas.TextWidth("8")) / 2;
    TextOffsetY = (BoardGrid.DefaultRowHeight - BoardGrid.Canvas.TextHeight("8")) / 2;
    UserPlaying = true;
}

void TForm1::FitGridToCells(TStringGrid& Grid) {
    int Width = 0;
    for (int C = 0; C < Grid.ColCount(); ++C) Width += Grid.ColWidths(C);
    Width += (Grid.ColCount() + 1) * Grid.GridLineWidth + 1;
    Grid.SetWidth(Width);

    int Height = 0;
    for (int R = 0; R < Grid.RowCount(); ++R) Height += Grid.RowHeights(R);
    Grid.SetHeight(Height);
    // The grid alone knows when a row counts as shown, so grow until it says all are.
    do {
        Grid.SetHeight(Grid.Height() + 1);
    } while (Grid.VisibleRowCount() + Grid.FixedRows != Grid.RowCount());
    Grid.Repaint();
}

void TForm1::PlaceErrorLabel() {
    // The label's designed place (600, 360) lies on row 7 of a 7 x 7 board and larger:
    // there it goes below the board, where it hides no cell and takes no click of one.
    constexpr int DesignedTop = 360;
    constexpr int GapBelowBoard = 8;
    const int BoardBottom = BoardGrid.Top() + BoardGrid.Height();
    const int Top = BoardBottom <= DesignedTop ? DesignedTop : BoardBottom + GapBelowBoard;
    ErrLbl.SetBounds(ErrLbl.Left(), Top, ErrLbl.Width(), ErrLbl.Height());
}
