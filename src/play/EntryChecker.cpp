/*
 * Checks the values on the board: repeats in rows and columns first, then the arithmetic of the
 * cages. A repeat ends the check before the cages are looked at. For the cages the grid's text is
 * first copied into each cage cell's Value, so CollectEntries has to run before the cage loop
 * reads it. The check runs either aloud, with a message for a fault, or quietly, lighting ErrLbl;
 * the congratulation comes both ways.
 */
#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "model/CageRules.h"
#include "model/CellText.h"
#include "platform/Services.h"
#include "ui/U_Zelkan2.h"

namespace {

using zkrules::WrapAdd;
using zkrules::WrapMul;

template <class... Args>
std::string Format(const char* Pattern, Args... A) {
    // snprintf cuts the text at 255 characters. The arguments go through C varargs, so each must
    // match its conversion; a std::string cannot be passed for %s.
    char Buffer[256];
    std::snprintf(Buffer, sizeof Buffer, Pattern, A...);
    return Buffer;
}

}  // namespace

void TForm1::CheckBtnClick(TObject*) { CheckEntries(true); }

// Counts cage entries, blank ones too: a 4 x 4 board whose cages cover it once gives 16, which
// CheckEntries compares with N * N.
int32_t TForm1::CollectEntries() {
    int32_t Count = 0;
    for (TCagerec& Cage : Cages)
        for (TCellrec& Cell : Cage.Cells) {
            Cell.Value = CellValue(BoardGrid.Cells(Cell.Col, Cell.Row));
            Count = WrapAdd(Count, 1);
        }
    return Count;
}

