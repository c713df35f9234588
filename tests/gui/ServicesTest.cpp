/*
 * Checks the window's dealings with the desktop: file dialogs, message boxes, opened addresses,
 * the wait cursor and the program run as a process of its own. Window tests queue a file choice in
 * OpenAnswers before the click and afterwards read Dialogs and Opened, which record what the
 * program asked for, in order. A load puts its file dialog first and any messages after it, so
 * indexes into Dialogs depend on that order. The last test starts the built program and judges it
 * by exit code and picture.
 */
#include <sys/resource.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <stdexcept>

#include "GuiSupport.h"
#include "support/SampleCases.h"

namespace {

std::vector<std::string> CellTexts(const TStringGrid& G) {
    std::vector<std::string> Out;
    for (int R = 0; R < G.RowCount(); ++R)
        for (int C = 0; C < G.ColCount(); ++C) Out.push_back(G.Cells(C, R));
    return Out;
}

}  // namespace

TEST_F(TGuiTest, LoadCaseOpensTheDialogAndLoadsTheChosenFile) {
    Start();
    const std::string Path = Home.Write("five.txt", FiveRowsCase);
    OpenAnswers.push_back(Path);
    QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
    Settle();

    ASSERT_EQ(Dialogs.size(), 1u);
    const TDialogSeen& D = Dialogs[0];
    EXPECT_EQ(D.Kind, TDialogSeen::Open);
    EXPECT_EQ(D.Accept, QFileDialog::AcceptOpen);
    // Qt reads the pattern from the last pair of brackets, so the first pair belongs to the
    // description; with the details hidden, the selected filter is that description alone.
    EXPECT_EQ(D.Filters, QStringList({"Zelkan Cases (*.txt) (*.txt)", "All files (*.*) (*)"}));
    // The dialog shows the descriptions as the program gives them, the first one chosen.
    EXPECT_TRUE(D.DetailsHidden);
    EXPECT_EQ(D.SelectedFilter, "Zelkan Cases (*.txt)");
    EXPECT_EQ(D.Folder + "/", QString::fromStdString(Home.Dir()));

    EXPECT_EQ(qobject_cast<QLabel*>(W(Form->Label1))->text(), "Current puzzle: five.txt");
    EXPECT_EQ(Form->BoardGrid.ColCount(), 5);
    EXPECT_EQ(Grid()->size(), QSize(Form->BoardGrid.Width(), Form->BoardGrid.Height()));
    const QImage Img = GrabGrid();
    const TRect Last = Form->BoardGrid.CellRect(4, 2);
    // The outline at the right edge of the fifth column shows that the new columns are painted and
    // not cut off at the old four.
    EXPECT_TRUE(IsRed(Img.pixel(Last.Right, Last.Top + 24)));
    EXPECT_TRUE(IsWhite(Img.pixel(Last.Left + 42, Last.Top + 42)));
}

TEST_F(TGuiTest, CancelledLoadChangesNothing) {
    Start();
    // Leaves a mark on the board: without it, a cancelled load that put the default case back
    // would look the same as no change.
    QTest::keyClick(Grid(), '1');
    const auto Before = CellTexts(Form->BoardGrid);
    OpenAnswers.push_back(std::nullopt);
    QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
    Settle();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(CellTexts(Form->BoardGrid), Before);
    EXPECT_EQ(Form->CageCount, 7);
    EXPECT_EQ(qobject_cast<QLabel*>(W(Form->Label1))->text(), "Current puzzle: vazo1.txt");
}

