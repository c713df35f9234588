/*
 * Writes a typed digit or space into the current cell, keeps FilledCount in step, and runs the
 * quiet check once the board is full.
 */
#include "model/CellText.h"
#include "ui/U_Zelkan2.h"

void TForm1::BoardGridKeyPress(TObject*, char& Key) {
    const bool IsBlank = Key == ' ';
    const bool IsDigit = Key >= '1' && Key <= '9' && Key - '0' <= BoardSize;
    if (!IsBlank && !IsDigit) return;

    ErrLbl.SetVisible(false);
    const int C = BoardGrid.Col(), R = BoardGrid.Row();
    const std::string& Old = BoardGrid.Cells(C, R);
    const bool WasBlank = CellIsBlank(Old);
    // A value typed over another changes no count.
    if (WasBlank && IsDigit) ++FilledCount;
    if (!WasBlank && IsBlank) --FilledCount;
    BoardGrid.SetCell(C, R, WithCellValue(Old, Key));
    if (static_cast<int64_t>(FilledCount) >= static_cast<int64_t>(BoardSize) * BoardSize) CheckEntries(false);
}
