#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "CliWindow.h"
#include "model/TextRules.h"
#include "Commands.h"
#include "GuiApplication.h"
#include "book/Book.h"
#include "drawing/BoardDrawing.h"
#include "generator/Generator.h"
#include "generator/Grader.h"
#include "model/CellText.h"
#include "platform/qt/GridPainting.h"

namespace zkcli {

namespace {

// The puzzle laid out as a load lays it out, on a window of its own, with the solution's
// digits typed in when asked for. Text is measured in the real fonts, as on screen. On
// paper no cell is the current one.
TBoardPicture PictureOfPuzzle(const TGeneratedPuzzle& Puzzle, bool WithSolution) {
    TCliWindow W;
    TForm1& Form = *W.Form;
    Form.BoardGrid.Canvas.Measurer = &QtTextMeasure();
    Form.InitBoard(Puzzle.Size);
    Form.Cages = Puzzle.Cages;
    Form.CageCount = static_cast<int32_t>(Puzzle.Cages.size());
    Form.LayoutCages();
    if (WithSolution)
        for (int R = 0; R < Puzzle.Size; ++R)
            for (int C = 0; C < Puzzle.Size; ++C) {
                const char Digit =
                    static_cast<char>('0' + Puzzle.Solution[static_cast<size_t>(C)][static_cast<size_t>(R)]);
                Form.BoardGrid.SetCell(C, R, WithCellValue(Form.BoardGrid.Cells(C, R), Digit));
            }
    TBoardPicture Picture = PictureOfGrid(Form.BoardGrid, Form.TextOffsetX, Form.TextOffsetY);
    Picture.SelectedCol = Picture.SelectedRow = -1;
    return Picture;
}

}  // namespace

int RunBook(const TGenerateOptions& Options, std::ostream& Out, std::ostream& Err) {
    const std::string Problem = CheckGenerateOptions(Options, "-o needs a file name");
    if (!Problem.empty()) {
        Err << "book: " << Problem << "\n";
        return 1;
    }
    const uint64_t Seed = Options.SeedGiven ? Options.Seed : RandomSeed();
    const int32_t Level = LevelOfName(Options.Difficulty);
    std::vector<TGeneratedPuzzle> Puzzles(static_cast<size_t>(Options.Count));
    for (int32_t I = 0; I < Options.Count; ++I) {
        std::string Error;
        if (!GeneratePuzzle(Options.Size, Level, Options.MaxCage, Seed + static_cast<uint64_t>(I),
                            Puzzles[static_cast<size_t>(I)], Error)) {
            Err << "book: " << Error << "\n";
            return 2;
        }
    }

    // Fonts need an application; paper needs no display.
    const TGuiApplication App;
    std::vector<TBookPuzzle> Book;
    for (const TGeneratedPuzzle& P : Puzzles)
        Book.push_back({PictureOfPuzzle(P, false), PictureOfPuzzle(P, true), P.Seed});

    const std::filesystem::path Folder = std::filesystem::path(Options.Output).parent_path();
    std::error_code Failed;
    if (!Folder.empty()) std::filesystem::create_directories(Folder, Failed);
    const std::string Title = "Zelkan " + std::to_string(Options.Size) + " x " + std::to_string(Options.Size) + ", " +
                              Options.Difficulty + ", seeds " + std::to_string(Seed) + " to " +
                              std::to_string(Seed + static_cast<uint64_t>(Options.Count) - 1);
    std::string Error;
    if (Failed || !WriteBook(Book, Title, Options.Output, Error)) {
        Err << "book: " << EscapeControls(Failed ? "cannot create " + Folder.string() + ": " + Failed.message() : Error)
            << "\n";
        return 1;
    }
    // The name as the caller gave it, but never a control byte to the terminal.
    Out << EscapeControls(Options.Output) << "\n";
    return 0;
}

}  // namespace zkcli
