/*
 * Finds the next deduction for the board on screen, marks its cells, and plays it through the
 * session on a second press. Press compares the live board with the snapshot taken for the last
 * search: if they are equal and the step has an effect it is applied, otherwise a new search
 * replaces both. The held step is the one source of the marks, which the two grid hooks look up
 * cell by cell.
 */
#include "game/StepGuide.h"

#include <algorithm>

#include "game/BoundedWork.h"
#include "model/CellText.h"

namespace {

// A puzzle's solutions are counted once; past this many search nodes (some tens of
// milliseconds, within the window's 100) it is too hard to explain at all.
constexpr int64_t CountBudget = 8000;

// Order counts: the same cages listed differently compare as unequal, which costs only a rebuilt
// explainer.
bool SameCages(const std::vector<TCagerec>& A, const std::vector<TCagerec>& B) {
    if (A.size() != B.size()) return false;
    for (size_t K = 0; K < A.size(); ++K) {
        if (A[K].Op != B[K].Op || A[K].Target != B[K].Target || A[K].Cells.size() != B[K].Cells.size()) return false;
        for (size_t J = 0; J < A[K].Cells.size(); ++J)
            if (A[K].Cells[J].Col != B[K].Cells[J].Col || A[K].Cells[J].Row != B[K].Cells[J].Row) return false;
    }
    return true;
}

bool Has(const std::vector<zkexp::TSpot>& List, int32_t Col, int32_t Row) {
    return std::find(List.begin(), List.end(), zkexp::TSpot{Col, Row}) != List.end();
}

// The right and bottom edges lie outside the cell, hence the extra 1: a cell from 0 to 40 with
// Inset 2 gets corners at 2 and 37. The pen is left changed for the caller to restore.
void Frame(TCanvas& Canvas, const TRect& R, int Inset, int Width, TColor Ink) {
    Canvas.Pen.Color = Ink;
    Canvas.Pen.Width = Width;
    const int L = R.Left + Inset, T = R.Top + Inset, Rt = R.Right - 1 - Inset, B = R.Bottom - 1 - Inset;
    Canvas.MoveTo(L, T);
    Canvas.LineTo(Rt, T);
    Canvas.LineTo(Rt, B);
    Canvas.LineTo(L, B);
    Canvas.LineTo(L, T);
}

}  // namespace

TStepGuide::TStepGuide(TForm1& AForm, TGameSession& ASession) : Form(AForm), Session(ASession) {
    SessionDrawCell = Form.BoardGrid.OnDrawCell;
    Form.BoardGrid.OnDrawCell = [this](TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State) {
        if (SessionDrawCell) SessionDrawCell(Sender, ACol, ARow, Rect, State);
        DrawMarks(ACol, ARow, Rect);
    };
    SessionCellAids = Form.CellAids;
    Form.CellAids = [this](int ACol, int ARow, TCellDrawing& Cell) {
        if (SessionCellAids) SessionCellAids(ACol, ARow, Cell);
        Shade(ACol, ARow, Cell);
    };
}

// Puts back the handlers found at construction, so a hook installed over these later is lost too.
TStepGuide::~TStepGuide() {
    Form.BoardGrid.OnDrawCell = SessionDrawCell;
    Form.CellAids = SessionCellAids;
}

// Cells without a digit keep their EmptyBoard value. Notes run row by row: on a 6 x 6 board,
// column 2 of row 3 is index 20.
zkexp::TBoardState TStepGuide::Board() const {
    const int32_t N = Form.BoardSize;
    zkexp::TBoardState B{EmptyBoard(std::max(N, 0)), {}};
    B.Notes.assign(static_cast<size_t>(std::max(N, 0) * std::max(N, 0)), 0);
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) {
            const char V = CellValueChar(Form.BoardGrid.Cells(C, R));
            if (V >= '1' && V <= '9') BoardAt(B.Values, C, R) = static_cast<uint8_t>(V - '0');
            B.Notes[static_cast<size_t>(R * N + C)] = Session.Notes().At(C, R);
        }
    return B;
}

// Compares contents, so a change taken back makes the step current again unless Refresh ran in
// between.
bool TStepGuide::Current() const {
    if (!Step) return false;
    const zkexp::TBoardState Now = Board();
    return Now.Values == StepBoard.Values && Now.Notes == StepBoard.Notes;
}

