// The window as a person meets it: nothing covers the board, the look holds under any
// theme and size, names show whole, and every failure of the desktop is said.
#include <QCheckBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleFactory>
#include <QWindow>
#include <filesystem>

#include "GuiSupport.h"

namespace {

// Rows of the grid as cages of one row each: a valid case of any size.
std::string RowCages(int N) {
    // For N = 4 this gives the size line, then four cages, the first being
    // "(1,1),(2,1),(3,1),(4,1)" with the target "10 +". The target is the sum of 1 to N, which a
    // row holding each digit once reaches; for N = 9 it is 45.
    std::string Text = std::to_string(N) + "\n";
    for (int R = 1; R <= N; ++R) {
        for (int C = 1; C <= N; ++C) Text += (C > 1 ? ",(" : "(") + std::to_string(C) + "," + std::to_string(R) + ")";
        Text += "\n" + std::to_string(N * (N + 1) / 2) + " +\n";
    }
    return Text;
}

// What the window's own backing store holds, as the screen shows it: unlike QWidget::grab,
// which paints the widget afresh, this shows a cell that was never painted again.
QImage OnScreen(QWidget* Widget) {
    // Repaints already asked for have to reach the backing store first; several rounds let events
    // posted by one round be handled in the next.
    for (int I = 0; I < 3; ++I) QCoreApplication::processEvents();
    QWidget* Top = Widget->window();
    const QPoint At = Widget->mapTo(Top, QPoint(0, 0));
    return Top->screen()
        ->grabWindow(Top->winId(), At.x(), At.y(), Widget->width(), Widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// First and last rows of an image area that hold ink (dark pixels); (-1, -1) for none.
std::pair<int, int> InkRows(const QImage& Img, const QRect& Area) {
    int First = -1, Last = -1;
    // One dark pixel is enough for a row, hence the break. Both results are inclusive, so text on
    // rows 18 to 33 gives a difference of 15, one less than its number of rows.
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (qGray(Img.pixel(X, Y)) < 110) {
                if (First < 0) First = Y;
                Last = Y;
                break;
            }
    return {First, Last};
}

QProcessEnvironment OffscreenEnvironment() {
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("QT_QPA_PLATFORM", "offscreen");
    return Env;
}

}  // namespace

TEST_F(TGuiTest, ErrorLabelStaysOffTheBoardAndLetsClicksThrough) {
    Start();
    for (int N = 4; N <= 9; ++N) {
        SCOPED_TRACE(N);
        // The answer has to be queued before the click, because the file dialog asks for it while
        // the click is being handled.
        OpenAnswers.push_back(Home.Write("rows.txt", RowCages(N)));
        QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
        Settle();
        ASSERT_EQ(Form->BoardSize, N);
        const int BoardBottom = 63 + Form->BoardGrid.Height();
        const QRect Label = W(Form->ErrLbl)->geometry();
        EXPECT_EQ(Label.left(), 600);
        // The label stays at 360 while the board ends at or above that, and otherwise moves to 8
        // pixels below the board. At 49 pixels a cell, six rows end near 63 + 294 = 357 and seven
        // near 63 + 343 = 406, which puts the label near 414.
        EXPECT_EQ(Label.top(), BoardBottom <= 360 ? 360 : BoardBottom + 8);
        EXPECT_EQ(Label.top() == 360, N <= 6);
        EXPECT_EQ(Form->ErrLbl.Top(), Label.top());
    }

    // A wrong full 9 x 9: the label shows below the board, and the cell of row 7 under its
    // old place takes the click.
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C) {
            Form->BoardGrid.SetCol(C);
            Form->BoardGrid.SetRow(R);
            QTest::keyClick(Grid(), '1');
        }
    Settle();
    ASSERT_TRUE(W(Form->ErrLbl)->isVisible());
    EXPECT_FALSE(W(Form->ErrLbl)->geometry().intersects(Grid()->geometry()));
    // (620, 376) in the panel is (28, 313) in the grid, which sits at (592, 63). At 49 pixels a
    // cell that is column 0 and row 6, counted from zero.
    const QPoint OldPlace(600 + 20, 360 + 16);
    QWidget* Panel = W(Form->Panel1);
    // childAt picks the widget that lies at the point, as a real mouse would; a click sent
    // straight to Grid() would pass even with the label in the way. The typing left the selection
    // at (8, 8), so (0, 6) has to come from this click.
    QTest::mouseClick(Panel->childAt(OldPlace), Qt::LeftButton, {}, Panel->childAt(OldPlace)->mapFrom(Panel, OldPlace));
    EXPECT_EQ(QPoint(Form->BoardGrid.Col(), Form->BoardGrid.Row()), QPoint(0, 6));
}

TEST_F(TGuiTest, TheOldCurrentCellIsPaintedAgainWhenTheGridShrinks) {
    Start();
    OpenAnswers.push_back(std::string(ZELKAN_CASES_DIR) + "/hard9x9.txt");
    QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
    Settle();
    QTest::mouseClick(Grid(), Qt::LeftButton, {}, CellCentre(8, 7));
    ASSERT_EQ(QPoint(Form->BoardGrid.Col(), Form->BoardGrid.Row()), QPoint(8, 7));
    // Called for its effect and not its picture: pending paints are carried out, so the store
    // holds this selection before the board changes.
    OnScreen(Grid());

    OpenAnswers.push_back(Home.Dir() + "vazo1.txt");
    QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
    ASSERT_EQ(QPoint(Form->BoardGrid.Col(), Form->BoardGrid.Row()), QPoint(3, 3));
    OnScreen(Grid());
    QTest::keyClick(Grid(), Qt::Key_Left);

    const QImage Img = OnScreen(Grid());
    const auto Fill = [&](int C, int R) {
        const TRect Cell = Form->BoardGrid.CellRect(C, R);
        return Img.pixel(Cell.Left + 42, Cell.Top + 42);
    };
    EXPECT_TRUE(IsMoneyGreen(Fill(2, 3)));
    EXPECT_TRUE(IsWhite(Fill(3, 3))) << "the old current cell is still green";
}

TEST_F(TGuiTest, DarkDesktopThemeChangesNothingInTheWindow) {
    // A dark theme as a desktop gives it: dark faces and light text everywhere.
    QPalette Dark(QColor(53, 53, 53), QColor(30, 30, 30));
    Dark.setColor(QPalette::WindowText, Qt::white);
    Dark.setColor(QPalette::ButtonText, Qt::white);
    Dark.setColor(QPalette::Text, Qt::white);
    // Comes before Start(), so that the window has to hold its own colours from the moment it
    // comes up.
    QApplication::setPalette(Dark);
    Start();
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");

    const QImage Button = W(Form->LoadBtn)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb ButtonFace = Button.pixel(6, Button.height() / 2);
    EXPECT_GE(qGray(ButtonFace), 220) << "button face";
    // The inset of 4 pixels leaves the button's frame out, so that the dark pixels counted belong
    // to the caption.
    EXPECT_GT(InkIn(Button, Button.rect().adjusted(4, 4, -4, -4)), 20) << "dark caption";
    for (const TControl* C :
         {static_cast<const TControl*>(&Form->LoadBtn), static_cast<const TControl*>(&Form->Verbosebox),
          static_cast<const TControl*>(&Form->Label1)}) {
        SCOPED_TRACE(C->Name);
        const QPalette& P = W(*C)->palette();
        EXPECT_EQ(P.color(QPalette::Button), QColor(240, 240, 240));
        EXPECT_EQ(P.color(QPalette::ButtonText), QColor(0, 0, 0));
        EXPECT_EQ(P.color(QPalette::WindowText), QColor(0, 0, 0));
        EXPECT_EQ(P.color(QPalette::Base), QColor(255, 255, 255));
    }
    // The check box's square stays white with a dark frame.
    const QImage Box = W(Form->Verbosebox)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(IsWhite(Box.pixel(6, Box.height() / 2)));
    EXPECT_EQ(Memo()->palette().color(QPalette::Base), QColor(255, 255, 221));
    EXPECT_EQ(Memo()->palette().color(QPalette::Text), QColor(0, 0, 0));
}

TEST_F(TGuiTest, WindowGrowsButNeverBelowItsDesignSize) {
    Start();
    QWidget* Win = Face->Window();
    Win->resize(800, 500);
    Settle();
    EXPECT_EQ(Win->size(), QSize(1118, 725));
    EXPECT_EQ(Face->ClientArea()->minimumSize(), QSize(1118, 725));
    // The strip hangs on the bottom edge and spans the width: 725 - 25 = 700 here, 900 - 25 = 875
    // after the window grows, while the button and the board keep their places.
    EXPECT_EQ(W(Form->StaticText1)->geometry(), QRect(0, 700, 1118, 25));
    EXPECT_EQ(W(Form->SolveBtn)->geometry(), QRect(23, 624, 168, 24));
    EXPECT_TRUE(W(Form->SolveBtn)->isVisible());

    Win->resize(1400, 900);
    Settle();
    EXPECT_EQ(W(Form->StaticText1)->geometry(), QRect(0, 875, 1400, 25));
    EXPECT_EQ(W(Form->SolveBtn)->pos(), QPoint(23, 624));
    EXPECT_EQ(W(Form->BoardGrid)->pos(), QPoint(592, 63));

    // A bar above the client area adds its height; the client area keeps its minimum.
    Win->resize(1118, 725);
    Settle();
    auto* Bar = new QWidget;
    Bar->setFixedHeight(22);
    Face->SetMenuBar(Bar);
    Settle();
    EXPECT_EQ(Face->ClientArea()->size(), QSize(1118, 725));
    // The bar's 22 pixels are added to the client area's 725, giving 747; taking them out of the
    // client area would push it below its minimum.
    EXPECT_EQ(Win->size(), QSize(1118, 747));
    Win->resize(800, 500);
    Settle();
    EXPECT_EQ(Face->ClientArea()->size(), QSize(1118, 725));
}

TEST_F(TGuiTest, CurrentPuzzleLabelShowsTheWholeName) {
    Start();
    const std::string Name = "6x6-medium-952274119-a-rather-long-name-for-a-case.txt";
    OpenAnswers.push_back(Home.Write(Name, RowCages(6)));
    QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
    Settle();
    auto* Label = qobject_cast<QLabel*>(W(Form->Label1));
    ASSERT_EQ(Label->text().toStdString(), "Current puzzle: " + Name);
    // Width alone does not prove that the text is painted, so the last 20 pixels of the name are
    // searched for ink as well.
    EXPECT_GE(Label->width(), QFontMetrics(Label->font()).horizontalAdvance(Label->text()));
    const QImage Img = Label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int TextEnd = QFontMetrics(Label->font()).horizontalAdvance(Label->text());
    EXPECT_GT(InkIn(Img, QRect(TextEnd - 20, 0, 20, Img.height())), 5) << "the end of the name shows";
}

TEST_F(TGuiTest, LinkStripSaysSoWhenTheDesktopCannotOpenTheAddress) {
    Start();
    OpenSucceeds = false;
    QTest::mouseClick(W(Form->StaticText1), Qt::LeftButton);
    ASSERT_EQ(Opened.size(), 1u);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_TRUE(Dialogs[0].Text.contains(Opened[0].toLocalFile())) << Dialogs[0].Text.toStdString();
    EXPECT_TRUE(Dialogs[0].Text.contains("could not open"));
    EXPECT_EQ(Dialogs[0].Format, Qt::PlainText);

    OpenSucceeds = true;
    QTest::mouseClick(W(Form->StaticText1), Qt::LeftButton);
    EXPECT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Dialogs.size(), 1u);
}

