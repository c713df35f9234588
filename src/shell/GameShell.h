// The player's menus around the main window on the Qt face: a menu bar above the client
// area, the keys that type no character (Ctrl and Alt combinations, Delete, Escape, the
// function keys) and the dialogs of the player's aids. What they do is the game session's
// (game/GameSession.h); this shell only wires it to Qt, and keeps the settings.
#pragma once

#include <QIODevice>
#include <QLabel>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "drawing/BoardDrawing.h"
#include "game/CageFillingsWatch.h"
#include "game/GameSession.h"
#include "game/PrintedBoard.h"

class QAction;
class QMenu;
class QTimer;
class QTemporaryDir;
class TForm1;
class TQtFace;
class TExplainStrip;

struct TGameShellPlaces {
    // Saved progress and made puzzles; empty: QStandardPaths::AppDataLocation.
    QString DataFolder;
};

class TGameShell final : public QObject {
public:
    TGameShell(TForm1& AForm, TQtFace& AFace, TGameShellPlaces Places = {});
    ~TGameShell() override;

    TGameSession& Session() { return *FSession; }
    TExplainStrip& Explain() { return *FExplain; }
    QMenuBar* MenuBar() const { return Bar; }
    // The item of the menus (or of the keys) by its object name, e.g. "actionUndo".
    QAction* Action(const QString& Name) const;
    QLabel* TimerLabel() const { return Timer; }
    // The player layout's view, or nullptr while the classic window is shown.
    class TPlayerView* PlayerLayout() const;
    // Call once the window has been shown: puts the window where it last was and, after
    // the window's first activation (which loads the default case), offers the puzzle
    // that was being played when it last closed.
    void Started();
    // Keeps the progress and the settings (the window closes).
    void Save();
    // True while a new puzzle is being made.
    bool Making() const { return Worker.joinable() && !WorkerDone; }
    // A page of Print and Export PDF: the puzzle's name above its board.
    struct TPage {
        QString Heading;
        TBoardPicture Board;
    };
    // The page as a PDF, written whole to File; false with Reason when it is not.
    bool WritePdf(const QString& File, const TPage& Page, std::string& Reason);
    bool PaintPdf(QIODevice& Device, const TPage& Page);
    // The page Print or Export PDF drew last, as it was drawn.
    const std::optional<TPage>& LastPage() const { return FLastPage; }

protected:
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    QAction* Add(QMenu* Menu, const QString& Name, const QString& Text, std::function<void()> Do);
    void Build();
    // Runs a menu action as the window runs its events; nothing while one already runs.
    void Run(const std::function<void()>& Do);
    bool Ask(const QString& Question);
    void Tell(const QString& Text);
    int Exec(class QDialog& Dialog);
    void Refresh();
    void RememberCase();
    void RefreshRecent();
    void NewPuzzle();
    void Made(std::shared_ptr<struct TMadeResult> Result);
    void OpenCaseDialog();
    void SaveCaseAs();
    void Print();
    void ExportPdf();
    // Asks what goes on the page (the dialog keeps the last choice) and makes the page; a
    // solution is sought first, and where there is none to print, that is said and
    // nothing comes.
    std::optional<TPage> ChoosePage(const QString& DialogTitle, TPrintContent& What);
    void About();
    QString PuzzlesFolder();
    // The puzzles folder is there (made now if need be) and can be written.
    bool KeepsPuzzles();
    void OfferLastPuzzle();
    // Opens a case named by the command line, the desktop or a menu, after asking the
    // file whether it is a case; a file that is not is named in a message and the game
    // on the board stays.
    void OpenCheckedCase(const QString& Path, const std::string& Title = "", bool Resume = false);
    void SetPaused(bool On);
    void PlacePauseCover();
    void RefreshCageFillings();
    // Gives the keyboard back to the board, after a menu action, a dialog or a button.
    void FocusBoard();
    void PlaceWindow();
    void ShowStatistics();
    void SetPlayerLayout(bool On);
    void SetHighlight(bool On);
    QTimer* SelectionWatch = nullptr;
    int WatchedCol = -1, WatchedRow = -1;
    char WatchedValue = ' ';
    void RefreshContinue();
    bool OfferPending = false;
    QString StartProblem;
    QPointer<class QPushButton> PauseCover;
    TCageFillingsWatch FillingsWatch;
    QTimer* FillingsPoll = nullptr;

    TForm1& Form;
    TQtFace& Face;
    QString DataFolder;
    std::unique_ptr<TGameSession> FSession;
    std::unique_ptr<TExplainStrip> FExplain;
    QPointer<QMenuBar> Bar;
    QPointer<QLabel> Timer;
    QMenu* Recent = nullptr;
    QMenu* Continue = nullptr;
    class TPlayerView* Player = nullptr;
    QTimer* Ticker = nullptr;
    std::unique_ptr<QTemporaryDir> Scratch;
    std::thread Worker;
    bool WorkerDone = true;
    std::string LastCase;
    std::optional<TPage> FLastPage;
};
