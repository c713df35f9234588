#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <ostream>

#include "CaseInput.h"
#include "CliWindow.h"
#include "Commands.h"
#include "GuiApplication.h"
#include "drawing/PuzzlePicture.h"
#include "platform/FileWriting.h"
#include "platform/Services.h"
#include "platform/qt/GridPainting.h"
#include "solver/Solver.h"

namespace zkcli {

namespace {

// The board of a window that never loaded a case: four by four cells of no text, at the
// board's designed size.
TBoardPicture UnloadedBoard() {
    TStringGrid Grid;
    Grid.DefaultColWidth = 48;
    Grid.DefaultRowHeight = 48;
    Grid.GridLineWidth = 1;
    Grid.SetRowCount(4);
    Grid.SetColCount(4);
    Grid.SetWidth(264);
    Grid.SetHeight(265);
    return PictureOfGrid(Grid, 0, 0);
}

}  // namespace

int RunRender(const TRenderOptions& Options, std::ostream&, std::ostream& Err) {
    if (const std::string Reason = NoCaseFileReason(Options.File); !Reason.empty()) {
        Err << "zelkan-cli: " << EscapeControls(Options.File) << ": " << Reason << '\n';
        return exBadInput;
    }
    const TGuiApplication App;
    // The solver's message boxes and errors go out as the window's would.
    THeadlessFace Face;
    Face.OnEvent = [&Err](const THeadlessEvent& E) {
        if (E.Kind == THeadlessEvent::Message)
            Err << EscapeControls(E.Text) << '\n';
        else if (E.Kind == THeadlessEvent::Error)
            Err << "error: " << EscapeControls(E.Text) << '\n';
    };
    const TCaseFile Case = ReadCaseFile(Options.File);
    if (!Case.Missing.empty()) {
        Err << "zelkan-cli: " << EscapeControls(Options.File) << ": " << Case.Missing << '\n';
        return exBadInput;
    }
    for (std::string_view M : Case.Reading.Messages) Err << EscapeControls(std::string(M)) << '\n';
    if (!Case.Error.empty()) Err << "error: " << EscapeControls(Case.Error) << '\n';
    const TCaseReading& Read = Case.Reading;

    // What the window shows after the load: the digit placed as its board reset measures
    // it with no face painting, and the first cell current.
    const TDigitOffsets Offsets = MeasureDigitOffsets(nullptr);
    TBoardPicture Picture;
    int Status = exOk;
    if (!Case.Error.empty() || !Read.SizeGood) {
        Picture = UnloadedBoard();
    } else if (Read.LineError) {
        // A line in error leaves the board reset and not laid out.
        Picture = PictureOfPuzzle(TPuzzle{Read.Puzzle.Size, {}}, nullptr, Offsets);
    } else {
        Picture = PictureOfPuzzle(Read.Puzzle, nullptr, Offsets);
    }
    Picture.SelectedCol = Picture.SelectedRow = 0;
    if (!Case.Error.empty() || !Read.Clean()) {
        Err << "zelkan-cli: " << EscapeControls(Options.File)
            << ": the case did not read cleanly, drawn as the window shows it\n";
        Status = exBadInput;
    } else if (Options.Solution) {
        // Solved as "Solve it" solves it; its playback ends on the last cell of the last cage.
        TPuzzle Puzzle = Read.Puzzle;
        TCandidateScratch Scratch;
        TTraceLog Log;
        zksolve::TSolveResult Result;
        RunGuarded([&] { Result = zksolve::Solve(Puzzle, Scratch, Log, nullptr); });
        if (!Result.Solved) {
            Err << "zelkan-cli: " << EscapeControls(Options.File) << ": not solved, drawn without a solution\n";
            Status = exNegative;
        } else {
            Picture = PictureOfPuzzle(Read.Puzzle, &Result.Board, Offsets);
            Picture.SelectedCol = Picture.SelectedRow = 0;
            for (const TCagerec& Cage : Read.Puzzle.Cages)
                if (!Cage.Cells.empty()) {
                    Picture.SelectedCol = Cage.Cells.back().Col;
                    Picture.SelectedRow = Cage.Cells.back().Row;
                }
        }
    }

    // Encoded in memory and written in one checked step: the image writer does not see
    // a disk that fills up under it, and a partial picture must not be left behind.
    const QImage Image = RenderBoard(Picture);
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    std::string Reason = "the picture could not be encoded";
    if (!Image.save(&Buffer, "PNG") ||
        !WriteWholeFile(Options.Output, std::string(Png.constData(), static_cast<size_t>(Png.size())), Reason)) {
        Err << "zelkan-cli: cannot write " << EscapeControls(Options.Output) << ": " << Reason << ", nothing kept\n";
        return exBadInput;
    }
    return Status;
}

}  // namespace zkcli
