// "Solve it": blank the board, build and list the candidates, search, and play the
// solution back through the value entry with its pauses.
#include <cstdio>
#include <string>
#include <vector>

#include "model/CellText.h"
#include "platform/Services.h"
#include "solver/SolverText.h"
#include "ui/U_Zelkan2.h"

namespace {

// The memo listing of every cage and its candidates, line by line into the trace log
// (a cage may hold millions of candidates; the log's bound stops the listing too).
void ListCandidates(const std::vector<TCagerec>& Cages, TTraceLog& Log) {
    for (const TCagerec& Cage : Cages) {
        if (Log.Stopped()) return;
        // A cage without cells has no first cell to name.
        const int Col = Cage.Cells.empty() ? -1 : Cage.Cells[0].Col;
        const int Row = Cage.Cells.empty() ? -1 : Cage.Cells[0].Row;
        const char Op[2] = {Cage.Op, '\0'};
        char Head[160];
        std::snprintf(Head, sizeof Head, "Cage at (%d,%d) operation %s, Target %d", Col, Row, Op, Cage.Target);
        Log.Add(Head);
        Log.Add("Candidates:");
        const size_t Count = Cage.Cells.empty() ? 0 : Cage.Cells[0].Candidates.size();
        for (size_t K = 0; K < Count && !Log.Stopped(); ++K) {
            std::string Line;
            Line.reserve(Cage.Cells.size() * 2);
            for (size_t J = 0; J < Cage.Cells.size(); ++J) {
                if (J) Line += ',';
                if (K < Cage.Cells[J].Candidates.size()) AppendNumber(Line, Cage.Cells[J].Candidates[K]);
            }
            Log.Add(std::move(Line));
        }
    }
}

}  // namespace

void TForm1::SolveBtnClick(TObject*) {
    ErrLbl.SetVisible(false);
    UserPlaying = false;
    // Whatever ends the solve, also an error on its way to the default handler, the
    // cursor comes back first and the user plays again.
    struct TRestore {
        TForm1& Form;
        bool Busy = false;
        ~TRestore() {
            if (Busy) Screen.SetCursor(TCursor::crDefault);
            Form.UserPlaying = true;
        }
    } Restore{*this};
    auto EndBusy = [&] {
        Screen.SetCursor(TCursor::crDefault);
        Restore.Busy = false;
    };

    for (const TCagerec& Cage : Cages)
        for (const TCellrec& Cell : Cage.Cells) {
            const std::string& Old = BoardGrid.Cells(Cell.Col, Cell.Row);
            if (!Old.empty() && CellIsBlank(Old)) continue;  // blank already: nothing to write
            BoardGrid.SetCell(Cell.Col, Cell.Row, WithCellValue(Old, ' '));
        }
    FilledCount = 0;

    Screen.SetCursor(TCursor::crHourGlass);
    Restore.Busy = true;
    LastSearchSteps = 0;
    LastCandidateCount = 0;

    bool TooMany = false;
    for (TCagerec& Cage : Cages) {
        BuildCandidates(Cage);
        if (CandidateLimitHit) {
            TooMany = true;
            break;
        }
    }
    for (const TCagerec& Cage : Cages)
        if (!Cage.Cells.empty()) LastCandidateCount += static_cast<int64_t>(Cage.Cells[0].Candidates.size());
    if (TooMany) {
        EndBusy();
        Memo2.Lines.Add(NotSolvedLine);
        return;
    }

    // The listing and the trace share one bound; what waits reaches the memo before the
    // result line, or, when an error ends the solve, on its way out.
    TTraceLog::TScope Trace(TraceLog, Memo2.Lines);
    if (Verbosebox.Checked()) {
        Memo2.Clear();
        ListCandidates(Cages, TraceLog);
    }

    const size_t N = static_cast<size_t>(BoardSize > 0 ? BoardSize : 0);
    TBoardArray Board(N, std::vector<uint8_t>(N, 0));
    const bool Solved = SearchCages(Board, 0, 0);
    TraceLog.End();
    EndBusy();

    if (!Solved) {
        Memo2.Lines.Add(NotSolvedLine);
        return;
    }
    Memo2.Lines.Add("Solved");
    UserPlaying = false;
    for (const TCagerec& Cage : Cages) {
        for (const TCellrec& Cell : Cage.Cells) {
            BoardGrid.SetCol(Cell.Col);
            BoardGrid.SetRow(Cell.Row);
            char Key = std::to_string(Board[static_cast<size_t>(Cell.Col)][static_cast<size_t>(Cell.Row)])[0];
            BoardGridKeyPress(&BoardGrid, Key);
            BoardGrid.Update();
            Sleep(100);
        }
        Sleep(400);
    }
}
