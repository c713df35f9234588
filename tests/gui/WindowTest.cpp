/*
 * Checks the running window through Qt: where its controls sit, what they show, how they follow
 * the form's state, and what activation and resizing do. Each TGuiTest case first calls Start,
 * after which a control can be seen from two sides: the form's own object under Form, and the Qt
 * widget that W gives for it. Changes made on one side are then looked for on the other. A resize
 * or a fresh activation is followed by Settle before results are read.
 */
#include <QCheckBox>
#include <cstdlib>
#include <QFontInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "GuiSupport.h"

namespace {

// One row of the placement table. Geometry is relative to Parent, because its top left corner is
// compared with pos(). A null Text means the row makes no claim about text.
struct TPlace {
    const char* Name;
    const char* Parent;
    QRect Geometry;
    const char* Text;
    int FontPixels;
    bool Bold;
};

}  // namespace

TEST_F(TGuiTest, WindowHasItsCaptionSizeAndPlace) {
    Start();
    QWidget* Win = Face->Window();
    EXPECT_EQ(Win->windowTitle(), "Zelkan Puzzle Version 2.1");
    EXPECT_EQ(Win->size(), QSize(1118, 725));
    EXPECT_EQ(Win->palette().color(QPalette::Window), QColor(240, 240, 240));
    // The frame with its title bar is what must be centred, within the part of the screen that
    // panels leave free. Two pixels of slack absorb the rounding of halved sizes.
    const QRect Desktop = Win->screen()->availableGeometry();
    const QPoint Off = Win->frameGeometry().center() - Desktop.center();
    EXPECT_LE(std::abs(Off.x()), 2);
    EXPECT_LE(std::abs(Off.y()), 2);
}

