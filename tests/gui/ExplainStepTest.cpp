// Explain next step on the real window (offscreen platform): Ctrl+Shift+H and the Help
// menu item mark the step on the board and say it in the strip under it, a second press
// applies it, and Ctrl+Z takes it back.
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "GuiSupport.h"
#include "shell/ExplainStrip.h"
#include "shell/GameShell.h"

namespace {

// Each test runs in its own temporary folder, so settings left by one test cannot change another.
// Shell holds on to Face and Form, and Face to Form, so TearDown destroys them in that order.
class TExplainGuiTest : public ::testing::Test {
protected:
    TTempDir Home;
    std::unique_ptr<TForm1> Form;
    std::unique_ptr<TQtFace> Face;
    std::unique_ptr<TGameShell> Shell;
    std::vector<QString> Seen;

    void SetUp() override {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(Home.Dir() + "config"));
        QSettings().clear();
        ApplicationExeName() = Home.Dir() + "zelkan";
        Form = std::make_unique<TForm1>();
        Face = std::make_unique<TQtFace>(*Form);
        // No one can answer a modal dialog here. The hook notes its title and turns it down, which
        // also lets a test assert that none came up.
        Face->Hooks.RunModal = [this](QDialog& D) {
            Seen.push_back(D.windowTitle());
            return int(QDialog::Rejected);
        };
        Shell =
            std::make_unique<TGameShell>(*Form, *Face, TGameShellPlaces{QString::fromStdString(Home.Dir() + "data")});
        Face->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Face->Window()));
        Shell->Session().OpenCase(FixturePath("example4.txt"));
        Settle();
    }
    void TearDown() override {
        Shell.reset();
        Face.reset();
        Form.reset();
        ApplicationExeName().clear();
    }
    // Several rounds, because handling one event can post another, such as a repaint.
    static void Settle() {
        for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
    }
    QWidget* Grid() const { return Face->WidgetOf(Form->BoardGrid); }
    QLabel* Strip() const { return Shell->Explain().Strip(); }
    void Explain() {
        QTest::keyClick(Grid(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        Settle();
    }
    // A cell and its grid line take 49 pixels, so PixelIn(2, 3, 3, 24) reads the picture at x = 2
    // * 49 + 3 = 101 and y = 3 * 49 + 24 = 171.
    QRgb PixelIn(int Col, int Row, int X, int Y) const {
        Settle();
        const QImage Image = Grid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return Image.pixel(Col * 49 + X, Row * 49 + Y);
    }
};

// A TColor keeps red in its lowest byte and blue in its third, the reverse of QRgb: 0x0000FF comes
// out as qRgb(255, 0, 0).
QRgb Rgb(TColor C) { return qRgb(C & 0xff, (C >> 8) & 0xff, (C >> 16) & 0xff); }

TEST_F(TExplainGuiTest, TheKeyMarksAndSaysThenAppliesAndUndoTakesItBack) {
    // The current cell has a background colour of its own, so it is parked at (0,0), away from the
    // cell whose pixels are read below.
    Form->BoardGrid.SetCol(0);
    Form->BoardGrid.SetRow(0);
    Explain();
    ASSERT_TRUE(Strip()->isVisible());
    EXPECT_TRUE(Strip()->text().startsWith("Cage 4= at (3,4) holds 4 alone, so (3,4) is 4"))
        << Strip()->text().toStdString();
    EXPECT_TRUE(Seen.empty()) << "no message box";
    // The decided cell is outlined, and as the cage's own cell it is shaded too.
    EXPECT_EQ(PixelIn(2, 3, 3, 24), Rgb(clTargetMark));
    // (40,40) lies well inside the cell and shows its shade, while (3,24) above lies on the
    // outline at its left edge.
    EXPECT_EQ(PixelIn(2, 3, 40, 40), Rgb(clCageShade));
    EXPECT_EQ(PixelIn(1, 3, 40, 40), qRgb(255, 255, 255)) << "a cell the step does not use";
    EXPECT_EQ(Form->BoardGrid.Cells(2, 3)[0], ' ');

    Explain();
    EXPECT_EQ(Form->BoardGrid.Cells(2, 3)[0], '4');
    EXPECT_FALSE(Strip()->isVisible());
    EXPECT_NE(PixelIn(2, 3, 40, 40), Rgb(clCageShade)) << "the marks go with the step";
    EXPECT_NE(PixelIn(2, 3, 3, 24), Rgb(clTargetMark));

    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Form->BoardGrid.Cells(2, 3)[0], ' ');
}

TEST_F(TExplainGuiTest, TheHelpMenuHoldsTheItemAndTypingDropsTheExplanation) {
    QMenu* Help = nullptr;
    for (QAction* A : Shell->MenuBar()->actions())
        if (A->text() == "&Help") Help = A->menu();
    ASSERT_NE(Help, nullptr);
    QAction* Item = Shell->Action("actionExplainStep");
    ASSERT_NE(Item, nullptr);
    EXPECT_TRUE(Help->actions().contains(Item));
    EXPECT_EQ(Item->text(), "&Explain next step");
    EXPECT_EQ(Item->shortcut(), QKeySequence("Ctrl+Shift+H"));

    Item->trigger();
    Settle();
    ASSERT_TRUE(Strip()->isVisible());
    Form->BoardGrid.SetCol(0);
    Form->BoardGrid.SetRow(0);
    QTest::keyClick(Grid(), '1');
    Settle();
    Shell->Explain().Refresh();
    Settle();
    EXPECT_FALSE(Strip()->isVisible()) << "the board changed under it";
    // The typed digit dropped the explanation without applying it: the explained cell is still
    // blank.
    EXPECT_EQ(Form->BoardGrid.Cells(2, 3)[0], ' ');
}

}  // namespace

namespace {

// On a 9 x 9 board "ERRORS FOUND!" stands just below the board; the strip must not cover it.
TEST_F(TExplainGuiTest, TheStripStaysClearOfTheErrorLabel) {
    Shell->Session().OpenCase(std::string(ZELKAN_CASES_DIR) + "/hard9x9.txt");
    Settle();
    // A 1 in each of the 81 cells repeats it in every row and column, which brings up the error
    // label.
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C) {
            Form->BoardGrid.SetCol(C);
            Form->BoardGrid.SetRow(R);
            QTest::keyClick(Grid(), Qt::Key_1);
        }
    Settle();
    // With the label hidden, the overlap check below would prove nothing.
    ASSERT_TRUE(Form->ErrLbl.Visible());
    Explain();
    ASSERT_TRUE(Strip()->isVisible());
    const QWidget* Label = Face->WidgetOf(Form->ErrLbl);
    ASSERT_NE(Label, nullptr);
    // geometry() is relative to the parent widget, so the two rectangles can be compared only
    // while the strip and the label share a parent.
    EXPECT_FALSE(Strip()->geometry().intersects(Label->geometry()))
        << Strip()->geometry().y() << " against the label's " << Label->geometry().y() << ".."
        << Label->geometry().bottom();
}

}  // namespace
