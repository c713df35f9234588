// The board grid's painting on a QPainter, shared by the window's grid widget and by
// everything that draws the board into an image or a page. A QGuiApplication must
// exist (fonts come from it); the offscreen platform is enough.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <optional>
#include <string>

#include "drawing/BoardDrawing.h"
#include "platform/Controls.h"

QColor QtColor(TColor C);
// Sizes become pixel sizes (TFont::Height), so a board looks the same on every screen.
QFont QtFont(const TFont& F);
// The program's texts are bytes: valid UTF-8 shows as such, anything else byte by byte as
// Latin-1, so every byte of a case file shows as some character.
QString QtText(const std::string& S);
std::string ProgramText(const QString& S);

// A TCanvas painting through a QPainter. Lines use the GDI pen geometry: a pen of even
// width straddles the line's coordinate, and its ends are square so that the edges of
// neighbouring cells meet across the grid line between them.
class TQtCanvasPainter final : public TCanvasPainter {
public:
    explicit TQtCanvasPainter(QPainter& APainter) : Painter(APainter) {}
    void FillRect(const TRect& R, TColor C) override;
    void Line(int X1, int Y1, int X2, int Y2, TColor C, int Width) override;
    void TextOut(int X, int Y, const std::string& Text, const TFont& F, std::optional<TColor> Background) override;
    int TextWidth(const std::string& Text, const TFont& F) override;
    int TextHeight(const std::string& Text, const TFont& F) override;

private:
    QPainter& Painter;
};

// Measures text in the real fonts without painting: what a grid's canvas uses for its
// measures while the Qt face shows it.
class TQtTextMeasure final : public TCanvasPainter {
public:
    void FillRect(const TRect&, TColor) override {}
    void Line(int, int, int, int, TColor, int) override {}
    void TextOut(int, int, const std::string&, const TFont&, std::optional<TColor>) override {}
    int TextWidth(const std::string& Text, const TFont& F) override;
    int TextHeight(const std::string& Text, const TFont& F) override;
};
TQtTextMeasure& QtTextMeasure();

// Paints the grid at the painter's origin as the window shows it: background, grid lines,
// then every cell through the default drawing (when on) and OnDrawCell. Area limits the
// cells painted to those that reach into it (a null rectangle: all of them). The current
// cell is drawn gdSelected, and also gdFocused when Focused.
void PaintGrid(TStringGrid& Grid, QPainter& Painter, const QRect& Area = QRect(), bool Focused = false);

// The grid drawn into an image of the grid's size.
QImage RenderGrid(TStringGrid& Grid);

// A board's picture painted at the painter's origin, as its grid would paint it (the grid
// lines, then every cell through DrawBoardCell), and into an image of its size. Fonts
// come from the program's Arial, as on the board.
void PaintBoard(const TBoardPicture& Board, QPainter& Painter, const QRect& Area = QRect());
QImage RenderBoard(const TBoardPicture& Board);
