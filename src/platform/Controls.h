// The controls of the platform layer. A control is a plain object that keeps its own
// state; the program reads and writes only that. A face, when attached, is told of every
// change (TFace::ControlChanged) and feeds the user's input back as the control's events.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Services.h"

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// Colours as 0x00BBGGRR, the way the window's colour constants are written.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clBtnFace = 0xF0F0F0;
constexpr TColor clSilver = 0xC0C0C0;
constexpr uint8_t RedOf(TColor C) { return C & 0xFF; }
constexpr uint8_t GreenOf(TColor C) { return (C >> 8) & 0xFF; }
constexpr uint8_t BlueOf(TColor C) { return (C >> 16) & 0xFF; }

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Which part of a control's state changed, for the face.
enum TChange : int {
    chGeometry = 1,
    chVisible = 2,
    chText = 4,       // caption, button text, memo text, a grid cell
    chStructure = 8,  // grid size, memo cleared or replaced
    chSelection = 16,
    chFont = 32,
    chAppend = 64,  // memo lines appended
    chFocus = 128,
    chRepaint = 256,
};

// Font sizes are points; a face turns them into pixels at PixelsPerInch.
constexpr int PixelsPerInch = 120;

struct TFont {
    std::string Name = "Arial";
    int Size = 9;         // points
    int PixelHeight = 0;  // when not 0, the size was given as a character height in pixels
    TColor Color = clBlack;
    bool Bold = false;
    bool Underline = false;
    // Character height in pixels.
    int Height() const { return PixelHeight ? PixelHeight : (Size * PixelsPerInch + 36) / 72; }
    void SetHeight(int Pixels) { PixelHeight = Pixels; }
};

// How a control follows its parent's size: alBottom keeps it along the bottom edge at
// full width, alClient gives it what the docked controls leave.
enum TAlign : int { alNone, alBottom, alClient };

class TControl : public TObject {
public:
    explicit TControl(TControl* AParent = nullptr) : Parent(AParent) {}

    std::string Name;
    TControl* Parent;
    TFont Font;
    TColor Color = clBtnFace;
    TAlign Align = alNone;
    TCursor Cursor = TCursor::crDefault;
    bool TabStop = false;

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Visible() const { return FVisible; }
    void SetBounds(int L, int T, int W, int H);
    void SetWidth(int W);
    void SetHeight(int H);
    void SetVisible(bool V);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void FontChanged() { Changed(chFont); }

protected:
    void Changed(int What);
    // One grid cell's text changed (a face repaints just that cell).
    void CellChanged(int ACol, int ARow);

private:
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TLabel : public TControl {
public:
    using TControl::TControl;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& S);

private:
    std::string FCaption;
};

class TStaticText : public TLabel {
public:
    using TLabel::TLabel;
    enum TAlignment { taLeftJustify, taCenter } Alignment = taLeftJustify;
    TNotifyEvent OnClick;
    // A click, as the face raises it.
    void Click();
};

class TButton : public TLabel {
public:
    using TLabel::TLabel;
    TNotifyEvent OnClick;
    void Click();
};

class TCheckBox : public TLabel {
public:
    using TLabel::TLabel;
    bool Checked() const { return FChecked; }
    void SetChecked(bool C);

private:
    bool FChecked = false;
};

class TPanel : public TControl {
public:
    using TControl::TControl;
};

// A text split at its line breaks (CR LF, LF or a lone CR); a text that ends in a line
// break has no empty last line.
std::vector<std::string> SplitLines(const std::string& Text);

// The memo's lines. Appends are cheap and the face takes them in bulk.
class TStrings {
public:
    explicit TStrings(TControl& AOwner) : Owner(AOwner) {}
    int Count() const { return static_cast<int>(Items.size()); }
    const std::string& operator[](int I) const { return Items.at(static_cast<size_t>(I)); }
    void Add(const std::string& S);
    void AddStrings(const std::vector<std::string>& More);
    void AddStrings(std::vector<std::string>&& More);
    void Clear();
    // Lines joined, each followed by CR LF.
    std::string Text() const;
    // Replaces every line: the text is split at CR LF, LF and lone CR; a text that ends
    // in a line break has no empty last line.
    void SetText(const std::string& S);
    const std::vector<std::string>& Items_() const { return Items; }
    // Index of the first line not yet taken by the face since the last structural change.
    size_t FacePending = 0;

private:
    void Notify(int What);
    TControl& Owner;
    std::vector<std::string> Items;
    friend class TMemo;
};

class TMemo : public TControl {
public:
    explicit TMemo(TControl* AParent = nullptr) : TControl(AParent), Lines(*this) { Color = clWhite; }
    TStrings Lines;
    bool WordWrap = false;
    bool ReadOnly = false;
    bool VerticalScrollBar = false;
    std::string Text() const { return Lines.Text(); }
    void SetText(const std::string& S) { Lines.SetText(S); }
    void Clear() { Lines.Clear(); }
    void SetWordWrap(bool W);
    // Edits made by the user in the face's widget.
    void UserEdited(const std::string& NewText);

private:
    friend class TStrings;
    void LinesChanged(int What) { Changed(What); }
};

