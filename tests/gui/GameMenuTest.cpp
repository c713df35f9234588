// The player's menus, keys and dialogs on the real window (offscreen platform): each menu
// item and shortcut reaches the aid it names, the client area below the bar is the
// window it always was, and the keys that type characters still go to the key handler.
#include <QComboBox>
#include <algorithm>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "GuiSupport.h"
#include "shell/ExplainStrip.h"
#include "shell/GameShell.h"
#include "model/CellText.h"
#include "platform/qt/GridPainting.h"
#include "shell/PlayerView.h"
#include "game/ErrorMarks.h"
#include "model/CellText.h"
#include "solver/Solver.h"

namespace {

// Indexed row first, Solution[R][C], while Value and Type take the column first: cell (2,3) holds
// Solution[3][2], which is '4'.
const char* const Solution[] = {"1234", "3412", "4123", "2341"};  // of the default case

// One Start and Stop pair stands for one run of the program. Home outlives them, so a test that
// stops and starts again meets the settings and saved games of its earlier run. Seen and Answers
// outlive them as well: a test that counts dialogs after a restart clears Seen first, and an
// answer queued before Start serves a question asked while the program starts.
class TGameGuiTest : public ::testing::Test {
protected:
    TTempDir Home;  // the program's folder, the data folder and the settings, all private
    std::unique_ptr<TForm1> Form;
    std::unique_ptr<TQtFace> Face;
    std::unique_ptr<TGameShell> Shell;
    std::vector<QString> Seen;                         // the text or title of each dialog, in order
    std::deque<std::function<int(QDialog&)>> Answers;  // answers for dialogs, in order; none: Yes/OK
    std::vector<QUrl> Opened;

    void SetUp() override {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(Home.Dir() + "config"));
        // Without a StartCase the window opens vazo1.txt from the folder of the program's name,
        // which is set to this folder just below. The copy has to be there before the first Start.
        Home.Write("vazo1.txt", ReadFile(std::string(ZELKAN_CASES_DIR) + "/vazo1.txt"));
        ApplicationExeName() = Home.Dir() + "zelkan";
    }
    void TearDown() override {
        Stop();
        ApplicationExeName().clear();
    }

    // Home.Dir() ends in a slash and this path does not, so a caller puts one in before a name, as
    // in DataDir() + "/puzzles".
    std::string DataDir() const { return Home.Dir() + "data"; }

    // The order matters. StartCase and the hooks are set before the shell exists, so a question
    // asked during start-up, such as the offer to go on with a saved game, already lands in Answer
    // and does not block the test.
    void Start(const std::string& StartCase = "") {
        Form = std::make_unique<TForm1>();
        Form->StartCase = StartCase;
        Face = std::make_unique<TQtFace>(*Form);
        Face->Hooks.RunModal = [this](QDialog& D) { return Answer(D); };
        // Returning true reports the page as opened; no browser is started.
        Face->Hooks.OpenUrl = [this](const QUrl& U) {
            Opened.push_back(U);
            return true;
        };
        Shell = std::make_unique<TGameShell>(*Form, *Face, TGameShellPlaces{QString::fromStdString(DataDir())});
        Face->Show();
        Shell->Started();
        // A failed ASSERT leaves only this function, not the test that called it. A caller that
        // must not run on afterwards checks HasFatalFailure() itself.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Face->Window()));
        Settle();
    }
    // The window closes as the program ends.
    void Stop() {
        // The shell may be null: TearDown stops once more after a test that stopped itself, and
        // StartLarge stops before anything was started. The save has to come before the resets,
        // while the form still holds the board.
        if (Shell) Shell->Save();
        // Destroyed in the reverse of the order they were built, since the shell refers to the
        // face and the form, and the face to the form.
        Shell.reset();
        Face.reset();
        Form.reset();
    }
    static void Settle() {
        for (int I = 0; I < 5; ++I) QCoreApplication::processEvents();
    }
    QWidget* Grid() const { return Face->WidgetOf(Form->BoardGrid); }
    QAction* Act(const char* Name) const { return Shell->Action(QLatin1String(Name)); }
    char Value(int C, int R) const { return Form->BoardGrid.Cells(C, R)[0]; }
    // Acts on whichever cell is current, and handles the events that follow before it returns.
    void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier) {
        QTest::keyClick(Grid(), static_cast<Qt::Key>(K), M);
        Settle();
    }
    // Moves the current cell to (C, R) and leaves it there, so a later Key acts on the cell typed
    // into last. Unlike Key it does not settle, so a test that depends on follow-up events calls
    // Settle itself.
    void Type(int C, int R, char V) {
        Form->BoardGrid.SetCol(C);
        Form->BoardGrid.SetRow(R);
        QTest::keyClick(Grid(), V);
    }
    QImage GrabGrid() const {
        Settle();
        // In RGB32 each pixel reads back with full alpha, so it can be compared directly with a
        // qRgb value.
        return Grid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

private:
    // Notes what the dialog is, then answers it. A message box is noted by its text; another
    // dialog by its object name, or by its title if it has none. That is why tests compare Seen
    // with sentences for boxes and with names such as "NewPuzzleDialog" for the rest.
    int Answer(QDialog& D) {
        if (auto* Box = qobject_cast<QMessageBox*>(&D))
            Seen.push_back(Box->text());
        else
            Seen.push_back(D.objectName().isEmpty() ? D.windowTitle() : D.objectName());
        if (!Answers.empty()) {
            // Taken out of the queue before it runs, so a dialog opened from within this answer
            // would get the next one and not the same again.
            auto A = std::move(Answers.front());
            Answers.pop_front();
            return A(D);
        }
        // With no answer queued, a box that has a Yes button gets Yes and another box OK, while a
        // dialog that is no message box is cancelled. A test that wants a dialog accepted
        // therefore has to queue an answer.
        if (auto* Box = qobject_cast<QMessageBox*>(&D))
            return Box->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
        return QDialog::Rejected;
    }
};

// An answer that picks a file in a file dialog.
std::function<int(QDialog&)> ChooseFile(const std::string& Path) {
    // Path is captured by value, because the answer runs long after the argument is gone.
    return [Path](QDialog& D) {
        auto* Files = qobject_cast<QFileDialog*>(&D);
        EXPECT_NE(Files, nullptr);
        // ASSERT cannot be used in a function that returns a value, so an EXPECT with an early
        // return takes its place.
        if (!Files) return int(QDialog::Rejected);
        Files->selectFile(QString::fromStdString(Path));
        return int(QDialog::Accepted);
    };
}
std::function<int(QDialog&)> No() {
    return [](QDialog&) { return int(QMessageBox::No); };
}
// An answer of the print dialog that prints into a PDF file.
std::function<int(QDialog&)> PrintTo(const std::string& Path) {
    return [Path](QDialog& D) {
        auto* P = qobject_cast<QPrintDialog*>(&D);
        EXPECT_NE(P, nullptr);
        if (!P) return int(QDialog::Rejected);
        // Printing into a PDF file means that the test needs no printer, and the result can be
        // read back.
        P->printer()->setOutputFormat(QPrinter::PdfFormat);
        P->printer()->setOutputFileName(QString::fromStdString(Path));
        return int(QDialog::Accepted);
    };
}
// An answer of the page's dialog: the content of that name chosen (none: as it opens);
// Shown receives the name of the one checked as it opened.
std::function<int(QDialog&)> TakeThePage(const char* Name = nullptr, std::string* Shown = nullptr) {
    // Captures by value, but Shown is a pointer: the string it points to has to live until the
    // dialog has been answered.
    return [=](QDialog& D) {
        EXPECT_EQ(D.objectName(), "PrintChoiceDialog");
        // Read before Name is checked below. Radio buttons exclude each other, so afterwards this
        // would report the new choice and not the one the dialog opened with.
        for (QRadioButton* B : D.findChildren<QRadioButton*>())
            if (B->isChecked() && Shown) *Shown = B->objectName().toStdString();
        if (Name) {
            auto* B = D.findChild<QRadioButton*>(QLatin1String(Name));
            EXPECT_NE(B, nullptr) << Name;
            if (B) B->setChecked(true);
        }
        return int(QDialog::Accepted);
    };
}

TEST_F(TGameGuiTest, TheMenuBarSitsAboveTheClientAreaThatStaysAsItWas) {
    Start();
    QMenuBar* Bar = Shell->MenuBar();
    // The bar's height depends on the style and the font, so it is measured, and the expected
    // sizes below are given relative to it.
    const int H = Bar->height();
    ASSERT_GT(H, 10);
    EXPECT_EQ(Bar->geometry(), QRect(0, 0, 1118, H));
    EXPECT_EQ(Face->Window()->size(), QSize(1118, 725 + H));
    EXPECT_EQ(Face->ClientArea()->geometry(), QRect(0, H, 1118, 725));
    // Panel1 and the strip below it fill the client area exactly: 700 + 25 = 725. Both positions
    // are relative to the client area, so the bar's height does not enter into them.
    EXPECT_EQ(Face->WidgetOf(Form->Panel1)->geometry(), QRect(0, 0, 1118, 700)) << "in the client area, as always";
    EXPECT_EQ(Face->WidgetOf(Form->StaticText1)->geometry(), QRect(0, 700, 1118, 25));
    EXPECT_EQ(Grid()->geometry().topLeft(), QPoint(592, 63));
    EXPECT_EQ(Form->ClientHeight, 725);

    // The bar takes H of the new height, which leaves 800 for the client area; the 25 pixel strip
    // docked at its foot then starts at 800 - 25 = 775.
    Face->Window()->resize(1200, 800 + H);
    Settle();
    EXPECT_EQ(Bar->width(), 1200);
    EXPECT_EQ(Face->WidgetOf(Form->StaticText1)->geometry(), QRect(0, 775, 1200, 25)) << "the strip stays docked";
    // Smaller than the window allows in both directions, so the size that results is the smallest
    // one.
    Face->Window()->resize(900, 600);
    Settle();
    EXPECT_EQ(Face->ClientArea()->size(), QSize(1118, 725)) << "the bar comes on top of the smallest client area";
    EXPECT_GE(Face->Window()->height(), 725 + H);

    QStringList Titles;
    for (QAction* A : Bar->actions()) Titles << A->text();
    EXPECT_EQ(Titles, (QStringList{"&Game", "&Edit", "&View", "&Help"}));
}