TEST_F(TGuiTest, MessageBoxesUseTheWindowsFont) {
    Start();
    OpenAnswers.push_back(Home.Write("bad.txt", "3\n"));
    QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
    ASSERT_GE(Dialogs.size(), 2u);
    // Entry 0 is the file dialog, so the message boxes start at 1; the check for two entries keeps
    // this loop from passing with nothing to look at.
    for (size_t I = 1; I < Dialogs.size(); ++I) {
        SCOPED_TRACE(Dialogs[I].Text.toStdString());
        EXPECT_EQ(Dialogs[I].Font.family(), "Arial");
        EXPECT_EQ(Dialogs[I].Font.pixelSize(), 14);
        EXPECT_EQ(Dialogs[I].LabelFont.family(), "Arial");
        EXPECT_EQ(Dialogs[I].LabelFont.pixelSize(), 14);
    }
}

TEST_F(TGuiTest, CheckBoxCaptionShowsItsDescenders) {
    Start();
    auto* Box = qobject_cast<QCheckBox*>(W(Form->Verbosebox));
    const QFont Font = Box->font();
    // The caption drawn where nothing can cut it off, at the window's pixel density.
    const qreal Ratio = Box->devicePixelRatioF();
    // The image is sized in device pixels but drawn on in logical ones: at a ratio of 2 it is 800
    // x 120 and the baseline at 30 falls on row 60. InkRows counts device pixels in both pictures,
    // so the heights can be compared.
    QImage Free(QSize(400, 60) * Ratio, QImage::Format_RGB32);
    Free.setDevicePixelRatio(Ratio);
    Free.fill(Qt::white);
    {
        QPainter P(&Free);
        P.setFont(Font);
        P.setPen(Qt::black);
        P.drawText(QPoint(0, 30), Box->text());
    }
    const auto [FreeTop, FreeBottom] = InkRows(Free, Free.rect());
    const QImage Shown = Box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStyleOptionButton Option;
    Option.initFrom(Box);
    Option.text = Box->text();
    // The contents start to the right of the square, whose dark frame would otherwise count as ink
    // and hide a cut caption.
    const QRect Caption = Box->style()->subElementRect(QStyle::SE_CheckBoxContents, &Option, Box);
    const int CaptionLeft = static_cast<int>(Caption.left() * Ratio);
    const auto [ShownTop, ShownBottom] =
        InkRows(Shown, QRect(CaptionLeft, 0, Shown.width() - CaptionLeft, Shown.height()));
    ASSERT_GE(ShownTop, 0);
    // Lets the caption come out one row shorter than the free drawing: with 15 between the free
    // first and last rows, 14 still passes. The next check wants the widget's last row empty, so
    // that the text ends inside it.
    EXPECT_GE(ShownBottom - ShownTop, FreeBottom - FreeTop - 1) << "the caption is cut off";
    EXPECT_LT(ShownBottom, Shown.height() - 1);
}

