// What a printed page shows of the board: the puzzle alone, the board as played with its
// notes, or the solution the solver finds within the aids' budget. Driven on a window as
// a player leaves it, and judged by the rules rather than by a stored answer.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "drawing/BoardDrawing.h"
#include "game/ErrorMarks.h"
#include "game/GameSession.h"
#include "game/PrintedBoard.h"
#include "model/CellText.h"
#include "model/Coverage.h"
#include "support/TestSupport.h"
#include "support/CaseText.h"

namespace {

// The recording face, counting the calls that let the window paint while it waits.
struct TPumpingFace : THeadlessFace {
    std::atomic<int> Pumps{0};
    void ProcessMessages() override { ++Pumps; }
};

// What the rules say of a full board: each line holds 1..N once and every cage meets its
// target, the cages covering the board cell for cell.
std::vector<std::string> RuleBreaks(const TPuzzle& P, const TBoardArray& B) {
    const int32_t N = P.Size;
    if (B.size() != static_cast<size_t>(N)) return {"not an N x N board"};
    TBoardValues Values;
    Values.N = N;
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) Values.Cells.push_back(BoardAt(B, C, R));
    std::vector<std::string> Out;
    for (int32_t V : Values.Cells)
        if (V < 1 || V > N) Out.push_back("a cell without a value of the board");
    if (FirstCoverageFault(P)) Out.push_back("the cages do not cover the board");
    const TErrorMarks Marks = FindErrorMarks(Values, P.Cages);
    for (size_t I = 0; I < Marks.Repeated.size(); ++I)
        if (Marks.Repeated[I]) Out.push_back("a repeat at cell " + std::to_string(I));
    for (size_t K = 0; K < Marks.WrongCage.size(); ++K)
        if (Marks.WrongCage[K]) Out.push_back("cage " + std::to_string(K));
    return Out;
}

struct TPrintFixture : TWindowFixture {
    std::unique_ptr<TGameSession> Session =
        std::make_unique<TGameSession>(F(), [] { return int64_t{0}; }, std::string());
    // Values in the first row, notes in the second, and notes on a cell that then gets a value.
    void Play() {
        Session->OpenCase(FixturePath("example4.txt"));
        Type(0, 0, '1');
        Type(1, 0, '3');  // wrong, as played
        Select(0, 1);
        Session->ToggleNote(3);
        Session->ToggleNote(4);
        Select(2, 2);
        Session->ToggleNote(2);
        Type(2, 2, '2');  // the value hides the note
        Select(3, 3);     // the current cell, which paper knows nothing of
    }
    TBoardPicture OnBoard() const { return PictureOfGrid(Form->BoardGrid, Form->TextOffsetX, Form->TextOffsetY); }
};

// Everything but the value: the edges, the operator and the target.
std::string Frame(const std::string& Text) { return Text.empty() ? Text : Text.substr(1); }

TEST(PrintedBoard, EachContentDrawsItsValuesAndNotesOverTheSameCages) {
    TPrintFixture X;
    X.Play();
    const TBoardPicture Board = X.OnBoard();
    TBoardArray Solution = EmptyBoard(4);
    for (int C = 0; C < 4; ++C)
        for (int R = 0; R < 4; ++R) Solution[static_cast<size_t>(C)][static_cast<size_t>(R)] = static_cast<uint8_t>((C + R) % 4 + 1);

    struct TRow {
        TPrintContent What;
        // The value character and the notes each cell must show.
        std::function<char(int C, int R)> Value;
        std::function<TNoteMask(int C, int R)> Notes;
    };
    auto OnTheBoard = [&](int C, int R) { return CellValueChar(X.F().BoardGrid.Cells(C, R)); };
    const std::vector<TRow> Rows{
        {TPrintContent::pcBlank, [](int, int) { return ' '; }, [](int, int) { return TNoteMask{0}; }},
        {TPrintContent::pcPlayed, OnTheBoard,
         [&](int C, int R) {
             return OnTheBoard(C, R) == ' ' ? X.Session->Notes().At(C, R) : TNoteMask{0};
         }},
        {TPrintContent::pcSolution,
         [&](int C, int R) { return static_cast<char>('0' + BoardAt(Solution, C, R)); },
         [](int, int) { return TNoteMask{0}; }},
    };
    ASSERT_EQ(X.Session->Notes().At(0, 1), NoteBit(3) | NoteBit(4));
    ASSERT_EQ(X.F().BoardGrid.Cells(2, 2)[0], '2');
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(std::string(PrintContentName(Row.What)));
        const TBoardPicture Page = PictureToPrint(Board, Row.What, X.Session->Notes(), Solution);
        ASSERT_EQ(Page.Cols, 4);
        ASSERT_EQ(Page.Rows, 4);
        EXPECT_EQ(Page.SelectedCol, -1);
        EXPECT_EQ(Page.SelectedRow, -1);
        EXPECT_EQ(Page.Width, Board.Width);
        EXPECT_EQ(Page.Height, Board.Height);
        for (int R = 0; R < 4; ++R)
            for (int C = 0; C < 4; ++C) {
                const TCellDrawing D = Page.Drawing(C, R);
                EXPECT_EQ(Frame(D.Text), Frame(Board.At(C, R).Text)) << C << "," << R;
                EXPECT_EQ(CellValueChar(D.Text), Row.Value(C, R)) << C << "," << R;
                EXPECT_EQ(D.Notes, Row.Notes(C, R)) << C << "," << R;
                EXPECT_FALSE(D.Selected);
                EXPECT_EQ(D.Rect.Left, Board.At(C, R).Rect.Left);
                EXPECT_EQ(D.Rect.Bottom, Board.At(C, R).Rect.Bottom);
            }
        if (Row.What == TPrintContent::pcPlayed) {
            EXPECT_EQ(Page.Drawing(0, 1).NoteInk, clNoteInk);
        }
    }
}