TEST_F(TGameGuiTest, EveryItemHasAShortcutOrAMnemonic) {
    Start();
    // A std::function, since a plain lambda has no name by which to call itself for the submenus.
    // An item that opens a submenu is checked too, after its contents.
    std::function<void(QMenu*)> Walk = [&](QMenu* M) {
        for (QAction* A : M->actions()) {
            if (A->isSeparator()) continue;
            if (A->menu()) Walk(A->menu());
            EXPECT_TRUE(!A->shortcut().isEmpty() || A->text().contains(QLatin1Char('&'))) << A->text().toStdString();
        }
    };
    for (QAction* A : Shell->MenuBar()->actions()) Walk(A->menu());
    struct Expect {
        const char* Action;
        QKeySequence Key;
    };
    for (const Expect& E : std::vector<Expect>{{"actionNewPuzzle", QKeySequence("Ctrl+N")},
                                               {"actionOpenCase", QKeySequence("Ctrl+O")},
                                               {"actionPrint", QKeySequence("Ctrl+P")},
                                               {"actionQuit", QKeySequence("Ctrl+Q")},
                                               {"actionUndo", QKeySequence("Ctrl+Z")},
                                               {"actionHint", QKeySequence("Ctrl+H")},
                                               {"actionClearCell", QKeySequence(Qt::Key_Delete)}})
        EXPECT_TRUE(Act(E.Action)->shortcuts().contains(E.Key)) << E.Action;
    // The whole list is compared here, in order, while the table above only asks that the key be
    // among the shortcuts.
    EXPECT_EQ(Act("actionRedo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_EQ(Act("actionNote5")->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+5"), QKeySequence("Alt+5")}));
}

TEST_F(TGameGuiTest, NoteKeysUndoRedoAndDeleteWorkOnTheBoardWhileCharacterKeysStillReachTheHandler) {
    Start();
    const std::string Text = Form->BoardGrid.Cells(1, 0);
    // The row is still 0 from the start, so the keys that follow act on cell (1,0).
    Form->BoardGrid.SetCol(1);
    Key(Qt::Key_1, Qt::ControlModifier);
    Key(Qt::Key_3, Qt::AltModifier);
    Key(Qt::Key_9, Qt::ControlModifier);  // beyond the board
    // Notes are a bit mask with one bit a digit, so 1 and 3 together are NoteBit(1) | NoteBit(3),
    // and the 9 has left nothing on a 4 x 4 board.
    EXPECT_EQ(Shell->Session().Notes().At(1, 0), NoteBit(1) | NoteBit(3));
    EXPECT_EQ(Form->BoardGrid.Cells(1, 0), Text) << "no note reaches the cell text";
    EXPECT_EQ(Form->FilledCount, 0);
    const QImage Img = GrabGrid();
    const TRect R = Form->BoardGrid.CellRect(1, 0);
    // Notes have fixed places in the cell: the 1 is looked for 3 to 16 pixels from the left edge
    // and the 2 in the next place, 18 to 31 pixels from it.
    EXPECT_GT(InkIn(Img, QRect(R.Left + 3, R.Top + 18, 14, 10)), 3) << "the 1 is drawn small under the label";
    EXPECT_EQ(InkIn(Img, QRect(R.Left + 18, R.Top + 18, 14, 10)), 0) << "no 2";

    Key('2');
    EXPECT_EQ(Value(1, 0), '2');
    EXPECT_EQ(InkIn(GrabGrid(), QRect(R.Left + 3, R.Top + 18, 14, 10)), 0) << "a value hides the notes";
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Value(1, 0), '2') << "Backspace stays ignored";
    Key(Qt::Key_Delete);
    EXPECT_EQ(Value(1, 0), ' ');
    EXPECT_EQ(Form->FilledCount, 0);
    // The history now holds four steps: note 1, note 3, the value 2 and the clear. The first
    // Ctrl+Z takes back the clear and the second the value; Ctrl+Y and Ctrl+Shift+Z then redo them
    // one by one.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Value(1, 0), '2');
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Value(1, 0), ' ');
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Value(1, 0), '2');
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Value(1, 0), ' ') << "Ctrl+Shift+Z redoes the clear";
    // Three steps back from the redone clear: the clear, the value, then note 3, which leaves note
    // 1 alone. The count comes out only because neither Ctrl+9 nor Backspace made a history step
    // of its own.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shell->Session().Notes().At(1, 0), NoteBit(1));
    EXPECT_FALSE(Act("actionRedo")->isEnabled() && !Shell->Session().CanRedo());

    // Notes mode, from its key and from the menu.
    Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Act("actionNotesMode")->isChecked());
    // In notes mode a plain digit toggles a note; once the mode is off, the same key sets the
    // value.
    Key('4');
    EXPECT_EQ(Value(1, 0), ' ');
    EXPECT_EQ(Shell->Session().Notes().At(1, 0), NoteBit(1) | NoteBit(4));
    Act("actionNotesMode")->trigger();
    Key('4');
    EXPECT_EQ(Value(1, 0), '4');
    Act("actionClearAllNotes")->trigger();
    EXPECT_FALSE(Shell->Session().Notes().Any());
    Act("actionUndo")->trigger();
    EXPECT_TRUE(Shell->Session().Notes().Any());
    Act("actionRedo")->trigger();
    EXPECT_FALSE(Shell->Session().Notes().Any());
    Act("actionClearCell")->trigger();
    EXPECT_EQ(Value(1, 0), ' ');
    EXPECT_TRUE(Seen.empty());

    // A value takes its digit out of its row's notes, unless that is switched off.
    Form->BoardGrid.SetCol(3);
    // Both cells are in row 1: the note 2 goes into (3,0), and the value 2 typed at (1,0) has to
    // take it away.
    Key(Qt::Key_2, Qt::ControlModifier);
    Form->BoardGrid.SetCol(1);
    Key('2');
    EXPECT_EQ(Shell->Session().Notes().At(3, 0), 0);
    ASSERT_TRUE(Act("actionClearPeerNotes")->isChecked());
    Act("actionClearPeerNotes")->trigger();
    // The same moves again with the switch off: Delete empties (1,0), Ctrl+2 puts the lost note
    // back into (3,0), and this time the value 2 leaves it alone.
    Key(Qt::Key_Delete);
    Form->BoardGrid.SetCol(3);
    Key(Qt::Key_2, Qt::ControlModifier);
    Form->BoardGrid.SetCol(1);
    Key('2');
    EXPECT_EQ(Shell->Session().Notes().At(3, 0), NoteBit(2));
    Stop();
    Start();
    EXPECT_FALSE(Act("actionClearPeerNotes")->isChecked()) << "the choice is remembered";
    EXPECT_FALSE(Shell->Session().ClearPeerNotes);
}

TEST_F(TGameGuiTest, EditingKeysInTheMemoStayTheMemos) {
    Start();
    // Gives the board an entry that a stray Ctrl+Z or Delete could take away; without it the
    // checks on (0,0) could not fail.
    Type(0, 0, '1');
    auto* M = qobject_cast<QPlainTextEdit*>(Face->WidgetOf(Form->Memo2));
    M->setFocus();
    // With the cursor at the start, Delete takes the first character, which is what Before.mid(1)
    // leaves out.
    M->moveCursor(QTextCursor::Start);
    const QString Before = M->toPlainText();
    QTest::keyClick(M, Qt::Key_Delete);
    Settle();
    EXPECT_EQ(M->toPlainText(), Before.mid(1)) << "Delete deletes in the memo";
    EXPECT_EQ(Value(0, 0), '1');
    QTest::keyClick(M, Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(M->toPlainText(), Before) << "Ctrl+Z undoes the memo's edit";
    EXPECT_EQ(Value(0, 0), '1') << "and not the board's";
}

TEST_F(TGameGuiTest, MarkErrorsDrawsRepeatsAndWrongCagesInRedAndIsRemembered) {
    Start();
    // Two 2s in row 1 break the rules, yet nothing turns red until marking is switched on.
    Type(0, 0, '2');
    Type(3, 0, '2');
    auto RedIn = [](const QImage& Img, const QRect& Area) {
        int N = 0;
        for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
            for (int X = Area.left(); X <= Area.right(); ++X) N += IsRed(Img.pixel(X, Y));
        return N;
    };
    const TRect A = Form->BoardGrid.CellRect(0, 0);
    // The part of the cell below the label and away from the cage lines. Those lines are red as
    // well, so a wider area would count them.
    const QRect Digit(A.Left + Form->TextOffsetX, A.Top + 20, 12, 13);
    EXPECT_EQ(RedIn(GrabGrid(), Digit), 0) << "off at first";
    Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(Act("actionMarkErrors")->isChecked());
    EXPECT_GT(RedIn(GrabGrid(), Digit), 10);
    Key(Qt::Key_Delete);  // (0,0) is the current cell
    Type(3, 0, ' ');
    // (1,4),(2,4) is a difference of 1: 2 and 4 miss it.
    Type(0, 3, '2');
    Type(1, 3, '4');
    const TRect L = Form->BoardGrid.CellRect(0, 3);
    EXPECT_GT(RedIn(GrabGrid(), QRect(L.Left + 3, L.Top + 3, 14, 10)), 10) << "the cage's label is red";
    Stop();
    // The program's one settings file (zelkan.conf in the desktop's own format), in no
    // organisation's folder.
    std::vector<std::string> Files;
    // The walk lists folders as well as files, so a folder for an organisation would show up as an
    // extra entry. The name ends in .ini because SetUp chose that format.
    for (const auto& E : std::filesystem::recursive_directory_iterator(Home.Path / "config"))
        Files.push_back(std::filesystem::relative(E.path(), Home.Path / "config").string());
    EXPECT_EQ(Files, std::vector<std::string>{"zelkan.ini"});
    Start();
    EXPECT_TRUE(Act("actionMarkErrors")->isChecked());
    EXPECT_TRUE(Shell->Session().MarkErrors());
}

TEST_F(TGameGuiTest, HintFillsTheCurrentCellAndTheFinishCountsIt) {
    Start();
    // Fills 15 of the 16 cells and leaves (2,3) to the hint, so the hint is the move that finishes
    // the puzzle.
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C)
            if (C != 2 || R != 3) Type(C, R, Solution[R][C]);
    Form->BoardGrid.SetCol(2);
    Form->BoardGrid.SetRow(3);
    Key(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Value(2, 3), Solution[3][2]);
    // The finish brings two boxes, in this order: the congratulations, then the time together with
    // the number of hints.
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0], "You did it!  Congratulations!");
    EXPECT_TRUE(Seen[1].startsWith("Solved in ")) << Seen[1].toStdString();
    EXPECT_TRUE(Seen[1].endsWith(" with 1 hint.")) << Seen[1].toStdString();
    EXPECT_FALSE(Shell->Session().TimerRunning());
}

