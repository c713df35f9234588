// The counter stands in for the search where cages are too long to list: on puzzles whose
// lists can still be searched, it must give the plain order's answer exactly, the first
// solution among several included, with the chosen cages taken by their arithmetic.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MergedCases.h"
#include "PuzzleMaker.h"
#include "SolverTestUtil.h"
#include "solver/FirstByCount.h"
#include "solver/Solver.h"
#include "support/TestSupport.h"

namespace {

struct TCompared {
    std::string Name;
    TPuzzle Puzzle;
};

// Every cage listed and searched; then the sum and product cages of MinCells cells or
// more unlisted and left to the counter.
void ExpectSameAnswer(const TCompared& C, size_t MinCells) {
    SCOPED_TRACE(C.Name);
    THeadlessFace Quiet;
    TPuzzle Listed = C.Puzzle;
    TCandidateScratch Scratch;
    for (TCagerec& Cage : Listed.Cages) zksolve::BuildCandidates(Cage, Listed.Size, Scratch);
    TBoardArray Searched(static_cast<size_t>(Listed.Size), std::vector<uint8_t>(static_cast<size_t>(Listed.Size), 0));
    int64_t Steps = 0;
    const bool Found = zksolve::SearchCages(Listed, Searched, 0, 0, nullptr, Steps);

    std::vector<size_t> Unlisted;
    for (size_t K = 0; K < Listed.Cages.size(); ++K) {
        TCagerec& Cage = Listed.Cages[K];
        if ((Cage.Op != '+' && Cage.Op != 'x') || Cage.Cells.size() < MinCells) continue;
        for (TCellrec& Cell : Cage.Cells) Cell.Candidates.clear();
        Unlisted.push_back(K);
    }
    ASSERT_FALSE(Unlisted.empty());
    TBoardArray Counted;
    int64_t Work = 0;
    const TAnswer Answer = zksolve::FirstSolutionByCount(Listed, Unlisted, Counted, 200'000'000, Work);
    ASSERT_NE(Answer, TAnswer::Unknown);
    EXPECT_EQ(Answer == TAnswer::Yes, Found);
    if (Found) {
        EXPECT_EQ(BoardRows(Counted), BoardRows(Searched));
    }
}

// Merged cases with several solutions as a rule (no uniqueness asked), and cases
// with none (a merged cage's target one off).
TEST(FirstSolutionByCount, GivesTheSearchsFirstSolutionOfMergedCases) {
    int Several = 0, None = 0;
    for (uint64_t Seed = 1; Seed <= 6; ++Seed) {
        const TGeneratedCase P = GeneratedCase(9, 2, Seed);
        for (uint64_t V = 0; V < 3; ++V) {
            TGeneratedCase M = MergedCase(P, 7, 8, V);
            if (M.Cages.empty()) continue;
            Several += !Unique(M);
            ExpectSameAnswer({M.Name, {M.N, M.Cages}}, 7);
            TGeneratedCase Off = M;
            Off.Cages[LargestCage(Off)].Target += 1;
            ++None;
            ExpectSameAnswer({Off.Name + "-off", {Off.N, Off.Cages}}, 7);
        }
    }
    EXPECT_GT(Several, 0);
    EXPECT_GT(None, 0);
}

// Random boards cut into cages, with many solutions: every sum and product cage of three
// cells or more goes to the counter.
TEST(FirstSolutionByCount, GivesTheSearchsFirstSolutionOfRandomBoards) {
    std::mt19937_64 Rng(2024);
    for (int Round = 0; Round < 40; ++Round) {
        TPuzzleShape Shape;
        Shape.N = 4 + Round % 5;
        const TMadePuzzle P = MakePuzzle(Shape, Rng);
        ExpectSameAnswer({"round " + std::to_string(Round), {P.N, P.Cages}}, 3);
    }
}

// Where the counter cannot stand in (a cell in two cages), it says so and leaves the
// board alone.
TEST(FirstSolutionByCount, LeavesCasesItCannotTakeToTheSearch) {
    TGeneratedCase P = GeneratedCase(9, 1, 3);
    P.Cages[1].Cells.push_back(P.Cages[0].Cells[0]);
    TBoardArray Board;
    int64_t Work = 0;
    EXPECT_EQ(zksolve::FirstSolutionByCount({P.N, P.Cages}, {0}, Board, 1'000'000, Work), TAnswer::Unknown);
    EXPECT_TRUE(Board.empty());
}

}  // namespace
