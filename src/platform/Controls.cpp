/*
 * Keeps the state of the window's controls and tells the current face, if there is one, what has
 * changed. Setters store the new value first and then notify through Changed or CellChanged, so
 * the face is called with the new state in place; without a face the state changes just the same.
 * In the other direction, user actions such as clicks and keys run the handlers set on a control
 * through RunGuarded. The canvas draws through its Painter, and tracks its pen and measures text
 * even when it has none.
 */
#include "Controls.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Face.h"

void TControl::Changed(int What) {
    if (TFace* F = CurrentFace()) F->ControlChanged(*this, What);
}

// Falls back to a text change of the whole control, dropping the column and row.
void TFace::CellChanged(TControl& Control, int, int) { ControlChanged(Control, chText); }

void TControl::CellChanged(int ACol, int ARow) {
    if (TFace* F = CurrentFace()) F->CellChanged(*this, ACol, ARow);
}

void TControl::SetBounds(int L, int T, int W, int H) {
    FLeft = L;
    FTop = T;
    FWidth = W;
    FHeight = H;
    Changed(chGeometry);
}

void TControl::SetWidth(int W) {
    FWidth = W;
    Changed(chGeometry);
}

void TControl::SetHeight(int H) {
    FHeight = H;
    Changed(chGeometry);
}

void TControl::SetVisible(bool V) {
    // Setting the same value again sends nothing, unlike the geometry setters, which notify each
    // time.
    if (FVisible == V) return;
    FVisible = V;
    Changed(chVisible);
}

void TLabel::SetCaption(const std::string& S) {
    FCaption = S;
    Changed(chText);
}

void TStaticText::Click() {
    if (OnClick) RunGuarded([&] { OnClick(this); });
}

void TButton::Click() {
    if (OnClick) RunGuarded([&] { OnClick(this); });
}

void TCheckBox::SetChecked(bool C) {
    if (FChecked == C) return;
    FChecked = C;
    Changed(chText);
}

// ---- memo lines

void TStrings::Notify(int What) {
    // A structural change voids the line count that UserEdited left here; an append lets it stand.
    if (What & chStructure) FacePending = 0;
    // The cast is unchecked, so Owner must be a TMemo.
    static_cast<TMemo&>(Owner).LinesChanged(What);
}

void TStrings::Add(const std::string& S) {
    Items.push_back(S);
    Notify(chAppend);
}

void TStrings::AddStrings(const std::vector<std::string>& More) {
    if (More.empty()) return;
    Items.insert(Items.end(), More.begin(), More.end());
    Notify(chAppend);
}

void TStrings::AddStrings(std::vector<std::string>&& More) {
    if (More.empty()) return;
    if (Items.empty()) {
        Items = std::move(More);
    } else {
        Items.reserve(Items.size() + More.size());
        std::move(More.begin(), More.end(), std::back_inserter(Items));
    }
    // Moving the strings one by one leaves More at its old length, so it is cleared to hand the
    // caller an empty vector either way.
    More.clear();
    Notify(chAppend);
}

void TStrings::Clear() {
    Items.clear();
    Notify(chStructure);
}

std::string TStrings::Text() const {
    size_t Total = 0;
    // Two more bytes for each line's CR LF: lines "a" and "bc" need 3 + 4 = 7.
    for (const auto& S : Items) Total += S.size() + 2;
    std::string Out;
    Out.reserve(Total);
    for (const auto& S : Items) {
        Out += S;
        Out += "\r\n";
    }
    return Out;
}

// CR LF, a lone CR and a lone LF each end one line, and a last line without an end counts if it is
// not empty. "a\r\n\nb" gives "a", "" and "b", while "a\n" gives just "a".
std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> Lines;
    std::string Line;
    for (size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C == '\r' || C == '\n') {
            Lines.push_back(Line);
            Line.clear();
            if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
        } else {
            Line += C;
        }
    }
    if (!Line.empty()) Lines.push_back(Line);
    return Lines;
}

void TStrings::SetText(const std::string& S) {
    Items = SplitLines(S);
    Notify(chStructure);
}

void TMemo::SetWordWrap(bool W) {
    WordWrap = W;
    Changed(chGeometry);
}

// Items is written without Notify, so the face is not told of the text it has just handed over.
void TMemo::UserEdited(const std::string& NewText) {
    // The face already shows the edit; only the state follows it.
    Lines.Items = SplitLines(NewText);
    Lines.FacePending = Lines.Items.size();
}

// ---- canvas

int HeadlessTextWidth(const std::string& Text, const TFont& F) {
    // Counts bytes, not characters, so a two-byte UTF-8 letter is twice as wide as an ASCII one.
    // Ten bytes at height 20 give 200 * 0.556 = 111.2, rounded to 111.
    return static_cast<int>(std::lround(static_cast<double>(Text.size() * static_cast<size_t>(F.Height())) * 0.556));
}

// The text is ignored, so the result is one line's height: 20 gives 23.
int HeadlessTextHeight(const std::string&, const TFont& F) { return static_cast<int>(std::lround(F.Height() * 1.15)); }

void TCanvas::FillRect(const TRect& R) {
    if (Painter) Painter->FillRect(R, Brush.Color);
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (Painter) Painter->TextOut(X, Y, Text, Font, Brush.Style == bsClear ? std::nullopt : std::optional(Brush.Color));
    // The pen moves to the text's right end with or without a Painter, so a LineTo that follows
    // starts there.
    FPenX = X + TextWidth(Text);
    FPenY = Y;
}