TEST_F(TGameGuiTest, NewPuzzleIsMadeBesideTheWindowAndTheDialogRemembersTheChoice) {
    Start();
    Answers.push_back([](QDialog& D) {
        D.findChild<QSpinBox*>("size")->setValue(9);
        D.findChild<QComboBox*>("difficulty")->setCurrentText("hard");
        D.findChild<QLineEdit*>("seed")->setText("1234");
        return int(QDialog::Accepted);
    });
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0], "NewPuzzleDialog");
    // The puzzle arrives through the event loop, which keeps running meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(Form->BoardSize, 9, 20000);
    EXPECT_EQ(Form->Label1.Caption(), "Current puzzle: 9x9 hard #1234");
    const std::string Made = ReadFile(Form->CaseFileName);
    // The seed is written into the case file itself, so the puzzle can be made again from what the
    // file says.
    EXPECT_NE(Made.find("seed 1234"), std::string::npos);
    EXPECT_EQ(Form->FilledCount, 0);
    // A new puzzle starts with an empty history: Ctrl+Z must not reach back into the board before
    // it.
    EXPECT_FALSE(Act("actionUndo")->isEnabled());

    // The same seed again gives the same puzzle; the dialog opens with the last choice.
    QString SeedShown;
    Answers.push_back([&](QDialog& D) {
        // The fields are read here because the dialog lives only while it is being answered.
        SeedShown = D.findChild<QLineEdit*>("seed")->text();
        EXPECT_EQ(D.findChild<QSpinBox*>("size")->value(), 9);
        EXPECT_EQ(D.findChild<QComboBox*>("difficulty")->currentText(), "hard");
        return int(QDialog::Accepted);
    });
    Act("actionNewPuzzle")->trigger();
    // The board is already 9 x 9, so waiting for the size as above would end at once. The end of
    // Making() is the sign that the second puzzle has been made.
    QTRY_VERIFY_WITH_TIMEOUT(!Shell->Making(), 20000);
    Settle();
    EXPECT_EQ(SeedShown, "1234");
    // The two files match to the last character, so nothing that differs between two makings may
    // be written into a case.
    EXPECT_EQ(ReadFile(Form->CaseFileName), Made);

    // Save case as... writes it as an ordinary case file.
    const std::string Copy = Home.Dir() + "mine.txt";
    Answers.push_back(ChooseFile(Copy));
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ReadFile(Copy), Made);
}

TEST_F(TGameGuiTest, OpenCaseAndOpenRecentLoadThroughTheWindowsReader) {
    Start();
    const std::string Other = Home.Write("other.txt", ReadFile(FixturePath("cli-several4.txt")));
    Answers.push_back(ChooseFile(Other));
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Form->Label1.Caption(), "Current puzzle: other.txt");
    QMenu* Recent = Shell->MenuBar()->findChild<QMenu*>("menuRecent");
    ASSERT_NE(Recent, nullptr);
    ASSERT_GE(Recent->actions().size(), 2);
    // The newest case comes first, so the default case is now the second entry. The full path is
    // in the tool tip.
    EXPECT_EQ(Recent->actions()[0]->toolTip().toStdString(), Other);
    Recent->actions()[1]->trigger();
    EXPECT_EQ(Form->Label1.Caption(), "Current puzzle: vazo1.txt");
    EXPECT_EQ(Form->OpenDialog1.InitialDir, Home.Dir()) << "the dialog starts where the last case came from";
}

TEST_F(TGameGuiTest, RestartAsksBeforeItWipesTheEntries) {
    Start();
    Type(0, 0, '1');
    // Only one answer is queued. The first restart gets this No and the entry stays; the second
    // finds the queue empty, gets the default Yes and wipes it.
    Answers.push_back(No());
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Value(0, 0), '1');
    Act("actionRestart")->trigger();
    EXPECT_EQ(Value(0, 0), ' ');
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_TRUE(Seen[0].startsWith("Start this puzzle again?"));
}

TEST_F(TGameGuiTest, PrintAndExportPdfDrawTheBoardOnAPage) {
    Start();
    const std::string Pdf = Home.Dir() + "board.pdf";
    // Two dialogs come up in turn, first the choice of page and then the file, and the answers are
    // queued in that order.
    Answers.push_back(TakeThePage());
    Answers.push_back(ChooseFile(Pdf));
    Act("actionExportPdf")->trigger();
    // A PDF file begins with these five characters, so this tells a real page from an empty or
    // failed file.
    EXPECT_EQ(ReadFile(Pdf).substr(0, 5), "%PDF-");

    const std::string Printed = Home.Dir() + "printed.pdf";
    Answers.push_back(TakeThePage());
    Answers.push_back(PrintTo(Printed));
    Key(Qt::Key_P, Qt::ControlModifier);
    const std::string Out = ReadFile(Printed);
    EXPECT_EQ(Out.substr(0, 5), "%PDF-");
    // /Count in a PDF's page tree gives the number of pages.
    EXPECT_NE(Out.find("/Count 1"), std::string::npos) << "one page";
}

TEST_F(TGameGuiTest, HelpItemsOpenTheHelpPageAndTheAboutBox) {
    Start();
    Key(Qt::Key_F1);
    // Help goes through the OpenUrl hook and not through a dialog, so it adds nothing to Seen and
    // the About box below is the first entry there.
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_TRUE(Opened[0].toString().endsWith("help.html"));
    Act("actionAbout")->trigger();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_TRUE(Seen[0].startsWith("Zelkan Puzzle Version 2.1"));
}

TEST_F(TGameGuiTest, TheTimerShowsAtTheEndOfTheBarAndCanBeHidden) {
    Start();
    QLabel* T = Shell->TimerLabel();
    EXPECT_TRUE(T->isVisible());
    EXPECT_EQ(Shell->MenuBar()->cornerWidget(Qt::TopRightCorner), T);
    EXPECT_EQ(T->text(), "0:00");
    Key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(T->isVisible());
    Face->Window()->showMinimized();
    Settle();
    // A platform may ignore the request to minimise, so the timer is checked only if the window
    // really went down.
    if (Face->Window()->isMinimized()) {
        EXPECT_FALSE(Shell->Session().TimerRunning());
    }
    Face->Window()->showNormal();
    Settle();
    // The timer runs again although its label is hidden: Ctrl+T changes what is shown, not what is
    // counted.
    EXPECT_TRUE(Shell->Session().TimerRunning());
    Stop();
    Start();
    EXPECT_FALSE(Shell->TimerLabel()->isVisible()) << "the choice is remembered";
}

// View -> Cage fillings says the current cage's fillings given the board, in the strip under
// it: it follows the current cell, says them again after a value is typed, and goes with
// the view. The walks are the watch's thread's; the strip takes their answers as they come.
TEST_F(TGameGuiTest, CageFillingsFollowTheCurrentCellAndTheBoardInTheStrip) {
    Start();
    ASSERT_EQ(Form->BoardSize, 4);
    QLabel* Strip = Shell->Explain().Strip();
    ASSERT_NE(Strip, nullptr);
    const auto At = [this](int C, int R) {
        Form->BoardGrid.SetCol(C);
        Form->BoardGrid.SetRow(R);
    };
    At(0, 0);
    EXPECT_FALSE(Strip->isVisible()) << "the view is off at first";
    Act("actionCageFillings")->trigger();
    // The answer comes from another thread, so the text is waited for and not read once. On a 4 x
    // 4 board two cells with a ratio of 2 can hold 1 and 2 or 2 and 4.
    QTRY_COMPARE(Strip->text(), QStringLiteral("Cage 2/ (2 cells): 1 2 | 2 4"));
    EXPECT_TRUE(Strip->isVisible());

    At(2, 3);
    QTRY_COMPARE(Strip->text(), QStringLiteral("Cage 4= (1 cell): 4"));
    At(0, 3);
    // A difference of 1 allows three pairs at first: 1 2, 2 3 and 3 4. The 2 typed next rules out
    // 3 4, and the 3 typed at the end of the row rules out 2 3.
    QTRY_COMPARE(Strip->text(), QStringLiteral("Cage 1- (2 cells): 1 2 | 2 3 | 3 4"));
    // A 2 typed into the cage leaves only the fillings that hold it.
    QTest::keyClick(Grid(), '2');
    ASSERT_EQ(Value(0, 3), '2');
    QTRY_COMPARE(Strip->text(), QStringLiteral("Cage 1- (2 cells): 1 2 | 2 3"));
    // A 3 typed elsewhere in the row takes that filling away too.
    Type(3, 3, '3');
    ASSERT_EQ(Value(3, 3), '3');
    // Type left the current cell at (3,3), in another cage, so the test steps back. It goes to the
    // second cell of the 1- cage, which shows that either cell names the same cage.
    At(1, 3);
    QTRY_COMPARE(Strip->text(), QStringLiteral("Cage 1- (2 cells): 1 2"));

    Act("actionCageFillings")->trigger();
    QTRY_VERIFY(!Strip->isVisible());
    EXPECT_FALSE(Act("actionCageFillings")->isChecked());
}

