#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliWindow.h"
#include "cli/Commands.h"
#include "cli/GuiApplication.h"
#include "platform/qt/GridPainting.h"
#include "support/TestSupport.h"

namespace {

struct TRendered {
    int Status;
    std::string Err;
    QImage Image;
};

TRendered Render(const std::string& Case, bool Solution, const TTempDir& D) {
    const std::string Png = D.Dir() + "board.png";
    std::ostringstream Out, Err;
    const int Status = zkcli::RunRender({Case, Png, Solution}, Out, Err);
    return {Status, Err.str(), QImage(QString::fromStdString(Png))};
}

// Pixels of a cell's value area that are clearly darker than its background.
int DarkPixels(const QImage& I, int Col, int Row) {
    int N = 0;
    // The value sits in the middle of the 48-pixel cell; the label stays in its top left.
    for (int Y = 16; Y < 44; ++Y)
        for (int X = 12; X < 40; ++X) N += qGray(I.pixel(Col * 49 + X, Row * 49 + Y)) < 100;
    return N;
}

const QColor MoneyGreen(192, 220, 192), White(255, 255, 255), Red(255, 0, 0);

TEST(RenderCommand, DrawsTheBoardAsTheWindowDoes) {
    TTempDir D;
    const TRendered R = Render(FixturePath("example4.txt"), false, D);
    ASSERT_EQ(R.Status, 0) << R.Err;
    ASSERT_FALSE(R.Image.isNull());
    // The grid's own size: four 48-pixel cells and their lines across, and down.
    EXPECT_EQ(R.Image.width(), 198);
    EXPECT_EQ(R.Image.height(), 195);
    // The current cell (0,0) is money green, the others white; no values yet.
    EXPECT_EQ(QColor(R.Image.pixel(40, 40)), MoneyGreen);
    EXPECT_EQ(QColor(R.Image.pixel(49 + 40, 49 + 40)), White);
    // The top edge of the board is a cage edge, drawn at y 0 and again at y 2.
    EXPECT_EQ(QColor(R.Image.pixel(100, 0)), Red);
    EXPECT_EQ(QColor(R.Image.pixel(100, 2)), Red);
    for (int C = 0; C < 4; ++C)
        for (int Row = 0; Row < 4; ++Row) EXPECT_EQ(DarkPixels(R.Image, C, Row), 0) << C << "," << Row;
}

TEST(RenderCommand, WithTheSolutionEveryCellShowsItsValue) {
    TTempDir D;
    const TRendered R = Render(FixturePath("example4.txt"), true, D);
    ASSERT_EQ(R.Status, 0) << R.Err;
    for (int C = 0; C < 4; ++C)
        for (int Row = 0; Row < 4; ++Row) EXPECT_GT(DarkPixels(R.Image, C, Row), 0) << C << "," << Row;
    // The playback ends on the last cell of the last cage, which is then the current one.
    EXPECT_EQ(QColor(R.Image.pixel(2 * 49 + 44, 3 * 49 + 44)), MoneyGreen);
    EXPECT_EQ(QColor(R.Image.pixel(40, 40)), White);
}

// The digits of the solution are drawn over the labels, never boxes that wipe them: every
// dark pixel of a label stays dark ("12X" at column 1, row 2 read "12V").
TEST(RenderCommand, TheSolutionLeavesTheLabelsWhole) {
    TTempDir D;
    const TRendered Bare = Render(FixturePath("example4.txt"), false, D);
    const TRendered Solved = Render(FixturePath("example4.txt"), true, D);
    ASSERT_EQ(Solved.Status, 0) << Solved.Err;
    int LabelInk = 0, Lost = 0;
    for (int C = 0; C < 4; ++C)
        for (int Row = 0; Row < 4; ++Row) {
            // The current cells' fills differ between the two pictures, and so do their
            // labels' smoothed edges.
            if ((C == 0 && Row == 0) || (C == 2 && Row == 3)) continue;
            for (int Y = 2; Y < 20; ++Y)
                for (int X = 2; X < 32; ++X) {
                    const int Px = C * 49 + X, Py = Row * 49 + Y;
                    if (qGray(Bare.Image.pixel(Px, Py)) >= 100) continue;
                    ++LabelInk;
                    Lost += qGray(Solved.Image.pixel(Px, Py)) >= 100;
                }
        }
    EXPECT_GT(LabelInk, 100);
    EXPECT_EQ(Lost, 0);
}

TEST(RenderCommand, FailuresAndTheirStatuses) {
    TTempDir D;
    const TRendered Unsolved = Render(FixturePath("cli-none4.txt"), true, D);
    EXPECT_EQ(Unsolved.Status, 1);
    EXPECT_FALSE(Unsolved.Image.isNull());
    const TRendered Unclean = Render(FixturePath("cli-bad-lines.txt"), false, D);
    EXPECT_EQ(Unclean.Status, 2);
    EXPECT_NE(Unclean.Err.find("Error in line"), std::string::npos);

    std::ostringstream Out, Err;
    EXPECT_EQ(zkcli::RunRender({D.Dir() + "missing.txt", D.Dir() + "x.png", false}, Out, Err), 2);
    EXPECT_EQ(zkcli::RunRender({FixturePath("example4.txt"), D.Dir() + "no/such/folder/x.png", false}, Out, Err), 2);
    EXPECT_NE(Err.str().find("cannot write"), std::string::npos);
}

}  // namespace

namespace {

// The picture render draws from the puzzle alone is the one the window's own grid paints
// after "Load case" (and "Solve it"), pixel for pixel.
TEST(RenderCommand, ThePuzzleAloneDrawsWhatTheWindowPaints) {
    struct TCase {
        std::string File;
        bool Solution;
    };
    const std::vector<TCase> Cases = {
        {FixturePath("example4.txt"), false},     {FixturePath("example4.txt"), true},
        {FixturePath("whole-board6.txt"), true},  {FixturePath("cli-bad-lines.txt"), false},
        {FixturePath("cli-none4.txt"), true},     {std::string(ZELKAN_CASES) + "/hard9x9.txt", true},
        {std::string(ZELKAN_CASES) + "/medium6x6.txt", false},
    };
    TTempDir D;
    for (const TCase& C : Cases) {
        const TRendered Drawn = Render(C.File, C.Solution, D);
        ASSERT_FALSE(Drawn.Image.isNull()) << C.File;
        const zkcli::TGuiApplication App;
        zkcli::TCliWindow W;
        W.LoadLikeTheWindow(C.File);
        if (C.Solution && W.Complaints() == 0) zkcli::SolveLikeTheButton(*W.Form);
        const QImage Painted = RenderGrid(W.Form->BoardGrid);
        EXPECT_EQ(Drawn.Image.size(), Painted.size()) << C.File;
        EXPECT_TRUE(Drawn.Image.convertToFormat(QImage::Format_RGB32) == Painted.convertToFormat(QImage::Format_RGB32))
            << C.File << (C.Solution ? " solved" : "");
    }
}

}  // namespace