TEST(Program, CheckBoxCaptionIsWholeAtTwiceTheScale) {
    TTempDir Out;
    const QString Shot = QString::fromStdString(Out.Dir() + "window.png");
    QProcess Zelkan;
    QProcessEnvironment Env = OffscreenEnvironment();
    Env.insert("QT_SCALE_FACTOR", "2");
    Zelkan.setProcessEnvironment(Env);
    Zelkan.start(ZELKAN_EXE, {"--screenshot", Shot});
    ASSERT_TRUE(Zelkan.waitForFinished(20000));
    ASSERT_EQ(Zelkan.exitCode(), 0) << Zelkan.readAllStandardError().toStdString();
    const QImage Img = QImage(Shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Img.size(), QSize(2 * 1118, 2 * 725));
    // The caption "Show recursive search steps" starts some 20 pixels into the box, its
    // 'p' reaching below the baseline; below the caption there is background again.
    const QRect Caption(2 * (229 + 22), 2 * 620, 2 * 240, 2 * 28);
    const auto [Top, Bottom] = InkRows(Img, Caption);
    ASSERT_GE(Top, 0);
    QFont F("Arial");
    F.setPixelSize(34);
    QImage Free(900, 120, QImage::Format_RGB32);
    Free.fill(Qt::white);
    {
        QPainter P(&Free);
        P.setFont(F);
        P.setPen(Qt::black);
        P.drawText(QPoint(0, 60), "Show recursive search steps");
    }
    const auto [FreeTop, FreeBottom] = InkRows(Free, Free.rect());
    EXPECT_GE(Bottom - Top, FreeBottom - FreeTop - 2) << "the caption is cut off";
    EXPECT_LT(Bottom, Caption.bottom());
}

