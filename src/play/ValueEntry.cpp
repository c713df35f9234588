#include "ui/U_Zelkan2.h"

void TForm1::BoardGridKeyPress(TObject*, char& Key) {
    const bool IsBlank = Key == ' ';
    const bool IsDigit = Key >= '1' && Key <= '9' && Key - '0' <= BoardSize;
    if (!IsBlank && !IsDigit) return;

    ErrLbl.SetVisible(false);
    const int C = BoardGrid.Col(), R = BoardGrid.Row();
    const std::string& Old = BoardGrid.Cells(C, R);
    const bool WasBlank = Old.empty() || Old[0] == ' ';
    if (WasBlank && IsDigit) ++FilledCount;
    if (!WasBlank && IsBlank) --FilledCount;
    std::string New(1, Key);
    if (!Old.empty()) New.append(Old, 1, std::string::npos);
    BoardGrid.SetCell(C, R, New);
    if (static_cast<int64_t>(FilledCount) >= static_cast<int64_t>(BoardSize) * BoardSize) CheckEntries(false);
}
