/*
 * Puts the menus, dialogs, settings and printing around the form and its game session. The menu
 * items go through Run, which turns them away while an event of the face is running, raises the
 * rest through the face, then refreshes the window and gives the keys back to the board. Refresh
 * also runs from a ticker and from the session's OnChanged. New puzzles are made on the thread
 * Worker and come back to the window's thread by a queued call to Made. Closing the window saves
 * the progress and what the next start needs to offer the game again.
 */
#include "GameShell.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <filesystem>

#include "CaseCheck.h"
#include "ExplainStrip.h"
#include "PlayerView.h"
#include "Settings.h"
#include "platform/qt/GridPainting.h"
#include "platform/qt/QtFace.h"
#include "game/CageAids.h"
#include "model/CellText.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"
#include "platform/Services.h"
#include "ui/U_Zelkan2.h"

// Carries a new puzzle from the worker thread to the window's. Puzzle counts only when Ok is true,
// Error only when it is false.
struct TMadeResult {
    bool Ok = false;
    TNewPuzzle Puzzle;
    std::string Error;
};

namespace {

const QString Title = QStringLiteral("Zelkan");

// The desktop's own key for a standard item, or the usual one where the desktop names none.
QList<QKeySequence> KeysOf(QKeySequence::StandardKey Standard, const char* Usual) {
    QList<QKeySequence> Keys = QKeySequence::keyBindings(Standard);
    if (Keys.isEmpty()) Keys << QKeySequence(QLatin1String(Usual));
    return Keys;
}

// A steady clock, so that setting the system's time neither adds to nor takes from a game's time.
// Its zero point is arbitrary: only differences between two readings mean something.
int64_t SteadyNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The largest case Save case as copies: far past any case the reader takes.
constexpr size_t MaxCopiedCaseBytes = size_t{64} << 20;

// Paths go to the form and the session as bytes in the file system's encoding; FromLocal is the
// way back. Use the two as a pair, or names outside ASCII may be lost.
std::string Local(const QString& Path) { return QFile::encodeName(Path).toStdString(); }
QString FromLocal(const std::string& Path) { return QFile::decodeName(Path.c_str()); }

QString FolderOr(const QString& Key) {
    const QString Folder = zkshell::Folder(Key);
    return Folder.isEmpty() ? QDir::homePath() : Folder;
}

// The page's board, scaled to fill the page below the puzzle's name.
void PaintPage(const TGameShell::TPage& Page, QPainter& P, const QRect& Area) {
    QFont Heading(QStringLiteral("Arial"));
    // Sized in pixels from the page, not in points, so that it grows with the resolution: a page
    // 4000 pixels high gets a heading of 100.
    Heading.setPixelSize(std::max(12, Area.height() / 40));
    P.setFont(Heading);
    P.setPen(Qt::black);
    const int Head = QFontMetrics(Heading).height() * 2;
    P.drawText(QRect(Area.left(), Area.top(), Area.width(), Head), Qt::AlignLeft | Qt::AlignTop, Page.Heading);

    const TBoardPicture& Board = Page.Board;
    const int W = Board.Width, H = Board.Height;
    if (W <= 0 || H <= 0) return;
    // The smaller ratio keeps the whole board on the page in its proportions. A board of 400 x 400
    // on a page of 1800 x 2900 with a heading of 200 has 4.5 across and 6.75 down, and is drawn at
    // 4.5.
    const double Scale = std::min(double(Area.width()) / W, double(Area.height() - Head) / H);
    P.save();
    P.translate(Area.left() + (Area.width() - W * Scale) / 2, Area.top() + Head);
    P.scale(Scale, Scale);
    PaintBoard(Board, P, QRect(0, 0, W, H));
    P.restore();
}

// The choices of the page, in the dialog's order, with their object names.
struct TPageChoice {
    TPrintContent What;
    const char* Text;
};
// ChoosePage makes one button for each entry and finds the chosen one by its index here, so
// buttons and entries must keep the same order.
constexpr TPageChoice PageChoices[] = {
    {TPrintContent::pcBlank, "&Blank puzzle: the cages and their targets, no values"},
    {TPrintContent::pcPlayed, "The puzzle as &played: your values and notes"},
    {TPrintContent::pcSolution, "Its &solution"},
};

// What a PDF of each content is called after the case's file, by default.
QString PdfNameSuffix(TPrintContent What) {
    // The puzzle as played takes the plain name: cage6.pdf beside cage6-blank.pdf and
    // cage6-solution.pdf.
    switch (What) {
        case TPrintContent::pcBlank:
            return QStringLiteral("-blank");
        case TPrintContent::pcSolution:
            return QStringLiteral("-solution");
        case TPrintContent::pcPlayed:
            break;
    }
    return QString();
}

}  // namespace

// The order counts: the strip is given the session, and Build reads the session's settings and
// hands the session to the menu actions, so both exist before it. Refresh can be called through
// OnChanged before the menu bar is there and then does nothing.
TGameShell::TGameShell(TForm1& AForm, TQtFace& AFace, TGameShellPlaces Places)
    : Form(AForm), Face(AFace), DataFolder(Places.DataFolder) {
    if (DataFolder.isEmpty()) DataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    FSession = std::make_unique<TGameSession>(Form, SteadyNow, Local(DataFolder));
    FSession->Ask = [this](const std::string& Q) { return Ask(QtText(Q)); };
    FSession->OnChanged = [this] { Refresh(); };
    FExplain = std::make_unique<TExplainStrip>(Form, Face, *FSession);
    FSession->SetMarkErrors(zkshell::Flag(QStringLiteral("view/markErrors"), false));
    // A start case that is no case leaves the window to its default case (or the game of
    // the last run), and is named once the window is up.
    if (!Form.StartCase.empty()) {
        StartProblem = ProblemWithCase(FromLocal(Form.StartCase));
        if (!StartProblem.isEmpty()) Form.StartCase.clear();
    }
    Build();
    Face.Window()->installEventFilter(this);
    Ticker = new QTimer(this);
    Ticker->setInterval(250);
    connect(Ticker, &QTimer::timeout, this, [this] { Refresh(); });
    Ticker->start();
    const bool PlayerOn = zkshell::Flag(QStringLiteral("view/playerLayout"), false);
    if (PlayerOn) {
        // setChecked does not raise triggered, so the item's own handler stays out and the layout
        // is set by the call below.
        Action(QStringLiteral("actionPlayerLayout"))->setChecked(true);
        SetPlayerLayout(true);
    }
    // Where the player has stored no choice, highlighting follows the layout.
    SetHighlight(zkshell::Flag(QStringLiteral("view/highlight"), PlayerOn));
    Refresh();
}

TGameShell::~TGameShell() {
    // Waits for the generator to finish. A std::thread destroyed while joinable ends the program,
    // and the worker still uses this object to post its result.
    if (Worker.joinable()) Worker.join();
    if (Face.Window()) Face.Window()->removeEventFilter(this);
    // The strip's guide was built on the session, so the strip goes first.
    FExplain.reset();
    FSession.reset();
}

