/*
 * Paints the board grid with Qt by translating canvas calls into QPainter calls. PaintGrid and
 * PaintBoard follow one path: PaintGridBackground clips, fills and rules the area, then the cells
 * reaching into it are drawn on top through a temporary TQtCanvasPainter. A live grid draws with
 * its own canvas and OnDrawCell, a board picture with a fresh canvas and DrawBoardCell. Painting
 * and measuring share QtFont and QtText, so measured widths fit the text drawn.
 */
#include "GridPainting.h"

#include <QFontMetrics>
#include <QPen>
#include <QStringDecoder>
#include <algorithm>

QColor QtColor(TColor C) { return QColor(RedOf(C), GreenOf(C), BlueOf(C)); }

QFont QtFont(const TFont& F) {
    QFont Q(QString::fromStdString(F.Name));
    // Qt accepts only pixel sizes above zero, so a zero or negative height becomes 1.
    Q.setPixelSize(std::max(1, F.Height()));
    Q.setBold(F.Bold);
    Q.setUnderline(F.Underline);
    return Q;
}

QString QtText(const std::string& S) {
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes. The bytes 41 E9 therefore fail as UTF-8, and the whole string, not just the bad byte,
    // is read again as Latin-1: "Aé".
    QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString Decoded = Utf8(QByteArrayView(S.data(), static_cast<qsizetype>(S.size())));
    if (!Utf8.hasError()) return Decoded;
    return QString::fromLatin1(S.data(), static_cast<qsizetype>(S.size()));
}

std::string ProgramText(const QString& S) { return S.toStdString(); }

void TQtCanvasPainter::FillRect(const TRect& R, TColor C) {
    // Right and Bottom lie just outside the rectangle, so Left 10 and Right 20 fill the ten pixels
    // 10 to 19.
    Painter.fillRect(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), QtColor(C));
}

void TQtCanvasPainter::Line(int X1, int Y1, int X2, int Y2, TColor C, int Width) {
    // A one-pixel pen leaves out the line's last point, as the desktop's pens do.
    QPen Pen(QtColor(C), std::max(1, Width), Qt::SolidLine, Width > 1 ? Qt::SquareCap : Qt::FlatCap, Qt::MiterJoin);
    Painter.setPen(Pen);
    Painter.setBrush(Qt::NoBrush);
    Painter.drawLine(X1, Y1, X2, Y2);
}

void TQtCanvasPainter::TextOut(int X, int Y, const std::string& Text, const TFont& F,
                               std::optional<TColor> Background) {
    const QFont Font = QtFont(F);
    const QFontMetrics Metrics(Font);
    const QString T = QtText(Text);
    // With a solid brush the text's box is filled first: the text is drawn opaque.
    if (Background) Painter.fillRect(QRect(X, Y, Metrics.horizontalAdvance(T), Metrics.height()), QtColor(*Background));
    Painter.setFont(Font);
    Painter.setPen(QtColor(F.Color));
    // Y is the top of the text but drawText wants the baseline: with Y 5 and an ascent of 12 it
    // draws at 17.
    Painter.drawText(X, Y + Metrics.ascent(), T);
}

int TQtCanvasPainter::TextWidth(const std::string& Text, const TFont& F) {
    return QFontMetrics(QtFont(F)).horizontalAdvance(QtText(Text));
}

int TQtCanvasPainter::TextHeight(const std::string&, const TFont& F) { return QFontMetrics(QtFont(F)).height(); }

int TQtTextMeasure::TextWidth(const std::string& Text, const TFont& F) {
    return QFontMetrics(QtFont(F)).horizontalAdvance(QtText(Text));
}

int TQtTextMeasure::TextHeight(const std::string&, const TFont& F) { return QFontMetrics(QtFont(F)).height(); }

// The single instance has no state and lives until the program ends, so a canvas can keep a
// pointer to it.
TQtTextMeasure& QtTextMeasure() {
    static TQtTextMeasure Measure;
    return Measure;
}