// The solution on paper is the board "Solve it" plays, and it keeps every rule.
TEST(PrintedBoard, TheSolutionIsTheSolversBoardAndKeepsTheRules) {
    for (const std::string& Case :
         {FixturePath("example4.txt"), FixturePath("cli-several4.txt"), std::string(ZELKAN_CASES_DIR) + "/hard9x9.txt",
          FixturePath("big-cage-9.txt")}) {
        SCOPED_TRACE(Case);
        TPrintFixture X;
        X.Session->OpenCase(Case);
        const int32_t N = X.F().BoardSize;
        ASSERT_GE(N, 4);
        const TPrintSolution S = SolutionToPrint(X.F().Puzzle);
        ASSERT_EQ(S.State, TPrintSolution::psFound);
        EXPECT_EQ(RuleBreaks(X.F().Puzzle, S.Board), std::vector<std::string>{});
        const TBoardPicture Page = PictureToPrint(X.OnBoard(), TPrintContent::pcSolution, X.Session->Notes(), S.Board);

        X.F().SolveBtn.Click();
        for (int R = 0; R < N; ++R)
            for (int C = 0; C < N; ++C)
                EXPECT_EQ(CellValueChar(Page.At(C, R).Text), CellValueChar(X.F().BoardGrid.Cells(C, R)))
                    << C << "," << R;
    }
}

struct TUnprintable {
    const char* Name;
    std::function<std::string()> Case;
    TPrintSolution::TState State;
    friend void PrintTo(const TUnprintable& U, std::ostream* Os) { *Os << U.Name; }
};

class UnprintableSolutions : public ::testing::TestWithParam<TUnprintable> {};

// No page then, and a word that says why; the solver's own messages are not shown, in the
// window or on standard error.
TEST_P(UnprintableSolutions, SayWhyAndShowNoMessageOfTheSolver) {
    const TUnprintable& U = GetParam();
    TWindowFixture X;
    TPumpingFace Face;
    X.LoadText(U.Case());
    Face.Clear();
    testing::internal::CaptureStderr();
    const TPrintSolution S = SolutionToPrint(X.F().Puzzle);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(S.State, U.State);
    EXPECT_TRUE(S.Board.empty());
    EXPECT_EQ(Face.Messages(), std::vector<std::string>{});
    const std::string Said = NoSolutionToPrint(S.State);
    EXPECT_NE(Said.find(U.State == TPrintSolution::psNone ? "no solution" : "work budget"), std::string::npos) << Said;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnprintableSolutions,
    ::testing::Values(
        TUnprintable{"NoSolution", [] { return FileBytes(FixturePath("cli-none4.txt")); }, TPrintSolution::psNone},
        TUnprintable{"ACellInNoCage", [] { return "4\n" + RectCells(0, 0, 4, 3) + "\n30 +\n"; }, TPrintSolution::psNone},
        TUnprintable{"NoPuzzle", [] { return std::string("12\n"); }, TPrintSolution::psNone},
        // Past the solver's limits: it may well have a solution, which the solver cannot tell.
        TUnprintable{"WholeBoardSumCage7", [] { return "7\n" + RectCells(0, 0, 7, 7) + "\n196 +\n"; },
                     TPrintSolution::psCannotTell}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The budget is the caller's: a puzzle the default budget solves is past a tiny one.
TEST(PrintedBoard, TheSolutionKeepsToTheBudgetItIsGiven) {
    TPrintFixture X;
    X.Session->OpenCase(std::string(ZELKAN_CASES_DIR) + "/hard9x9.txt");
    EXPECT_EQ(SolutionToPrint(X.F().Puzzle, 40).State, TPrintSolution::psCannotTell);
    EXPECT_EQ(SolutionToPrint(X.F().Puzzle).State, TPrintSolution::psFound);
}

TEST(PrintedBoard, TheChoiceIsKeptByANameThatReadsBack) {
    for (const TPrintContent What : {TPrintContent::pcBlank, TPrintContent::pcPlayed, TPrintContent::pcSolution})
        EXPECT_EQ(PrintContentNamed(PrintContentName(What)), What);
    for (const char* Other : {"", "Blank", "solution ", "played\n", "2"})
        EXPECT_EQ(PrintContentNamed(Other), std::nullopt) << Other;
}

}  // namespace