TEST_F(TGameGuiTest, EscapeDuringASolvePlaysTheRestAtOnceAndOtherInputIsStillDropped) {
    Start();
    QElapsedTimer Clock;
    // The click on Solve returns only when the playback is over, so the keys that interrupt it are
    // scheduled beforehand. They run from the events handled during the playback: the 2 and Ctrl+N
    // must be dropped, and Escape alone has an effect.
    QTimer::singleShot(150, [this] {
        QTest::keyClick(Grid(), '2');
        QTest::keyClick(Grid(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(Grid(), Qt::Key_Escape);
    });
    Clock.start();
    QTest::mouseClick(Face->WidgetOf(Form->SolveBtn), Qt::LeftButton);
    // Played with its pauses the solution takes 16 x 100 ms + 7 x 400 ms.
    EXPECT_LT(Clock.elapsed(), 4400);
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C) EXPECT_EQ(Value(C, R), Solution[R][C]) << C << "," << R;
    EXPECT_TRUE(Seen.empty()) << "Ctrl+N during the solve opened nothing";
    EXPECT_TRUE(Act("actionUndo")->isEnabled()) << "the solve can be taken back";

    // The next solve has its pauses again (a little is left for the clock's rounding).
    Clock.restart();
    QTest::mouseClick(Face->WidgetOf(Form->SolveBtn), Qt::LeftButton);
    EXPECT_GE(Clock.elapsed(), 4300);
}

TEST_F(TGameGuiTest, ProgressIsOfferedAgainWhenTheProgramStartsAgain) {
    Start();
    Answers.push_back([](QDialog& D) {
        D.findChild<QSpinBox*>("size")->setValue(5);
        D.findChild<QComboBox*>("difficulty")->setCurrentText("easy");
        D.findChild<QLineEdit*>("seed")->setText("1234");
        return int(QDialog::Accepted);
    });
    Key(Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(Form->BoardSize, 5, 20000);
    Type(0, 0, '1');
    Type(1, 0, '2');
    Form->BoardGrid.SetCol(3);
    Form->BoardGrid.SetRow(3);
    Key(Qt::Key_4, Qt::ControlModifier);
    // Lets the timer pass a second, so that a clock starting again from zero would be noticed in
    // the next run.
    QTest::qWait(1100);
    const int64_t Played = Shell->Session().ElapsedMs();
    Key(Qt::Key_Q, Qt::ControlModifier);
    Settle();
    EXPECT_FALSE(Face->Window()->isVisible());
    Stop();

    // Seen still holds the dialogs of the first run, and the checks below count from the start of
    // this one.
    Seen.clear();
    Start();
    Settle();
    ASSERT_EQ(Seen.size(), 1u);
    // No answer is queued, so the question gets the default Yes, and the checks that follow look
    // at the restored game.
    EXPECT_EQ(Seen[0], "Go on with 5x5 easy #1234 where you left off?");
    EXPECT_EQ(Form->Label1.Caption(), "Current puzzle: 5x5 easy #1234");
    EXPECT_EQ(Value(0, 0), '1');
    EXPECT_EQ(Value(1, 0), '2');
    EXPECT_EQ(Form->FilledCount, 2);
    EXPECT_EQ(Shell->Session().Notes().At(3, 3), NoteBit(4));
    EXPECT_GE(Shell->Session().ElapsedMs(), Played) << "the time goes on from where it was";
    EXPECT_TRUE(Act("actionUndo")->isEnabled());
    // The note at (3,3) was the last move before the program closed, so it is the first to go once
    // the history is back.
    Act("actionUndo")->trigger();
    EXPECT_EQ(Shell->Session().Notes().At(3, 3), 0) << "so does the history";

    // The default case's own progress is offered as it loads; the made puzzle stands
    // above it in the recent list.
    EXPECT_TRUE(Act("actionRecent1")->toolTip().endsWith("5x5-easy-1234.txt")) << Act("actionRecent1")->toolTip().toStdString();
    Act("actionRecent2")->trigger();
    EXPECT_EQ(Form->Label1.Caption(), "Current puzzle: vazo1.txt");
    // Makes the default case the game played last. The next start then asks about that case, in
    // the other wording.
    Type(2, 2, '2');
    Stop();
    Seen.clear();
    Start();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0], "You have played this puzzle before. Go on where you left off?");
    EXPECT_EQ(Value(2, 2), '2');
}

TEST_F(TGameGuiTest, AnUnwritableDataFolderShowsOneMessageAndTheGameGoesOn) {
    // A plain file of that name stops the folder from being made. Unlike a permission, this also
    // holds for a user who may write anywhere.
    Home.Write("data", "a file where the data folder should be");
    Start();
    Type(0, 0, '1');
    Shell->Save();
    Type(1, 0, '2');
    // The second save fails just as the first did, but the player has been told already: Seen must
    // stay at one message.
    Shell->Save();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_TRUE(Seen[0].startsWith("Your progress could not be saved: ")) << Seen[0].toStdString();
    Type(2, 0, '3');
    EXPECT_EQ(Form->FilledCount, 3);
}

// The values of a page's board, row by row, 0 where a cell shows none.
TBoardValues ValuesOfPage(const TBoardPicture& Page) {
    TBoardValues V;
    V.N = Page.Cols;
    // Rows outside and columns inside, so that Cells is filled in the order in which At(C, R)
    // reads it.
    for (int R = 0; R < Page.Rows; ++R)
        for (int C = 0; C < Page.Cols; ++C) V.Cells.push_back(CellValue(Page.At(C, R).Text));
    return V;
}

// The solver's board for the puzzle on the window, as "Solve it" finds it.
TBoardArray SolversBoard(const TForm1& F) {
    // Solves a copy, so that the window's own puzzle stays as it is.
    TPuzzle P = F.Puzzle;
    TCandidateScratch Scratch;
    TTraceLog Log;
    const zksolve::TSolveResult R = zksolve::Solve(P, Scratch, Log, nullptr);
    // An EXPECT, as ASSERT cannot stand in a function that returns a board. If the search fails,
    // the test is marked failed and the comparison goes on with whatever board came back.
    EXPECT_TRUE(R.Solved);
    return R.Board;
}

// A solution page: its values are the solver's board, and by the rules a full board with
// no repeat and no cage that misses; the cages drawn are the board's own.
void ExpectTheSolutionPage(const TForm1& F, const TBoardPicture& Page) {
    const int32_t N = F.BoardSize;
    // Checked first and fatally, since the loops below read N columns from the page.
    ASSERT_EQ(Page.Cols, N);
    const TBoardArray Solved = SolversBoard(F);
    const TBoardValues Values = ValuesOfPage(Page);
    for (int R = 0; R < N; ++R)
        for (int C = 0; C < N; ++C) {
            EXPECT_EQ(Values.At(C, R), BoardAt(Solved, C, R)) << C << "," << R;
            // The first character is the value, which differs from the window's on purpose. The
            // rest holds the cage edges and the label and has to be the same.
            EXPECT_EQ(Page.At(C, R).Text.substr(1), F.BoardGrid.Cells(C, R).substr(1)) << C << "," << R;
        }
    // Counted separately, because a cell left blank is neither a repeat nor in itself a cage that
    // misses its target.
    EXPECT_EQ(std::count(Values.Cells.begin(), Values.Cells.end(), 0), 0);
    EXPECT_FALSE(FindErrorMarks(Values, F.Cages).Any());
}

TEST_F(TGameGuiTest, ThePageIsBlankAsPlayedOrTheSolutionAndTheChoiceIsRemembered) {
    Start();
    // One value and one note, so that the three kinds of page can be told apart: blank drops both,
    // played keeps both.
    Type(0, 0, '1');
    Form->BoardGrid.SetCol(1);
    Form->BoardGrid.SetRow(1);
    Key(Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(Shell->Session().Notes().At(1, 1), NoteBit(2));

    // The first time the page is the board as played; the help names the book.
    std::string Shown;
    QString Help;
    Answers.push_back([&](QDialog& D) {
        auto* Line = D.findChild<QLabel*>("help");
        EXPECT_NE(Line, nullptr);
        if (Line) Help = Line->text();
        // TakeThePage builds an answer, which is called on this dialog at once. That way the help
        // line can be read first and the choice still made in the usual manner.
        return TakeThePage("blank", &Shown)(D);
    });
    const std::string Blank = Home.Dir() + "blank.pdf";
    Answers.push_back(ChooseFile(Blank));
    Act("actionExportPdf")->trigger();
    EXPECT_EQ(Shown, "played");
    EXPECT_TRUE(Help.contains("zelkan-cli book --size N --count COUNT -o FILE.pdf")) << Help.toStdString();
    EXPECT_TRUE(Help.contains("zelkan-cli book --help")) << Help.toStdString();
    EXPECT_EQ(ReadFile(Blank).substr(0, 5), "%PDF-");
    ASSERT_TRUE(Shell->LastPage());
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C) {
            const TBoardPicture::TCell& Cell = Shell->LastPage()->Board.At(C, R);
            // A leading space in place of the value is how an empty cell reads; the edges and the
            // label behind it are kept.
            EXPECT_EQ(Cell.Text, " " + Form->BoardGrid.Cells(C, R).substr(1)) << C << "," << R;
            EXPECT_EQ(Cell.Notes, 0) << C << "," << R;
        }

    // Print opens with that choice; the solution is the solver's.
    const std::string Printed = Home.Dir() + "solution.pdf";
    Answers.push_back(TakeThePage("solution", &Shown));
    Answers.push_back(PrintTo(Printed));
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(Shown, "blank");
    EXPECT_EQ(ReadFile(Printed).substr(0, 5), "%PDF-");
    ASSERT_TRUE(Shell->LastPage());
    EXPECT_EQ(Shell->LastPage()->Heading, "Current puzzle: vazo1.txt - solution");
    ExpectTheSolutionPage(*Form, Shell->LastPage()->Board);
    EXPECT_EQ(Value(0, 0), '1') << "the board is left as played";

    // As played: the value and the note.
    Answers.push_back(TakeThePage("played", &Shown));
    Answers.push_back(ChooseFile(Home.Dir() + "played.pdf"));
    Act("actionExportPdf")->trigger();
    EXPECT_EQ(Shown, "solution");
    ASSERT_TRUE(Shell->LastPage());
    EXPECT_EQ(Shell->LastPage()->Board.At(0, 0).Text, Form->BoardGrid.Cells(0, 0));
    EXPECT_EQ(Shell->LastPage()->Board.At(1, 1).Notes, NoteBit(2));
    // A page has no current cell, so none may be drawn highlighted.
    EXPECT_EQ(Shell->LastPage()->Board.SelectedCol, -1);

    // Kept across runs; cancelled, nothing else is asked.
    Stop();
    Start();
    // The start has just asked whether to go on with the saved game. That question is dropped, so
    // that Seen holds only what printing brings up.
    Seen.clear();
    Answers.push_back([&](QDialog& D) {
        // Called only to read which choice is checked. Its own result is ignored, and the dialog
        // is cancelled by the line below.
        TakeThePage(nullptr, &Shown)(D);
        return int(QDialog::Rejected);
    });
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(Shown, "played");
    EXPECT_EQ(Seen, std::vector<QString>{"PrintChoiceDialog"});
    // This shell is new since the restart and its one print was cancelled, so it has drawn no page
    // yet.
    EXPECT_FALSE(Shell->LastPage());
}

TEST_F(TGameGuiTest, ASolutionPageHoldsTheSolversBoardOfEachSize) {
    Start();
    for (const std::string& Case : {std::string(ZELKAN_CASES_DIR) + "/medium6x6.txt",
                                    std::string(ZELKAN_CASES_DIR) + "/hard9x9.txt", FixturePath("big-cage-9.txt")}) {
        SCOPED_TRACE(Case);
        Shell->Session().OpenCase(Case);
        Settle();
        Answers.push_back(TakeThePage("solution"));
        const std::string Pdf = Home.Dir() + "page.pdf";
        Answers.push_back(ChooseFile(Pdf));
        Act("actionExportPdf")->trigger();
        EXPECT_EQ(ReadFile(Pdf).substr(0, 5), "%PDF-");
        ASSERT_TRUE(Shell->LastPage());
        ExpectTheSolutionPage(*Form, Shell->LastPage()->Board);
        // The solver's values belong to the page alone, so the count of filled cells on the window
        // must stay at 0.
        EXPECT_EQ(Form->FilledCount, 0) << "nothing is put on the board";
    }
}