int TCanvas::TextWidth(const std::string& Text) {
    // The Painter measures when there is one, so widths match what it draws; the estimate serves
    // only when there is no Measurer either.
    if (TCanvasPainter* P = Painter ? Painter : Measurer) return P->TextWidth(Text, Font);
    return HeadlessTextWidth(Text, Font);
}

int TCanvas::TextHeight(const std::string& Text) {
    if (TCanvasPainter* P = Painter ? Painter : Measurer) return P->TextHeight(Text, Font);
    return HeadlessTextHeight(Text, Font);
}

void TCanvas::MoveTo(int X, int Y) {
    FPenX = X;
    FPenY = Y;
}

void TCanvas::LineTo(int X, int Y) {
    if (Painter) Painter->Line(FPenX, FPenY, X, Y, Pen.Color, Pen.Width);
    FPenX = X;
    FPenY = Y;
}

// ---- string grid

static const std::string EmptyText;

namespace {
// The cells are kept row by row; callers have checked the column and row.
size_t CellIndex(int Col, int Row, int ColCount) {
    return static_cast<size_t>(Row) * static_cast<size_t>(ColCount) + static_cast<size_t>(Col);
}
}  // namespace

void TStringGrid::SetColCount(int N) {
    // At least one column stays, so the clamped FCol below cannot become negative.
    if (N < 1) N = 1;
    if (N == FColCount) return;
    std::vector<std::string> Fresh(static_cast<size_t>(N) * static_cast<size_t>(FRowCount));
    // A cell's index depends on the column count, so each kept cell has to move: from 3 to 4
    // columns, the first cell of row 1 goes from index 3 to 4. FColCount must hold the old count
    // until the loop is done.
    for (int R = 0; R < FRowCount; ++R)
        for (int C = 0; C < std::min(N, FColCount); ++C)
            Fresh[CellIndex(C, R, N)] = std::move(FCells[CellIndex(C, R, FColCount)]);
    FCells = std::move(Fresh);
    FColCount = N;
    if (FCol >= N) FCol = N - 1;
    Changed(chStructure);
}

void TStringGrid::SetRowCount(int N) {
    if (N < 1) N = 1;
    if (N == FRowCount) return;
    // Rows lie one after another, so a resize adds blank rows at the end or drops the last ones,
    // and kept cells stay where they are.
    FCells.resize(static_cast<size_t>(N) * static_cast<size_t>(FColCount));
    FRowCount = N;
    if (FRow >= N) FRow = N - 1;
    Changed(chStructure);
}

const std::string& TStringGrid::Cells(int ACol, int ARow) const {
    // Reading off the grid gives a shared empty text that outlives the call, while SetCell throws
    // for the same position.
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) return EmptyText;
    return FCells[CellIndex(ACol, ARow, FColCount)];
}

void TStringGrid::SetCell(int ACol, int ARow, const std::string& S) {
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
        throw std::out_of_range("Grid index out of range");
    FCells[CellIndex(ACol, ARow, FColCount)] = S;
    CellChanged(ACol, ARow);
}

void TStringGrid::SetCol(int C) {
    if (C < 0 || C >= FColCount) throw std::out_of_range("Grid index out of range");
    if (C == FCol) return;
    FCol = C;
    Changed(chSelection);
}

void TStringGrid::SetRow(int R) {
    if (R < 0 || R >= FRowCount) throw std::out_of_range("Grid index out of range");
    if (R == FRow) return;
    FRow = R;
    Changed(chSelection);
}

int TStringGrid::VisibleRowCount() const {
    // The first row needs no line above it: the grid has no border of its own.
    int Shown = 0;
    int Bottom = 0;
    for (int R = FixedRows; R < FRowCount; ++R) {
        if (R > FixedRows) Bottom += GridLineWidth;
        Bottom += RowHeights(R);
        // A row cut by the lower edge does not count, one that ends right on it does. Rows of 24
        // with lines of 1 end at 24, 49, 74, 99 and 124, so a height of 100 shows four.
        if (Bottom > Height()) break;
        ++Shown;
    }
    return Shown;
}

TRect TStringGrid::CellRect(int ACol, int ARow) const {
    TRect R;
    R.Left = ACol * (DefaultColWidth + GridLineWidth);
    R.Top = ARow * (DefaultRowHeight + GridLineWidth);
    // Right and Bottom are where the grid line begins: with columns of 30 and lines of 1, column 2
    // runs from 62 to 92.
    R.Right = R.Left + DefaultColWidth;
    R.Bottom = R.Top + DefaultRowHeight;
    return R;
}

void TStringGrid::SetFocus() {
    FFocused = true;
    Changed(chFocus);
}

void TStringGrid::Update() {
    if (TFace* F = CurrentFace()) F->PaintNow(*this);
}

void TStringGrid::KeyPress(char Key) {
    if (OnKeyPress) RunGuarded([&] { OnKeyPress(this, Key); });
}

void TStringGrid::SelectCell(int ACol, int ARow) {
    // Off the grid this does nothing, where SetCol and SetRow throw. It moves both under a single
    // notice, sent even if the cell was already selected.
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) return;
    FCol = ACol;
    FRow = ARow;
    Changed(chSelection);
}

// ---- dialog and form

bool TOpenDialog::Execute() {
    TFace* F = CurrentFace();
    // Without a face no dialog can be shown, and the caller gets false.
    return F ? F->ExecuteOpenDialog(*this) : false;
}

void TForm::Activate() {
    if (OnActivate) RunGuarded([&] { OnActivate(this); });
}