// Finds an action by its object name. Refresh uses the result without a test, so a name changed in
// Build must be changed wherever it is looked up.
QAction* TGameShell::Action(const QString& Name) const { return Face.Window()->findChild<QAction*>(Name); }

// Makes an action owned by the window; with no menu it is added to the window itself and lives by
// its shortcut alone. Its command is wrapped in Run.
QAction* TGameShell::Add(QMenu* Menu, const QString& Name, const QString& Text, std::function<void()> Do) {
    auto* A = new QAction(Text, Face.Window());
    A->setObjectName(Name);
    // triggered comes from the user's choice, not from setChecked, so Refresh can set check marks
    // without running commands. For a checkable item Qt has already changed the mark, so the
    // commands read isChecked() as the state asked for.
    connect(A, &QAction::triggered, this, [this, Do = std::move(Do)] { Run(Do); });
    if (Menu)
        Menu->addAction(A);
    else
        Face.Window()->addAction(A);
    return A;
}

void TGameShell::Build() {
    Bar = new QMenuBar;
    Bar->setObjectName(QStringLiteral("MenuBar"));
    // Kept inside the window even on a desktop with a global menu bar: SetMenuBar places it above
    // the client area, and the time stands in its corner.
    Bar->setNativeMenuBar(false);
    TGameSession& G = *FSession;

    QMenu* Game = Bar->addMenu(QStringLiteral("&Game"));
    Add(Game, QStringLiteral("actionNewPuzzle"), QStringLiteral("&New puzzle..."), [this] {
        NewPuzzle();
    })->setShortcuts(KeysOf(QKeySequence::New, "Ctrl+N"));
    Add(Game, QStringLiteral("actionOpenCase"), QStringLiteral("&Open case..."), [this] {
        OpenCaseDialog();
    })->setShortcuts(KeysOf(QKeySequence::Open, "Ctrl+O"));
    Recent = Game->addMenu(QStringLiteral("Open &recent"));
    Recent->setObjectName(QStringLiteral("menuRecent"));
    Continue = Game->addMenu(QStringLiteral("&Continue"));
    Continue->setObjectName(QStringLiteral("menuContinue"));
    // Built anew each time it opens, since the records and the kept progress change as games are
    // played.
    connect(Continue, &QMenu::aboutToShow, this, [this] { RefreshContinue(); });
    Add(Game, QStringLiteral("actionRestart"), QStringLiteral("R&estart"), [&G] {
        G.Restart();
    })->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    // Ctrl+P is Print's: the pause takes the Pause key and Ctrl+Shift+P.
    QAction* PauseItem = Add(Game, QStringLiteral("actionPause"), QStringLiteral("P&ause"),
                             [this] { SetPaused(Action(QStringLiteral("actionPause"))->isChecked()); });
    PauseItem->setCheckable(true);
    PauseItem->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+P")), QKeySequence(Qt::Key_Pause)});
    Add(Game, QStringLiteral("actionSaveCaseAs"), QStringLiteral("&Save case as..."), [this] {
        SaveCaseAs();
    })->setShortcuts(KeysOf(QKeySequence::SaveAs, "Ctrl+Shift+S"));
    Game->addSeparator();
    Add(Game, QStringLiteral("actionPrint"), QStringLiteral("&Print..."), [this] {
        Print();
    })->setShortcuts(KeysOf(QKeySequence::Print, "Ctrl+P"));
    Add(Game, QStringLiteral("actionExportPdf"), QStringLiteral("E&xport PDF..."), [this] { ExportPdf(); });
    Game->addSeparator();
    Add(Game, QStringLiteral("actionStatistics"), QStringLiteral("S&tatistics..."), [this] { ShowStatistics(); });
    Game->addSeparator();
    QAction* Quit =
        Add(Game, QStringLiteral("actionQuit"), QStringLiteral("&Quit"), [this] { Face.Window()->close(); });
    Quit->setShortcuts(KeysOf(QKeySequence::Quit, "Ctrl+Q"));

    QMenu* Edit = Bar->addMenu(QStringLiteral("&Edit"));
    Add(Edit, QStringLiteral("actionUndo"), QStringLiteral("&Undo"), [&G] {
        G.Undo();
    })->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    Add(Edit, QStringLiteral("actionRedo"), QStringLiteral("&Redo"), [&G] {
        G.Redo();
    })->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    Edit->addSeparator();
    // Delete does what the space bar does; Backspace is left to the window, which ignores it.
    Add(Edit, QStringLiteral("actionClearCell"), QStringLiteral("&Clear cell"), [&G] {
        G.ClearCell();
    })->setShortcut(QKeySequence(Qt::Key_Delete));
    QAction* NotesMode = Add(Edit, QStringLiteral("actionNotesMode"), QStringLiteral("&Notes mode"),
                             [this, &G] { G.NotesMode = Action(QStringLiteral("actionNotesMode"))->isChecked(); });
    NotesMode->setCheckable(true);
    NotesMode->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    QMenu* Toggle = Edit->addMenu(QStringLiteral("&Toggle note"));
    for (int D = 1; D <= 9; ++D) {
        const QString Digit = QString::number(D);
        QAction* Note = Add(Toggle, QStringLiteral("actionNote") + Digit, QStringLiteral("Note &") + Digit,
                            [&G, D] { G.ToggleNote(D); });
        Note->setShortcuts(
            {QKeySequence(QStringLiteral("Ctrl+") + Digit), QKeySequence(QStringLiteral("Alt+") + Digit)});
        // The keys of a menu two levels down count only when the window holds them too.
        Face.Window()->addAction(Note);
    }
    QAction* PeerNotes = Add(Edit, QStringLiteral("actionClearPeerNotes"),
                             QStringLiteral("A value clears its &row and column notes"), [this, &G] {
                                 G.ClearPeerNotes = Action(QStringLiteral("actionClearPeerNotes"))->isChecked();
                                 zkshell::SetFlag(QStringLiteral("edit/clearPeerNotes"), G.ClearPeerNotes);
                             });
    PeerNotes->setCheckable(true);
    G.ClearPeerNotes = zkshell::Flag(QStringLiteral("edit/clearPeerNotes"), true);
    PeerNotes->setChecked(G.ClearPeerNotes);
    Add(Edit, QStringLiteral("actionClearAllNotes"), QStringLiteral("Clear &all notes"), [&G] { G.ClearAllNotes(); });
    Add(Edit, QStringLiteral("actionFillNotes"), QStringLiteral("&Fill notes"), [&G] {
        G.FillNotes();
    })->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+N")));

    QMenu* View = Bar->addMenu(QStringLiteral("&View"));
    QAction* Mark = Add(View, QStringLiteral("actionMarkErrors"), QStringLiteral("&Mark errors"), [this, &G] {
        G.SetMarkErrors(Action(QStringLiteral("actionMarkErrors"))->isChecked());
        zkshell::SetFlag(QStringLiteral("view/markErrors"), G.MarkErrors());
    });
    Mark->setCheckable(true);
    Mark->setChecked(G.MarkErrors());
    Mark->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    QAction* TimerShown = Add(View, QStringLiteral("actionTimer"), QStringLiteral("&Timer"), [this] {
        const bool On = Action(QStringLiteral("actionTimer"))->isChecked();
        Timer->setVisible(On);
        zkshell::SetFlag(QStringLiteral("view/timer"), On);
    });
    TimerShown->setCheckable(true);
    TimerShown->setChecked(zkshell::Flag(QStringLiteral("view/timer"), true));
    TimerShown->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    QAction* Fillings = Add(View, QStringLiteral("actionCageFillings"), QStringLiteral("Cage &fillings"), [this] {
        zkshell::SetFlag(QStringLiteral("view/cageFillings"), Action(QStringLiteral("actionCageFillings"))->isChecked());
        RefreshCageFillings();
    });
    Fillings->setCheckable(true);
    Fillings->setChecked(zkshell::Flag(QStringLiteral("view/cageFillings"), false));
    Fillings->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    QAction* Light = Add(View, QStringLiteral("actionHighlight"), QStringLiteral("&Highlight row, column and value"),
                         [this] {
                             const bool On = Action(QStringLiteral("actionHighlight"))->isChecked();
                             zkshell::SetFlag(QStringLiteral("view/highlight"), On);
                             SetHighlight(On);
                         });
    Light->setCheckable(true);
    Light->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+G")));
    View->addSeparator();
    QAction* Layout = Add(View, QStringLiteral("actionPlayerLayout"), QStringLiteral("&Player layout"), [this] {
        const bool On = Action(QStringLiteral("actionPlayerLayout"))->isChecked();
        zkshell::SetFlag(QStringLiteral("view/playerLayout"), On);
        SetPlayerLayout(On);
        // Highlighting comes with the player layout, unless the player has chosen otherwise.
        const bool Chosen = zkshell::Flag(QStringLiteral("view/highlight"), true) ==
                            zkshell::Flag(QStringLiteral("view/highlight"), false);
        // A stored flag reads the same under either default; a missing one gives true and then
        // false, which is how Chosen tells the two apart.
        if (!Chosen) SetHighlight(On);
    });
    Layout->setCheckable(true);
    Layout->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+L")));

    QMenu* Help = Bar->addMenu(QStringLiteral("&Help"));
    Add(Help, QStringLiteral("actionHowToPlay"), QStringLiteral("&How to play"), [this] {
        Form.StaticText1.Click();
    })->setShortcuts(KeysOf(QKeySequence::HelpContents, "F1"));
    Add(Help, QStringLiteral("actionHint"), QStringLiteral("H&int"), [&G] {
        G.Hint();
    })->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    Add(Help, QStringLiteral("actionExplainStep"), QStringLiteral("&Explain next step"), [this] {
        FExplain->Press();
    })->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+H")));
    Add(Help, QStringLiteral("actionAbout"), QStringLiteral("&About Zelkan"), [this] { About(); });

    // Escape ends the pauses of a playback; it is no item of a menu.
    auto* Skip = new QAction(Face.Window());
    Skip->setObjectName(QStringLiteral("actionFinishPlayback"));
    Skip->setShortcut(QKeySequence(Qt::Key_Escape));
    // Bound directly and not through Run, which refuses while an event is running, the very time
    // when there are pauses to end.
    connect(Skip, &QAction::triggered, this, [this] { Face.FinishPauses(); });
    Face.Window()->addAction(Skip);

    Timer = new QLabel(QStringLiteral("0:00"));
    Timer->setObjectName(QStringLiteral("TimerLabel"));
    Timer->setContentsMargins(8, 0, 12, 0);
    Timer->setVisible(TimerShown->isChecked());
    Bar->setCornerWidget(Timer, Qt::TopRightCorner);
    Face.SetMenuBar(Bar);
    RefreshRecent();
    RefreshContinue();

    // After a click on one of the window's buttons, the keys go to the board again.
    for (const TControl* Control : std::initializer_list<const TControl*>{&Form.LoadBtn, &Form.CheckBtn, &Form.SolveBtn,
                                                                           &Form.Verbosebox})
        if (auto* Button = qobject_cast<QAbstractButton*>(Face.WidgetOf(*Control)))
            connect(Button, &QAbstractButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { FocusBoard(); }); });
}

