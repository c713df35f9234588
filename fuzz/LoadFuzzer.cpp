// Any bytes as a case file, read by the reader with no window: only known messages, each
// quoting at most 80 characters; a puzzle only on a good size, with every cell on its
// board; the counts, the lines and the cover consistent with the cages; the layout of any
// reading sound. Then the same bytes loaded by the window, on a fresh window and over an
// earlier puzzle: the window shows what the reader said, and ends in one of its states.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "model/CageLayout.h"
#include "model/CellText.h"
#include "model/CaseReader.h"
#include "model/Coverage.h"
#include "model/TextRules.h"
#include "platform/headless/HeadlessFace.h"
#include "support/SampleCases.h"
#include "ui/U_Zelkan2.h"

namespace {

const char* const Earlier = FiveRowsCase;

std::vector<std::string> Texts(const TForm1& F) {
    std::vector<std::string> Out;
    for (int R = 0; R < F.BoardGrid.RowCount(); ++R)
        for (int C = 0; C < F.BoardGrid.ColCount(); ++C) Out.push_back(F.BoardGrid.Cells(C, R));
    return Out;
}

void CheckEvents(const THeadlessFace& Face) {
    for (const THeadlessEvent& E : Face.Events) {
        if (E.Kind != THeadlessEvent::Message) FuzzFail("a load raised an event other than a message: " + E.Text);
        if (!IsKnownMessage(E.Text)) FuzzFail("unknown message: " + E.Text);
    }
}

bool SizeRefused(const THeadlessFace& Face) {
    return !Face.Events.empty() &&
           Face.Events[0].Text.rfind("First data line must be the puzzle size 4 to 9, found ", 0) == 0;
}

size_t LineCount(std::string_view Text) {
    size_t Lines = 0;
    TTextLines Source(Text);
    while (!Source.AtEnd()) {
        Source.NextLine();
        ++Lines;
    }
    return Lines;
}

void CheckReading(std::string_view Bytes, TCaseReading& R) {
    // The longest message: "Error 2 in line " and 80 characters of up to four bytes, "…".
    constexpr size_t LongestMessage = 16 + 80 * 4 + 3;
    for (std::string_view M : R.Messages) {
        if (!IsKnownMessage(std::string(M))) FuzzFail("unknown message: " + std::string(M));
        if (M.size() > LongestMessage) FuzzFail("a message quotes too much: " + std::to_string(M.size()));
    }
    const bool Refused = !R.Messages.empty() &&
                         R.Messages[0].rfind("First data line must be the puzzle size 4 to 9, found ", 0) == 0;
    if (Refused != !R.SizeGood) FuzzFail("the size message and the size flag disagree");
    if (!R.SizeGood && (R.Puzzle.Size != 0 || !R.Puzzle.Cages.empty() || R.Messages.size() != 1))
        FuzzFail("a refused size line left a puzzle or said more");
    if (R.SizeGood && (R.Puzzle.Size < 4 || R.Puzzle.Size > 9)) FuzzFail("a size out of range was taken");
    int64_t Cells = 0;
    for (const TCagerec& Cage : R.Puzzle.Cages) {
        if (Cage.Cells.capacity() != Cage.Cells.size()) FuzzFail("a cage keeps room it does not use");
        for (const TCellrec& Cell : Cage.Cells)
            if (Cell.Col < 0 || Cell.Row < 0 || Cell.Col >= R.Puzzle.Size || Cell.Row >= R.Puzzle.Size)
                FuzzFail("a cell off the board");
        if (!R.LineError && (Cage.Cells.empty() || Cage.Target < 1 || Cage.Op == ' '))
            FuzzFail("a cage in error without a line error");
        Cells += static_cast<int64_t>(Cage.Cells.size());
    }
    // Every listing is counted; a cage keeps them all unless it lists more than it keeps.
    const bool Cut = !R.Puzzle.Cages.empty() && R.Puzzle.Cages.back().Cells.size() >= CageCellsKept;
    if (Cells > R.CellsRead || (Cells != R.CellsRead && !Cut))
        FuzzFail("the count of cells read is not the cells of the cages");
    if (R.Puzzle.Cages.capacity() != R.Puzzle.Cages.size()) FuzzFail("the cage list keeps room it does not use");
    const size_t Lines = LineCount(Bytes);
    if (R.StopLine < 0 || static_cast<size_t>(R.StopLine) > Lines) FuzzFail("the reading stopped past the end");
    if (R.CageAfterBoardLine != 0 &&
        (R.CageAfterBoardLine <= R.StopLine || static_cast<size_t>(R.CageAfterBoardLine) > Lines))
        FuzzFail("a cage after the board where there can be none");
    if (R.Clean() != R.Messages.empty()) FuzzFail("a clean reading with messages, or the reverse");
    const TCoverageFault Fault = FirstCoverageFault(R.Puzzle);
    if (Fault.Kind == TCoverageFault::cfOutside) FuzzFail("the cover finds a cell off the board");
    if (R.Clean() && !Fault && static_cast<int64_t>(R.Puzzle.Size) * R.Puzzle.Size != Cells)
        FuzzFail("a whole cover of a board of another size");
    const TCellTexts Laid = LayOutPuzzle(R.Puzzle);
    for (const auto& Column : Laid)
        for (const std::string& T : Column)
            if (T.size() != 1 && T.size() < CellEdgesAt + CellEdgeCount) FuzzFail("a laid-out text too short");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static TFuzzCaseFile File;
    static TFuzzCaseFile EarlierFile;
    static THeadlessFace Face;
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    TCaseReading Reading = ReadCase(Bytes);
    CheckReading(Bytes, Reading);

    const std::string& Path = File.Write(Data, Size);
    {
        TForm1 F;
        Face.Clear();
        F.LoadCaseFile(Path);
        CheckEvents(Face);
        CheckModel(F);
        if (Face.Messages() != Reading.Messages.ToStrings()) FuzzFail("the window said other than the reader");
        if (F.CaseFileName != Path) FuzzFail("CaseFileName not set");
        if (SizeRefused(Face) && (F.BoardSize != 0 || F.CageCount != 0 || Face.Events.size() != 1))
            FuzzFail("a refused size line on a fresh window changed the model or said more");
    }
    {
        // Over an earlier puzzle holding a value: a refused size line must keep all of it.
        TForm1 F;
        const std::string E(Earlier);
        F.LoadCaseFile(EarlierFile.Write(reinterpret_cast<const uint8_t*>(E.data()), E.size()));
        F.BoardGrid.SetCol(2);
        F.BoardGrid.SetRow(3);
        F.BoardGrid.KeyPress('4');
        const auto Before = Texts(F);
        Face.Clear();
        F.LoadCaseFile(File.Path());
        CheckEvents(Face);
        CheckModel(F);
        if (SizeRefused(Face)) {
            if (F.BoardSize != 5 || F.CageCount != 5 || Texts(F) != Before || F.FilledCount != 1)
                FuzzFail("a refused size line changed the earlier puzzle");
        } else if (F.FilledCount != 0 || !F.UserPlaying) {
            FuzzFail("a board reset left FilledCount or UserPlaying");
        }
    }
    return 0;
}