TEST(Program, ScreenshotNeverWaitsForAPerson) {
    // The program's folder with a default case that shows a message at start.
    TTempDir Folder;
    const std::filesystem::path Exe = Folder.Path / "zelkan";
    // The program takes its default case from its own folder, so it runs from a copy next to the
    // unusable vazo1.txt.
    std::filesystem::copy_file(ZELKAN_EXE, Exe);
    Folder.Write("vazo1.txt", "12\n");
    const QString Shot = QString::fromStdString(Folder.Dir() + "window.png");
    QProcess Zelkan;
    Zelkan.setProcessEnvironment(OffscreenEnvironment());
    Zelkan.start(QString::fromStdString(Exe.string()), {"--screenshot", Shot});
    ASSERT_TRUE(Zelkan.waitForFinished(40000)) << "still waiting";
    // A normal exit rules out a crash; the non-zero code then tells of the message, whose text is
    // expected on standard error, where nobody has to close it.
    EXPECT_EQ(Zelkan.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(Zelkan.exitCode(), 0);
    const std::string Err = Zelkan.readAllStandardError().toStdString();
    EXPECT_NE(Err.find("First data line must be the puzzle size 4 to 9, found 12"), std::string::npos) << Err;
    EXPECT_FALSE(QImage(Shot).isNull()) << "the picture is still taken";
}

TEST(Program, StartsWithTheCaseNamedOnTheCommandLine) {
    TTempDir Out;
    const std::string Case = Out.Write("rows5.txt", RowCages(5));
    for (bool Named : {true, false}) {
        SCOPED_TRACE(Named);
        // Both runs write to the same picture; one left over from the first would show five
        // columns and fail the second run's checks.
        const QString Shot = QString::fromStdString(Out.Dir() + "window.png");
        QProcess Zelkan;
        Zelkan.setProcessEnvironment(OffscreenEnvironment());
        QStringList Args = {"--screenshot", Shot};
        if (Named) Args << QString::fromStdString(Case);
        Zelkan.start(ZELKAN_EXE, Args);
        ASSERT_TRUE(Zelkan.waitForFinished(20000));
        ASSERT_EQ(Zelkan.exitCode(), 0) << Zelkan.readAllStandardError().toStdString();
        const QImage Img = QImage(Shot).convertToFormat(QImage::Format_RGB32);
        // The right edge of the last column: at 5 x 49 for the 5 x 5 case, 4 x 49 for the
        // default 4 x 4 case.
        const int N = Named ? 5 : 4;
        // With 5 columns the edge is at 592 + 245 - 1 = 836, and x = 787 lies inside a cage as
        // wide as the row, so it is not red. With 4 the two swap: 787 is the edge and 836 is
        // beyond the board.
        EXPECT_TRUE(IsRed(Img.pixel(592 + 49 * N - 1, 63 + 24)));
        EXPECT_FALSE(IsRed(Img.pixel(592 + 49 * (9 - N) - 1, 63 + 24)));
    }
}
