/*
 * Generates a run of puzzles and prints them to a PDF, the puzzles first and their solutions
 * after. RunBook checks the options, generates every puzzle before it touches the disk, sees to it
 * that a Qt application exists and hands the list to WriteBook. WriteBook works out the page
 * total, then paints both parts through one lambda that cuts each page into slots. Each slot lays
 * its puzzle out on a form of its own and scales that form's grid painting into place.
 */
#include "generator/book/Book.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "generator/Grader.h"
#include "model/CellText.h"
#include "platform/qt/GridPainting.h"
#include "ui/U_Zelkan2.h"

namespace {

// Device pixels of the PDF: fine enough that the board's one-pixel lines stay crisp
// when a program pixel is drawn two to four device pixels wide.
constexpr int Resolution = 300;

// A point is 1/72 inch, and the half rounds to the nearest pixel: 10 points give 41.67, so 42
// pixels. The result holds only while the writer is set to the same Resolution.
int PointsToPixels(double Points) { return static_cast<int>(Points * Resolution / 72.0 + 0.5); }

QFont PageFont(double Points, bool Bold) {
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(PointsToPixels(Points));
    F.setBold(Bold);
    return F;
}

// The puzzle on a window of its own, laid out as a load lays it out, with the solution's
// digits typed in when asked for. Text is measured in the real fonts, as on screen.
class TBoardPicture {
public:
    // The order matters: InitBoard measures a digit, so the measurer has to be in place first, and
    // it blanks every cell, so the cages are laid out after it. LayoutCages walks CageCount
    // entries of Cages, which is why both are set together.
    TBoardPicture(const TGeneratedPuzzle& Puzzle, bool WithSolution) {
        Form.BoardGrid.Canvas.Measurer = &QtTextMeasure();
        Form.InitBoard(Puzzle.Size);
        Form.Cages = Puzzle.Cages;
        Form.CageCount = static_cast<int32_t>(Puzzle.Cages.size());
        Form.LayoutCages();
        if (WithSolution)
            for (int R = 0; R < Puzzle.Size; ++R)
                for (int C = 0; C < Puzzle.Size; ++C) {
                    // Solution is indexed by column, then row, and holds plain values: 7 becomes
                    // '7'. One character is enough because sizes end at 9.
                    const char Digit = static_cast<char>('0' + Puzzle.Solution[static_cast<size_t>(C)][static_cast<size_t>(R)]);
                    Form.BoardGrid.SetCell(C, R, WithCellValue(Form.BoardGrid.Cells(C, R), Digit));
                }
    }

    int Width() const { return Form.BoardGrid.Width(); }
    int Height() const { return Form.BoardGrid.Height(); }

