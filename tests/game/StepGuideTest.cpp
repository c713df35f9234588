// Explain next step on the recording face: the first press marks and says, the second
// applies through the session (so the window's key handler and the undo history see it),
// and a board that changed in between drops the explanation.
#include <gtest/gtest.h>

#include "game/StepGuide.h"
#include "generator/Generator.h"
#include "support/TestSupport.h"

namespace {

struct TGuideFixture : TWindowFixture {
    std::unique_ptr<TGameSession> Session;
    std::unique_ptr<TStepGuide> Guide;
    int Changes = 0;

    TGuideFixture() {
        Session = std::make_unique<TGameSession>(
            F(), [] { return int64_t{0}; }, std::string());
        Guide = std::make_unique<TStepGuide>(F(), *Session);
        Guide->Budget = std::chrono::hours(1);  // the plain hint is the explainer's own test
        Guide->OnChanged = [this] { ++Changes; };
    }
    ~TGuideFixture() {
        Guide.reset();
        Session.reset();
    }
    char ValueAt(int C, int R) { return F().BoardGrid.Cells(C, R)[0]; }
    std::string Said() const { return Guide->Shown() ? Guide->Shown()->Text : std::string(); }
};

TEST(StepGuide, FirstPressMarksAndSaysTheSecondAppliesUndoably) {
    TGuideFixture X;
    X.Session->OpenCase(FixturePath("example4.txt"));
    X.Guide->Press();
    EXPECT_EQ(X.Said(), "Cage 4= at (3,4) holds 4 alone, so (3,4) is 4");
    EXPECT_EQ(X.Guide->MarksAt(2, 3), TStepGuide::mkCage | TStepGuide::mkTarget);
    EXPECT_EQ(X.Guide->MarksAt(0, 0), 0);
    EXPECT_EQ(X.ValueAt(2, 3), ' ') << "explaining changes nothing";

    X.Guide->Press();
    EXPECT_EQ(X.ValueAt(2, 3), '4');
    EXPECT_EQ(X.F().FilledCount, 1) << "the value went through the window's key handler";
    EXPECT_EQ(X.Guide->Shown(), nullptr);

    // A step that narrows candidates writes them as notes, in one move.
    X.Guide->Press();
    EXPECT_EQ(X.Said(), "Cage 2/ at (1,1): its fillings are 2/1 or 4/2, so (1,1) and (2,1) are 1, 2 or 4");
    X.Guide->Press();
    EXPECT_EQ(X.Session->Notes().At(0, 0), 0b1011);
    EXPECT_EQ(X.Session->Notes().At(1, 0), 0b1011);
    ASSERT_TRUE(X.Session->Undo());
    EXPECT_EQ(X.Session->Notes().At(0, 0), 0);
    EXPECT_EQ(X.Session->Notes().At(1, 0), 0);
    ASSERT_TRUE(X.Session->Undo());
    EXPECT_EQ(X.ValueAt(2, 3), ' ');
    EXPECT_GE(X.Changes, 4);
}

TEST(StepGuide, AChangedBoardDropsTheExplanation) {
    TGuideFixture X;
    X.Session->OpenCase(FixturePath("example4.txt"));
    X.Guide->Press();
    ASSERT_NE(X.Guide->Shown(), nullptr);
    X.Type(0, 0, '1');
    X.Guide->Refresh();
    EXPECT_EQ(X.Guide->Shown(), nullptr);
    EXPECT_EQ(X.Guide->MarksAt(2, 3), 0);
    // Pressed now, it explains the board as it is and does not apply the old step.
    X.Guide->Press();
    EXPECT_EQ(X.ValueAt(2, 3), ' ');
    EXPECT_NE(X.Guide->Shown(), nullptr);
}

TEST(StepGuide, AWrongValueIsNamedAndTakenOut) {
    TGuideFixture X;
    X.Session->OpenCase(FixturePath("example4.txt"));
    X.Type(0, 0, '2');
    X.Guide->Press();
    EXPECT_EQ(X.Said(), "(1,1) is not 2: the puzzle's one solution has another value there");
    X.Guide->Press();
    EXPECT_EQ(X.ValueAt(0, 0), ' ');
    ASSERT_TRUE(X.Session->Undo());
    EXPECT_EQ(X.ValueAt(0, 0), '2');
}

TEST(StepGuide, NoSolutionSaysSoAndMarksNothing) {
    TGuideFixture X;
    X.Session->OpenCase(FixturePath("cli-several4.txt"));
    for (int Press = 0; Press < 2; ++Press) {
        X.Guide->Press();
        EXPECT_EQ(X.Said(), "This puzzle has more than one solution");
        for (int C = 0; C < 4; ++C)
            for (int R = 0; R < 4; ++R) EXPECT_EQ(X.Guide->MarksAt(C, R), 0);
    }
    EXPECT_EQ(X.F().FilledCount, 0);
    EXPECT_FALSE(X.Session->CanUndo());
}

// A 9 x 9 hard puzzle, explained and applied step by step to the end: every step is marked
// and worded, the board ends right, and undoing every step gives the empty board back.
TEST(StepGuide, PressingOnSolvesAHardPuzzleAndEveryStepUndoes) {
    TGuideFixture X;
    TGeneratedPuzzle P;
    std::string Error;
    ASSERT_TRUE(GeneratePuzzle(9, 3, 6, 42, P, Error)) << Error;
    X.Session->OpenCase(X.Temp.Write("hard.txt", CaseFileText(P)));
    int Steps = 0;
    while (!X.Session->Solved() && Steps < 2000) {
        X.Guide->Press();
        const zkexp::TStep* Step = X.Guide->Shown();
        ASSERT_NE(Step, nullptr);
        ASSERT_EQ(Step->Kind, zkexp::TStepKind::Deduction) << Step->Text;
        ASSERT_FALSE(Step->Text.empty());
        ASSERT_FALSE(Step->TargetCells.empty()) << Step->Text;
        for (const zkexp::TSpot& S : Step->TargetCells)
            ASSERT_TRUE(X.Guide->MarksAt(S.Col, S.Row) & TStepGuide::mkTarget);
        X.Guide->Press();
        ++Steps;
    }
    ASSERT_TRUE(X.Session->Solved());
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C) EXPECT_EQ(X.ValueAt(C, R), '0' + BoardAt(P.Solution, C, R));
    EXPECT_FALSE(X.Session->Undo()) << "the finished board is locked";
    EXPECT_EQ(X.Session->ExplainedUsed(), Steps) << "every applied step counts as help";

    // The same steps but the last, on a fresh window: each of them undoes as one move.
    TGuideFixture Y;
    Y.Session->OpenCase(Y.Temp.Write("hard.txt", CaseFileText(P)));
    for (int Applied = 0; Applied < Steps - 1; ++Applied) {
        Y.Guide->Press();
        Y.Guide->Press();
    }
    ASSERT_FALSE(Y.Session->Solved());
    int Undone = 0;
    while (Y.Session->Undo()) ++Undone;
    EXPECT_EQ(Undone, Steps - 1);
    EXPECT_EQ(Y.F().FilledCount, 0);
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C) EXPECT_EQ(Y.Session->Notes().At(C, R), 0);
}

}  // namespace