// Raise marks the command as a running event, so a second command chosen from within its dialogs
// is dropped, not queued. After it, the menus follow the new state and the keys go back to the
// board.
void TGameShell::Run(const std::function<void()>& Do) {
    // During a solve or with a dialog up, the window takes no new work.
    if (Face.InEvent()) return;
    Face.Raise(Do);
    Refresh();
    FocusBoard();
}

void TGameShell::FocusBoard() {
    // Whichever board is on view takes the keys: the player layout's own, or else the form's grid.
    QWidget* Grid = Player && Player->isVisible() ? Player->Board() : Face.WidgetOf(Form.BoardGrid);
    if (!Grid || !Face.Window() || !Face.Window()->isVisible()) return;
    // While paused the cover takes the focus in the board's stead, so that typed digits do not
    // reach the hidden cells.
    if (FSession->Paused() && PauseCover)
        PauseCover->setFocus(Qt::OtherFocusReason);
    else
        Grid->setFocus(Qt::OtherFocusReason);
}

int TGameShell::Exec(QDialog& Dialog) { return Face.Hooks.RunModal ? Face.Hooks.RunModal(Dialog) : Dialog.exec(); }

bool TGameShell::Ask(const QString& Question) {
    QMessageBox Box(QMessageBox::Question, Title, Question, QMessageBox::Yes | QMessageBox::No, Face.Window());
    // The question may hold a puzzle's title, which is to be shown as it is written and not read
    // as markup.
    Box.setTextFormat(Qt::PlainText);
    Box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box gives No, since that is the one button with the refusing role.
    return Exec(Box) == QMessageBox::Yes;
}

void TGameShell::Tell(const QString& Text) { ShowMessage(Local(Text)); }

// Brings the menus, strip, pause cover and time in line with the session and the form. It runs
// several times a second, so each step should be cheap and change nothing when the state is the
// same.
void TGameShell::Refresh() {
    if (!Bar) return;
    TGameSession& G = *FSession;
    Action(QStringLiteral("actionUndo"))->setEnabled(G.CanUndo());
    Action(QStringLiteral("actionRedo"))->setEnabled(G.CanRedo());
    Action(QStringLiteral("actionNewPuzzle"))->setEnabled(!Making());
    Action(QStringLiteral("actionNotesMode"))->setChecked(G.NotesMode);
    // Sizes run from 4 to 9, so a smaller BoardSize means that no puzzle is loaded.
    const bool Puzzle = Form.BoardSize >= 4;
    if (FExplain) FExplain->Refresh();
    for (const char* Name :
         {"actionRestart", "actionHint", "actionExplainStep", "actionSaveCaseAs", "actionPrint", "actionExportPdf"})
        Action(QLatin1String(Name))->setEnabled(Puzzle);
    // Notes go only as far as the board's size.
    for (int D = 1; D <= 9; ++D) Action(QStringLiteral("actionNote%1").arg(D))->setVisible(D <= std::max(4, Form.BoardSize));
    // A solved game cannot be paused, but a pause that is on can still be lifted.
    Action(QStringLiteral("actionPause"))->setEnabled(Puzzle && (G.Paused() || !G.Solved()));
    // Taken from the session and not from the click: if the session did not take the pause, the
    // mark goes off again.
    Action(QStringLiteral("actionPause"))->setChecked(G.Paused());
    Action(QStringLiteral("actionFillNotes"))->setEnabled(Puzzle && G.TakesMoves());
    Action(QStringLiteral("actionClearAllNotes"))->setEnabled(G.TakesMoves());
    Action(QStringLiteral("actionClearCell"))->setEnabled(G.TakesMoves());
    PlacePauseCover();
    RefreshCageFillings();
    if (Player) Player->Refresh();
    Timer->setText(Making() ? QStringLiteral("Making a puzzle...")
                            : QtText(FormatElapsed(G.ElapsedMs())) + (G.Paused() ? QStringLiteral(" (paused)") : QString()));
    // Noticed by comparing names, so it does not matter which way the case came: menu, button or
    // start.
    if (Form.CaseFileName != LastCase) RememberCase();
}