    // Draws the board with its top-left corner at the painter's origin, in program pixels.
    void Paint(QPainter& Painter) {
        TStringGrid& Grid = Form.BoardGrid;
        PaintGrid(Grid, Painter);
        // On paper no cell is the current one: paint it again as any other. Its neighbours
        // never paint inside its rectangle, so this is the picture without a selection.
        TQtCanvasPainter CanvasPainter(Painter);
        // The grid's canvas is lent a painter that lives only in this call, so the previous
        // pointer must be put back before returning or it would dangle.
        TCanvasPainter* Previous = Grid.Canvas.Painter;
        Grid.Canvas.Painter = &CanvasPainter;
        Painter.save();
        Painter.setRenderHint(QPainter::Antialiasing, false);
        Painter.setRenderHint(QPainter::TextAntialiasing, true);
        if (Grid.OnDrawCell) Grid.OnDrawCell(&Grid, Grid.Col(), Grid.Row(), Grid.CellRect(Grid.Col(), Grid.Row()), 0);
        Painter.restore();
        Grid.Canvas.Painter = Previous;
    }

private:
    TForm1 Form;
};

// All figures are device pixels; what lies between title and footer is left for the slots.
struct TPageGeometry {
    int Width, Height;  // the printable area
    int TitleHeight, FooterHeight;
};

void PageFrame(QPainter& Painter, const TPageGeometry& G, const QString& Title, int Page, int Pages) {
    Painter.setPen(Qt::black);
    Painter.setFont(PageFont(13, true));
    Painter.drawText(QRect(0, 0, G.Width, G.TitleHeight), Qt::AlignLeft | Qt::AlignTop, Title);
    Painter.setFont(PageFont(9, false));
    Painter.drawText(QRect(0, G.Height - G.FooterHeight, G.Width, G.FooterHeight), Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("%1 / %2").arg(Page).arg(Pages));
}

// One slot of the page grid: a caption over the board, the board as large as fits.
void PaintSlot(QPainter& Painter, const QRect& Slot, const TGeneratedPuzzle& Puzzle, int Number, bool Solution) {
    const int Gap = Slot.width() / 12;
    const double CaptionPoints = Solution ? 8 : 10;
    // The caption strip is 1.6 times the font's height: 10 points reserve 16, or 67 pixels.
    const int CaptionHeight = PointsToPixels(CaptionPoints * 1.6);
    TBoardPicture Board(Puzzle, Solution);
    // The smaller ratio fits both ways and keeps the cells' proportions. A slot of 1000 x 900 has
    // a gap of 83 and a caption of 67, so a 400 x 400 board gets min(917 / 400, 750 / 400) =
    // 1.875; it is drawn 750 wide, 125 in from the slot's left edge.
    const double Scale = std::min(static_cast<double>(Slot.width() - Gap) / Board.Width(),
                                  static_cast<double>(Slot.height() - Gap - CaptionHeight) / Board.Height());
    const int BoardWidth = static_cast<int>(Board.Width() * Scale);
    const int Left = Slot.left() + (Slot.width() - BoardWidth) / 2;
    const int Top = Slot.top() + CaptionHeight;

    Painter.setPen(Qt::black);
    Painter.setFont(PageFont(CaptionPoints, true));
    const QRect Caption(Left, Slot.top(), BoardWidth, CaptionHeight);
    Painter.drawText(Caption, Qt::AlignLeft | Qt::AlignVCenter, QString::number(Number));
    if (!Solution) {
        Painter.setPen(QColor(110, 110, 110));
        Painter.setFont(PageFont(CaptionPoints - 2, false));
        Painter.drawText(Caption, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("seed %1").arg(static_cast<qulonglong>(Puzzle.Seed)));
    }

    // Saved and restored so that this slot's shift and scale don't carry over to the next slot or
    // page.
    Painter.save();
    Painter.translate(Left, Top);
    Painter.scale(Scale, Scale);
    Board.Paint(Painter);
    Painter.restore();
}

}  // namespace

// Boards up to 5 x 5 go 12 to a page and 30 solutions to a page; larger ones go 6 and 20.
TBookLayout BookLayout(int32_t Size) {
    if (Size <= 5) return {3, 4, 5, 6};
    return {2, 3, 4, 5};
}

bool WriteBook(const std::vector<TGeneratedPuzzle>& Puzzles, const std::string& Title, const std::string& Path,
               std::string& Error) {
    if (Puzzles.empty()) {
        Error = "no puzzles to print";
        return false;
    }
    // The first puzzle's size decides the grid for the whole book.
    const TBookLayout Layout = BookLayout(Puzzles.front().Size);
    const int PerPage = Layout.Columns * Layout.Rows;
    const int PerSolutionPage = Layout.SolutionColumns * Layout.SolutionRows;
    const int Count = static_cast<int>(Puzzles.size());
    // Division rounding up: 13 puzzles at 12 a page give (13 + 11) / 12 = 2 pages, and at 30
    // solutions a page one more. The total is needed before painting because every footer prints
    // it.
    const int PuzzlePages = (Count + PerPage - 1) / PerPage;
    const int Pages = PuzzlePages + (Count + PerSolutionPage - 1) / PerSolutionPage;

    QPdfWriter Writer(QtText(Path));
    Writer.setTitle(QtText(Title));
    Writer.setCreator(QStringLiteral("Zelkan"));
    Writer.setResolution(Resolution);
    Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                     QPageLayout::Millimeter));
    QPainter Painter;
    if (!Painter.begin(&Writer)) {
        Error = "cannot write " + Path;
        return false;
    }
    const TPageGeometry G{Writer.width(), Writer.height(), PointsToPixels(13 * 2.2), PointsToPixels(9 * 2)};
    const QString PageTitle = QtText(Title);

    // Shared by both passes, so the solution pages carry on the numbering.
    int Page = 0;
    auto PaintPages = [&](int Columns, int Rows, bool Solution) {
        const int Slots = Columns * Rows;
        const int Body = G.Height - G.TitleHeight - G.FooterHeight;
        for (int First = 0; First < Count; First += Slots) {
            // The painter starts on a page already open; asking for a new one before the first
            // would leave a blank sheet.
            if (Page > 0) Writer.newPage();
            ++Page;
            PageFrame(Painter, G, Solution ? PageTitle + QStringLiteral(" - solutions") : PageTitle, Page, Pages);
            for (int I = First; I < std::min(Count, First + Slots); ++I) {
                // Slots fill row by row: with 3 columns, the fifth puzzle of a page (offset 4)
                // lands in column 1, row 1.
                const int Col = (I - First) % Columns, Row = (I - First) / Columns;
                const QRect Slot(G.Width * Col / Columns, G.TitleHeight + Body * Row / Rows, G.Width / Columns,
                                 Body / Rows);
                PaintSlot(Painter, Slot, Puzzles[static_cast<size_t>(I)], I + 1, Solution);
            }
        }
    };
    PaintPages(Layout.Columns, Layout.Rows, false);
    PaintPages(Layout.SolutionColumns, Layout.SolutionRows, true);
    if (!Painter.end()) {
        Error = "cannot write " + Path;
        return false;
    }
    return true;
}

