// The main window: its controls, the puzzle it holds, and every handler that works on
// it. The methods are defined one subsystem per folder (model/, play/, solver/, ui/).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Puzzle.h"
#include "platform/Controls.h"
#include "solver/CandidateScratch.h"
#include "solver/TraceLog.h"

struct TCellDrawing;

class TForm1 : public TForm {
public:
    TForm1();
    // The puzzle's fields are references into Puzzle: a copy would share the original's.
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Controls, in the window's order.
    TStaticText StaticText1;
    TOpenDialog OpenDialog1;
    TPanel Panel1;
    TStringGrid BoardGrid;
    TMemo Memo2;
    TButton LoadBtn;
    TButton CheckBtn;
    TButton SolveBtn;
    TLabel Label1;
    TCheckBox Verbosebox;
    TLabel ErrLbl;

    // The puzzle. Its size and cages are the window's puzzle, which every tool below the
    // window takes as it is; BoardSize and Cages are its fields under the window's names.
    std::string CaseFolder;
    std::string CaseFileName;
    TPuzzle Puzzle;
    int32_t& BoardSize = Puzzle.Size;
    int32_t CageCount = 0;
    std::vector<TCagerec>& Cages = Puzzle.Cages;
    int32_t FilledCount = 0;
    int32_t TextOffsetX = 0;
    int32_t TextOffsetY = 0;
    bool UserPlaying = false;

    // The case the first activation loads in place of the default case (the program was
    // started with a case file); empty: the default case.
    std::string StartCase;

    // Event handlers.
    void FormActivate(TObject* Sender);
    void LoadBtnClick(TObject* Sender);
    void StaticText1Click(TObject* Sender);
    void BoardGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void BoardGridKeyPress(TObject* Sender, char& Key);
    void CheckBtnClick(TObject* Sender);
    void SolveBtnClick(TObject* Sender);

    void ReformatMemo(TMemo& Memo);
    // Keeps the error label clear of the board once the board reaches down to it.
    void PlaceErrorLabel();

    // The player's aids on a cell about to be drawn (Mark errors' inks, notes), filled into
    // its drawing. Unset, a cell is drawn from its text alone.
    std::function<void(int ACol, int ARow, TCellDrawing& Cell)> CellAids;

    // Case files and the board (model/).
    void LoadCaseFile(const std::string& Path);
    // Puts a puzzle on the board in the state a load of a case file at Path holding it
    // leaves, without reading a file: the same board, cages, fields, caption and messages.
    void LoadPuzzle(const TPuzzle& Made, const std::string& Path);
    void InitBoard(int32_t N);
    void FitGridToCells(TStringGrid& Grid);
    void LayoutCages();

    // Checking (play/).
    void CheckEntries(bool ShowMessages);
    int32_t CollectEntries();

    // Solving (solver/).
    void BuildCandidates(TCagerec& Cage);
    bool NotOnOneLine(const TCagerec& Cage);
    bool CandidateFitsCage(const TCagerec& Cage, int32_t K);
    bool SearchCages(TBoardArray& Board, int32_t C, int32_t K);
    void TraceStep(const std::string& Message, bool WithBoard, int32_t Cage, int32_t Candidate,
                   const TBoardArray& Board);

    // ---- solver working state (solver/)
    // Figures of the last solve, for the command-line tools. LastSearchSteps counts the
    // steps (c, k) the search examined: one per candidate tried, plus one for entering a
    // cage that has none, exactly the "Entered: " entries of a traced search. With the
    // trace off the search skips branches that hold no solution and counts the steps it
    // makes, far fewer as a rule; a search from the first cage that goes on past a few
    // hundred steps takes turns with the subtree oracle (solver/SubtreeOracle.h), and then
    // the count is the steps of every turn of the search, each started afresh, plus one
    // per cage the oracle settles, or one for its proof that there is no solution.
    // LastCandidateCount is the total length of the cages' candidate lists.
    int64_t LastSearchSteps = 0;
    int64_t LastCandidateCount = 0;
    // Set by BuildCandidates when a cage's list passed the candidate limit; the solve stops.
    bool CandidateLimitHit = false;
    // The bound of a solve's listing and trace, and the log that keeps it.
    TTraceLog TraceLog;
    // Where the listing and the trace go in place of the memo (zelkan-cli streams them);
    // null: the memo.
    TTraceSink* TraceOut = nullptr;
    // The candidate walks' buffers, kept from cage to cage.
    TCandidateScratch CandidateScratch;

    // The link strip's address (a build setting).
    std::string HelpUrl;
    bool Activated = false;
};