struct TNoPage {
    const char* Name;
    std::function<std::string()> Case;
    const char* Said;
};

// No solution to print: said, and neither a printer nor a file is asked for.
TEST_F(TGameGuiTest, WithoutASolutionToPrintThatIsSaidAndNothingIsDrawn) {
    Start();
    const std::vector<TNoPage> Rows{
        {"NoSolution", [] { return ReadFile(FixturePath("cli-none4.txt")); },
         "This puzzle has no solution, so there is none to print."},
        {"PastTheBudget",
         [] {
             std::string Cells;
             for (int R = 1; R <= 6; ++R)
                 for (int C = 1; C <= 6; ++C)
                     Cells += (Cells.empty() ? "" : ",") + std::string("(") + std::to_string(C) + "," +
                              std::to_string(R) + ")";
             // One cage over all 36 cells. Each row of a 6 x 6 board adds up to 1 + 2 + 3 + 4 + 5
             // + 6 = 21 and six rows to 126, so any valid board fits. The puzzle does have
             // solutions, and what ends the search is the budget.
             return "6\n" + Cells + "\n126 +\n";
         },
         "The solution of this puzzle could not be found within the work budget, so there is none to print."},
    };
    for (const TNoPage& Row : Rows)
        for (const char* Item : {"actionExportPdf", "actionPrint"}) {
            SCOPED_TRACE(std::string(Row.Name) + " " + Item);
            Shell->Session().OpenCase(Home.Write(std::string(Row.Name) + ".txt", Row.Case()));
            Settle();
            // Opening a case may bring up dialogs of its own; only those of the print or export
            // count here.
            Seen.clear();
            Answers.push_back(TakeThePage("solution"));
            Act(Item)->trigger();
            // Exactly two dialogs, the choice and the message. A file or print dialog would appear
            // as a third entry.
            EXPECT_EQ(Seen, (std::vector<QString>{"PrintChoiceDialog", Row.Said}));
            EXPECT_FALSE(Shell->LastPage());
            EXPECT_EQ(Screen.Cursor(), TCursor::crDefault) << "the hourglass of the search is gone";
        }
}

TEST_F(TGameGuiTest, ANewPuzzleSaysWhereItIsKeptAndComesBackFromOpenRecent) {
    Start();
    QString Told;
    Answers.push_back([&](QDialog& D) {
        D.findChild<QSpinBox*>("size")->setValue(4);
        D.findChild<QComboBox*>("difficulty")->setCurrentText("easy");
        D.findChild<QLineEdit*>("seed")->setText("4321");
        // The label goes away with the dialog, so its text is copied while the dialog is being
        // answered.
        auto* Kept = D.findChild<QLabel*>("kept");
        EXPECT_NE(Kept, nullptr);
        if (Kept) Told = Kept->text();
        return int(QDialog::Accepted);
    });
    Key(Qt::Key_N, Qt::ControlModifier);
    const std::string Folder = DataDir() + "/puzzles";
    EXPECT_TRUE(Told.contains(QString::fromStdString(Folder))) << Told.toStdString();
    EXPECT_TRUE(Told.contains("Open recent")) << Told.toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(Form->Label1.Caption(), std::string("Current puzzle: 4x4 easy #4321"), 20000);
    const std::string Made = Form->CaseFileName;
    EXPECT_EQ(Made, Folder + "/4x4-easy-4321.txt");
    // The full cell texts, with edges and labels, serve as a fingerprint of the puzzle to compare
    // with after it is reopened.
    std::vector<std::string> Texts;
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C) Texts.push_back(Form->BoardGrid.Cells(C, R));
    Settle();
    EXPECT_EQ(Act("actionRecent1")->toolTip().toStdString(), Made);
    EXPECT_EQ(Act("actionRecent2")->toolTip().toStdString(), Home.Dir() + "vazo1.txt");
    EXPECT_EQ(Form->OpenDialog1.InitialDir, Home.Dir()) << "the open dialog stays with the player's own cases";

    // Away to the default case and back to the made puzzle through Open recent.
    Act("actionRecent2")->trigger();
    EXPECT_EQ(Form->Label1.Caption(), "Current puzzle: vazo1.txt");
    Settle();
    Act("actionRecent2")->trigger();
    EXPECT_EQ(Form->CaseFileName, Made);
    std::vector<std::string> Again;
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C) Again.push_back(Form->BoardGrid.Cells(C, R));
    EXPECT_EQ(Again, Texts);
}

// With no data folder to keep it in, a new puzzle lasts only this run: said so, and kept
// out of Open recent, where it would be gone next time.
TEST_F(TGameGuiTest, ANewPuzzleKeptOnlyForThisRunStaysOutOfOpenRecent) {
    Home.Write("data", "a file where the data folder should be");
    Start();
    QString Told;
    Answers.push_back([&](QDialog& D) {
        D.findChild<QSpinBox*>("size")->setValue(4);
        D.findChild<QLineEdit*>("seed")->setText("99");
        // If the label is not found, Told stays empty and the check below fails.
        if (auto* Kept = D.findChild<QLabel*>("kept")) Told = Kept->text();
        return int(QDialog::Accepted);
    });
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Told.contains("cannot be written")) << Told.toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(Form->BoardSize, 4, 20000);
    // The default board is 4 x 4 as well, so its size cannot show that the new puzzle has arrived.
    // The end of Making() does, and the file name checked next confirms that the case has changed.
    QTRY_VERIFY_WITH_TIMEOUT(!Shell->Making(), 20000);
    Settle();
    ASSERT_NE(Form->CaseFileName, Home.Dir() + "vazo1.txt");
    QMenu* Recent = Shell->MenuBar()->findChild<QMenu*>("menuRecent");
    for (QAction* A : Recent->actions()) EXPECT_NE(A->toolTip().toStdString(), Form->CaseFileName);
    EXPECT_EQ(Act("actionRecent1")->toolTip().toStdString(), Home.Dir() + "vazo1.txt");
}

}  // namespace

namespace {

class TPlayerGuiTest : public TGameGuiTest {
protected:
    // The application has one focus widget at a time, so this also tells when the focus has gone
    // to another window or to none.
    bool BoardHasFocus() const { return QApplication::focusWidget() == Grid(); }
    // Plays a solve through with its pauses skipped.
    void Solve() {
        // Set up before the click, because mouseClick returns only after the playback. The Escape
        // falls due 50 ms into it.
        QTimer::singleShot(50, [this] { QTest::keyClick(Grid(), Qt::Key_Escape); });
        QTest::mouseClick(Face->WidgetOf(Form->SolveBtn), Qt::LeftButton);
        Settle();
    }
    // The first row of Game -> Statistics, read from the dialog it opens.
    QStringList StatisticsFirstRow() {
        QStringList Row;
        // Row is captured by reference, which works because the trigger below runs the dialog, and
        // with it this answer, before it returns. With no table or no rows, Row stays empty.
        Answers.push_back([&Row](QDialog& D) {
            auto* Table = D.findChild<QTableWidget*>("statistics");
            EXPECT_NE(Table, nullptr);
            if (Table && Table->rowCount() > 0)
                for (int C = 0; C < Table->columnCount(); ++C) Row << Table->item(0, C)->text();
            return int(QDialog::Rejected);
        });
        Act("actionStatistics")->trigger();
        return Row;
    }
};

TEST_F(TPlayerGuiTest, CtrlZAfterThePlaybackGivesThePlayersBoardBackInOneStep) {
    Start();
    // The solution has a 1 at (0,0), so getting the 3 back shows that the player's entry was
    // restored and not merely left over from the solve.
    Type(0, 0, '3');
    Type(2, 1, '1');
    Form->BoardGrid.SetCol(3);
    Form->BoardGrid.SetRow(3);
    Key(Qt::Key_2, Qt::ControlModifier);
    Key(Qt::Key_4, Qt::ControlModifier);
    Solve();
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C) ASSERT_EQ(Value(C, R), Solution[R][C]);
    EXPECT_TRUE(Seen.empty()) << "no question: Solve it is as it always was";
    // One step undoes the whole playback, including the notes at (3,3) that the solve covered with
    // a value.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Value(0, 0), '3');
    EXPECT_EQ(Value(2, 1), '1');
    EXPECT_EQ(Value(1, 1), ' ');
    EXPECT_EQ(Form->FilledCount, 2);
    EXPECT_EQ(Shell->Session().Notes().At(3, 3), NoteBit(2) | NoteBit(4));

    // The game is kept when the program closes, and offered at the next start.
    Stop();
    // Queued before Start, since the question comes up while the program starts.
    Answers.push_back([](QDialog&) { return int(QMessageBox::Yes); });
    Start();
    EXPECT_EQ(Value(0, 0), '3');
    EXPECT_EQ(Shell->Session().Notes().At(3, 3), NoteBit(2) | NoteBit(4));
}

TEST_F(TPlayerGuiTest, TheKeyboardComesBackToTheBoardAfterMenusDialogsAndButtons) {
    Start();
    struct TCase {
        const char* Name;
        std::function<void()> Do;
    };
    const TCase Cases[] = {
        {"a menu item", [this] { Act("actionMarkErrors")->trigger(); }},
        {"a dialog", [this] { Act("actionAbout")->trigger(); }},
        {"Check", [this] { QTest::mouseClick(Face->WidgetOf(Form->CheckBtn), Qt::LeftButton); }},
        {"the trace box", [this] { QTest::mouseClick(Face->WidgetOf(Form->Verbosebox), Qt::LeftButton); }},
        {"a menu item on the paused board and back", [this] {
             Act("actionPause")->trigger();
             Act("actionPause")->trigger();
         }},
    };
    for (const TCase& C : Cases) {
        // Puts the focus elsewhere first, so that finding it on the board afterwards is the work
        // of the action under test.
        Face->WidgetOf(Form->Memo2)->setFocus();
        Settle();
        ASSERT_FALSE(BoardHasFocus());
        C.Do();
        Settle();
        EXPECT_TRUE(BoardHasFocus()) << C.Name;
    }
}

