// The hard sample that comes with the program: the help text promises that the program
// solves it in a second or two, and it is there to show a puzzle a person finds hard. So
// it must have exactly one solution, rate hard or extreme, and the plain order of the
// search (the order the trace shows) must end on it within a bounded number of steps.
#include <gtest/gtest.h>

#include <vector>

#include "Reference.h"
#include "generator/Grader.h"
#include "generator/SolutionCounter.h"
#include "support/TestSupport.h"

namespace {

// Ten million steps of the plain order take about a second on an ordinary machine.
constexpr int64_t PlainOrderBudget = 10'000'000;

TEST(HardSample, UniqueHardForAPersonAndShortForThePlainSearch) {
    TWindowFixture W;
    TForm1& F = W.F();
    F.LoadCaseFile(ZELKAN_CASES "/hard9x9.txt");
    ASSERT_TRUE(W.Messages().empty());
    ASSERT_EQ(F.BoardSize, 9);

    const TCountResult Count = CountSolutions(F.BoardSize, F.Cages, 2);
    EXPECT_TRUE(Count.Complete);
    EXPECT_EQ(Count.Solutions, 1);

    EXPECT_GE(GradePuzzle(F.BoardSize, F.Cages).Level, LevelOfName("hard"));

    std::vector<TCagerec> Cages = F.Cages;
    for (TCagerec& Cage : Cages) {
        bool Overflow = false;
        ref::BuildCandidates(Cage, F.BoardSize, Overflow);
        ASSERT_FALSE(Overflow);
    }
    TBoardArray Board(9, std::vector<uint8_t>(9, 0));
    const ref::TSearchResult Plain = ref::Search(Cages, F.BoardSize, Board, nullptr, PlainOrderBudget);
    EXPECT_TRUE(Plain.Finished) << "still searching after " << Plain.Steps << " steps";
    EXPECT_TRUE(Plain.Solved);
    EXPECT_LE(Plain.Steps, PlainOrderBudget);
    EXPECT_EQ(Board, Count.First);
}

}  // namespace
