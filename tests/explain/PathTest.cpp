#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "explain/Explainer.h"
#include "generator/Generator.h"
#include "generator/Grader.h"

namespace {

using zkexp::TRule;
using zkexp::TStepKind;

struct TPathRun {
    int32_t Level;
    int32_t Sizes[2];   // sizes from .. to, taken in turn
    int Shard, Shards;  // the run takes puzzles Shard, Shard + Shards, ... of the 200
};
void PrintTo(const TPathRun& R, std::ostream* Out) { *Out << LevelName(R.Level) << ' ' << R.Shard; }

// Hard and extreme puzzles on the full board, where they are hard for a person; the easier
// levels over every size. The full boards come in four runs of 50 that can go side by side.
const TPathRun Runs[] = {{1, {4, 9}, 0, 1}, {2, {4, 9}, 0, 1}, {3, {9, 9}, 0, 4}, {3, {9, 9}, 1, 4}, {3, {9, 9}, 2, 4},
                         {3, {9, 9}, 3, 4}, {4, {9, 9}, 0, 4}, {4, {9, 9}, 1, 4}, {4, {9, 9}, 2, 4}, {4, {9, 9}, 3, 4}};

class ExplainedPath : public ::testing::TestWithParam<TPathRun> {};

// Taking "explain next step" again and again solves every puzzle, never sets a value the
// solution does not have nor takes its value from a cell, and needs the level the grader
// rates the puzzle at and no more. Between them the puzzles of a run use every rule up to
// their level.
TEST_P(ExplainedPath, SolvesAtTheRating) {
    const TPathRun& Run = GetParam();
    std::set<TRule> Used;
    for (int I = Run.Shard; I < 200; I += Run.Shards) {
        const int32_t N = Run.Sizes[0] + I % (Run.Sizes[1] - Run.Sizes[0] + 1);
        const uint64_t Seed = 7000 + static_cast<uint64_t>(I);
        TGeneratedPuzzle P;
        std::string Error;
        ASSERT_TRUE(GeneratePuzzle(N, Run.Level, 6, Seed, P, Error)) << Error;
        SCOPED_TRACE(std::to_string(N) + "x" + std::to_string(N) + " seed " + std::to_string(Seed));
        const zkexp::TExplainer Explainer(N, P.Cages);
        ASSERT_EQ(Explainer.Solution(), P.Solution);
        zkexp::TBoardState Board = Explainer.EmptyState();
        int32_t Hardest = 0;
        std::array<int32_t, 5> ByLevel{};
        for (int Steps = 0;; ++Steps) {
            ASSERT_LT(Steps, N * N * 10) << "no end";
            const zkexp::TStep Step = Explainer.Next(Board);
            if (Step.Kind == TStepKind::Solved) break;
            ASSERT_EQ(Step.Kind, TStepKind::Deduction) << Step.Text;
            ASSERT_TRUE(Step.HasEffect()) << Step.Text;
            ASSERT_FALSE(Step.Text.empty());
            ASSERT_LE(Step.Level, P.Level) << Step.Text;
            ASSERT_FALSE(Step.TargetCells.empty()) << Step.Text;
            if (Step.SetsValue) {
                ASSERT_EQ(Step.Value, BoardAt(P.Solution, Step.Cell.Col, Step.Cell.Row)) << Step.Text;
            }
            for (const zkexp::TNoteChange& Change : Step.Notes) {
                const int V = BoardAt(P.Solution, Change.Cell.Col, Change.Cell.Row);
                ASSERT_TRUE(Change.Kept & (1u << (V - 1))) << Step.Text;
                ASSERT_FALSE(Change.Removed & (1u << (V - 1))) << Step.Text;
                ASSERT_TRUE(Change.Removed) << Step.Text;
            }
            Hardest = std::max(Hardest, Step.Level);
            ++ByLevel[static_cast<size_t>(Step.Level)];
            Used.insert(Step.Rule);
            Board = zkexp::ApplyStep(Board, Step);
        }
        EXPECT_EQ(Board.Values, P.Solution);
        EXPECT_EQ(Hardest, P.Level);
        // The rating is this very path: its level and its steps at every level.
        const TGrade Grade = GradePuzzle(N, P.Cages);
        EXPECT_EQ(Grade.Level, Hardest);
        EXPECT_EQ(Grade.Steps, ByLevel);
    }
    const std::set<TRule> ByLevel[] = {
        {TRule::OnlyValue, TRule::LastPlace, TRule::CageFillings},
        {TRule::CageLine},
        {TRule::NakedSubset, TRule::HiddenSubset},
        {TRule::Trial},
    };
    for (int32_t L = 0; L < Run.Level; ++L)
        for (TRule Rule : ByLevel[L]) EXPECT_TRUE(Used.count(Rule)) << zkexp::RuleName(Rule);
}

INSTANTIATE_TEST_SUITE_P(Generated, ExplainedPath, ::testing::ValuesIn(Runs), [](const auto& Info) {
    return LevelName(Info.param.Level) + std::to_string(Info.param.Shard);
});

}  // namespace
