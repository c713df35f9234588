#include <cstdint>
#include <string>

#include "platform/Services.h"
#include "platform/TextFile.h"
#include "ui/U_Zelkan2.h"
#include "model/TextRules.h"

namespace {

// Reads on past blank and comment lines; at the end of the file gives an empty line.
std::string NextDataLine(TTextFile& File) {
    while (!File.Eof()) {
        std::string Line = File.ReadLine();
        if (!IsBlankLine(Line) && Line[0] != '{') return Line;
    }
    return std::string();
}

}  // namespace

void TForm1::LoadCaseFile(const std::string& Path) {
    if (!FileExists(Path)) return;
    CaseFileName = Path;
    Label1.SetCaption("Current puzzle: " + ExtractFileName(Path));

    TTextFile File(Path);
    // Whatever ends the load, the list is never left longer than its count.
    struct CutCages {
        TForm1& F;
        ~CutCages() {
            if (F.CageCount >= 0 && static_cast<size_t>(F.CageCount) < F.Cages.size())
                F.Cages.resize(static_cast<size_t>(F.CageCount));
        }
    } Guard{*this};

    const std::string SizeLine = NextDataLine(File);
    int32_t N = 0;
    if (!StrToInt32(SizeLine, N)) N = 0;

    int32_t CellsRead = 0;
    bool LineError = false;
    if (N < 4 || N > 9) {
        ShowMessage("First data line must be the puzzle size 4 to 9, found " + SizeLine);
    } else {
        InitBoard(N);
        CageCount = 0;
        Cages.clear();
        Cages.resize(10);
        while (CellsRead < N * N && !File.Eof()) {
            // Cell-list line: only truly empty lines and comments are skipped here.
            std::string Line;
            bool Found = false;
            while (!File.Eof()) {
                Line = File.ReadLine();
                if (!Line.empty() && Line[0] != '{') {
                    Found = true;
                    break;
                }
            }
            if (!Found) break;
            Line = NormaliseCellList(Line);

            ++CageCount;
            if (static_cast<size_t>(CageCount) >= Cages.size()) Cages.resize(Cages.size() + 10);
            TCagerec& Cage = Cages[static_cast<size_t>(CageCount) - 1];
            Cage = TCagerec();
            Cage.Cells.resize(10);
            size_t CellCount = 0;

            if (Line.size() < 2) {
                // A line that names no cell at all would leave a cage nothing can draw.
                ShowMessage("Error in line" + Line);
                LineError = true;
            }
            // Pairs start at characters 2, 8, 14, ... (one-based): "(c,r),".
            for (size_t P = 1; P < Line.size(); P += 6) {
                const int ColDigit = DigitAt(Line, P);
                const int RowDigit = DigitAt(Line, P + 2);
                if (ColDigit < 1 || RowDigit < 1 || ColDigit > N || RowDigit > N) {
                    ShowMessage("Error in line" + Line);
                    LineError = true;
                    break;
                }
                TCellrec& Cell = Cage.Cells[CellCount];
                Cell.Col = ColDigit - 1;
                Cell.Row = RowDigit - 1;
                Cell.Edges = "1111";
                Cell.Value = 0;
                ++CellCount;
                if (CellCount >= Cage.Cells.size()) Cage.Cells.resize(Cage.Cells.size() + 10);
            }
            // Cut to the exact length, capacity too: a cage without cells would otherwise
            // keep room for ten, and a file of such cages would cost a hundred times its size.
            Cage.Cells.resize(CellCount);
            Cage.Cells.shrink_to_fit();
            // Wraps like the 32-bit count it is; a single line cannot come near that.
            CellsRead = static_cast<int32_t>(static_cast<uint32_t>(CellsRead) + static_cast<uint32_t>(CellCount));
            Cage.Op = ' ';

            std::string TargetLine = TrimControls(LowerAscii(NextDataLine(File)));
            const size_t Blank = TargetLine.find(' ');
            if (Blank != std::string::npos) {
                int32_t T = 0;
                Cage.Target = StrToInt32(TargetLine.substr(0, Blank), T) ? T : -1;
                const char Last = TargetLine.back();
                if (Last == '+' || Last == '-' || Last == '/' || Last == '=' || Last == 'x') Cage.Op = Last;
            }
            if (Cage.Target < 1 || Cage.Op == ' ') {
                ShowMessage("Error 2 in line " + TargetLine);
                LineError = true;
                break;
            }
        }
        if (!LineError) LayoutCages();
    }
    Cages.resize(static_cast<size_t>(CageCount));
    Cages.shrink_to_fit();
    File.Close();
    if (static_cast<int64_t>(BoardSize) * BoardSize != CellsRead) ShowMessage("Error, cages do not define all cells");
    if (!LineError) ErrLbl.SetVisible(false);
}