// Every case that comes onto the board goes to the top of the recent list, made puzzles
// too; the folder of a case of the player's own is where the open dialog starts next time.
void TGameShell::RememberCase() {
    // Set before the tests below, so that a case turned down is not read again at each tick.
    LastCase = Form.CaseFileName;
    if (!FileExists(LastCase) || Form.BoardSize < 4) return;
    const QString Path = QFileInfo(FromLocal(LastCase)).absoluteFilePath();
    // A file that did not read cleanly is no case to come back to.
    if (!ProblemWithCase(Path).isEmpty()) return;
    // Nor is a made puzzle kept only for this run: its folder goes when the program ends.
    if (Scratch && Path.startsWith(QDir(Scratch->path()).absolutePath() + QLatin1Char('/'))) return;
    zkshell::AddRecentCase(Path);
    // The slash keeps a neighbour such as puzzles-old from passing for the puzzles folder itself.
    if (!Path.startsWith(PuzzlesFolder() + QLatin1Char('/'))) {
        zkshell::SetFolder(QStringLiteral("dialog/folder"), QFileInfo(Path).absolutePath());
        Form.OpenDialog1.InitialDir = Local(QFileInfo(Path).absolutePath() + QLatin1Char('/'));
    }
    RefreshRecent();
}

void TGameShell::RefreshRecent() {
    Recent->clear();
    const QStringList List = zkshell::RecentCases();
    for (qsizetype I = 0; I < List.size(); ++I) {
        const QString Path = List[I];
        auto* A = Recent->addAction(QStringLiteral("&%1 %2").arg(I + 1).arg(QFileInfo(Path).fileName()));
        A->setObjectName(QStringLiteral("actionRecent%1").arg(I + 1));
        A->setToolTip(Path);
        // Path is captured by value, because the list is gone when the item is chosen. The file is
        // checked again then, as it may have moved or changed.
        connect(A, &QAction::triggered, this, [this, Path] { Run([this, Path] { OpenCheckedCase(Path); }); });
    }
    Recent->setEnabled(!List.isEmpty());
}

QString TGameShell::PuzzlesFolder() { return QDir(DataFolder).absoluteFilePath(QStringLiteral("puzzles")); }

bool TGameShell::KeepsPuzzles() {
    const QString Folder = PuzzlesFolder();
    // mkpath also succeeds when the folder is there already, so asking makes the folder the first
    // time and changes nothing afterwards.
    return QDir().mkpath(Folder) && QFileInfo(Folder).isWritable();
}

// Goes through the form's Load button, so that opening a case from the menu keeps that button's
// path and messages.
void TGameShell::OpenCaseDialog() { Form.LoadBtn.Click(); }

void TGameShell::NewPuzzle() {
    if (Making()) return;
    const zkshell::TNewPuzzleSettings Last = zkshell::NewPuzzleChoice();
    QDialog Dialog(Face.Window());
    Dialog.setObjectName(QStringLiteral("NewPuzzleDialog"));
    Dialog.setWindowTitle(QStringLiteral("New puzzle"));
    auto* Size = new QSpinBox(&Dialog);
    Size->setObjectName(QStringLiteral("size"));
    Size->setRange(4, 9);
    Size->setValue(Last.Size);
    auto* Level = new QComboBox(&Dialog);
    Level->setObjectName(QStringLiteral("difficulty"));
    for (int32_t L = 1; L <= 4; ++L) Level->addItem(QtText(LevelName(L)));
    // Levels count from 1 and the list from 0: level 3 is entry 2, and the reading below adds the
    // 1 again.
    Level->setCurrentIndex(Last.Level - 1);
    auto* Seed = new QLineEdit(&Dialog);
    Seed->setObjectName(QStringLiteral("seed"));
    Seed->setPlaceholderText(QStringLiteral("any"));
    // Nine digits at most, so the largest seed is 999999999 and the conversion below cannot
    // overflow. The pattern also takes an empty field, which means any seed.
    Seed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), Seed));
    Seed->setText(Last.Seed);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    auto* Form_ = new QFormLayout(&Dialog);
    Form_->addRow(QStringLiteral("&Size:"), Size);
    Form_->addRow(QStringLiteral("&Difficulty:"), Level);
    Form_->addRow(QStringLiteral("S&eed (optional):"), Seed);
    // Where the puzzle goes, said before it is made.
    const QString Folder = QDir::toNativeSeparators(PuzzlesFolder());
    auto* Kept = new QLabel(KeepsPuzzles() ? QStringLiteral("Each new puzzle is kept as a case file in\n%1\n"
                                                            "and Game \u2192 Open recent brings it back.")
                                                 .arg(Folder)
                                           : QStringLiteral("The folder\n%1\ncannot be written: a new puzzle is "
                                                            "kept only until Zelkan closes.")
                                                 .arg(Folder),
                            &Dialog);
    Kept->setObjectName(QStringLiteral("kept"));
    Kept->setTextFormat(Qt::PlainText);
    Kept->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Form_->addRow(Kept);
    Form_->addRow(Buttons);
    if (Exec(Dialog) != QDialog::Accepted) return;

    TNewPuzzleChoice Choice;
    Choice.Size = Size->value();
    Choice.Level = Level->currentIndex() + 1;
    // An empty field and a typed 0 both convert to 0; this flag tells them apart.
    Choice.SeedGiven = !Seed->text().isEmpty();
    Choice.Seed = Seed->text().toULongLong();
    zkshell::SetNewPuzzleChoice({Choice.Size, Choice.Level, Seed->text()});

    // The generator runs beside the window, which goes on painting and taking input.
    if (Worker.joinable()) Worker.join();
    // The join above is needed even for a thread that has finished: assigning over a joinable
    // std::thread ends the program.
    WorkerDone = false;
    // The thread works on its own copy of Choice and on a result nobody else holds yet, so neither
    // needs a lock. It touches no widget.
    Worker = std::thread([this, Choice] {
        auto Result = std::make_shared<TMadeResult>();
        Result->Ok = MakeNewPuzzle(Choice, Result->Puzzle, Result->Error);
        // Queued, so that Made runs in the thread this object lives in, from its event loop, and
        // not in the worker.
        QMetaObject::invokeMethod(
            this, [this, Result] { Made(Result); }, Qt::QueuedConnection);
    });
    Refresh();
}

