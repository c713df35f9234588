// Hint, Explain next step, Fill notes and Cage fillings on puzzles that no person would set
// and an attacker would: one '+' cage over a whole 6 x 6 or 7 x 7 board, a 9 x 9 with a
// 4 x 4 '+' block. Each aid must end within verify's work budget, with its answer or with
// the word that it cannot tell, and while it works the window's thread must go on painting
// (ProcessMessages) or go on with its own events.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "game/BoundedWork.h"
#include "game/CageAids.h"
#include "game/CageFillingsWatch.h"
#include "game/StepGuide.h"
#include "generator/CageFillings.h"
#include "support/TestSupport.h"
#include "support/CaseText.h"

namespace {

// The recording face, counting the calls that let the window paint while it waits.
struct TPumpingFace : THeadlessFace {
    std::atomic<int> Pumps{0};
    void ProcessMessages() override { ++Pumps; }
};

// The value of the cyclic Latin square at (column, row).
int Cyclic(int N, int C, int R) { return (C + R) % N + 1; }

std::string WholeBoardCage(int N) {
    return std::to_string(N) + "\n" + RectCells(0, 0, N, N) + "\n" + std::to_string(N * N * (N + 1) / 2) + " +\n";
}

// A 9 x 9 of the cyclic square: its top-left Block x Block one '+' cage, every other cell
// given.
std::string NineWithABlock(int Block) {
    int Sum = 0;
    for (int R = 0; R < Block; ++R)
        for (int C = 0; C < Block; ++C) Sum += Cyclic(9, C, R);
    std::string S = "9\n" + RectCells(0, 0, Block, Block) + "\n" + std::to_string(Sum) + " +\n";
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C)
            if (C >= Block || R >= Block) S += RectCells(C, R, 1, 1) + "\n" + std::to_string(Cyclic(9, C, R)) + " =\n";
    return S;
}

// A 9 x 9 of the cyclic square: its diagonal one '+' cage, every other cell given. The
// diagonal's cells share no line, so its fillings are as many as a cage's can be.
std::string NineWithADiagonal() {
    int Sum = 0;
    for (int K = 0; K < 9; ++K) Sum += Cyclic(9, K, K);
    std::string S = "9\n";
    for (int K = 0; K < 9; ++K) S += (K ? "," : "") + RectCells(K, K, 1, 1);
    S += "\n" + std::to_string(Sum) + " +\n";
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C)
            if (C != R) S += RectCells(C, R, 1, 1) + "\n" + std::to_string(Cyclic(9, C, R)) + " =\n";
    return S;
}

const char* const CannotTell =
    "This puzzle's solution could not be found within the work budget, so no hint can be given.";

struct THostileAid {
    const char* Name;
    std::function<std::string()> Case;
    int N;
    // The hint's message, or empty when the hint must give the cell its value.
    const char* HintSays;
    // Whether the fillings of the first cell's cage can all be listed within the budget.
    bool FillingsListed;
};

class HostileAids : public ::testing::TestWithParam<THostileAid> {};

TEST_P(HostileAids, HintEndsWithinTheBudgetAndSaysWhatItKnows) {
    const THostileAid& A = GetParam();
    TWindowFixture X;
    TPumpingFace Face;
    TGameSession Session(X.F(), [] { return int64_t{0}; }, std::string());
    Session.OpenCase(X.Temp.Write("hostile.txt", A.Case()));
    ASSERT_EQ(X.F().BoardSize, A.N) << "the case reads cleanly";
    X.Select(0, 0);
    Session.Hint();
    const std::vector<std::string> Said = Face.Messages();
    if (std::string(A.HintSays).empty()) {
        EXPECT_EQ(Said, std::vector<std::string>{});
        EXPECT_EQ(X.F().BoardGrid.Cells(0, 0)[0], '0' + Cyclic(A.N, 0, 0));
    } else {
        EXPECT_EQ(Said, std::vector<std::string>{A.HintSays});
        EXPECT_EQ(X.F().BoardGrid.Cells(0, 0)[0], ' ');
    }
}

