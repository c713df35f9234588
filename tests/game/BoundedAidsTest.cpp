// Hint and Explain next step on puzzles that no person would set and an attacker would:
// one '+' cage over a whole 6 x 6 or 7 x 7 board, a 9 x 9 with a 4 x 4 '+' block. Each aid
// must end within verify's work budget, with its answer or with the word that it cannot
// tell, and while it works the window's thread must go on painting (ProcessMessages).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "game/BoundedWork.h"
#include "game/StepGuide.h"
#include "generator/CageFillings.h"
#include "support/TestSupport.h"

namespace {

// The recording face, counting the calls that let the window paint while it waits.
struct TPumpingFace : THeadlessFace {
    std::atomic<int> Pumps{0};
    void ProcessMessages() override { ++Pumps; }
};

// The value of the cyclic Latin square at (column, row).
int Cyclic(int N, int C, int R) { return (C + R) % N + 1; }

// Cells "(c,r)" one-based of a rectangle.
std::string Cells(int Left, int Top, int Width, int Height) {
    std::string S;
    for (int R = Top; R < Top + Height; ++R)
        for (int C = Left; C < Left + Width; ++C)
            S += (S.empty() ? "" : ",") + std::string("(") + std::to_string(C + 1) + "," + std::to_string(R + 1) + ")";
    return S;
}

std::string WholeBoardCage(int N) {
    return std::to_string(N) + "\n" + Cells(0, 0, N, N) + "\n" + std::to_string(N * N * (N + 1) / 2) + " +\n";
}

// A 9 x 9 of the cyclic square: its top-left Block x Block one '+' cage, every other cell
// given.
std::string NineWithABlock(int Block) {
    int Sum = 0;
    for (int R = 0; R < Block; ++R)
        for (int C = 0; C < Block; ++C) Sum += Cyclic(9, C, R);
    std::string S = "9\n" + Cells(0, 0, Block, Block) + "\n" + std::to_string(Sum) + " +\n";
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C)
            if (C >= Block || R >= Block) S += Cells(C, R, 1, 1) + "\n" + std::to_string(Cyclic(9, C, R)) + " =\n";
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

INSTANTIATE_TEST_SUITE_P(
    Table, HostileAids,
    ::testing::Values(
        // As zelkan-cli verify: each of these is past its work budget.
        THostileAid{"SixBySixInOnePlusCage", [] { return WholeBoardCage(6); }, 6, CannotTell},
        THostileAid{"SevenBySevenInOnePlusCage", [] { return WholeBoardCage(7); }, 7, CannotTell},
        THostileAid{"NineByNineWithAFourByFourPlusBlock", [] { return NineWithABlock(4); }, 9, CannotTell},
        // A block that a person would set is answered as before.
        THostileAid{"NineByNineWithATwoByTwoPlusBlock", [] { return NineWithABlock(2); }, 9, ""}),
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

TEST(BoundedWork, RunsOnAThreadOfItsOwnAndRaisesItsErrorsHere) {
    TPumpingFace Face;
    const std::thread::id Here = std::this_thread::get_id();
    std::thread::id There;
    EXPECT_TRUE(RunBounded([&] { There = std::this_thread::get_id(); }));
    EXPECT_NE(There, Here);
    EXPECT_THROW(RunBounded([] { throw std::runtime_error("inside"); }), std::runtime_error);
}

}  // namespace