TEST_F(TGuiTest, CaseTextsReachMessageBoxesAsPlainText) {
    Start();
    OpenAnswers.push_back(Home.Write("bad.txt", "<b>7</b>\n"));
    QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
    ASSERT_GE(Dialogs.size(), 2u);
    EXPECT_EQ(Dialogs[1].Text, "First data line must be the puzzle size 4 to 9, found <b>7</b>");
    for (size_t I = 1; I < Dialogs.size(); ++I) {
        const TDialogSeen& M = Dialogs[I];
        SCOPED_TRACE(M.Text.toStdString());
        EXPECT_EQ(M.Kind, TDialogSeen::Message);
        EXPECT_EQ(M.Format, Qt::PlainText);
        EXPECT_EQ(M.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(M.Icon, QMessageBox::NoIcon);
    }
}

// AddressSanitizer keeps freed memory in quarantine (256 MB by default): there the bound
// only catches gross growth.
#if defined(__SANITIZE_ADDRESS__)
constexpr long QuarantineMb = 512;
#else
constexpr long QuarantineMb = 0;
#endif

// A file of cages without cells shows one box per cage, each made and gone again before
// the next: the memory stays flat however many there are.
TEST_F(TGuiTest, EveryMessageBoxIsGoneBeforeTheNext) {
    Start(false);
    const auto Load = [&](size_t Cages) {
        std::string Text = "4\n";
        // A cage here is a line with a single blank followed by "1 +", so it has a target but no
        // cells.
        for (size_t I = 0; I < Cages; ++I) Text += " \n1 +\n";
        OpenAnswers.push_back(Home.Write("empty-cages.txt", Text));
        Dialogs.clear();
        QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
        // The open dialog, a box per cage, the count message.
        EXPECT_EQ(Dialogs.size(), Cages + 2);
        // A new vector gives the buffer back, which clear() would not, so the record of one load
        // does not weigh on the next.
        Dialogs = std::vector<TDialogSeen>();
        // Counts the boxes that are still children of the window; anything above zero means that
        // one outlived its display.
        return Face->Window()->findChildren<QMessageBox*>().size();
    };
    // The first boxes load the style and the fonts.
    EXPECT_EQ(Load(500), 0);
    rusage Before{};
    getrusage(RUSAGE_SELF, &Before);
    EXPECT_EQ(Load(10000), 0);
    rusage After{};
    getrusage(RUSAGE_SELF, &After);
    // The test's own record of 10,000 boxes takes some 2 MB of it.
    EXPECT_LE((After.ru_maxrss - Before.ru_maxrss) / 1024, 16 + QuarantineMb) << "MiB above the high-water mark";
}

TEST_F(TGuiTest, UncaughtErrorIsShownAndTheProgramGoesOn) {
    Start();
    int Clicks = 0;
    Form->CheckBtn.OnClick = [&](TObject*) {
        // Only the first click throws. Clicks at 2 with a single dialog shows that the handler is
        // still reached after the error and that the error is reported once.
        if (++Clicks == 1) throw std::runtime_error("Cannot open <i>x</i>.txt");
    };
    QTest::mouseClick(W(Form->CheckBtn), Qt::LeftButton);
    QTest::mouseClick(W(Form->CheckBtn), Qt::LeftButton);
    EXPECT_EQ(Clicks, 2);
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Text, "Cannot open <i>x</i>.txt");
    EXPECT_EQ(Dialogs[0].Format, Qt::PlainText);
    EXPECT_EQ(Dialogs[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(Dialogs[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(TGuiTest, LinkStripOpensTheHelpPageBesideTheProgram) {
    Start();
    QTest::mouseClick(W(Form->StaticText1), Qt::LeftButton);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_TRUE(Opened[0].isLocalFile());
    EXPECT_EQ(Opened[0].toLocalFile(), QString::fromStdString(Home.Dir() + "help.html"));
}

TEST_F(TGuiTest, HourglassCoversTheWholeApplicationUntilTheDefaultCursor) {
    Start();
    Screen.SetCursor(TCursor::crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors, so a second hourglass must not add another layer: the single
    // crDefault after it has to leave none.
    Screen.SetCursor(TCursor::crHourGlass);
    Screen.SetCursor(TCursor::crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Program, ScreenshotShowsTheWindowWithTheDefaultCase) {
    TTempDir Out;
    const QString Shot = QString::fromStdString(Out.Dir() + "window.png");
    QProcess Zelkan;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("QT_QPA_PLATFORM", "offscreen");
    Zelkan.setProcessEnvironment(Env);
    Zelkan.start(ZELKAN_EXE, {"--screenshot", Shot});
    ASSERT_TRUE(Zelkan.waitForFinished(20000));
    ASSERT_EQ(Zelkan.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Zelkan.exitCode(), 0) << Zelkan.readAllStandardError().toStdString();

    const QImage Img = QImage(Shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Img.size(), QSize(1118, 725));
    // The grid sits at (592, 63): its first cell selected, its cage outline red.
    EXPECT_TRUE(IsMoneyGreen(Img.pixel(592 + 42, 63 + 42)));
    EXPECT_TRUE(IsRed(Img.pixel(592 + 1, 63 + 24)));
    // The area begins 3 pixels inside the cell, so the outline checked at pixel 1 does not count
    // as ink.
    EXPECT_GT(InkIn(Img, QRect(592 + 3, 63 + 3, 22, 14)), 10);
}