const zkexp::TExplainer& TStepGuide::Explainer() {
    // The null test also covers the reset in Press, which forces a rebuild for unchanged cages.
    if (!FExplainer || ExplainedSize != Form.BoardSize || !SameCages(ExplainedCages, Form.Cages)) {
        FExplainer = std::make_unique<zkexp::TExplainer>(Form.BoardSize, Form.Cages, CountBudget);
        ExplainedCages = Form.Cages;
        ExplainedSize = Form.BoardSize;
    }
    return *FExplainer;
}

void TStepGuide::Press() {
    if (Form.BoardSize < 4 || Form.Cages.empty() || !Session.TakesMoves()) return;
    if (Current() && Step->HasEffect()) {
        // Copied because Forget empties Step. Forgetting first also means that a Refresh during
        // the entry finds nothing to do.
        const zkexp::TStep Apply = *Step;
        Forget();
        Session.ExplainedStepApplied();
        if (Apply.SetsValue) {
            Session.EnterValue(Apply.Cell.Col, Apply.Cell.Row, Apply.Value);
        } else {
            std::vector<TGameSession::TNotesAt> Notes;
            for (const zkexp::TNoteChange& Change : Apply.Notes)
                Notes.push_back({Change.Cell.Col, Change.Cell.Row, Change.Kept});
            Session.ReplaceNotes(Notes);
        }
        return;
    }
    StepBoard = Board();
    const zkexp::TSpot Focus{Form.BoardGrid.Col(), Form.BoardGrid.Row()};
    // The puzzle's count and the cage fillings of a step can each take long on a hostile
    // puzzle: both run bounded, off the window's thread.
    zkexp::TStep Found;
    // Found is a local, so a cut-off search leaves nothing half made in Step. The Budget starts to
    // count once Explainer() has returned.
    if (RunBounded([&] { Found = Explainer().Next(StepBoard, std::chrono::steady_clock::now() + Budget, Focus); })) {
        Step = std::move(Found);
    } else {
        // Its memo of cage fillings may hold what the cut-off walk left: start afresh.
        FExplainer.reset();
        Step = zkexp::TStep{};
        Step->Kind = zkexp::TStepKind::TooHard;
        Step->Text = "The next step could not be found within the work budget.";
    }
    Form.BoardGrid.Repaint();
    if (OnChanged) OnChanged();
}

void TStepGuide::Refresh() {
    if (Step && !Current()) Forget();
}

// Step is emptied before the repaint and OnChanged, so both already see no explanation.
void TStepGuide::Forget() {
    if (!Step) return;
    Step.reset();
    Form.BoardGrid.Repaint();
    if (OnChanged) OnChanged();
}

// The lists are tested independently, so a cell in both cage and line gives 1 + 2 = 3.
int TStepGuide::MarksAt(int32_t Col, int32_t Row) const {
    if (!Step) return 0;
    int Marks = 0;
    if (Has(Step->CageCells, Col, Row)) Marks |= mkCage;
    if (Has(Step->LineCells, Col, Row)) Marks |= mkLine;
    if (Has(Step->ReasonCells, Col, Row)) Marks |= mkReason;
    if (Has(Step->TargetCells, Col, Row)) Marks |= mkTarget;
    return Marks;
}

// The order decides: reason wins over the rest, and the test for both must precede the single
// ones. A cell that is only a target keeps its fill.
void TStepGuide::Shade(int ACol, int ARow, TCellDrawing& Cell) const {
    const int Marks = MarksAt(ACol, ARow);
    if (Marks & mkReason)
        Cell.Fill = clReasonShade;
    else if ((Marks & mkCage) && (Marks & mkLine))
        Cell.Fill = clCageLineShade;
    else if (Marks & mkCage)
        Cell.Fill = clCageShade;
    else if (Marks & mkLine)
        Cell.Fill = clLineShade;
}

void TStepGuide::DrawMarks(int ACol, int ARow, const TRect& Rect) {
    if (!(MarksAt(ACol, ARow) & mkTarget)) return;
    TCanvas& Canvas = Form.BoardGrid.Canvas;
    // The canvas is shared by the cells, so the wide orange pen must not outlast this one.
    const TPen Saved = Canvas.Pen;
    Frame(Canvas, Rect, 2, 3, clTargetMark);
    Canvas.Pen = Saved;
}
