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

    // The puzzle.
    std::string CaseFolder;
    std::string CaseFileName;
    int32_t BoardSize = 0;
    int32_t CageCount = 0;
    std::vector<TCagerec> Cages;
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
    // trace off the search skips branches that hold no solution, so it counts fewer.
    // LastCandidateCount is the total length of the cages' candidate lists.
    int64_t LastSearchSteps = 0;
    int64_t LastCandidateCount = 0;
    // Set by BuildCandidates when a cage's list passed the candidate limit; the solve stops.
    bool CandidateLimitHit = false;
    // Where the listing and the trace of a solve go, and their bound.
    TTraceLog TraceLog;
    // The candidate walks' buffers, kept from cage to cage.
    TCandidateScratch CandidateScratch;

    // The link strip's address (a build setting).
    std::string HelpUrl;
    bool Activated = false;
};