// Text drawing measures, supplied by a face. The headless measure is fixed (see
// HeadlessMetrics) so tests and tools agree on every offset without a font.
class TCanvasPainter {
public:
    virtual ~TCanvasPainter() = default;
    virtual void FillRect(const TRect& R, TColor C) = 0;
    virtual void Line(int X1, int Y1, int X2, int Y2, TColor C, int Width) = 0;
    // Background: the colour the text's box is filled with first; none draws the text alone.
    virtual void TextOut(int X, int Y, const std::string& Text, const TFont& F, std::optional<TColor> Background) = 0;
    virtual int TextWidth(const std::string& Text, const TFont& F) = 0;
    virtual int TextHeight(const std::string& Text, const TFont& F) = 0;
};

// The measure used when no face paints: an Arial-like fixed metric. A character is
// 0.556 of the pixel size wide (the width of Arial's digits) and a line 1.15 of it high.
int HeadlessTextWidth(const std::string& Text, const TFont& F);
int HeadlessTextHeight(const std::string& Text, const TFont& F);

// bsClear: text is drawn without filling its box (fills still use the colour).
enum TBrushStyle : int { bsSolid, bsClear };
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

class TCanvas {
public:
    TBrush Brush;
    TPen Pen;
    TFont Font;
    void FillRect(const TRect& R);
    void TextOut(int X, int Y, const std::string& Text);
    int TextWidth(const std::string& Text);
    int TextHeight(const std::string& Text);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    int PenX() const { return FPenX; }
    int PenY() const { return FPenY; }

    // The painter in use while a face paints; nullptr otherwise (drawing is then dropped).
    TCanvasPainter* Painter = nullptr;
    // Measures text when nothing paints: set by a face that has real fonts; without one
    // the headless metric is used.
    TCanvasPainter* Measurer = nullptr;

private:
    int FPenX = 0, FPenY = 0;
};

enum TGridDrawStateItem : int { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = int;

using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

class TStringGrid : public TControl {
public:
    explicit TStringGrid(TControl* AParent = nullptr) : TControl(AParent) { Color = clWhite; }

    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    void SetColCount(int N);
    void SetRowCount(int N);

    // Cell texts, column first. Reading outside the grid gives an empty text; writing
    // outside it is an error, as on the desktop platform's grid.
    const std::string& Cells(int ACol, int ARow) const;
    void SetCell(int ACol, int ARow, const std::string& S);

    int Col() const { return FCol; }
    int Row() const { return FRow; }
    // Moving the current cell outside the grid throws "Grid index out of range".
    void SetCol(int C);
    void SetRow(int R);

    int DefaultColWidth = 64;
    int DefaultRowHeight = 24;
    int GridLineWidth = 1;
    int FixedRows = 0;
    int FixedCols = 0;
    bool DefaultDrawing = true;
    int ColWidths(int) const { return DefaultColWidth; }
    int RowHeights(int) const { return DefaultRowHeight; }
    // Rows shown in full: a row counts when it and the grid line above it fit; the line
    // below the last row does not count.
    int VisibleRowCount() const;
    // The rectangle of a cell in the grid's pixels; Right and Bottom lie on the grid
    // line that follows the cell.
    TRect CellRect(int ACol, int ARow) const;

    TCanvas Canvas;
    TDrawCellEvent OnDrawCell;
    TKeyPressEvent OnKeyPress;

    void SetFocus();
    bool Focused() const { return FFocused; }
    void Repaint() { Changed(chRepaint); }
    // Paints the parts that wait for painting at once.
    void Update();

    // A character key typed while the grid has the focus, as the face raises it.
    void KeyPress(char Key);
    // A cell chosen by the user (mouse or arrow keys), as the face raises it.
    void SelectCell(int ACol, int ARow);

private:
    int FColCount = 5, FRowCount = 5;
    int FCol = 0, FRow = 0;
    bool FFocused = false;
    std::vector<std::string> FCells = std::vector<std::string>(25);
};

class TOpenDialog : public TObject {
public:
    std::string DefaultExt;
    std::string Filter;
    int FilterIndex = 1;
    std::string InitialDir;
    std::string FileName;
    // Shows the dialog modally; true when a file was confirmed, its path in FileName.
    bool Execute();
};

class TForm : public TControl {
public:
    TForm() : TControl(nullptr) {}
    std::string Caption;
    int ClientWidth = 0, ClientHeight = 0;
    bool ScreenCenter = false;
    TNotifyEvent OnActivate;
    // The window became the application's focused window, as the face raises it.
    void Activate();
    // The controls in the order of the Tab key.
    std::vector<TControl*> TabList;
    std::vector<TControl*> AllControls;
};
