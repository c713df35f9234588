#include "GuiSupport.h"
#include "platform/qt/GridPainting.h"

namespace {

// The cells of the default case that carry a cage label.
const QPoint LabelCells[] = {{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 2}, {0, 3}, {2, 3}};

bool HasLabel(int C, int R) {
    for (QPoint P : LabelCells)
        if (P == QPoint(C, R)) return true;
    return false;
}

QRect LabelArea(const TRect& R) { return QRect(R.Left + 3, R.Top + 3, 22, 14); }
// Below the label, where only the value's digit has ink.
QRect DigitArea(const TForm1& F, const TRect& R) { return QRect(R.Left + F.TextOffsetX, R.Top + 20, 12, 13); }

}  // namespace

TEST_F(TGuiTest, DefaultCaseIsDrawnFromItsCellTexts) {
    Start();
    TStringGrid& G = Form->BoardGrid;
    ASSERT_EQ(G.ColCount(), 4);
    const QImage Img = GrabGrid();
    const int H = G.Height();
    ASSERT_EQ(Img.size(), QSize(G.Width(), H));
    ASSERT_EQ(G.CellRect(3, 3).Bottom, H);

    for (int R = 0; R < 4; ++R) {
        for (int C = 0; C < 4; ++C) {
            SCOPED_TRACE(testing::Message() << "cell " << C << "," << R);
            const TRect Rect = G.CellRect(C, R);
            const QRgb Inside = Img.pixel(Rect.Left + 42, Rect.Top + 42);
            if (C == 0 && R == 0)
                EXPECT_TRUE(IsMoneyGreen(Inside));
            else
                EXPECT_TRUE(IsWhite(Inside));
            const int Ink = InkIn(Img, LabelArea(Rect));
            if (HasLabel(C, R))
                EXPECT_GT(Ink, 10);
            else
                EXPECT_EQ(Ink, 0);
            EXPECT_EQ(InkIn(Img, DigitArea(*Form, Rect)), 0);
        }
    }
    for (int I = 0; I < 4; ++I) {
        SCOPED_TRACE(I);
        const TRect Row = G.CellRect(0, I), Last = G.CellRect(3, I), Col = G.CellRect(I, 0);
        const int Y = Row.Top + 24, X = Col.Left + 24;
        for (int Px : {0, 1, 2}) EXPECT_TRUE(IsRed(Img.pixel(Px, Y))) << "left border x " << Px;
        for (int Px : {Last.Right - 2, Last.Right - 1, Last.Right})
            EXPECT_TRUE(IsRed(Img.pixel(Px, Y))) << "right border x " << Px;
        for (int Py : {0, 1, 2}) EXPECT_TRUE(IsRed(Img.pixel(X, Py))) << "top border y " << Py;
        for (int Py : {H - 3, H - 2, H - 1}) EXPECT_TRUE(IsRed(Img.pixel(X, Py))) << "bottom border y " << Py;
    }
    // Inside a cage the thin grid line shows; between cages both cells' edges meet on it.
    EXPECT_EQ(Img.pixel(G.CellRect(0, 0).Right, 24), qRgb(192, 192, 192));
    for (int Px : {96, 97, 98}) EXPECT_TRUE(IsRed(Img.pixel(Px, 24))) << Px;
}

TEST_F(TGuiTest, DigitOffsetsAreMeasuredInTheRealFontAtTwelvePoints) {
    Start();
    // 12 points at 120 pixels per inch: a 20-pixel Arial, which is Liberation Sans here.
    QFont Twelve("Arial");
    Twelve.setPixelSize(20);
    const QFontMetrics Metrics(Twelve);
    EXPECT_EQ(Form->TextOffsetX, (48 - Metrics.horizontalAdvance("8")) / 2);
    EXPECT_EQ(Form->TextOffsetY, (48 - Metrics.height()) / 2);
}

TEST_F(TGuiTest, ExportedPaintingMatchesTheWidget) {
    Start();
    Form->BoardGrid.SetCell(1, 2, "3" + Form->BoardGrid.Cells(1, 2).substr(1));
    EXPECT_EQ(RenderGrid(Form->BoardGrid).convertToFormat(QImage::Format_RGB32), GrabGrid());
}

namespace {

struct TCellCase {
    const char* Text;
    bool Selected;
    bool Top, Right, Bottom, Left;
    bool Label, Digit;
};

// A 4 x 4 board without cages; the cell under test is (1,1), away from every border.
struct TBareBoard {
    TForm1 F;
    TBareBoard() {
        F.InitBoard(4);
        F.BoardGrid.SetCol(3);
        F.BoardGrid.SetRow(3);
    }
};

}  // namespace

