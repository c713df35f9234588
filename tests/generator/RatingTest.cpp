// The reasoning engine rates in two forms: step by step (GradePuzzle, the path that
// "explain" says; GradeLevel, the same path left once its level is known) and at once
// (THumanSolver, which the generator drafts with). On puzzles generated for every size,
// level and largest cage they give the level the generator aimed at, and the step path
// uses that level and none above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/CageFillings.h"
#include "generator/Generator.h"
#include "generator/Grader.h"
#include "generator/HumanSolver.h"
#include "generator/Reasoning.h"

namespace {

struct TRun {
    int32_t Size;
    int32_t Level;
};
void PrintTo(const TRun& R, std::ostream* Out) { *Out << R.Size << "x" << R.Size << " level " << R.Level; }

std::vector<TRun> Runs() {
    std::vector<TRun> Out;
    for (int32_t N = 4; N <= 9; ++N)
        for (int32_t L = 1; L <= 4; ++L) Out.push_back({N, L});
    return Out;
}

class RatingForms : public ::testing::TestWithParam<TRun> {};

TEST_P(RatingForms, TheStepPathAndTheBatchFormGiveTheGeneratedLevel) {
    const auto [N, Level] = GetParam();
    const int32_t Largest[] = {4, 6, 9};
    for (uint64_t Seed = 500; Seed < 512; ++Seed) {
        const int32_t MaxCage = Largest[Seed % 3];
        SCOPED_TRACE("seed " + std::to_string(Seed) + " largest cage " + std::to_string(MaxCage));
        TGeneratedPuzzle P;
        std::string Error;
        ASSERT_TRUE(GeneratePuzzle(N, Level, MaxCage, Seed, P, Error)) << Error;
        const TGrade Grade = GradePuzzle(N, P.Cages);
        EXPECT_EQ(Grade.Level, Level);
        EXPECT_GT(Grade.Steps[static_cast<size_t>(Level)], 0);
        for (int32_t Above = Level + 1; Above <= 4; ++Above) EXPECT_EQ(Grade.Steps[static_cast<size_t>(Above)], 0);
        // The level alone, left at the first step of trial and error, is the whole path's,
        // whether it counts the solution itself or is given it.
        EXPECT_EQ(GradeLevel(N, P.Cages), Grade.Level);
        EXPECT_EQ(GradeLevel(N, P.Cages, &P.Solution), Grade.Level);

        std::vector<int> Solution(static_cast<size_t>(N * N));
        for (int C = 0; C < N * N; ++C) Solution[static_cast<size_t>(C)] = BoardAt(P.Solution, C % N, C / N);
        const zkgen::TPuzzleShape Shape = zkgen::BuildShape(N, P.Cages);
        zkgen::THumanSolver AtOnce(Shape);
        EXPECT_EQ(AtOnce.Solve(zkgen::tqTrial, &Solution), Level);
    }
}

INSTANTIATE_TEST_SUITE_P(AllSizesAndLevels, RatingForms, ::testing::ValuesIn(Runs()), [](const auto& Info) {
    return std::to_string(Info.param.Size) + "x" + std::to_string(Info.param.Size) + "_" + LevelName(Info.param.Level);
});

// A step the path takes is one the state allows: a decided value is among the cell's
// candidates and is the solution's, a narrowing keeps the solution's value and takes at
// least one candidate away. Applying the steps ends with the solution on the board.
TEST(ReasoningEngine, EveryStepOfThePathKeepsToTheSolution) {
    for (int32_t Level = 1; Level <= 4; ++Level) {
        TGeneratedPuzzle P;
        std::string Error;
        ASSERT_TRUE(GeneratePuzzle(7, Level, 6, 77, P, Error)) << Error;
        const int N = 7;
        std::vector<int> Solution(static_cast<size_t>(N * N));
        for (int C = 0; C < N * N; ++C) Solution[static_cast<size_t>(C)] = BoardAt(P.Solution, C % N, C / N);
        zkgen::TReasoner Reasoner(zkgen::BuildShape(N, P.Cages), Solution);
        zkgen::TReasonState State{N, std::vector<zkgen::TDomain>(49, zkgen::FullDomain(N)), std::vector<char>(49, 0)};
        int32_t Hardest = 0;
        for (int Taken = 0;; ++Taken) {
            ASSERT_LT(Taken, N * N * 10) << "no end";
            const auto Step = Reasoner.Next(State);
            if (!Step) break;
            Hardest = std::max(Hardest, Step->Level);
            if (Step->Cell >= 0) {
                ASSERT_TRUE(State.D[static_cast<size_t>(Step->Cell)] & (1u << Step->Value));
                ASSERT_EQ(Step->Value, Solution[static_cast<size_t>(Step->Cell)]);
            }
            ASSERT_EQ(Step->Narrowed.size(), Step->Kept.size());
            ASSERT_TRUE(Step->Cell >= 0 || !Step->Narrowed.empty());
            for (size_t I = 0; I < Step->Narrowed.size(); ++I) {
                const size_t C = static_cast<size_t>(Step->Narrowed[I]);
                ASSERT_TRUE(Step->Kept[I] & (1u << Solution[C]));
                ASSERT_NE(Step->Kept[I] & State.D[C], State.D[C]) << "a narrowing that takes nothing";
            }
            zkgen::TReasoner::Apply(State, *Step);
        }
        for (int C = 0; C < N * N; ++C)
            EXPECT_EQ(State.D[static_cast<size_t>(C)], zkgen::TDomain(1u << Solution[static_cast<size_t>(C)]));
        EXPECT_EQ(Hardest, Level);
    }
}

// A look cut short by its clock leaves nothing behind that changes the next look: the step
// found after an interrupted look is the one a fresh engine finds.
TEST(ReasoningEngine, ALookCutShortChangesNoLaterStep) {
    struct TStop {};
    TGeneratedPuzzle P;
    std::string Error;
    ASSERT_TRUE(GeneratePuzzle(9, 2, 6, 31, P, Error)) << Error;
    const int N = 9;
    std::vector<int> Solution(81);
    for (int C = 0; C < 81; ++C) Solution[static_cast<size_t>(C)] = BoardAt(P.Solution, C % N, C / N);
    const zkgen::TReasonState Empty{N, std::vector<zkgen::TDomain>(81, zkgen::FullDomain(N)), std::vector<char>(81, 0)};
    zkgen::TReasoner Fresh(zkgen::BuildShape(N, P.Cages), Solution);
    const auto Expected = Fresh.Next(Empty);
    ASSERT_TRUE(Expected);
    // Every point at which the look can be stopped, up to where it ends on its own.
    for (int StopAt = 1;; ++StopAt) {
        SCOPED_TRACE("stopped at tick " + std::to_string(StopAt));
        zkgen::TReasoner Cut(zkgen::BuildShape(N, P.Cages), Solution);
        int Ticks = 0;
        const zkgen::TReasonClock Clock{[&] {
                                            if (++Ticks == StopAt) throw TStop{};
                                        },
                                        {}};
        bool Stopped = false;
        try {
            Cut.Next(Empty, Clock);
        } catch (const TStop&) {
            Stopped = true;
        }
        if (!Stopped) break;
        const auto Again = Cut.Next(Empty);
        ASSERT_TRUE(Again);
        EXPECT_EQ(Again->Rule, Expected->Rule);
        EXPECT_EQ(Again->Cage, Expected->Cage);
        EXPECT_EQ(Again->Cell, Expected->Cell);
        EXPECT_EQ(Again->Value, Expected->Value);
        EXPECT_EQ(Again->Narrowed, Expected->Narrowed);
        EXPECT_EQ(Again->Kept, Expected->Kept);
    }
}

}  // namespace