TEST_F(TPlayerGuiTest, ToggleNoteOffersTheBoardsDigitsOnly) {
    Start();
    for (int D = 1; D <= 9; ++D)
        EXPECT_EQ(Act(("actionNote" + std::to_string(D)).c_str())->isVisible(), D <= 4) << D;
    // A 6 has no place on this board, so its key must not leave a note, just as its menu item is
    // hidden.
    Key(Qt::Key_6, Qt::ControlModifier);
    EXPECT_FALSE(Shell->Session().Notes().Any());
}

TEST_F(TPlayerGuiTest, PauseCoversTheBoardStopsTheTimerAndTakesNoKeys) {
    Start();
    Type(0, 0, '1');
    Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Shell->Session().Paused());
    auto* Cover = Face->ClientArea()->findChild<QWidget*>("PauseCover");
    ASSERT_NE(Cover, nullptr);
    EXPECT_TRUE(Cover->isVisible());
    // The grid's corner is mapped into the client area first, so that both rectangles are in the
    // same coordinates.
    EXPECT_TRUE(Cover->geometry().contains(QRect(Grid()->mapTo(Face->ClientArea(), QPoint(0, 0)), Grid()->size())))
        << "no value of the board shows";
    EXPECT_FALSE(Shell->Session().TimerRunning());
    EXPECT_TRUE(Shell->TimerLabel()->text().endsWith("(paused)"));
    // Sent straight to the grid, past the cover. The value stays because the paused game refuses
    // the key, not because the cover caught it.
    QTest::keyClick(Grid(), '2');
    EXPECT_EQ(Value(0, 0), '1');
    EXPECT_TRUE(Act("actionPrint")->shortcuts().contains(QKeySequence("Ctrl+P"))) << "Ctrl+P stays Print";
    QTest::mouseClick(Cover, Qt::LeftButton);
    Settle();
    EXPECT_FALSE(Shell->Session().Paused());
    EXPECT_FALSE(Cover->isVisible());
    EXPECT_TRUE(Shell->Session().TimerRunning());
    EXPECT_TRUE(BoardHasFocus());
}

TEST_F(TPlayerGuiTest, AStartCaseThatIsNoCaseIsNamedOnceAndTheDefaultCaseStays) {
    struct TCase {
        const char* Name;
        std::string Path;
        const char* Says;
    };
    // A folder apart from Home, so that these paths cannot be mistaken for files of the program
    // itself.
    TTempDir Files;
    const TCase Cases[] = {
        {"a missing file", Files.Dir() + "missing.txt", "does not exist"},
        {"a folder", Files.Dir(), "is a folder"},
        {"a file that does not read cleanly", Files.Write("broken.txt", "4\n(1,1),(2,1)\n3 +\n"), "not a puzzle"},
    };
    for (const TCase& C : Cases) {
        Seen.clear();
        Start(C.Path);
        Settle();
        // Exactly one message a start. Seen is cleared at the top of the loop, because it is not
        // emptied between runs.
        ASSERT_EQ(Seen.size(), 1u) << C.Name;
        EXPECT_TRUE(Seen[0].contains(QString::fromStdString(C.Path))) << C.Name << ": " << Seen[0].toStdString();
        EXPECT_TRUE(Seen[0].contains(QLatin1String(C.Says))) << C.Name << ": " << Seen[0].toStdString();
        EXPECT_EQ(Form->Label1.Caption(), "Current puzzle: vazo1.txt") << C.Name;
        QMenu* Recent = Shell->MenuBar()->findChild<QMenu*>("menuRecent");
        for (QAction* A : Recent->actions()) EXPECT_NE(A->toolTip().toStdString(), C.Path) << C.Name;
        Stop();
    }
}

TEST_F(TPlayerGuiTest, AFileLoadedThatDoesNotReadCleanlyStaysOutOfOpenRecentAndRecentChecksItsFile) {
    Start();
    // The file gives a size of 4 but covers only two of the 16 cells with a cage, so it does not
    // read as a puzzle.
    const std::string Broken = Home.Write("broken.txt", "4\n(1,1),(2,1)\n3 +\n");
    Answers.push_back(ChooseFile(Broken));
    Answers.push_back([](QDialog&) { return int(QMessageBox::Ok); });
    Key(Qt::Key_O, Qt::ControlModifier);  // Load case shows its own messages, as always
    Settle();
    QMenu* Recent = Shell->MenuBar()->findChild<QMenu*>("menuRecent");
    for (QAction* A : Recent->actions()) EXPECT_NE(A->toolTip().toStdString(), Broken);

    // A case of Open recent that went bad since: named, and the game on the board stays.
    const std::string Good = Home.Write("good.txt", ReadFile(FixturePath("cli-several4.txt")));
    Answers.push_back(ChooseFile(Good));
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Recent->actions()[0]->toolTip().toStdString(), Good);
    // Opening the default case again pushes good.txt down to the second place, where it is picked
    // after its file has been spoilt.
    Answers.push_back(ChooseFile(std::string(Home.Dir()) + "vazo1.txt"));
    Key(Qt::Key_O, Qt::ControlModifier);
    Type(0, 0, '1');
    // Overwritten while the list still names it: a size and no cages. The entry must be checked
    // when it is picked, not when it was added.
    Home.Write("good.txt", "9\n");
    Seen.clear();
    Recent->actions()[1]->trigger();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_TRUE(Seen[0].contains("good.txt"));
    EXPECT_EQ(Form->Label1.Caption(), "Current puzzle: vazo1.txt");
    // The refused case must not have touched the board: the 1 typed before is still there.
    EXPECT_EQ(Value(0, 0), '1');
}

TEST_F(TPlayerGuiTest, TheWindowComesBackWhereItsFrameWasAndOntoAScreen) {
    Start();
    // The native window exists only once the widget has been shown, so it is fetched after Start
    // and again in each later run.
    QWindow* W = Face->Window()->windowHandle();
    ASSERT_NE(W, nullptr);
    W->setFramePosition(QPoint(20, 30));
    Settle();
    Stop();
    Start();
    // Where the screen holds it (the test's screen may be smaller than the window), and
    // from then on exactly there, start after start: nothing creeps.
    const QPoint Frame = Face->Window()->windowHandle()->framePosition();
    EXPECT_EQ(Frame.y(), 30);
    // A position saved without the frame but restored with it would shift the window a little at
    // each start. One restart could hide that; three show it.
    for (int Run = 0; Run < 3; ++Run) {
        Stop();
        Start();
        EXPECT_EQ(Face->Window()->windowHandle()->framePosition(), Frame) << "start " << Run;
    }
    // Closed on a screen that is gone: placed on the screen there is.
    Face->Window()->windowHandle()->setFramePosition(QPoint(-9000, 9000));
    Settle();
    Stop();
    Start();
    // The saved position (-9000, 9000) lies on no screen, so the window's corner has to come back
    // inside the part of the screen that windows may use.
    const QRect Room = Face->Window()->screen()->availableGeometry();
    EXPECT_TRUE(Room.contains(Face->Window()->windowHandle()->framePosition()))
        << Face->Window()->windowHandle()->framePosition().x() << "," << Face->Window()->windowHandle()->framePosition().y();
}

TEST_F(TPlayerGuiTest, ContinuePicksUpAnUnfinishedGameAndStatisticsCountTheFinishedOnes) {
    Start();
    Type(0, 0, '1');
    Type(1, 0, '2');
    const std::string Other = Home.Write("other.txt", ReadFile(FixturePath("cli-several4.txt")));
    Answers.push_back(ChooseFile(Other));
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(Form->Label1.Caption(), "Current puzzle: other.txt");
    QMenu* Continue = Shell->MenuBar()->findChild<QMenu*>("menuContinue");
    ASSERT_NE(Continue, nullptr);
    // The menu is filled as it opens. It is never shown here, so the signal is sent by hand.
    emit Continue->aboutToShow();
    ASSERT_FALSE(Continue->actions().isEmpty());
    QAction* First = Continue->actions()[0];
    EXPECT_TRUE(First->text().contains("vazo1.txt")) << First->text().toStdString();
    First->trigger();
    Settle();
    EXPECT_EQ(Form->Label1.Caption(), "Current puzzle: vazo1.txt");
    EXPECT_EQ(Value(0, 0), '1');
    EXPECT_EQ(Value(1, 0), '2');

    // Finished with a hint: one played, one solved, with help.
    Form->BoardGrid.SetCol(3);
    Form->BoardGrid.SetRow(3);
    Act("actionHint")->trigger();
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C)
            if (Value(C, R) == ' ') Type(C, R, Solution[R][C]);
    Settle();
    ASSERT_TRUE(Shell->Session().Solved());
    // Two cases were opened but one counts as played: other.txt never got an entry.
    EXPECT_EQ(StatisticsFirstRow(), (QStringList{"4 x 4", "case file", "1", "1", "0", "1", "-", "-"}));
}