TEST_P(HostileAids, ExplainNextStepEndsWithinTheBudget) {
    const THostileAid& A = GetParam();
    TWindowFixture X;
    TPumpingFace Face;
    TGameSession Session(X.F(), [] { return int64_t{0}; }, std::string());
    TStepGuide Guide(X.F(), Session);
    Session.OpenCase(X.Temp.Write("hostile.txt", A.Case()));
    Guide.Press();
    ASSERT_NE(Guide.Shown(), nullptr);
    EXPECT_FALSE(Guide.Shown()->Text.empty());
    if (Guide.Shown()->SetsValue) {
        const zkexp::TSpot At = Guide.Shown()->Cell;
        EXPECT_EQ(Guide.Shown()->Value, Cyclic(A.N, At.Col, At.Row)) << Guide.Shown()->Text;
    }
    EXPECT_TRUE(Face.Messages().empty());
}

// Fill notes walks every cage beside the window; whatever it could not walk, no note it
// writes leaves out the value of the solution.
TEST_P(HostileAids, FillNotesEndsWithinTheBudgetAndLeavesNoSolutionValueOut) {
    const THostileAid& A = GetParam();
    TWindowFixture X;
    TPumpingFace Face;
    TGameSession Session(X.F(), [] { return int64_t{0}; }, std::string());
    Session.OpenCase(X.Temp.Write("hostile.txt", A.Case()));
    Session.FillNotes();
    for (const std::string& Said : Face.Messages()) EXPECT_EQ(Said, TGameSession::FillNotesCutShort);
    for (int R = 0; R < A.N; ++R)
        for (int C = 0; C < A.N; ++C)
            EXPECT_TRUE(Session.Notes().At(C, R) & NoteBit(Cyclic(A.N, C, R))) << C << "," << R;
}