namespace {

QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

void DefaultDrawCell(TStringGrid& Grid, int ACol, int ARow, const TRect& Rect, TGridDrawState State) {
    TCanvas& Canvas = Grid.Canvas;
    // The brush colour stays set on the grid's canvas, so an OnDrawCell handler called after this
    // starts with it.
    Canvas.Brush.Color = (State & gdSelected) ? clMoneyGreen : Grid.Color;
    Canvas.FillRect(Rect);
    Canvas.TextOut(Rect.Left + 2, Rect.Top + 2, Grid.Cells(ACol, ARow));
}

// The grid's own part of the picture: its colour, then the thin lines after every column
// and every row, as far as the cells reach. The cells are painted over the lines, so edges
// drawn on a line stay visible. Gives the area the cells must cover, or an empty one.
template <typename TCellRectOf>
QRect PaintGridBackground(QPainter& Painter, const QRect& Whole, const QRect& Area, TColor Color, int Cols, int Rows,
                          int Line, TCellRectOf CellRect) {
    const QRect Clip = Area.isNull() ? Whole : (Area & Whole);
    if (Clip.isEmpty()) return Clip;
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter.fillRect(Clip, QtColor(Color));
    if (Line > 0 && Cols > 0 && Rows > 0) {
        const TRect Last = CellRect(Cols - 1, Rows - 1);
        const int Across = Last.Right + Line, Down = Last.Bottom + Line;
        const QColor LineColor = QtColor(clSilver);
        for (int C = 0; C < Cols; ++C) Painter.fillRect(QRect(CellRect(C, 0).Right, 0, Line, Down), LineColor);
        for (int R = 0; R < Rows; ++R) Painter.fillRect(QRect(0, CellRect(0, R).Bottom, Across, Line), LineColor);
    }
    return Clip;
}

// A cell's pens reach two pixels past its rectangle.
bool CellReaches(const TRect& Rect, const QRect& Clip) { return ToQRect(Rect).adjusted(-2, -2, 2, 2).intersects(Clip); }

}  // namespace

void PaintGrid(TStringGrid& Grid, QPainter& Painter, const QRect& Area, bool Focused) {
    // The render hints, pen, brush and font changed below would otherwise stay on the caller's
    // painter.
    Painter.save();
    const QRect Clip =
        PaintGridBackground(Painter, QRect(0, 0, Grid.Width(), Grid.Height()), Area, Grid.Color, Grid.ColCount(),
                            Grid.RowCount(), Grid.GridLineWidth, [&](int C, int R) { return Grid.CellRect(C, R); });
    if (!Clip.isEmpty()) {
        TQtCanvasPainter CanvasPainter(Painter);
        // CanvasPainter dies with this block, so the grid's canvas must get its earlier painter
        // back before then.
        TCanvasPainter* Previous = Grid.Canvas.Painter;
        Grid.Canvas.Painter = &CanvasPainter;
        for (int R = 0; R < Grid.RowCount(); ++R) {
            for (int C = 0; C < Grid.ColCount(); ++C) {
                const TRect Rect = Grid.CellRect(C, R);
                // The background has wiped all of Clip, so neighbours whose edges reach into it
                // are painted again as well. A cell with Right 20 is painted for a Clip starting
                // at x 21, but not at 22.
                if (!CellReaches(Rect, Clip)) continue;
                TGridDrawState State = 0;
                if (C == Grid.Col() && R == Grid.Row()) State = gdSelected | (Focused ? gdFocused : 0);
                if (Grid.DefaultDrawing) DefaultDrawCell(Grid, C, R, Rect, State);
                // Runs after the default drawing, so the handler paints over it.
                if (Grid.OnDrawCell) RunGuarded([&] { Grid.OnDrawCell(&Grid, C, R, Rect, State); });
            }
        }
        Grid.Canvas.Painter = Previous;
    }
    Painter.restore();
}

void PaintBoard(const TBoardPicture& Board, QPainter& Painter, const QRect& Area) {
    Painter.save();
    const QRect Clip =
        PaintGridBackground(Painter, QRect(0, 0, Board.Width, Board.Height), Area, Board.Color, Board.Cols, Board.Rows,
                            Board.LineWidth, [&](int C, int R) { return Board.At(C, R).Rect; });
    if (!Clip.isEmpty()) {
        TQtCanvasPainter CanvasPainter(Painter);
        // A canvas of its own leaves no shared state to put back, unlike in PaintGrid.
        TCanvas Canvas;
        Canvas.Font.Name = "Arial";
        Canvas.Painter = &CanvasPainter;
        for (int R = 0; R < Board.Rows; ++R)
            for (int C = 0; C < Board.Cols; ++C)
                if (CellReaches(Board.At(C, R).Rect, Clip)) DrawBoardCell(Canvas, Board.Drawing(C, R));
    }
    Painter.restore();
}

QImage RenderBoard(const TBoardPicture& Board) {
    // An image without width or height is null and cannot be painted on, so an empty board gives
    // at least one pixel in its own colour.
    QImage Image(std::max(1, Board.Width), std::max(1, Board.Height), QImage::Format_RGB32);
    Image.fill(QtColor(Board.Color));
    QPainter Painter(&Image);
    PaintBoard(Board, Painter);
    return Image;
}

// Calls the live grid's OnDrawCell like a window repaint does, but with Focused left false, so the
// current cell shows as selected without gdFocused.
QImage RenderGrid(TStringGrid& Grid) {
    QImage Image(std::max(1, Grid.Width()), std::max(1, Grid.Height()), QImage::Format_RGB32);
    Image.fill(QtColor(Grid.Color));
    QPainter Painter(&Image);
    PaintGrid(Grid, Painter);
    return Image;
}
