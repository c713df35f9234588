// "Solve it": blank the board, solve the puzzle (candidates, listing, search), and play
// the solution back through the value entry with its pauses.
#include <string>

#include "MemoTrace.h"
#include "model/CellText.h"
#include "platform/Services.h"
#include "solver/Solver.h"
#include "solver/SolverText.h"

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
    CandidateLimitHit = false;

    TMemoTrace Memo(Memo2.Lines);
    const zksolve::TSolveResult Result =
        zksolve::Solve(Puzzle, CandidateScratch, TraceLog, Verbosebox.Checked() ? &TraceTarget(*this, Memo) : nullptr,
                       [&] { Memo2.Clear(); });
    LastSearchSteps = Result.SearchSteps;
    LastCandidateCount = Result.CandidateCount;
    CandidateLimitHit = Result.TooManyCandidates;
    EndBusy();

    if (!Result.Solved) {
        Memo2.Lines.Add(NotSolvedLine);
        return;
    }
    Memo2.Lines.Add("Solved");
    UserPlaying = false;
    for (const TCagerec& Cage : Cages) {
        for (const TCellrec& Cell : Cage.Cells) {
            BoardGrid.SetCol(Cell.Col);
            BoardGrid.SetRow(Cell.Row);
            char Key = std::to_string(BoardAt(Result.Board, Cell.Col, Cell.Row))[0];
            BoardGridKeyPress(&BoardGrid, Key);
            BoardGrid.Update();
            Sleep(100);
        }
        Sleep(400);
    }
}