void TGameShell::Made(std::shared_ptr<TMadeResult> Result) {
    // A solve or a dialog may be running: the puzzle waits until it is over.
    if (Face.InEvent()) {
        // Tries again after 50 ms; the shared pointer in the lambda keeps the puzzle alive between
        // the tries.
        QTimer::singleShot(50, this, [this, Result] { Made(Result); });
        return;
    }
    // Hardly waits: posting this call was the worker's last act.
    if (Worker.joinable()) Worker.join();
    WorkerDone = true;
    Run([this, Result] {
        if (!Result->Ok) {
            Tell(QStringLiteral("No puzzle could be made: ") + QtText(Result->Error));
            return;
        }
        QString Folder = PuzzlesFolder();
        if (!KeepsPuzzles()) {
            // No data folder to keep it in: the puzzle still comes, from a folder of this run.
            if (!Scratch) Scratch = std::make_unique<QTemporaryDir>();
            // The temporary folder is made once and serves the later puzzles of the run too;
            // QTemporaryDir deletes it with its files when the shell goes.
            Folder = Scratch->path();
        }
        FSession->OpenNewPuzzle(Result->Puzzle, Local(Folder));
    });
}

void TGameShell::SaveCaseAs() {
    if (!FileExists(Form.CaseFileName)) return;
    const QString From = FromLocal(Form.CaseFileName);
    QFileDialog Box(Face.Window(), QStringLiteral("Save case as"),
                    FolderOr(QStringLiteral("dialog/folder")));
    Box.setAcceptMode(QFileDialog::AcceptSave);
    Box.setNameFilters({QStringLiteral("Zelkan Cases (*.txt)"), QStringLiteral("All files (*)")});
    Box.setDefaultSuffix(QStringLiteral("txt"));
    // The case's own name is offered, so accepting it in the case's folder points at the case
    // itself; the test below catches that.
    Box.selectFile(QFileInfo(From).fileName());
    if (Exec(Box) != QDialog::Accepted || Box.selectedFiles().isEmpty()) return;
    const QString To = Box.selectedFiles().first();
    // The same file by another way (a linked folder, a second link) is still the case
    // itself: writing it over could only lose it.
    if (IsSameFile(Local(From), Local(To))) {
        Tell(QStringLiteral("The case is that file already; nothing was saved: ") + To);
        return;
    }
    std::string Bytes, Reason;
    // The bytes are read in full before anything is written, and || skips the write after a failed
    // read, so an unreadable case leaves the target as it was. Reason comes from whichever step
    // failed.
    const TReadOutcome Read = ReadSmallFile(Local(From), MaxCopiedCaseBytes, Bytes, Reason);
    if (Read != TReadOutcome::roRead || !WriteWholeFile(Local(To), Bytes, Reason))
        Tell(QStringLiteral("The case could not be saved as ") + To + QStringLiteral(": ") + QtText(Reason));
}

