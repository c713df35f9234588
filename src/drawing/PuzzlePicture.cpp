/*
 * Builds a puzzle's picture by filling a temporary grid and reading it back through PictureOfGrid.
 * The digit offsets are measured separately and passed in, so one measurement can serve many
 * pictures. Both functions use 48-pixel cells, which keeps those offsets valid for the cells
 * drawn.
 */
#include "drawing/PuzzlePicture.h"

#include "model/CageLayout.h"
#include "model/CellText.h"

TDigitOffsets MeasureDigitOffsets(TCanvasPainter* Measurer) {
    // The window's board: 48-pixel cells, its canvas set as the board reset sets it.
    TStringGrid Grid;
    Grid.DefaultColWidth = 48;
    Grid.DefaultRowHeight = 48;
    Grid.Canvas.Measurer = Measurer;
    Grid.Canvas.Font.Name = "Arial";
    Grid.Canvas.Font.Size = 12;
    Grid.Canvas.Font.PixelHeight = 0;
    // Half of what the digit leaves free centres it; a digit 9 pixels wide gives (48 - 9) / 2 =
    // 19, rounded down.
    return {(Grid.DefaultColWidth - Grid.Canvas.TextWidth("8")) / 2,
            (Grid.DefaultRowHeight - Grid.Canvas.TextHeight("8")) / 2};
}

TBoardPicture PictureOfPuzzle(const TPuzzle& Puzzle, const TBoardArray* Values, TDigitOffsets Offsets) {
    TPuzzle Laid = Puzzle;
    const TCellTexts Texts = LayOutPuzzle(Laid);
    const int N = Puzzle.Size;
    // A grid as the window's board is set up and sized to its cells.
    TStringGrid Grid;
    Grid.DefaultColWidth = 48;
    Grid.DefaultRowHeight = 48;
    Grid.GridLineWidth = 1;
    Grid.SetRowCount(N);
    Grid.SetColCount(N);
    int Width = 0;
    for (int C = 0; C < N; ++C) Width += Grid.ColWidths(C);
    // Six 48-pixel columns give 288 + 7 + 1 = 296.
    Grid.SetWidth(Width + (N + 1) * Grid.GridLineWidth + 1);
    int Height = 0;
    for (int R = 0; R < N; ++R) Height += Grid.RowHeights(R);
    Grid.SetHeight(Height);
    // Grows at least once, then a pixel at a time until the grid counts every row as visible.
    do {
        Grid.SetHeight(Grid.Height() + 1);
    } while (Grid.VisibleRowCount() + Grid.FixedRows != Grid.RowCount());
    for (int R = 0; R < N; ++R)
        for (int C = 0; C < N; ++C) {
            std::string Text = Texts[static_cast<size_t>(C)][static_cast<size_t>(R)];
            // Cells beyond a smaller Values keep their laid-out text.
            if (Values && static_cast<size_t>(C) < Values->size() &&
                static_cast<size_t>(R) < (*Values)[static_cast<size_t>(C)].size()) {
                const uint8_t V = BoardAt(*Values, C, R);
                if (V >= 1 && V <= 9) Text = WithCellValue(Text, static_cast<char>('0' + V));
            }
            Grid.SetCell(C, R, Text);
        }
    TBoardPicture Picture = PictureOfGrid(Grid, Offsets.X, Offsets.Y);
    // PictureOfGrid copies the grid's current cell, which would otherwise be painted as selected.
    Picture.SelectedCol = Picture.SelectedRow = -1;
    return Picture;
}