// The generator's own check covers the shared options; the file name is looked at only when that
// finds nothing, so one problem is reported at a time.
std::string CheckBookOptions(const TBookOptions& Options) {
    TGenerateOptions Generate;
    Generate.Size = Options.Size;
    Generate.Difficulty = Options.Difficulty;
    Generate.Count = Options.Count;
    Generate.MaxCage = Options.MaxCage;
    std::string Problem = CheckGenerateOptions(Generate);
    if (Problem.empty() && Options.OutputFile.empty()) Problem = "-o needs a file name";
    return Problem;
}

int RunBook(const TBookOptions& Options, std::ostream& Out, std::ostream& Err) {
    const std::string Problem = CheckBookOptions(Options);
    if (!Problem.empty()) {
        Err << "book: " << Problem << "\n";
        return 1;
    }
    const uint64_t Seed = Options.SeedGiven ? Options.Seed : RandomSeed();
    const int32_t Level = LevelOfName(Options.Difficulty);
    std::vector<TGeneratedPuzzle> Puzzles(static_cast<size_t>(Options.Count));
    // One puzzle that can't be generated ends the run with status 2, before any folder or file is
    // created.
    for (int32_t I = 0; I < Options.Count; ++I) {
        std::string Error;
        if (!GeneratePuzzle(Options.Size, Level, Options.MaxCage, Seed + static_cast<uint64_t>(I),
                            Puzzles[static_cast<size_t>(I)], Error)) {
            Err << "book: " << Error << "\n";
            return 2;
        }
    }

    // Fonts need an application; paper needs no display.
    std::unique_ptr<QGuiApplication> App;
    if (!QCoreApplication::instance()) {
        // The 0 keeps a platform the user has already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Static because QGuiApplication keeps references to the argument count and list for as
        // long as it lives.
        static int Argc = 1;
        static char Name[] = "zelkan-cli";
        static char* Argv[] = {Name, nullptr};
        App = std::make_unique<QGuiApplication>(Argc, Argv);
    }
    const std::filesystem::path Folder = std::filesystem::path(Options.OutputFile).parent_path();
    std::error_code Failed;
    // A bare file name has an empty parent and needs no folder; a folder that already exists is no
    // error.
    if (!Folder.empty()) std::filesystem::create_directories(Folder, Failed);
    // The last seed is inclusive: seed 7 with 3 puzzles reads "seeds 7 to 9". A drawn seed is
    // reported here too.
    const std::string Title = "Zelkan " + std::to_string(Options.Size) + " x " + std::to_string(Options.Size) + ", " +
                              Options.Difficulty + ", seeds " + std::to_string(Seed) + " to " +
                              std::to_string(Seed + static_cast<uint64_t>(Options.Count) - 1);
    std::string Error;
    // When the folder failed, WriteBook is not run and Error stays empty, so the message is taken
    // from Failed instead.
    if (Failed || !WriteBook(Puzzles, Title, Options.OutputFile, Error)) {
        Err << "book: " << (Failed ? "cannot create " + Folder.string() + ": " + Failed.message() : Error) << "\n";
        return 1;
    }
    Out << Options.OutputFile << "\n";
    return 0;
}
