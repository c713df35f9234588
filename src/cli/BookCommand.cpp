/*
 * Makes a printed puzzle book from one set of generator options. RunBook checks the options,
 * generates the puzzles, turns each into a board picture with and without its solution, and passes
 * the pictures to WriteBook. Bad options and a failed folder or file end with status 1, a failed
 * generation with 2; on success the output name goes to Out.
 */
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "model/TextRules.h"
#include "Commands.h"
#include "GuiApplication.h"
#include "book/Book.h"
#include "drawing/PuzzlePicture.h"
#include "generator/Generator.h"
#include "generator/Grader.h"
#include "platform/qt/GridPainting.h"

namespace zkcli {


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
    // Text is measured in the real fonts, as on screen; on paper no cell is the current one.
    const TDigitOffsets Offsets = MeasureDigitOffsets(&QtTextMeasure());
    std::vector<TBookPuzzle> Book;
    for (const TGeneratedPuzzle& P : Puzzles) {
        const TPuzzle Puzzle = PuzzleOf(P);
        Book.push_back(
            {PictureOfPuzzle(Puzzle, nullptr, Offsets), PictureOfPuzzle(Puzzle, &P.Solution, Offsets), P.Seed});
    }

    const std::filesystem::path Folder = std::filesystem::path(Options.Output).parent_path();
    std::error_code Failed;
    // A bare file name has an empty parent, so there is nothing to create. A folder that already
    // exists leaves Failed clear.
    if (!Folder.empty()) std::filesystem::create_directories(Folder, Failed);
    // The last seed is counted in: seed 100 with 5 puzzles reads "seeds 100 to 104".
    const std::string Title = "Zelkan " + std::to_string(Options.Size) + " x " + std::to_string(Options.Size) + ", " +
                              Options.Difficulty + ", seeds " + std::to_string(Seed) + " to " +
                              std::to_string(Seed + static_cast<uint64_t>(Options.Count) - 1);
    std::string Error;
    // With Failed set the book is not drawn, and the message is built from it, since Error is
    // still empty then.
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