// A made puzzle left unplayed and reopened in a later run from Open recent is named and
// counted as the puzzle it was made, not as a case file.
TEST_F(TPlayerGuiTest, AMadePuzzleReopenedFromOpenRecentKeepsItsTitleAndItsStatisticsRow) {
    Start();
    Answers.push_back([](QDialog& D) {
        D.findChild<QSpinBox*>("size")->setValue(4);
        D.findChild<QComboBox*>("difficulty")->setCurrentText("medium");
        D.findChild<QLineEdit*>("seed")->setText("2468");
        return int(QDialog::Accepted);
    });
    Key(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(Form->CaseFileName != Home.Dir() + "vazo1.txt", 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!Shell->Making(), 20000);
    Settle();
    const std::string Made = Form->CaseFileName;
    const std::string MadeCaption = Form->Label1.Caption();
    ASSERT_NE(MadeCaption.find("#2468"), std::string::npos) << MadeCaption;
    // Stopped without a single entry, so there is no game to offer, and the next start opens the
    // default case.
    Stop();

    Start();
    ASSERT_EQ(Form->CaseFileName, Home.Dir() + "vazo1.txt");
    QAction* Back = nullptr;
    // Looked up by the path in the tool tip, so the test does not depend on the puzzle's place in
    // the list.
    for (QAction* A : Shell->MenuBar()->findChild<QMenu*>("menuRecent")->actions())
        if (A->toolTip().toStdString() == Made) Back = A;
    ASSERT_NE(Back, nullptr) << Made;
    Back->trigger();
    Settle();
    ASSERT_EQ(Form->CaseFileName, Made);
    EXPECT_EQ(Form->Label1.Caption(), MadeCaption);

    // One entry is enough to count the puzzle as played. The row must then be the one for medium,
    // with one played and none solved.
    Type(0, 0, '1');
    Settle();
    EXPECT_EQ(StatisticsFirstRow(), (QStringList{"4 x 4", "medium", "1", "0", "0", "0", "-", "-"}));
}

TEST_F(TPlayerGuiTest, ThePlayerLayoutScalesTheBoardWithTheWindowAndIsRemembered) {
    Start();
    const QSize Classic = Face->Window()->size();
    Key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    TPlayerView* View = Shell->PlayerLayout();
    ASSERT_NE(View, nullptr);
    EXPECT_FALSE(Face->ClientArea()->isVisible()) << "the start-up help and the classic places are not shown";
    EXPECT_TRUE(Shell->Session().Highlight) << "highlighting comes with the player layout";
    EXPECT_TRUE(Act("actionHighlight")->isChecked());
    struct TCase {
        QSize Window;
    };
    double Last = 0;
    for (const TCase& C : {TCase{{500, 460}}, TCase{{800, 700}}, TCase{{1300, 1000}}}) {
        Face->Window()->resize(C.Window);
        Settle();
        // The window gets exactly the size asked for, which also proves that the layout's smallest
        // size is no larger than 500 x 460.
        ASSERT_EQ(Face->Window()->size(), C.Window) << "the window may be as small as the board needs";
        TScaledBoard* Board = View->Board();
        const QRect B = Board->BoardRect();
        // The width of a cell with its grid line, as it appears on the screen.
        const double Cell = (Form->BoardGrid.DefaultColWidth + Form->BoardGrid.GridLineWidth) * Board->Scale();
        EXPECT_GT(Cell, Last) << C.Window.width() << "x" << C.Window.height() << ": cells grow with the window";
        Last = Cell;
        EXPECT_TRUE(Board->rect().contains(B)) << "the whole board shows";
        // Less a pixel a cell at most: a cell is a whole number of pixels.
        EXPECT_GE(std::min(B.width(), B.height()) + 2 * 8 + Form->BoardSize + 1, std::min(Board->width(), Board->height()))
            << "the board fills its side of the canvas";
        // Nothing of the view lies over another part of it.
        std::vector<QRect> Parts;
        // Only direct children, whose geometries share one parent and can be compared. The loops
        // below take each pair once, since J starts behind I.
        for (QWidget* W : View->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (W->isVisible()) Parts.push_back(W->geometry());
        for (size_t I = 0; I < Parts.size(); ++I)
            for (size_t J = I + 1; J < Parts.size(); ++J) EXPECT_FALSE(Parts[I].intersects(Parts[J])) << I << "," << J;
    }
    // Clicks and keys on the scaled board reach the window's grid at the cell under them.
    TScaledBoard* Board = View->Board();
    const QRect B = Board->BoardRect();
    const TRect Cell = Form->BoardGrid.CellRect(2, 3);
    // A point 5 pixels inside the cell, worked out in the grid's own measure, then scaled and
    // moved to where the board lies. For cell (2,3) the distance from the board's left edge is (2
    // * 49 + 5) = 103 times the scale.
    const QPoint At(B.left() + int((Cell.Left + 5) * Board->Scale()), B.top() + int((Cell.Top + 5) * Board->Scale()));
    QTest::mouseClick(Board, Qt::LeftButton, Qt::NoModifier, At);
    EXPECT_EQ(Form->BoardGrid.Col(), 2);
    EXPECT_EQ(Form->BoardGrid.Row(), 3);
    QTest::keyClick(Board, '4');
    EXPECT_EQ(Value(2, 3), '4');
    EXPECT_EQ(QApplication::focusWidget(), Board);
    // The pad: a value on a click, a note on a right-click.
    auto* Pad3 = View->findChild<QPushButton*>("PadKey3");
    ASSERT_NE(Pad3, nullptr);
    EXPECT_EQ(View->findChild<QPushButton*>("PadKey5"), nullptr) << "no 5 on a 4 x 4 board";
    QTest::mouseClick(Board, Qt::LeftButton, Qt::NoModifier,
                      QPoint(B.left() + int((Form->BoardGrid.CellRect(0, 0).Left + 5) * Board->Scale()),
                             B.top() + int((Form->BoardGrid.CellRect(0, 0).Top + 5) * Board->Scale())));
    emit Pad3->customContextMenuRequested(QPoint(1, 1));
    EXPECT_EQ(Shell->Session().Notes().At(0, 0), NoteBit(3));
    QTest::mouseClick(Pad3, Qt::LeftButton);
    EXPECT_EQ(Value(0, 0), '3');

    Stop();
    Start();
    ASSERT_NE(Shell->PlayerLayout(), nullptr) << "the layout is remembered";
    Key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(Shell->PlayerLayout(), nullptr);
    EXPECT_TRUE(Face->ClientArea()->isVisible());
    // Highlighting was switched on by the layout, not by the player, so leaving the layout takes
    // it away again.
    EXPECT_FALSE(Shell->Session().Highlight) << "and goes with it, as the player never chose it";
    EXPECT_EQ(Face->ClientArea()->size(), QSize(1118, 725)) << "the classic window is as designed";
    EXPECT_EQ(Face->Window()->size(), Classic);
}

}  // namespace

namespace {

// The player layout's board as the screen shows it: its pixels, grabbed from the widget.
class TPlayerBoardTest : public TPlayerGuiTest {
protected:
    // Belongs to the running shell: it dangles after Stop, and StartLarge fetches it afresh.
    TPlayerView* View = nullptr;

    // The window on Case, in the player layout, at Size.
    void StartLarge(const std::string& Case, QSize Size) {
        Stop();
        Start(Case);
        // The layout is remembered from the last run and the key is a toggle, so pressing it
        // regardless would switch the layout off on the second start.
        if (!Shell->PlayerLayout()) Key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        View = Shell->PlayerLayout();
        ASSERT_NE(View, nullptr);
        Face->Window()->resize(Size);
        Settle();
    }
    QImage Shot() const {
        Settle();
        return View->Board()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Where a cell of the window's grid lies on the board's pixels.
    QRect CellOnBoard(int C, int R) const {
        // From the grid's own measure to the board's pixels: scale first, then move by the origin.
        // With a scale of 2 and an origin of (10,10), cell (1,0), which starts at 49, lands at x =
        // 10 + 49 * 2 = 108. Rounding comes once, at the end.
        const TRect T = Form->BoardGrid.CellRect(C, R);
        const double S = View->Board()->Scale();
        const QPointF O = View->Board()->Origin();
        return QRectF(O.x() + T.Left * S, O.y() + T.Top * S, (T.Right - T.Left) * S, (T.Bottom - T.Top) * S).toRect();
    }
    void Select(int C, int R) {
        Form->BoardGrid.SetCol(C);
        Form->BoardGrid.SetRow(R);
        Settle();
    }
};

// Exactly pure red. A blend at the edge of a smoothed line does not pass, so a blurred line shows
// up as a thin or missing one.
bool IsRed(QRgb P) { return qRed(P) == 255 && qGreen(P) == 0 && qBlue(P) == 0; }
// The mask drops the alpha byte, so that only the colour decides.
bool IsGridLine(QRgb P) { return (P & 0xffffff) == (QtColor(clSilver).rgb() & 0xffffff); }
// Text of any ink: dark, and not a cage line.
bool IsInk(QRgb P) { return qGray(P) < 170 && !(qRed(P) > 200 && qGreen(P) < 80); }

// A stretch of line pixels (cage red or grid silver) met along a row or a column.
struct TLineRun {
    int From = 0, Length = 0;
    QRgb Colour = 0;
    bool OneColour = true;
    // The middle of the run, in half pixels if need be: a run of 3 from 10 has its centre at 11, a
    // run of 2 from 10 at 10.5.
    double Centre() const { return From + (Length - 1) / 2.0; }
};

// Walks along the pixel row At if Across is set, else down the pixel column At. Red and silver
// pixels that touch join one run: white, red, red, silver, white gives a single run from 1 of
// length 3 with OneColour false. That is how a cage line with the grid line showing beside it is
// found.
std::vector<TLineRun> LineRuns(const QImage& Image, bool Across, int At) {
    std::vector<TLineRun> Runs;
    const int End = Across ? Image.width() : Image.height();
    bool In = false;
    for (int T = 0; T < End; ++T) {
        const QRgb P = Across ? Image.pixel(T, At) : Image.pixel(At, T);
        const bool Line = IsRed(P) || IsGridLine(P);
        if (Line && !In) Runs.push_back({T, 0, P, true});
        if (Line) {
            ++Runs.back().Length;
            if ((P & 0xffffff) != (Runs.back().Colour & 0xffffff)) Runs.back().OneColour = false;
        }
        In = Line;
    }
    return Runs;
}

// The ink pixels of a part of a picture, and what has ink in After but not in Before.
struct TInk {
    std::vector<QPoint> Points;
    QRect Box;
    void Add(QPoint P) {
        Points.push_back(P);
        // The smallest rectangle around the points so far; the first point replaces the null
        // rectangle.
        Box = Box.isNull() ? QRect(P, QSize(1, 1)) : Box.united(QRect(P, QSize(1, 1)));
    }
};
// With Before given, a pixel that has ink in both pictures is not counted. Ink drawn right over
// older ink therefore does not show, and the tests compare the boxes to see whether two things
// overlap. Both pictures must be of the same size.
TInk InkPixels(const QImage& After, const QRect& Part, const QImage* Before = nullptr) {
    TInk Ink;
    for (int Y = Part.top(); Y <= Part.bottom(); ++Y)
        for (int X = Part.left(); X <= Part.right(); ++X)
            if (IsInk(After.pixel(X, Y)) && !(Before && IsInk(Before->pixel(X, Y)))) Ink.Add(QPoint(X, Y));
    return Ink;
}
// Whether any ink pixel has a cage line's pixel next to it.
bool TouchesRed(const QImage& Image, const TInk& Ink) {
    // Looks at the pixel and its eight neighbours, so a gap of one clear pixel is enough to pass.
    // The bounds check keeps the look inside the picture at its edges.
    for (const QPoint& P : Ink.Points)
        for (int DY = -1; DY <= 1; ++DY)
            for (int DX = -1; DX <= 1; ++DX)
                if (Image.rect().contains(P + QPoint(DX, DY)) && IsRed(Image.pixel(P + QPoint(DX, DY)))) return true;
    return false;
}
// The bands of rows (or columns) of a box that hold ink, in order.
std::vector<std::pair<int, int>> InkBands(const TInk& Ink, bool Rows) {
    // Reduces the points to their rows or columns, sorted and without repeats, then joins
    // neighbours: 3, 4, 5, 9, 10 gives the bands 3 to 5 and 9 to 10. A single empty line splits a
    // band.
    std::vector<int> Lines;
    for (const QPoint& P : Ink.Points) Lines.push_back(Rows ? P.y() : P.x());
    std::sort(Lines.begin(), Lines.end());
    Lines.erase(std::unique(Lines.begin(), Lines.end()), Lines.end());
    std::vector<std::pair<int, int>> Bands;
    for (const int L : Lines)
        if (!Bands.empty() && Bands.back().second == L - 1)
            Bands.back().second = L;
        else
            Bands.push_back({L, L});
    return Bands;
}

TEST_F(TPlayerBoardTest, CellsAreSquareAndEveryLineIsACleanCageRedOrGridSilverAtEverySize) {
    const std::string Hard = std::string(ZELKAN_CASES_DIR) + "/hard9x9.txt";
    struct TCase {
        std::string Case;
        QSize Window;
    };
    const TCase Cases[] = {
        {"", {500, 460}},  {"", {620, 1000}}, {"", {1300, 640}},
        {Hard, {560, 520}}, {Hard, {700, 1050}}, {Hard, {1400, 760}}, {Hard, {1000, 1000}},
    };
    for (const TCase& C : Cases) {
        StartLarge(C.Case, C.Window);
        // StartLarge can fail on an ASSERT, which ends only that function. Going on would use a
        // View that may be null.
        if (HasFatalFailure()) return;
        const std::string At = std::to_string(C.Window.width()) + "x" + std::to_string(C.Window.height()) + " " +
                               (C.Case.empty() ? "vazo1" : "hard9x9");
        const int N = Form->BoardSize;
        const QImage Image = Shot();
        // Through the middle of a row and of a column of cells that hold no text there.
        const int Mid = N / 2;
        // Cell (0, Mid) supplies the height of the scan and (Mid, 0) the place of the downward
        // one; each scan then crosses the whole board.
        const std::vector<TLineRun> Across = LineRuns(Image, true, CellOnBoard(0, Mid).center().y());
        const std::vector<TLineRun> Down = LineRuns(Image, false, CellOnBoard(Mid, 0).center().x());
        // A board of N cells has N + 1 lines: 5 for the default case and 10 for the 9 x 9 one.
        // Text in the way does not count, since only red and silver pixels make a run.
        ASSERT_EQ(Across.size(), size_t(N + 1)) << At << ": the frame's two sides and a line between each two cells";
        ASSERT_EQ(Down.size(), size_t(N + 1)) << At;
        std::vector<double> Pitches;
        for (const bool IsAcross : {true, false}) {
            const std::vector<TLineRun>& Runs = IsAcross ? Across : Down;
            EXPECT_TRUE(IsRed(Runs.front().Colour) && IsRed(Runs.back().Colour)) << At << ": the board is framed in red";
            for (int I = 0; I < N + 1; ++I) {
                EXPECT_TRUE(Runs[size_t(I)].OneColour) << At << ": line " << I << " is one colour, not striped";
                if (I == 0 || I == N) continue;
                // The line between cell I - 1 and cell I: the cage's red where a cage ends there.
                const std::string Text = IsAcross ? Form->BoardGrid.Cells(I - 1, Mid) : Form->BoardGrid.Cells(Mid, I - 1);
                // A cell's edges are numbered top, right, bottom, left from 0, so 1 is the right
                // edge of the cell before the line and 2 the bottom edge of the cell above it.
                const bool Border = CellEdgeIsBorder(Text, IsAcross ? 1 : 2);
                EXPECT_EQ(IsRed(Runs[size_t(I)].Colour), Border) << At << ": line " << I << (IsAcross ? " across" : " down");
                if (Border) {
                    EXPECT_GE(Runs[size_t(I)].Length, 2) << At << ": a cage line is thicker than a pixel";
                } else {
                    EXPECT_TRUE(IsGridLine(Runs[size_t(I)].Colour)) << At << ": line " << I;
                }
                // Distances are taken between inner lines only, from the second one on. The frame
                // is drawn differently, and its centre would distort the first and last distance.
                if (I > 1) Pitches.push_back(Runs[size_t(I)].Centre() - Runs[size_t(I - 1)].Centre());
            }
        }
        // Every cell as wide as high and as large as every other.
        const auto [Least, Most] = std::minmax_element(Pitches.begin(), Pitches.end());
        // A line two pixels thick has its centre half a pixel off that of a thin one, so cells of
        // equal size can still differ a little here.
        EXPECT_LE(*Most - *Least, 1.0) << At << ": from " << *Least << " to " << *Most << " pixels a cell";
        // From the outer side of the first line to the outer side of the last, so the frame's own
        // thickness is included.
        const double FrameWide = Across.back().From + Across.back().Length - Across.front().From;
        const double FrameHigh = Down.back().From + Down.back().Length - Down.front().From;
        EXPECT_LE(std::abs(FrameWide - FrameHigh), 1.0) << At << ": the board is " << FrameWide << " x " << FrameHigh;
    }
}

// A 9 x 9 case whose first cage in each row carries a label of its own, from the widest
// products a 9 x 9 board has to a single cell.
std::string LabelCase(const std::vector<std::pair<int, std::string>>& FirstCages) {
    // Row 1 from {4, "1120 x"} becomes a cage of cells 1 to 4 with that target and a second cage
    // of cells 5 to 9 with 30 +. The puzzle need not have a solution: 1120 takes 4, 5, 7 and 8,
    // which leaves 21 for the rest of the row and not 30. Only its labels matter.
    std::string Text = "9\n";
    for (size_t R = 0; R < FirstCages.size(); ++R) {
        const auto& [Cells, Target] = FirstCages[R];
        auto Row = [&](int From, int To) {
            std::string L;
            for (int C = From; C <= To; ++C) L += (C > From ? "," : "") + ("(" + std::to_string(C) + "," + std::to_string(R + 1) + ")");
            return L + "\n";
        };
        Text += Row(1, Cells) + Target + "\n";
        // A first cage of nine cells takes up the whole row, so there is nothing left for a second
        // one.
        if (Cells < 9) Text += Row(Cells + 1, 9) + "30 +\n";
    }
    return Text;
}

TEST_F(TPlayerBoardTest, LabelsValuesAndNotesKeepClearOfEachOtherAndOfTheCageLines) {
    const std::vector<std::pair<int, std::string>> Rows = {
        {4, "1120 x"}, {3, "168 x"}, {3, "504 x"}, {2, "72 x"}, {3, "22 +"},
        {2, "4 /"},    {2, "8 -"},   {1, "8 ="},  {9, "362880 x"},
    };
    Home.Write("labels.txt", LabelCase(Rows));
    for (const QSize Window : {QSize(520, 560), QSize(760, 820), QSize(1100, 1040)}) {
        StartLarge(Home.Dir() + "labels.txt", Window);
        if (HasFatalFailure()) return;
        ASSERT_EQ(Form->BoardSize, 9);
        const std::string At = std::to_string(Window.width()) + "x" + std::to_string(Window.height());
        for (int R = 0; R < 9; ++R) {
            const std::string Label = Rows[size_t(R)].second;
            const QRect Cell = CellOnBoard(0, R);
            // Makes the cell current, since the notes and the value below go to the current cell.
            Select(0, R);
            // The cell with its label alone. The notes and the value are found later as the ink
            // that this picture lacks.
            const QImage Bare = Shot();
            const TInk LabelInk = InkPixels(Bare, Cell);
            ASSERT_FALSE(LabelInk.Points.empty()) << At << " " << Label;
            EXPECT_FALSE(TouchesRed(Bare, LabelInk)) << At << " " << Label << ": the label keeps off the cage lines";
            EXPECT_TRUE(Cell.contains(LabelInk.Box)) << At << " " << Label << ": the label stays inside its cell";

            // Every note digit: three rows of three, clear of the label, large enough to read.
            for (int D = 1; D <= 9; ++D) Shell->Session().ToggleNote(D);
            const QImage Noted = Shot();
            const TInk Notes = InkPixels(Noted, Cell, &Bare);
            // A second toggle takes each note off again, so that the value is typed into a cell
            // without notes.
            for (int D = 1; D <= 9; ++D) Shell->Session().ToggleNote(D);
            ASSERT_FALSE(Notes.Points.empty()) << At << " " << Label;
            const auto NoteRows = InkBands(Notes, true), NoteColumns = InkBands(Notes, false);
            // Nine digits in three rows of three give three bands each way. Fewer would mean that
            // neighbours touch, more that a row or column is not in line.
            EXPECT_EQ(NoteRows.size(), 3u) << At << " " << Label << ": the notes' rows do not run together";
            EXPECT_EQ(NoteColumns.size(), 3u) << At << " " << Label;
            for (const auto& [Top, Bottom] : NoteRows)
                EXPECT_GE((Bottom - Top + 1) * 7, Cell.height()) << At << " " << Label << ": a note is " << Bottom - Top + 1
                                                                  << " pixels high in a cell of " << Cell.height();
            // At least one clear row of pixels between them: if the label ends at 20, the notes
            // may start at 22 but not at 21.
            EXPECT_GT(Notes.Box.top(), LabelInk.Box.bottom() + 1) << At << " " << Label << ": the notes lie under the label";
            EXPECT_FALSE(TouchesRed(Noted, Notes)) << At << " " << Label;

            // The value: under the label with room between them, and off the cage lines.
            QTest::keyClick(View->Board(), '8');
            // Without the value on the board, the picture below would say nothing about where it
            // is drawn.
            ASSERT_EQ(Value(0, R), '8');
            const QImage Valued = Shot();
            const TInk ValueInk = InkPixels(Valued, Cell, &Bare);
            ASSERT_FALSE(ValueInk.Points.empty()) << At << " " << Label;
            // Room between them, a sixteenth of the cell at least: not merely not touching.
            EXPECT_GE(ValueInk.Box.top() - LabelInk.Box.bottom() - 1, Cell.height() / 16)
                << At << " " << Label << ": the value's top " << ValueInk.Box.top() << ", the label's foot "
                << LabelInk.Box.bottom();
            EXPECT_FALSE(TouchesRed(Valued, ValueInk)) << At << " " << Label;
            EXPECT_GE(ValueInk.Box.height(), LabelInk.Box.height()) << At << " " << Label << ": the value is the larger";
            // Cleared again, so that the next start's board is as bare.
            QTest::keyClick(View->Board(), ' ');
        }
    }
}

}  // namespace
