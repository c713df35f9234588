#include "game/PrintedBoard.h"

#include <exception>

#include "game/GameSession.h"
#include "model/CellText.h"
#include "platform/Face.h"
#include "solver/Solver.h"

namespace {

constexpr std::string_view Names[] = {"blank", "played", "solution"};

// The solver's own words ("Too many candidates for cage at ...") belong to "Solve it": on
// the way to a page the player is told only why there is no solution to print. The work's
// thread has no face of its own, and would say them on standard error.
class TQuietFace final : public TFace {
public:
    TQuietFace() : Outer(InstallFace(this)) {}
    ~TQuietFace() override { InstallFace(Outer); }
    TQuietFace(const TQuietFace&) = delete;
    TQuietFace& operator=(const TQuietFace&) = delete;
    void ShowMessage(const std::string&) override {}
    void CursorChanged(TCursor) override {}
    void Sleep(uint32_t) override {}
    void ShellOpen(const std::string&) override {}
    bool ExecuteOpenDialog(TOpenDialog&) override { return false; }
    void ShowError(const std::string&) override {}

private:
    TFace* const Outer;
};

}  // namespace

std::string_view PrintContentName(TPrintContent What) { return Names[static_cast<size_t>(What)]; }

std::optional<TPrintContent> PrintContentNamed(std::string_view Name) {
    for (size_t I = 0; I < std::size(Names); ++I)
        if (Names[I] == Name) return static_cast<TPrintContent>(I);
    return std::nullopt;
}

TPrintSolution SolutionToPrint(const TPuzzle& Puzzle, int64_t Budget) {
    TPrintSolution Out;
    if (Puzzle.Size < 4 || Puzzle.Size > 9) {
        Out.State = TPrintSolution::psNone;
        return Out;
    }
    zksolve::TBoundedSolve Solved;
    bool Within = false;
    try {
        // The work gets its own copy: the window may change its puzzle meanwhile.
        Within = RunBounded(
            [&Solved, Copy = Puzzle] {
                const TQuietFace Quiet;
                Solved = zksolve::SolveWithinMeter(Copy);
            },
            Budget);
    } catch (const std::exception&) {
        // A set-up the combination set refuses (a cage spread over many lines): the
        // solver cannot take this puzzle, which may have a solution all the same.
        return Out;
    }
    if (!Within || Solved.Verdict == zksolve::TBoundedSolve::bsCannotTell) return Out;
    if (Solved.Verdict == zksolve::TBoundedSolve::bsNoSolution) {
        Out.State = TPrintSolution::psNone;
        return Out;
    }
    Out.State = TPrintSolution::psFound;
    Out.Board = std::move(Solved.Board);
    return Out;
}

std::string NoSolutionToPrint(TPrintSolution::TState State) {
    if (State == TPrintSolution::psNone) return "This puzzle has no solution, so there is none to print.";
    return "The solution of this puzzle could not be found within the work budget, so there is none to print.";
}

TBoardPicture PictureToPrint(TBoardPicture Board, TPrintContent What, const TBoardNotes& Notes,
                             const TBoardArray& Solution) {
    Board.SelectedCol = Board.SelectedRow = -1;
    Board.NoteInk = clNoteInk;
    for (int R = 0; R < Board.Rows; ++R)
        for (int C = 0; C < Board.Cols; ++C) {
            TBoardPicture::TCell& Cell = Board.Cells[static_cast<size_t>(R * Board.Cols + C)];
            Cell.Notes = 0;
            switch (What) {
                case TPrintContent::pcBlank:
                    if (!Cell.Text.empty()) Cell.Text = WithCellValue(Cell.Text, ' ');
                    break;
                case TPrintContent::pcPlayed:
                    if (CellIsBlank(Cell.Text)) Cell.Notes = Notes.At(C, R);
                    break;
                case TPrintContent::pcSolution: {
                    const bool Inside = static_cast<size_t>(C) < Solution.size() &&
                                        static_cast<size_t>(R) < Solution[static_cast<size_t>(C)].size();
                    const uint8_t V = Inside ? BoardAt(Solution, C, R) : 0;
                    Cell.Text = WithCellValue(Cell.Text, V >= 1 && V <= 9 ? static_cast<char>('0' + V) : ' ');
                    break;
                }
            }
        }
    return Board;
}
