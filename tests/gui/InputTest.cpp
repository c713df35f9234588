/*
 * Drives the window with synthetic mouse and key events and checks that the form's own state and
 * the Qt widgets agree. Each test calls Start() first, then acts on widgets and reads the result
 * from the control object, the widget or the painted pixels. Tests about pauses put their own
 * OnClick on LoadBtn, whose Sleep() runs the event loop in the middle of a handler. Settle()
 * stands before checks on queued work, which otherwise might not be done yet.
 */
#include <QKeyEvent>
#include <QTextBlock>
#include <QGuiApplication>
#include <QTimer>

#include "GuiSupport.h"

TEST_F(TGuiTest, MouseAndArrowKeysMoveTheSelection) {
    Start();
    TStringGrid& G = Form->BoardGrid;
    QTest::mouseClick(Grid(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(G.Col(), 2);
    EXPECT_EQ(G.Row(), 1);
    QImage Img = GrabGrid();
    // The point 42 pixels right and down is away from the digit, so it shows the fill alone: green
    // for the selected cell, white for the first cell, which is not selected.
    EXPECT_TRUE(IsMoneyGreen(Img.pixel(G.CellRect(2, 1).Left + 42, G.CellRect(2, 1).Top + 42)));
    EXPECT_TRUE(IsWhite(Img.pixel(42, 42)));

    // Each row gives a key and the cell expected after it, counted from the cell before: from (2,
    // 1) Right leads to (3, 1), and a second Right stays there, as column 3 is the last. Home and
    // End keep the row, PageUp keeps the column.
    struct {
        Qt::Key Key;
        int Col, Row;
    } const Moves[] = {
        {Qt::Key_Right, 3, 1}, {Qt::Key_Right, 3, 1},  {Qt::Key_Down, 3, 2}, {Qt::Key_Down, 3, 3},
        {Qt::Key_Down, 3, 3},  {Qt::Key_Left, 2, 3},   {Qt::Key_Up, 2, 2},   {Qt::Key_Home, 0, 2},
        {Qt::Key_Left, 0, 2},  {Qt::Key_PageUp, 0, 0}, {Qt::Key_Up, 0, 0},   {Qt::Key_End, 3, 0},
    };
    for (const auto& M : Moves) {
        QTest::keyClick(Grid(), M.Key);
        EXPECT_EQ(QPoint(G.Col(), G.Row()), QPoint(M.Col, M.Row)) << "key " << M.Key;
    }
    Img = GrabGrid();
    EXPECT_TRUE(IsMoneyGreen(Img.pixel(G.CellRect(3, 0).Left + 42, 42)));
    EXPECT_TRUE(IsWhite(Img.pixel(G.CellRect(2, 2).Left + 42, G.CellRect(2, 2).Top + 42)));

    // A click past the last cell leaves the selection where it is.
    QTest::mouseClick(Grid(), Qt::LeftButton, {}, QPoint(G.Width() - 1, 10));
    EXPECT_EQ(QPoint(G.Col(), G.Row()), QPoint(3, 0));
}

TEST_F(TGuiTest, TypedKeysReachTheKeyHandlerAndShowInTheCell) {
    Start();
    TStringGrid& G = Form->BoardGrid;
    QTest::mouseClick(Grid(), Qt::LeftButton, {}, CellCentre(1, 0));
    const TRect R = G.CellRect(1, 0);
    // Covers the place of the digit and leaves out the cell's edges, so that the same area can
    // hold ink after '1' and exactly none after the space.
    const QRect Digit(R.Left + Form->TextOffsetX, R.Top + 16, 14, 20);

    QTest::keyClick(Grid(), '1');
    EXPECT_EQ(G.Cells(1, 0), "11110");
    EXPECT_EQ(Form->FilledCount, 1);
    EXPECT_GT(InkIn(GrabGrid(), Digit), 10);

    QTest::keyClick(Grid(), '5');  // above the board size
    EXPECT_EQ(G.Cells(1, 0), "11110");
    QTest::keyClick(Grid(), Qt::Key_Space);
    EXPECT_EQ(G.Cells(1, 0), " 1110");
    EXPECT_EQ(Form->FilledCount, 0);
    EXPECT_EQ(InkIn(GrabGrid(), Digit), 0);
}

TEST_F(TGuiTest, KeysReachTheGridAsOneLatin1Byte) {
    Start();
    std::string Seen;
    Form->BoardGrid.OnKeyPress = [&](TObject*, char& Key) { Seen += Key; };
    // U+00E9 takes two bytes in UTF-8 but has to arrive as the single byte E9, while U+20AC is
    // outside Latin-1 and must add nothing to Seen.
    for (const auto& [Key, Text] :
         {std::pair{Qt::Key_1, "1"}, {Qt::Key_A, "a"}, {Qt::Key_Eacute, "\u00e9"}, {Qt::Key_unknown, "\u20ac"}}) {
        QKeyEvent Press(QEvent::KeyPress, Key, Qt::NoModifier, QString::fromUtf8(Text));
        QApplication::sendEvent(Grid(), &Press);
    }
    QTest::keyClick(Grid(), Qt::Key_Backspace);
    QTest::keyClick(Grid(), Qt::Key_Return);
    QTest::keyClick(Grid(), Qt::Key_Right);
    // The euro sign has no byte and the arrow no character.
    EXPECT_EQ(Seen, std::string("1a\xE9\b\r"));
}

TEST_F(TGuiTest, InputDuringAPauseIsDroppedWhilePaintingGoesOn) {
    Start();
    QWidget* G = Grid();
    bool TimerRanInPause = false;
    Form->LoadBtn.OnClick = [&](TObject*) {
        QCoreApplication::postEvent(G, new QKeyEvent(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2"));
        QTimer::singleShot(0, [&] { TimerRanInPause = true; });
        Sleep(30);
    };
    QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(TimerRanInPause);
    // Settle() has run by now, so a key that was merely put off until the handler ended would show
    // up here as a '2'.
    EXPECT_EQ(Form->BoardGrid.Cells(0, 0)[0], ' ');
    EXPECT_EQ(Form->FilledCount, 0);

    // Once the handler is over, keys count again.
    QTest::keyClick(G, '2');
    EXPECT_EQ(Form->BoardGrid.Cells(0, 0)[0], '2');
}

TEST_F(TGuiTest, CloseRequestDuringAPauseWaitsForTheHandlerToEnd) {
    Start();
    QWidget* Win = Face->Window();
    bool VisibleAfterPause = false;
    Form->LoadBtn.OnClick = [&](TObject*) {
        // Queued, so that close() is called by the event loop inside Sleep() and not by this line;
        // visibility is then read while the handler is still running.
        QMetaObject::invokeMethod(
            Win, [Win] { Win->close(); }, Qt::QueuedConnection);
        Sleep(30);
        VisibleAfterPause = Win->isVisible();
    };
    QTest::mouseClick(W(Form->LoadBtn), Qt::LeftButton);
    EXPECT_TRUE(VisibleAfterPause);
    Settle();
    EXPECT_FALSE(Win->isVisible());
}

TEST_F(TGuiTest, MemoTakesManyAppendedLinesAndGivesBackTheUsersEdits) {
    Start();
    TMemo& M = Form->Memo2;
    M.Clear();
    std::vector<std::string> Many;
    for (int I = 0; I < 20000; ++I) Many.push_back("line " + std::to_string(I));
    M.Lines.AddStrings(std::move(Many));
    M.Lines.Add("last <b>one</b>");
    Settle();
    ASSERT_EQ(Memo()->blockCount(), 20001);
    EXPECT_EQ(Memo()->document()->findBlockByNumber(0).text(), "line 0");
    EXPECT_EQ(Memo()->document()->lastBlock().text(), "last <b>one</b>");

    // The final line break ends the second line and starts no third one, so typing at the end of
    // the text extends "second".
    M.SetText("first\r\nsecond\r\n");
    Settle();
    EXPECT_EQ(Memo()->toPlainText(), "first\nsecond");
    Memo()->setFocus();
    Memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Memo(), " edited");
    ASSERT_EQ(M.Lines.Count(), 2);
    EXPECT_EQ(M.Lines[1], "second edited");
    // Appending after typing has to build on the edited text; a stale copy in M.Lines would bring
    // back the plain "second".
    M.Lines.Add("third");
    Settle();
    EXPECT_EQ(Memo()->toPlainText(), "first\nsecond edited\nthird");
}

TEST_F(TGuiTest, SolveItPlaysTheSolutionInWhileKeysTypedMeanwhileAreDropped) {
    Start();
    QTest::mouseClick(W(Form->Verbosebox), Qt::LeftButton, {}, QPoint(6, 7));
    ASSERT_TRUE(Form->Verbosebox.Checked());
    // Waits in the queue until the playback's first pause runs the event loop.
    QCoreApplication::postEvent(Grid(), new QKeyEvent(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, "2"));
    QTest::mouseClick(W(Form->SolveBtn), Qt::LeftButton);
    Settle();

    const char* const Solution[] = {"1234", "3412", "4123", "2341"};
    const QImage Img = GrabGrid();
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C) {
            // Each string is a row, so the row picks the string and the column the character: cell
            // (2, 1) must hold Solution[1][2], a '1'.
            EXPECT_EQ(Form->BoardGrid.Cells(C, R)[0], Solution[R][C]) << C << "," << R;
            const TRect Rect = Form->BoardGrid.CellRect(C, R);
            EXPECT_GT(InkIn(Img, QRect(Rect.Left + Form->TextOffsetX, Rect.Top + 20, 12, 13)), 10) << C << "," << R;
        }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Dialogs.empty());

    // The listing and the trace reach the memo in full.
    const auto& Lines = Form->Memo2.Lines;
    ASSERT_GT(Lines.Count(), 20);
    EXPECT_EQ(Memo()->blockCount(), Lines.Count());
    EXPECT_EQ(Memo()->document()->lastBlock().text().toStdString(), Lines[Lines.Count() - 1]);
    EXPECT_TRUE(Memo()->toPlainText().contains("Solved"));
}