void TForm1::CheckEntries(bool ShowMessages) {
    bool ErrorFlag = false;
    const int32_t N = BoardSize;

    auto ValueAt = [&](int C, int R) { return CellValue(BoardGrid.Cells(C, R)); };

    // Column k and row k are scanned in lock step; the first repeat met ends index k.
    auto CheckDuplicates = [&]() {
        // A repeat leaves only the inner loop, so the later indexes are still scanned and one
        // check can report several. In a column holding 3, blank, 3 the flag of 3 is already up at
        // the third cell.
        bool Result = true;
        for (int K = 0; K < N; ++K) {
            // Indexed by the value itself, 0 to 9. Blanks raise flag 0, which the tests for V > 0
            // and W > 0 leave out of account.
            bool InColumn[10] = {}, InRow[10] = {};
            for (int J = 0; J < N; ++J) {
                const int V = ValueAt(K, J);
                if (V > 0 && InColumn[V]) {
                    if (ShowMessages) ShowMessage("Duplicate error in column " + std::to_string(K + 1));
                    Result = false;
                    break;
                }
                InColumn[V] = true;
                const int W = ValueAt(J, K);
                if (W > 0 && InRow[W]) {
                    if (ShowMessages) ShowMessage("Duplicate error in row " + std::to_string(K + 1));
                    Result = false;
                    break;
                }
                InRow[W] = true;
            }
        }
        return Result;
    };

    // Does not stop the cage loop: the faults of later cages are reported too. ErrorFlag holds
    // back the congratulation at the end.
    auto ReportError = [&](const std::string& Text) {
        if (ShowMessages)
            ShowMessage(Text);
        else
            ErrLbl.SetVisible(true);
        ErrorFlag = true;
    };

    ErrLbl.SetVisible(false);
    // Here the label lights even when messages were shown, unlike in ReportError.
    if (!CheckDuplicates()) {
        ErrLbl.SetVisible(true);
        return;
    }
    ErrorFlag = false;
    int32_t FilledTotal = 0;
    if (CollectEntries() != static_cast<int32_t>(static_cast<uint32_t>(N) * static_cast<uint32_t>(N))) {
        ReportError("Cells in cages not equal to total cells");
    } else {
        for (const TCagerec& Cage : Cages) {
            const size_t M = Cage.Cells.size();
            int32_t Sum = 0, Product = 1, CageFilled = 0, First = 0;
            for (size_t I = 0; I < M; ++I) {
                const TCellrec& Cell = Cage.Cells[I];
                const int32_t V = Cell.Value;
                const bool Last = I + 1 == M;
                if (V > 0) FilledTotal = WrapAdd(FilledTotal, 1);
                bool EndCage = false;
                switch (Cage.Op) {
                    case '+':
                        Sum = WrapAdd(Sum, V);
                        if (V > 0) ++CageFilled;
                        // Judged at the last cell and only in a full cage: 2, blank, 4 has
                        // CageFilled 2 of 3 and passes whatever its sum.
                        if (Last && static_cast<size_t>(CageFilled) == M && Sum != Cage.Target)
                            ReportError(Format("Sum for cage at (%d,%d) is %d, shpould be %d", Cage.Cells[0].Col + 1,
                                               Cage.Cells[0].Row + 1, Sum, Cage.Target));
                        break;
                    case 'x':
                        // A blank makes the product 0, but then CageFilled stays below M and it is
                        // not judged.
                        Product = WrapMul(Product, V);
                        if (V > 0) ++CageFilled;
                        if (Last && static_cast<size_t>(CageFilled) == M && Product != Cage.Target)
                            ReportError(Format("Product for cage at (%d,%d) is %d, shpould be %d",
                                               Cage.Cells[0].Col + 1, Cage.Cells[0].Row + 1, Product, Cage.Target));
                        break;
                    case '-':
                    case '/':
                        if (I == 0) {
                            First = V;
                        } else if (!Last) {
                            ReportError(Format(
                                Cage.Op == '-' ? "For cage at (%d,%d), - operation must include exactly two cells"
                                               : "For cage at (%d,%d), divide operation must include exactly two cells",
                                Cell.Col, Cell.Row));
                        }
                        // With I != 0 a one-cell cage is not compared with itself, and both values
                        // above zero keep the quotient below from dividing by zero.
                        if (Last && I != 0 && First > 0 && V > 0) {
                            if (Cage.Op == '-') {
                                if (!zkrules::DifferenceMeets(First, V, Cage.Target))
                                    ReportError(
                                        Format("For cage at (%d,%d), the positive difference must be %d, it is %d",
                                               Cell.Col, Cell.Row, Cage.Target,
                                               static_cast<int32_t>(zkrules::PositiveDifference(First, V))));
                            } else if (!zkrules::QuotientMeets(First, V, Cage.Target)) {
                                // The quotient shown is the one the values make: a whole number
                                // where the larger divides by the smaller, else the fraction.
                                const int32_t Big = std::max(First, V), Small = std::min(First, V);
                                // 6 and 4 show as 6/4, 6 and 2 as 3.
                                ReportError(
                                    Format("For cage at (%d,%d), the qutient of larger/smaller must be %d, it is ",
                                           Cell.Col, Cell.Row, Cage.Target) +
                                    (Big % Small == 0 ? std::to_string(Big / Small)
                                                      : std::to_string(Big) + "/" + std::to_string(Small)));
                            }
                        }
                        break;
                    case '=':
                        if (M > 1) {
                            ReportError("= must be a single cell cage");
                            // The break below leaves only the switch; this flag ends the cell
                            // loop, so a three-cell cage is reported once and not three times.
                            EndCage = true;
                        } else if (V > 0 && V != Cage.Target) {
                            ReportError(Format("Single value at (%d,%d) should be %d, not %d", Cell.Col + 1,
                                               Cell.Row + 1, Cage.Target, V));
                        }
                        break;
                    default:
                        break;
                }
                if (EndCage) break;
            }
        }
    }
    // With no puzzle on the board an empty grid would pass as full and correct.
    if (UserPlaying && !ErrorFlag && BoardSize >= 4 &&
        FilledTotal >= static_cast<int32_t>(static_cast<uint32_t>(N) * static_cast<uint32_t>(N)))
        ShowMessage("You did it!  Congratulations!");
}
