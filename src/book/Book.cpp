/*
 * Draws a puzzle book as an A4 PDF in memory, then hands the bytes to one file write. WriteBook
 * picks the grid from the first puzzle's column count, works out the page total before drawing so
 * that each footer can show it, and runs the same page loop twice: once for the puzzles, once for
 * the solutions. Each page gets its frame first, then a slot per board, which PaintSlot scales to
 * fit. Positions are in device pixels, so resolution and margins have to be set before the
 * writer's size is read.
 */
#include "book/Book.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "platform/FileWriting.h"
#include "platform/Services.h"
#include "platform/qt/GridPainting.h"

namespace {

// Device pixels of the PDF: fine enough that the board's one-pixel lines stay crisp
// when a program pixel is drawn two to four device pixels wide.
constexpr int Resolution = 300;

// A point is 1/72 inch; adding 0.5 before the cut rounds sizes of zero or more to the nearest
// pixel: 13 points give 54.17, so 54.
int PointsToPixels(double Points) { return static_cast<int>(Points * Resolution / 72.0 + 0.5); }

QFont PageFont(double Points, bool Bold) {
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(PointsToPixels(Points));
    F.setBold(Bold);
    return F;
}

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
void PaintSlot(QPainter& Painter, const QRect& Slot, const TBookPuzzle& Puzzle, int Number, bool Solution) {
    const int Gap = Slot.width() / 12;
    const double CaptionPoints = Solution ? 8 : 10;
    const int CaptionHeight = PointsToPixels(CaptionPoints * 1.6);
    const TBoardPicture& Board = Solution ? Puzzle.Solution : Puzzle.Puzzle;
    // The tighter of the two ratios wins, so the board keeps its proportions and fits both ways.
    // With 480 by 600 pixels free and a board of 240 by 240, the ratios are 2 and 2.5 and the
    // scale is 2.
    const double Scale = std::min(static_cast<double>(Slot.width() - Gap) / Board.Width,
                                  static_cast<double>(Slot.height() - Gap - CaptionHeight) / Board.Height);
    const int BoardWidth = static_cast<int>(Board.Width * Scale);
    const int Left = Slot.left() + (Slot.width() - BoardWidth) / 2;
    const int Top = Slot.top() + CaptionHeight;

    Painter.setPen(Qt::black);
    Painter.setFont(PageFont(CaptionPoints, true));
    // As wide as the board itself, so the number lines up with its left edge and the seed with its
    // right.
    const QRect Caption(Left, Slot.top(), BoardWidth, CaptionHeight);
    Painter.drawText(Caption, Qt::AlignLeft | Qt::AlignVCenter, QString::number(Number));
    if (!Solution) {
        Painter.setPen(QColor(110, 110, 110));
        Painter.setFont(PageFont(CaptionPoints - 2, false));
        Painter.drawText(Caption, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("seed %1").arg(static_cast<qulonglong>(Puzzle.Seed)));
    }

    // Without the restore below, the shift and scale would carry over into the next slot and the
    // next page frame.
    Painter.save();
    Painter.translate(Left, Top);
    Painter.scale(Scale, Scale);
    PaintBoard(Board, Painter);
    Painter.restore();
}

}  // namespace

TBookLayout BookLayout(int32_t Size) {
    if (Size <= 5) return {3, 4, 5, 6};
    return {2, 3, 4, 5};
}

bool WriteBook(const std::vector<TBookPuzzle>& Puzzles, const std::string& Title, const std::string& Path,
               std::string& Error) {
    if (Puzzles.empty()) {
        Error = "no puzzles to print";
        return false;
    }
    const TBookLayout Layout = BookLayout(Puzzles.front().Puzzle.Cols);
    const int PerPage = Layout.Columns * Layout.Rows;
    const int PerSolutionPage = Layout.SolutionColumns * Layout.SolutionRows;
    const int Count = static_cast<int>(Puzzles.size());
    // Both divisions round up: 13 puzzles of size 6 take (13 + 5) / 6 = 3 pages, and their
    // solutions (13 + 19) / 20 = 1, so 4 in all.
    const int PuzzlePages = (Count + PerPage - 1) / PerPage;
    const int Pages = PuzzlePages + (Count + PerSolutionPage - 1) / PerSolutionPage;

    // Drawn in memory and written in one checked step: the PDF writer does not report a
    // disk that fills up under it, and a partial book must not be left behind.
    QByteArray Pdf;
    QBuffer Buffer(&Pdf);
    Buffer.open(QIODevice::WriteOnly);
    QPdfWriter Writer(&Buffer);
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

    // Shared by both passes, so the solution pages continue the puzzle pages' numbering.
    int Page = 0;
    auto PaintPages = [&](int Columns, int Rows, bool Solution) {
        const int Slots = Columns * Rows;
        const int Body = G.Height - G.TitleHeight - G.FooterHeight;
        for (int First = 0; First < Count; First += Slots) {
            // The writer starts out on its first page; asking for a new one before anything is
            // drawn would open the book with a blank page.
            if (Page > 0) Writer.newPage();
            ++Page;
            PageFrame(Painter, G, Solution ? PageTitle + QStringLiteral(" - solutions") : PageTitle, Page, Pages);
            for (int I = First; I < std::min(Count, First + Slots); ++I) {
                const int Col = (I - First) % Columns, Row = (I - First) / Columns;
                // Multiplying before dividing keeps the rounding from adding up: a width of 101 in
                // 3 columns starts slots at 0, 33 and 67, not 66.
                const QRect Slot(G.Width * Col / Columns, G.TitleHeight + Body * Row / Rows, G.Width / Columns,
                                 Body / Rows);
                PaintSlot(Painter, Slot, Puzzles[static_cast<size_t>(I)], I + 1, Solution);
            }
        }
    };
    PaintPages(Layout.Columns, Layout.Rows, false);
    PaintPages(Layout.SolutionColumns, Layout.SolutionRows, true);
    // Ending the painter completes the PDF in the buffer, so the bytes are taken only after it.
    if (!Painter.end()) {
        Error = "cannot write " + Path;
        return false;
    }
    std::string Reason;
    if (!WriteWholeFile(Path, std::string(Pdf.constData(), static_cast<size_t>(Pdf.size())), Reason)) {
        Error = "cannot write " + Path + ": " + Reason + ", nothing kept";
        return false;
    }
    return true;
}