// Asks what to print and takes the picture of the board at that moment. What is an output: it is
// set once the dialog is accepted, and ExportPdf builds the file's name from it. The result is
// empty when the dialog is cancelled or no solution is found.
std::optional<TGameShell::TPage> TGameShell::ChoosePage(const QString& DialogTitle, TPrintContent& What) {
    QDialog Dialog(Face.Window());
    Dialog.setObjectName(QStringLiteral("PrintChoiceDialog"));
    Dialog.setWindowTitle(DialogTitle);
    auto* Layout = new QVBoxLayout(&Dialog);
    Layout->addWidget(new QLabel(QStringLiteral("What goes on the page:"), &Dialog));
    const TPrintContent Last =
        PrintContentNamed(zkshell::PrintChoice().toStdString()).value_or(TPrintContent::pcPlayed);
    std::vector<QRadioButton*> Buttons;
    for (const TPageChoice& C : PageChoices) {
        auto* B = new QRadioButton(QString::fromLatin1(C.Text), &Dialog);
        B->setObjectName(QtText(std::string(PrintContentName(C.What))));
        B->setChecked(C.What == Last);
        Layout->addWidget(B);
        Buttons.push_back(B);
    }
    // Line by line, so that the command never breaks.
    auto* Help = new QLabel(QStringLiteral("Several puzzles a page, with their solutions at the end, come from\n"
                                           "the command line, as a book of new puzzles:\n"
                                           "    zelkan-cli book --size N --count COUNT -o FILE.pdf\n"
                                           "(zelkan-cli book --help tells the rest)."),
                            &Dialog);
    Help->setObjectName(QStringLiteral("help"));
    Help->setTextFormat(Qt::PlainText);
    Help->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Layout->addWidget(Help);
    auto* Box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    connect(Box, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    connect(Box, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    Layout->addWidget(Box);
    if (Exec(Dialog) != QDialog::Accepted) return std::nullopt;
    What = Last;
    for (size_t I = 0; I < Buttons.size(); ++I)
        if (Buttons[I]->isChecked()) What = PageChoices[I].What;
    // Stored before the solver is asked, so the choice is kept even when no solution comes.
    zkshell::SetPrintChoice(QtText(std::string(PrintContentName(What))));

    TBoardArray Solution;
    if (What == TPrintContent::pcSolution) {
        // The hourglass while the solver works, as during "Solve it"; a hostile puzzle may
        // take a second.
        Screen.SetCursor(TCursor::crHourGlass);
        const TPrintSolution Found = SolutionToPrint(Form.Puzzle);
        // Put back before Tell, so that the message does not stand under the hourglass.
        Screen.SetCursor(TCursor::crDefault);
        if (Found.State != TPrintSolution::psFound) {
            Tell(QtText(NoSolutionToPrint(Found.State)));
            return std::nullopt;
        }
        Solution = Found.Board;
    }
    TPage Page;
    Page.Heading = QtText(Form.Label1.Caption());
    if (What == TPrintContent::pcSolution) Page.Heading += QStringLiteral(" - solution");
    Page.Board = PictureToPrint(PictureOfGrid(Form.BoardGrid, Form.TextOffsetX, Form.TextOffsetY), What,
                                FSession->Notes(), Solution);
    return Page;
}

bool TGameShell::WritePdf(const QString& File, const TPage& Page, std::string& Reason) {
    // Made in memory and written whole: the painter's end does not see a disk that is
    // full, and a pipe at the name must not hold the window.
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    // Nothing is on the disk yet, so a page that fails to draw leaves an older file of that name
    // untouched.
    if (!PaintPdf(Buffer, Page)) {
        Reason = "the page could not be drawn";
        return false;
    }
    return WriteWholeFile(Local(File), std::string(Bytes.constData(), static_cast<size_t>(Bytes.size())), Reason);
}

bool TGameShell::PaintPdf(QIODevice& Device, const TPage& Page) {
    QPdfWriter Pdf(&Device);
    Pdf.setTitle(Page.Heading);
    Pdf.setCreator(QStringLiteral("Zelkan"));
    // Size and margins have to be set before the painter begins, because that starts the first
    // page.
    Pdf.setPageSize(QPageSize(QPageSize::A4));
    Pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter P;
    if (!P.begin(&Pdf)) return false;
    // width() and height() give the area inside the margins, and the painter's origin lies at its
    // corner, so the rectangle starts at 0, 0.
    PaintPage(Page, P, QRect(0, 0, Pdf.width(), Pdf.height()));
    return P.end();
}

void TGameShell::Print() {
    TPrintContent What = TPrintContent::pcPlayed;
    const std::optional<TPage> Page = ChoosePage(QStringLiteral("Print"), What);
    if (!Page) return;
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setDocName(Page->Heading);
    QPrintDialog Dialog(&Printer, Face.Window());
    if (Exec(Dialog) != QDialog::Accepted) return;
    QPainter P;
    if (!P.begin(&Printer)) {
        Tell(QStringLiteral("The printer could not be started."));
        return;
    }
    // paintRectPixels measures from the paper's corner, but the painter's origin is already the
    // printable area's: a rectangle at (100, 100) is moved to (0, 0), or the margin would count
    // twice.
    const QRect Area = Printer.pageLayout().paintRectPixels(Printer.resolution());
    PaintPage(*Page, P, Area.translated(-Area.topLeft()));
    P.end();
    // Kept only once the page has been drawn; a cancelled print, or one that could not start,
    // leaves the earlier one.
    FLastPage = Page;
}

void TGameShell::ExportPdf() {
    TPrintContent What = TPrintContent::pcPlayed;
    const std::optional<TPage> Page = ChoosePage(QStringLiteral("Export PDF"), What);
    if (!Page) return;
    QFileDialog Box(Face.Window(), QStringLiteral("Export PDF"),
                    FolderOr(QStringLiteral("dialog/pdfFolder")));
    Box.setAcceptMode(QFileDialog::AcceptSave);
    Box.setNameFilters({QStringLiteral("PDF files (*.pdf)")});
    Box.setDefaultSuffix(QStringLiteral("pdf"));
    // completeBaseName drops just the last ending: my.case.txt with the solution gives
    // my.case-solution.pdf.
    Box.selectFile(QFileInfo(FromLocal(Form.CaseFileName)).completeBaseName() + PdfNameSuffix(What) +
                   QStringLiteral(".pdf"));
    if (Exec(Box) != QDialog::Accepted || Box.selectedFiles().isEmpty()) return;
    const QString File = Box.selectedFiles().first();
    // Remembered before the writing, so after a failure the next try starts in the same folder.
    zkshell::SetFolder(QStringLiteral("dialog/pdfFolder"), QFileInfo(File).absolutePath());
    std::string Reason;
    if (!WritePdf(File, *Page, Reason)) {
        Tell(QStringLiteral("The PDF could not be written to ") + File + QStringLiteral(": ") + QtText(Reason));
        return;
    }
    FLastPage = Page;
}

void TGameShell::About() {
    QMessageBox Box(QMessageBox::Information, QStringLiteral("About Zelkan"),
                    QStringLiteral("Zelkan Puzzle Version 2.1\n\nCage-arithmetic Latin squares, 4 x 4 to 9 x 9: "
                                   "play, check, take notes and hints, or let the solver show the way."),
                    QMessageBox::Ok, Face.Window());
    Box.setTextFormat(Qt::PlainText);
    Exec(Box);
}

void TGameShell::Save() {
    // Progress is saved first, because the test below asks whether any is kept for this puzzle.
    FSession->SaveProgress();
    // The frame's corner, which is what a window manager places; a window that was never
    // shown has no frame to keep.
    if (Face.Window() && Face.Window()->windowHandle() && Face.Window()->isVisible() && !Face.Window()->isMinimized())
        zkshell::SetWindowPosition(Face.Window()->windowHandle()->framePosition());
    const std::string& Key = FSession->PuzzleKey();
    // With nothing to go back to, the entry is dropped, so the next start does not offer a game
    // from an earlier run.
    if (!Key.empty() && FSession->HasProgress(Key, Form.BoardSize))
        zkshell::SetLastGame(
            {FromLocal(Form.CaseFileName), QtText(Key), Form.BoardSize, QtText(FSession->PuzzleTitle())});
    else
        zkshell::ForgetLastGame();
}

void TGameShell::Started() {
    PlaceWindow();
    const QString Folder = zkshell::Folder(QStringLiteral("dialog/folder"));
    if (!Folder.isEmpty() && QFileInfo(Folder).isDir()) Form.OpenDialog1.InitialDir = Local(Folder + QLatin1Char('/'));
    // The offer needs an active window. If the desktop has activated it already, the timer makes
    // the offer; otherwise the activation seen by eventFilter does.
    OfferPending = true;
    if (Face.WasActivated()) QTimer::singleShot(0, this, [this] { OfferLastPuzzle(); });
}

void TGameShell::OfferLastPuzzle() {
    if (!OfferPending) return;
    // Cleared first: the question is a modal box, and closing it activates the window again, which
    // leads back here.
    OfferPending = false;
    // The puzzle of the last run, when its progress is still there and the program was
    // not started with a case of its own.
    if (!Form.StartCase.empty()) return;
    const auto Last = zkshell::LastGame();
    if (!Last) return;
    const std::string Case = Local(Last->Case);
    const std::string Key = Local(Last->Key);
    const int32_t N = Last->Size;
    if (Case.empty() || !FileExists(Case) || !FSession->HasProgress(Key, N)) return;
    // The default case may be that puzzle: it has offered its progress already.
    if (Key == FSession->PuzzleKey()) return;
    const std::string PuzzleTitle = Local(Last->Title);
    const QString Name = PuzzleTitle.empty() ? QFileInfo(FromLocal(Case)).fileName() : QtText(PuzzleTitle);
    Run([&] {
        if (Ask(QStringLiteral("Go on with %1 where you left off?").arg(Name)))
            OpenCheckedCase(FromLocal(Case), PuzzleTitle, true);
    });
}

// Only watches: the event goes on to the window in each case. The filter sees it before the window
// does, so at Close the window is still visible and Save can store its position.
bool TGameShell::eventFilter(QObject* Watched, QEvent* E) {
    if (Watched == Face.Window()) {
        if (E->type() == QEvent::WindowActivate) {
            // After the window's own activation (the default case), which the event is on its way to.
            QTimer::singleShot(0, this, [this] {
                Refresh();
                if (!StartProblem.isEmpty()) {
                    // Emptied before the message is shown, because closing the message activates
                    // the window again.
                    const QString Problem = std::exchange(StartProblem, QString());
                    Run([this, Problem] { Tell(Problem); });
                }
                OfferLastPuzzle();
            });
        } else if (E->type() == QEvent::WindowBlocked || E->type() == QEvent::WindowUnblocked) {
            // A question or dialog over the window: no playing time passes meanwhile.
            FSession->DialogOpen(E->type() == QEvent::WindowBlocked);
        } else if (E->type() == QEvent::Resize) {
            // Delayed until the event loop is back, when the layout has given the board its new
            // place.
            QTimer::singleShot(0, this, [this] { PlacePauseCover(); });
        } else if (E->type() == QEvent::WindowStateChange) {
            FSession->WindowMinimised(Face.Window()->isMinimized());
        } else if (E->type() == QEvent::Close && !Face.InEvent()) {
            // A close asked for during a solve comes again once the solve is over.
            Save();
        }
    }
    return QObject::eventFilter(Watched, E);
}

void TGameShell::OpenCheckedCase(const QString& Path, const std::string& Title, bool Resume) {
    // Checked before the session is asked, so a bad file leaves the present game on the board.
    const QString Problem = ProblemWithCase(Path);
    if (!Problem.isEmpty()) {
        Tell(Problem);
        return;
    }
    FSession->OpenCase(Local(Path), Title, Resume);
}

void TGameShell::SetPaused(bool On) {
    FSession->SetPaused(On);
    // Asks the session whether the pause took hold instead of relying on On. The cover is made at
    // the first pause and kept for later ones.
    if (FSession->Paused() && !PauseCover) {
        PauseCover = new QPushButton(
            QStringLiteral("Paused\n\nClick here or press Ctrl+Shift+P to go on."), Face.ClientArea());
        PauseCover->setObjectName(QStringLiteral("PauseCover"));
        PauseCover->setFlat(true);
        // Filled with an opaque background, or the board's values would show through the flat
        // button.
        PauseCover->setAutoFillBackground(true);
        PauseCover->setStyleSheet(QStringLiteral(
            "QPushButton { background: #e8e8e8; color: #404040; border: 1px solid #a0a0a0; font-size: 18px; }"));
        connect(PauseCover, &QPushButton::clicked, this, [this] { Run([this] { SetPaused(false); }); });
    }
    PlacePauseCover();
    Refresh();
}

void TGameShell::PlacePauseCover() {
    if (!PauseCover) return;
    // The cover must be a child of whatever holds the board on view, the player view or the client
    // area, so it moves along when the layout changes.
    const bool Scaled = Player && Player->isVisible();
    QWidget* Grid = Scaled ? Player->Board() : Face.WidgetOf(Form.BoardGrid);
    QWidget* Host = Scaled ? static_cast<QWidget*>(Player) : Face.ClientArea();
    // setParent hides the cover; the test for visibility at the end shows it again on its new
    // parent.
    if (PauseCover->parentWidget() != Host) PauseCover->setParent(Host);
    if (!FSession->Paused() || !Grid) {
        if (PauseCover->isVisible()) {
            // Read before hiding, which takes the focus away.
            const bool HadFocus = PauseCover->hasFocus();
            PauseCover->hide();
            if (HadFocus) FocusBoard();
        }
        return;
    }
    // Over the whole board, so that none of its values shows.
    const QRect Area(Grid->mapTo(Host, QPoint(0, 0)), Grid->size());
    // Refresh comes here at each tick, so the cover is moved, shown and focused only when
    // something differs.
    if (PauseCover->geometry() != Area) PauseCover->setGeometry(Area);
    if (!PauseCover->isVisible()) {
        PauseCover->show();
        PauseCover->raise();
        PauseCover->setFocus(Qt::OtherFocusReason);
    }
}

void TGameShell::RefreshCageFillings() {
    if (!FExplain) return;
    QAction* Item = Action(QStringLiteral("actionCageFillings"));
    const int32_t N = Form.BoardSize;
    // A pause counts as switched off, so the strip says nothing about the covered board.
    if (!Item || !Item->isChecked() || N < 4 || FSession->Paused()) {
        // The idle text is touched only when Clear returns true, so repeated calls with the item
        // off leave the strip alone.
        if (FillingsWatch.Clear()) FExplain->SetIdleText(QString());
        if (FillingsPoll) FillingsPoll->stop();
        return;
    }
    // The walk is the watch's thread's; the window only asks and, later, takes the answer.
    if (FillingsWatch.Follow(ValuesOfGrid(Form.BoardGrid, N), Form.Cages, Form.BoardGrid.Col(), Form.BoardGrid.Row()))
        FExplain->SetIdleText(QtText(FillingsWatch.Text()));
    if (!FillingsWatch.Walking()) return;
    if (!FillingsPoll) {
        // Made the first time a walk is still going. It collects the answers and stops itself when
        // the walk is over, so it does not run on for nothing.
        FillingsPoll = new QTimer(this);
        FillingsPoll->setInterval(AidAnswerInterval);
        connect(FillingsPoll, &QTimer::timeout, this, [this] {
            if (FillingsWatch.Collect()) FExplain->SetIdleText(QtText(FillingsWatch.Text()));
            if (!FillingsWatch.Walking()) FillingsPoll->stop();
        });
    }
    if (!FillingsPoll->isActive()) FillingsPoll->start();
}

void TGameShell::PlaceWindow() {
    QWidget* Window = Face.Window();
    const auto At = zkshell::WindowPosition();
    if (!Window || !At || !Window->windowHandle()) return;
    const QRect Frame(*At, Window->frameGeometry().size());
    QWindow* Handle = Window->windowHandle();
    // Onto the screen the window was on; when that screen is gone, onto the one it is now
    // on, whole where it fits.
    QScreen* On = QGuiApplication::screenAt(Frame.topLeft() + QPoint(40, 40));
    // The first probe lies 40 pixels inside the frame, so a frame at (-10, -10) still counts as on
    // the screen that holds (30, 30). The centre is tried next, for a window hanging over an edge.
    if (!On) On = QGuiApplication::screenAt(Frame.center());
    QPoint Corner = Frame.topLeft();
    if (!On) {
        On = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
        if (!On) return;
        const QRect Room = On->availableGeometry();
        // On a screen 1920 wide, a frame of 800 stored at 2500 moves to 1120. A frame wider than
        // the room would put the upper bound below the lower, which std::clamp does not allow; max
        // then holds it at the left edge.
        Corner.setX(std::clamp(Corner.x(), Room.left(), std::max(Room.left(), Room.right() + 1 - Frame.width())));
        Corner.setY(std::clamp(Corner.y(), Room.top(), std::max(Room.top(), Room.bottom() + 1 - Frame.height())));
    }
    // As the frame's corner, so that no title bar is added on the way back.
    Handle->setFramePosition(Corner);
}

void TGameShell::RefreshContinue() {
    Continue->clear();
    int Count = 0;
    for (const TGameRecord& R : UnfinishedGames(FSession->Records().All())) {
        // Only what can be picked up: its file still there, its progress kept, and not the game on the board.
        if (R.Key == FSession->PuzzleKey() || !FileExists(R.Case) || !FSession->HasProgress(R.Key, R.Size)) continue;
        const QString Name = R.Title.empty() ? QFileInfo(FromLocal(R.Case)).fileName() : QtText(R.Title);
        const QString When = QDateTime::fromSecsSinceEpoch(R.LastPlayed).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        ++Count;
        auto* A = Continue->addAction(QStringLiteral("&%1 %2 (%3, %4)")
                                          .arg(Count)
                                          .arg(Name, QtText(FormatElapsed(R.ElapsedMs)), When));
        A->setObjectName(QStringLiteral("actionContinue%1").arg(Count));
        A->setToolTip(FromLocal(R.Case));
        const QString Case = FromLocal(R.Case);
        const std::string Title = R.Title;
        connect(A, &QAction::triggered, this, [this, Case, Title] { Run([=, this] { OpenCheckedCase(Case, Title, true); }); });
        // The menu ends at 20 games; those skipped above do not count.
        if (Count == 20) break;
    }
    if (Count == 0) Continue->addAction(QStringLiteral("&No unfinished game"))->setEnabled(false);
}

void TGameShell::ShowStatistics() {
    QDialog Dialog(Face.Window());
    Dialog.setObjectName(QStringLiteral("StatisticsDialog"));
    Dialog.setWindowTitle(QStringLiteral("Statistics"));
    const std::vector<TStatisticsRow> Rows = Statistics(FSession->Records().All());
    // Eight columns here, eight headings and eight entries in Cells below: a new column needs all
    // three.
    auto* Table = new QTableWidget(static_cast<int>(Rows.size()), 8, &Dialog);
    Table->setObjectName(QStringLiteral("statistics"));
    Table->setHorizontalHeaderLabels({QStringLiteral("Size"), QStringLiteral("Difficulty"), QStringLiteral("Played"),
                                      QStringLiteral("Solved"), QStringLiteral("Without help"),
                                      QStringLiteral("With help"), QStringLiteral("Best time"),
                                      QStringLiteral("Median time")});
    Table->verticalHeader()->hide();
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A negative time stands for none and shows as a dash.
    auto Time = [](int64_t Ms) { return Ms < 0 ? QStringLiteral("-") : QtText(FormatElapsed(Ms)); };
    for (int I = 0; I < static_cast<int>(Rows.size()); ++I) {
        const TStatisticsRow& R = Rows[static_cast<size_t>(I)];
        const QString Level = R.Level == 0 ? QStringLiteral("case file") : QtText(LevelName(R.Level));
        // One arg replaces both %1, so size 6 reads 6 x 6.
        const QStringList Cells{QStringLiteral("%1 x %1").arg(R.Size), Level, QString::number(R.Played),
                                QString::number(R.Solved), QString::number(R.Unaided), QString::number(R.Assisted),
                                Time(R.BestMs), Time(R.MedianMs)};
        for (int C = 0; C < Cells.size(); ++C) Table->setItem(I, C, new QTableWidgetItem(Cells[C]));
    }
    Table->resizeColumnsToContents();
    auto* Note = new QLabel(Rows.empty() ? QStringLiteral("No game played yet.")
                                         : QStringLiteral("Best and median times are of the games solved without "
                                                          "help; hints, applied explanations and Solve it count as help."),
                            &Dialog);
    Note->setWordWrap(true);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, &Dialog);
    connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    auto* Layout = new QVBoxLayout(&Dialog);
    Layout->addWidget(Table);
    Layout->addWidget(Note);
    Layout->addWidget(Buttons);
    Dialog.resize(720, 320);
    Exec(Dialog);
}

// isHidden asks about the view's own state. isVisible would also say no while the window has yet
// to be shown.
TPlayerView* TGameShell::PlayerLayout() const { return Player && !Player->isHidden() ? Player : nullptr; }

// Switches between the classic window and the player view, which is made at the first use and
// kept. Switching off one that was never made changes nothing.
void TGameShell::SetPlayerLayout(bool On) {
    QWidget* Window = Face.Window();
    if (!Window) return;
    if (On && !Player) Player = new TPlayerView(Form, Face, *FSession);
    if (!Player) return;
    if (On) {
        Player->SetShown(true);
        Player->HoldStrip(FExplain->Strip());
        // As large as the screen's free area allows, and no larger.
        if (QScreen* On_ = Window->screen()) {
            const QRect Room = On_->availableGeometry();
            // Before the window manager has framed the window its frame is unknown: room
            // for a title bar and borders is left all the same.
            const QSize Frame = (Window->frameGeometry().size() - Window->size()).expandedTo(QSize(16, 48));
            // Lifted first, or the old minimum would keep the resize below from making the window
            // as small as the screen needs.
            Window->setMinimumSize(0, 0);
            const QSize Size = TPlayerView::StartSize(Room, Frame);
            if (!Window->isMaximized()) Window->resize(Size);
            if (Window->isVisible() && Window->windowHandle()) {
                QPoint Corner = Window->windowHandle()->framePosition();
                // The frame is counted with the size: on a screen 1920 wide, a client of 1200 with
                // 16 of borders may start at 704 at the furthest.
                Corner.setX(std::clamp(Corner.x(), Room.left(), std::max(Room.left(), Room.right() + 1 - Size.width() - Frame.width())));
                Corner.setY(std::clamp(Corner.y(), Room.top(), std::max(Room.top(), Room.bottom() + 1 - Size.height() - Frame.height())));
                // The client's corner, the frame's margins below and right of the corner that
                // must be: a frame position asked of a framed window is taken as the client's
                // by some window managers once the screen is scaled (at 150% the title bar
                // went off the top).
                QWindow* Handle = Window->windowHandle();
                // With the frame at (100, 100) and the client at (108, 130) the margins are (8,
                // 30). A wanted corner of (0, 0) then puts the client at (8, 30) and the frame at
                // the screen's corner.
                const QPoint Margins = Window->geometry().topLeft() - Handle->framePosition();
                Handle->setPosition(Corner + Margins);
            }
        }
    } else {
        Player->SetShown(false);
        FExplain->ReturnToClientArea();
        // Back to the window as designed.
        if (!Window->isMaximized()) {
            // The layout is brought up to date with the view now hidden; otherwise the size hint
            // could still count it.
            Window->layout()->activate();
            Window->resize(Window->minimumSizeHint());
        }
    }
    PlacePauseCover();
    FocusBoard();
}

// Sets the session's flag and the menu mark but stores no setting; the menu's handler does that,
// so a default applied at the start or with the layout is not taken for the player's choice.
void TGameShell::SetHighlight(bool On) {
    FSession->Highlight = On;
    if (QAction* Item = Action(QStringLiteral("actionHighlight"))) Item->setChecked(On);
    // The shades follow the current cell: the whole board is painted again when it moves.
    if (!SelectionWatch) {
        SelectionWatch = new QTimer(this);
        // 25 looks a second follow the cursor closely, and a look that finds no change costs no
        // painting.
        SelectionWatch->setInterval(40);
        connect(SelectionWatch, &QTimer::timeout, this, [this] {
            // The value belongs to the test as well: a digit typed in place can change the shades
            // without moving the current cell.
            const char Value = CellValueChar(Form.BoardGrid.Cells(Form.BoardGrid.Col(), Form.BoardGrid.Row()));
            if (Form.BoardGrid.Col() == WatchedCol && Form.BoardGrid.Row() == WatchedRow && Value == WatchedValue) return;
            WatchedCol = Form.BoardGrid.Col();
            WatchedRow = Form.BoardGrid.Row();
            WatchedValue = Value;
            Form.BoardGrid.Repaint();
        });
    }
    if (On)
        SelectionWatch->start();
    else
        SelectionWatch->stop();
    // Needed both ways: to draw the shades and to remove them.
    Form.BoardGrid.Repaint();
}