TEST(BoardDrawing, CellIsDrawnAsItsTextReads) {
    const TCellCase Cases[] = {
        {"", false, false, false, false, false, false, false},
        {"3", false, false, false, false, false, false, true},
        {" 1111", false, true, true, true, true, false, false},
        {" 1111", true, true, true, true, true, false, false},
        {"21010", false, true, false, true, false, false, true},
        {" 0101+12", false, false, true, false, true, true, false},
        {"40000x60", true, false, false, false, false, true, true},
        {" 1", false, true, false, false, false, false, false},
        {" 2222", false, false, false, false, false, false, false},
    };
    for (const TCellCase& K : Cases) {
        SCOPED_TRACE(testing::Message() << '"' << K.Text << "\" selected " << K.Selected);
        TBareBoard B;
        TStringGrid& G = B.F.BoardGrid;
        G.SetCell(1, 1, K.Text);
        if (K.Selected) {
            G.SetCol(1);
            G.SetRow(1);
        }
        const QImage Img = RenderGrid(G).convertToFormat(QImage::Format_RGB32);
        const TRect R = G.CellRect(1, 1);
        const QRgb Inside = Img.pixel(R.Left + 42, R.Top + 42);
        EXPECT_TRUE(K.Selected ? IsMoneyGreen(Inside) : IsWhite(Inside));
        EXPECT_EQ(IsRed(Img.pixel(R.Left + 24, R.Top)), K.Top);
        EXPECT_EQ(IsRed(Img.pixel(R.Right - 1, R.Top + 24)), K.Right);
        EXPECT_EQ(IsRed(Img.pixel(R.Left + 24, R.Bottom - 1)), K.Bottom);
        EXPECT_EQ(IsRed(Img.pixel(R.Left, R.Top + 24)), K.Left);
        EXPECT_EQ(InkIn(Img, LabelArea(R)) > 10, K.Label);
        EXPECT_EQ(InkIn(Img, DigitArea(B.F, R)) > 10, K.Digit);
        // An inner edge is the pen alone: two pixels on the line, nothing further in.
        if (K.Left) {
            EXPECT_FALSE(IsRed(Img.pixel(R.Left + 1, R.Top + 24)));
        }
        if (K.Right) {
            EXPECT_FALSE(IsRed(Img.pixel(R.Right - 2, R.Top + 24)));
        }
    }
}

TEST(BoardDrawing, EdgesOnTheOuterBorderGetASecondLineInside) {
    TBareBoard B;
    TStringGrid& G = B.F.BoardGrid;
    for (int I = 0; I < 4; ++I) {
        G.SetCell(0, I, " 0001");
        G.SetCell(3, I, " 0100");
        G.SetCell(I, 3, I == 0 ? " 0011" : (I == 3 ? " 0110" : " 0010"));
    }
    const int H = G.Height();
    ASSERT_EQ(G.CellRect(0, 3).Bottom, H);
    const TRect Last = G.CellRect(3, 1);
    QImage Img = RenderGrid(G).convertToFormat(QImage::Format_RGB32);
    for (int X : {0, 1, 2}) EXPECT_TRUE(IsRed(Img.pixel(X, 73))) << X;
    EXPECT_FALSE(IsRed(Img.pixel(3, 73)));
    for (int X : {Last.Right - 2, Last.Right - 1, Last.Right}) EXPECT_TRUE(IsRed(Img.pixel(X, 73))) << X;
    EXPECT_FALSE(IsRed(Img.pixel(Last.Right - 3, 73)));
    for (int Y : {H - 3, H - 2, H - 1}) EXPECT_TRUE(IsRed(Img.pixel(73, Y))) << Y;
    EXPECT_FALSE(IsRed(Img.pixel(73, H - 4)));

    // A grid taller than its last row: the bottom edge is the pen alone.
    G.SetHeight(H + 4);
    Img = RenderGrid(G).convertToFormat(QImage::Format_RGB32);
    for (int Y : {H - 1, H}) EXPECT_TRUE(IsRed(Img.pixel(73, Y))) << Y;
    for (int Y : {H - 3, H - 2}) EXPECT_TRUE(IsWhite(Img.pixel(73, Y))) << Y;
}

// The value is drawn over the label without a box of its own: every pixel of the label
// stays as it was (the digit's box reached up into the label and wiped its lower part, so
// "12x" read "12v"). Drawn in the window, on a cell away from the current one.
TEST_F(TGuiTest, ValueLeavesTheLabelWhole) {
    Start();
    TStringGrid& G = Form->BoardGrid;
    const struct {
        const char* Label;  // as the cell text holds it: operator, then target
        char Value;
    } Cases[] = {{"x12", '4'}, {"x192", '8'}, {"+7", '1'}, {"/2", '3'}};
    for (const auto& K : Cases) {
        SCOPED_TRACE(K.Label);
        G.SetCell(1, 1, std::string(" 1111") + K.Label);
        const QImage Bare = GrabGrid();
        G.SetCell(1, 1, std::string(1, K.Value) + "1111" + K.Label);
        const QImage Valued = GrabGrid();
        const TRect R = G.CellRect(1, 1);
        int LabelInk = 0, Lost = 0;
        for (int Y = R.Top + 2; Y < R.Bottom - 2; ++Y)
            for (int X = R.Left + 2; X < R.Right - 2; ++X) {
                if (IsWhite(Bare.pixel(X, Y)) || IsRed(Bare.pixel(X, Y))) continue;
                ++LabelInk;
                // The digit may add ink over the label, never take any away.
                Lost += qGray(Valued.pixel(X, Y)) > qGray(Bare.pixel(X, Y));
            }
        EXPECT_GT(LabelInk, 20);
        EXPECT_EQ(Lost, 0);
        EXPECT_GT(InkIn(Valued, DigitArea(*Form, R)), 10);
    }
}