TEST_F(TGuiTest, EveryControlSitsAtItsPlaceWithItsTextAndFont) {
    // Without a case beside the program, Label1 keeps the "No puzzle loaded" caption that the
    // table expects.
    Start(false);
    // The strip and Panel1 share the window's height: 700 + 25 = 725.
    const TPlace Table[] = {
        {"StaticText1", "Form1", {0, 700, 1118, 25}, ZELKAN_CREDIT_TEXT, 18, true},
        {"Panel1", "Form1", {0, 0, 1118, 700}, nullptr, 14, false},
        {"Label1", "Panel1", {592, 23, 267, 21}, "Current puzzle:  No puzzle loaded", 18, false},
        {"ErrLbl", "Panel1", {600, 360, 231, 32}, "ERRORS FOUND!", 27, true},
        {"BoardGrid", "Panel1", {592, 63, 264, 265}, nullptr, 14, false},
        {"Memo2", "Panel1", {24, 23, 544, 529}, nullptr, 17, false},
        {"LoadBtn", "Panel1", {23, 576, 161, 24}, "Load case", 17, false},
        {"CheckBtn", "Panel1", {223, 576, 160, 24}, "Check", 17, false},
        {"SolveBtn", "Panel1", {23, 624, 168, 24}, "Solve it", 17, false},
        {"Verbosebox", "Panel1", {229, 626, 270, 15}, "Show recursive search steps", 17, false},
    };
    for (const TPlace& P : Table) {
        SCOPED_TRACE(P.Name);
        // findChild searches the whole tree below the window, so finding a control proves nothing
        // about its parent; that is compared separately. A missing control has to end the test
        // here, since the lines below dereference it.
        auto* Widget = Face->Window()->findChild<QWidget*>(P.Name);
        ASSERT_NE(Widget, nullptr);
        EXPECT_EQ(Widget->parentWidget()->objectName(), P.Parent);
        EXPECT_EQ(Widget->pos(), P.Geometry.topLeft());
        // A check box may grow downwards to its caption's line, so that no descender is
        // cut off, but never shrinks below its height.
        if (qobject_cast<QCheckBox*>(Widget))
            EXPECT_GE(Widget->height(), P.Geometry.height());
        else
            EXPECT_EQ(Widget->height(), P.Geometry.height());
        // A label may grow to its caption but never shrinks below its width.
        if (qobject_cast<QLabel*>(Widget) && QString(P.Name) == "Label1")
            EXPECT_GE(Widget->width(), P.Geometry.width());
        else
            EXPECT_EQ(Widget->width(), P.Geometry.width());
        // family() repeats the name that was asked for, not the font found for it. The Fonts test
        // at the end covers the latter.
        EXPECT_EQ(Widget->font().family(), "Arial");
        EXPECT_EQ(Widget->font().pixelSize(), P.FontPixels);
        EXPECT_EQ(Widget->font().bold(), P.Bold);
        if (!P.Text) continue;
        if (auto* L = qobject_cast<QLabel*>(Widget)) {
            EXPECT_EQ(L->text(), P.Text);
            EXPECT_EQ(L->textFormat(), Qt::PlainText);
        } else if (auto* B = qobject_cast<QAbstractButton*>(Widget)) {
            EXPECT_EQ(B->text(), P.Text);
        } else {
            // Reached when a row gives a text for something that is neither label nor button.
            // Without this failure such a row would pass unchecked.
            ADD_FAILURE() << "no text on this widget";
        }
    }
    // ErrLbl passes the table while hidden, because geometry and font are set on invisible widgets
    // too; visibility needs its own check.
    EXPECT_FALSE(W(Form->ErrLbl)->isVisible());
    EXPECT_TRUE(W(Form->Label1)->isVisible());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(W(Form->Verbosebox))->isChecked());

    auto* Strip = qobject_cast<QLabel*>(W(Form->StaticText1));
    EXPECT_TRUE(Strip->font().underline());
    EXPECT_EQ(Strip->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(Strip->cursor().shape(), Qt::PointingHandCursor);
    // Alignment is a set of flags, so this tests the horizontal bit and leaves the vertical one
    // open.
    EXPECT_TRUE(Strip->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(W(Form->ErrLbl)->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    EXPECT_EQ(Memo()->palette().color(QPalette::Base), QColor(255, 255, 221));
    EXPECT_EQ(Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(Memo()->isReadOnly());
}

TEST_F(TGuiTest, ControlsFollowTheirStateWhileTheProgramRuns) {
    Start();
    // No Settle follows these four calls: each has to reach its widget at once.
    Form->ErrLbl.Show();
    // The tags must come back as typed. A label that guessed its text format could show them as
    // bold type.
    Form->Label1.SetCaption("Current puzzle: <b>x</b>.txt");
    Form->Verbosebox.SetChecked(true);
    Form->LoadBtn.SetBounds(30, 580, 100, 30);
    EXPECT_TRUE(W(Form->ErrLbl)->isVisible());
    EXPECT_EQ(qobject_cast<QLabel*>(W(Form->Label1))->text(), "Current puzzle: <b>x</b>.txt");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(W(Form->Verbosebox))->isChecked());
    EXPECT_EQ(W(Form->LoadBtn)->geometry(), QRect(30, 580, 100, 30));

    // The user's toggle reaches the control's state.
    QTest::mouseClick(W(Form->Verbosebox), Qt::LeftButton, {}, QPoint(6, 7));
    EXPECT_FALSE(Form->Verbosebox.Checked());
}

TEST_F(TGuiTest, ResizingKeepsTheStripAtTheBottomAndTheControlsInPlace) {
    Start();
    // The strip keeps its 25 pixels, so it starts at 800 - 25 = 775 and Panel1 takes the rest.
    // Top() shows that the form's object learns the new place as well as the widget.
    Face->Window()->resize(1300, 800);
    Settle();
    EXPECT_EQ(W(Form->StaticText1)->geometry(), QRect(0, 775, 1300, 25));
    EXPECT_EQ(W(Form->Panel1)->geometry(), QRect(0, 0, 1300, 775));
    EXPECT_EQ(Form->StaticText1.Top(), 775);
    EXPECT_EQ(W(Form->LoadBtn)->pos(), QPoint(23, 576));
}

TEST_F(TGuiTest, TabVisitsTheControlsInTheirOrderStartingAtTheGrid) {
    Start();
    EXPECT_EQ(QApplication::focusWidget(), Grid());
    // Focus starts on the grid, so the grid comes last here: six tabs go once round the ring.
    const TControl* Order[] = {&Form->Memo2,    &Form->LoadBtn,    &Form->CheckBtn,
                               &Form->SolveBtn, &Form->Verbosebox, &Form->BoardGrid};
    for (const TControl* C : Order) {
        // The key goes to whichever widget has the focus now. A memo that took Tab as text would
        // keep the focus and fail the next step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), W(*C)) << C->Name;
    }
}

TEST_F(TGuiTest, ActivationJoinsTheHelpTextIntoParagraphs) {
    Start();
    const QString Text = Memo()->toPlainText();
    // Paragraphs are parted by an empty line. A single newline left inside one would mean that its
    // lines were not joined. The count is asserted because the first two are indexed below.
    const QStringList Paragraphs = Text.split("\n\n");
    ASSERT_EQ(Paragraphs.size(), 6);
    for (const QString& P : Paragraphs) {
        EXPECT_FALSE(P.contains('\n')) << P.toStdString();
        EXPECT_FALSE(P.trimmed().isEmpty());
    }
    EXPECT_TRUE(
        Paragraphs[0].startsWith("Zelkan puzzles are similar to Sudoku except with a little math "
                                 "thrown in!  The board is divided"));
    EXPECT_TRUE(Paragraphs[1].startsWith("Use mouse or arrow keys to select cells and enter a value for each one."));
    EXPECT_EQ(Memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The text is shown from its start.
    EXPECT_EQ(Memo()->verticalScrollBar()->value(), 0);
}

TEST_F(TGuiTest, DefaultCaseIsLoadedAtActivationWhenItLiesBesideTheProgram) {
    for (bool WithCase : {true, false}) {
        SCOPED_TRACE(WithCase);
        Start(WithCase);
        EXPECT_EQ(qobject_cast<QLabel*>(W(Form->Label1))->text(),
                  WithCase ? "Current puzzle: vazo1.txt" : "Current puzzle:  No puzzle loaded");
        EXPECT_EQ(Form->CageCount, WithCase ? 7 : 0);
        // A laid-out cell holds a blank for the missing value, four edge flags, and the cage's
        // operator and target. With no case the text is empty, not the single blank of a reset
        // board.
        EXPECT_EQ(Form->BoardGrid.Cells(0, 0), WithCase ? " 1011/2" : "");
        EXPECT_EQ(Form->OpenDialog1.InitialDir, Home.Dir());
        EXPECT_TRUE(Dialogs.empty());
        // Called by hand so that the second round starts afresh. GoogleTest calls it once more
        // after the test, so it must bear being run with nothing left to close.
        TearDown();
    }
}

TEST_F(TGuiTest, ActivatingTheWindowAgainKeepsTheUsersBoard) {
    Start();
    QTest::keyClick(Grid(), '1');
    ASSERT_EQ(Form->BoardGrid.Cells(0, 0)[0], '1');
    const QString Help = Memo()->toPlainText();

    // A second window takes the activation away, so that the main window is truly activated a
    // second time. Repeating the first activation's work would reload the case and lose the typed
    // 1. Activation arrives asynchronously, hence the waits.
    QWidget Other;
    Other.resize(100, 100);
    Other.show();
    Other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    Face->Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Face->Window()));
    Settle();

    EXPECT_EQ(Form->BoardGrid.Cells(0, 0)[0], '1');
    EXPECT_EQ(Form->FilledCount, 1);
    EXPECT_EQ(Memo()->toPlainText(), Help);
}

// QFontInfo names the font the system really found, so the result depends on the fonts installed.
// Both weights are tried because each is matched on its own.
TEST(Fonts, ArialResolvesToLiberationSans) {
    for (bool Bold : {false, true}) {
        QFont F("Arial");
        F.setPixelSize(17);
        F.setBold(Bold);
        EXPECT_EQ(QFontInfo(F).family(), "Liberation Sans") << "bold " << Bold;
    }
}