// Cage fillings of the first cell's cage: the walk runs on a thread of its own, under the
// aids' budget, while the window's thread is free; the answer is whole, or says it is not.
TEST_P(HostileAids, CageFillingsAreWalkedBesideTheWindowWithinTheBudget) {
    const THostileAid& A = GetParam();
    TWindowFixture X;
    TGameSession Session(X.F(), [] { return int64_t{0}; }, std::string());
    Session.OpenCase(X.Temp.Write("hostile.txt", A.Case()));
    const std::thread::id Here = std::this_thread::get_id();
    std::thread::id There;
    int64_t Limit = 0, Used = 0;
    TCageFillingsWatch Watch([&](const TBoardValues& V, const TCagerec& Cage, int32_t Index) {
        TCageFillings Found = FillingsOfCage(V, Cage, Index);
        There = std::this_thread::get_id();
        Limit = zkgen::WorkMeter().Limit();
        Used = zkgen::WorkMeter().Used();
        return Found;
    });
    Watch.Follow(ValuesOfGrid(X.F().BoardGrid, A.N), X.F().Cages, 0, 0, std::chrono::milliseconds{0});
    while (Watch.Walking()) Watch.Collect(std::chrono::milliseconds{20});
    EXPECT_NE(There, Here);
    EXPECT_EQ(Limit, AidWorkBudget);
    EXPECT_LE(Used, AidWorkBudget + 1);
    const bool Whole = Watch.Text().find("cut short") == std::string::npos &&
                       Watch.Text().find("could not be worked out") == std::string::npos;
    EXPECT_EQ(Whole, A.FillingsListed) << Watch.Text();
    EXPECT_EQ(Watch.Text().rfind("Cage ", 0), 0u) << Watch.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileAids,
    ::testing::Values(
        // As zelkan-cli verify: each of these is past its work budget.
        THostileAid{"SixBySixInOnePlusCage", [] { return WholeBoardCage(6); }, 6, CannotTell, false},
        THostileAid{"SevenBySevenInOnePlusCage", [] { return WholeBoardCage(7); }, 7, CannotTell, false},
        THostileAid{"NineByNineWithAFourByFourPlusBlock", [] { return NineWithABlock(4); }, 9, CannotTell, false},
        // A block that a person would set is answered as before.
        THostileAid{"NineByNineWithATwoByTwoPlusBlock", [] { return NineWithABlock(2); }, 9, "", true},
        // Every other cell given, the hint and the step are plain; the fillings of a cage
        // whose cells share no line are past any budget.
        THostileAid{"NineByNineWithADiagonalPlusCage", NineWithADiagonal, 9, "", false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The work goes on only once the waiting thread has let the window paint twice: a caller
// that waited without painting would never see it end.
TEST(BoundedWork, TheWindowPaintsWhileTheWorkGoesOn) {
    TPumpingFace Face;
    EXPECT_TRUE(RunBounded([&] {
        while (Face.Pumps < 2) std::this_thread::yield();
    }));
    EXPECT_GE(Face.Pumps, 2);
}

TEST(BoundedWork, PastTheBudgetTheWorkIsNotTrusted) {
    TPumpingFace Face;
    EXPECT_FALSE(RunBounded([] { zkgen::WorkMeter().Spend(1001); }, 1000));
    EXPECT_TRUE(RunBounded([] { zkgen::WorkMeter().Spend(1000); }, 1000));
    EXPECT_EQ(zkgen::WorkMeter().Limit(), 0) << "the caller's own meter is untouched";
}

// Fill notes gives each cage a share of the one budget: a board of many cages that each
// spend their share cannot add their shares up past it. Four cages of two rows each on an
// 8 x 8 whose target no filling meets (two rows always add up to 72) each spend theirs.
TEST(BoundedWork, FillNotesCagesShareOneBudget) {
    std::vector<TCagerec> Cages;
    for (int Pair = 0; Pair < 4; ++Pair) {
        std::vector<std::pair<int, int>> Cells;
        for (int R = 2 * Pair; R < 2 * Pair + 2; ++R)
            for (int C = 0; C < 8; ++C) Cells.push_back({C, R});
        Cages.push_back(MakeCage(Cells, '+', 71));
    }
    const TBoardValues Empty{8, std::vector<int32_t>(64, 0)};
    const TPossibleValues Alone = PossibleValues(Empty, Cages);
    EXPECT_EQ(Alone.CagesCutShort, 4) << "each cage on its own spends its share";
    EXPECT_FALSE(Alone.BudgetSpent);
    EXPECT_EQ(zkgen::WorkMeter().Limit(), 0) << "no budget set, none left behind";

    zkgen::WorkMeter() = TWorkBudget(3 * CageAidWorkBudget);
    const TPossibleValues Shared = PossibleValues(Empty, Cages);
    const TWorkBudget After = zkgen::WorkMeter();
    zkgen::WorkMeter() = TWorkBudget();
    EXPECT_EQ(Shared.CagesCutShort, 4);
    EXPECT_TRUE(Shared.BudgetSpent) << "the last cage found the budget spent";
    EXPECT_TRUE(After.Over());
    EXPECT_LE(After.Used(), 3 * CageAidWorkBudget + 1) << "the shares add up to the budget, not past it";
    EXPECT_EQ(Shared.Cells, Alone.Cells) << "cut short, a cell keeps to its row and column";
}

// Through the session: the notes are written all the same, and the player is told why they
// are wide.
TEST(BoundedWork, FillNotesSaysWhenACageWasCutShort) {
    std::string Case = "8\n";
    for (int Pair = 0; Pair < 4; ++Pair)
        Case += RectCells(0, 2 * Pair, 8, 2) + "\n71 +\n";
    TWindowFixture X;
    TPumpingFace Face;
    TGameSession Session(X.F(), [] { return int64_t{0}; }, std::string());
    Session.OpenCase(X.Temp.Write("rows.txt", Case));
    ASSERT_EQ(X.F().BoardSize, 8);
    Session.FillNotes();
    EXPECT_EQ(Face.Messages(), std::vector<std::string>{TGameSession::FillNotesCutShort});
    for (int R = 0; R < 8; ++R)
        for (int C = 0; C < 8; ++C) EXPECT_EQ(Session.Notes().At(C, R), 0xFF) << C << "," << R;
    EXPECT_TRUE(Session.CanUndo());
}

// The asynchronous form: the caller's thread is free while the work goes on, and a call-off
// reaches the work's meter.
TEST(BoundedWork, ATaskLeavesTheCallerFreeAndCanBeCalledOff) {
    std::atomic<bool> Started{false};
    TBoundedTask Task([&] {
        Started = true;
        while (zkgen::WorkMeter().Spend()) std::this_thread::yield();
    }, 0);
    while (!Started) std::this_thread::yield();
    EXPECT_FALSE(Task.Done()) << "a work without a step limit goes on until called off";
    Task.CallOff();
    while (!Task.Done(std::chrono::milliseconds{10})) {
    }
    EXPECT_FALSE(Task.Within()) << "called off, what it found is not trusted";
}

TEST(BoundedWork, RunsOnAThreadOfItsOwnAndRaisesItsErrorsHere) {
    TPumpingFace Face;
    const std::thread::id Here = std::this_thread::get_id();
    std::thread::id There;
    EXPECT_TRUE(RunBounded([&] { There = std::this_thread::get_id(); }));
    EXPECT_NE(There, Here);
    EXPECT_THROW(RunBounded([] { throw std::runtime_error("inside"); }), std::runtime_error);
}

}  // namespace
