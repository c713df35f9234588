/*
 * Checks generated puzzles by working out their properties again from the cages. A puzzle is
 * written as text, loaded through the window, compared cage by cage, and its solutions are
 * counted; this shared check serves both a run over many seeds and a suite over each size and
 * level. Small helpers judge shape and target from the cells alone. Further tests cover the
 * largest cage, the rating and the repeatability of seeds, down to the random numbers beneath
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "generator/CageFillings.h"
#include "generator/Generator.h"
#include "generator/Grader.h"
#include "generator/HumanSolver.h"
#include "generator/Random.h"
#include "generator/SolutionCounter.h"
#include "support/TestSupport.h"

namespace {

// Seen is both the result and the work list: it starts with cell 0, and the outer loop runs on
// over the cells appended meanwhile. The cage is connected if the walk reaches all of its cells. A
// cage without cells gives false, since Seen already holds one entry.
bool Connected(const TCagerec& Cage) {
    std::vector<size_t> Seen{0};
    for (size_t I = 0; I < Seen.size(); ++I)
        for (size_t J = 0; J < Cage.Cells.size(); ++J) {
            const TCellrec& A = Cage.Cells[Seen[I]];
            const TCellrec& B = Cage.Cells[J];
            // The distance is 1 only for cells that share a side; cells touching at a corner are 2
            // apart.
            if (std::abs(A.Col - B.Col) + std::abs(A.Row - B.Row) == 1 &&
                std::find(Seen.begin(), Seen.end(), J) == Seen.end())
                Seen.push_back(J);
        }
    return Seen.size() == Cage.Cells.size();
}

// A whole row or column under one cage tells nothing: every line has that sum and product.
bool WholeLine(const TCagerec& Cage, int32_t N) {
    // With exactly N distinct cells, lying in one row or one column means filling it. For a
    // positive N this test also ensures that Cells[0] exists.
    if (static_cast<int32_t>(Cage.Cells.size()) != N) return false;
    bool Row = true, Col = true;
    for (const TCellrec& Cell : Cage.Cells) {
        Row = Row && Cell.Row == Cage.Cells[0].Row;
        Col = Col && Cell.Col == Cage.Cells[0].Col;
    }
    return Row || Col;
}

// What the cage's operator makes of the solution's values in its cells.
int64_t TargetFrom(const TCagerec& Cage, const TBoardArray& Solution) {
    std::vector<int64_t> V;
    for (const TCellrec& Cell : Cage.Cells)
        V.push_back(Solution[static_cast<size_t>(Cell.Col)][static_cast<size_t>(Cell.Row)]);
    int64_t Sum = 0, Product = 1;
    for (int64_t X : V) Sum += X, Product *= X;
    switch (Cage.Op) {
        case '+':
            return Sum;
        case 'x':
            return Product;
        case '=':
            return V[0];
        case '-':
            return std::max(V[0], V[1]) - std::min(V[0], V[1]);
        case '/':
            return std::max(V[0], V[1]) % std::min(V[0], V[1]) ? -1 : std::max(V[0], V[1]) / std::min(V[0], V[1]);
    }
    return -1;
}

struct TSizeLevel {
    int32_t Size;
    int32_t Level;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TSizeLevel; failures then show the size and level in words.
void PrintTo(const TSizeLevel& C, std::ostream* Out) { *Out << C.Size << "x" << C.Size << " level " << C.Level; }

std::vector<TSizeLevel> AllSizesAndLevels() {
    std::vector<TSizeLevel> Out;
    for (int32_t N = 4; N <= 9; ++N)
        for (int32_t L = 1; L <= 4; ++L) Out.push_back({N, L});
    return Out;
}

// Every generated file loads in the window without a message, holds exactly the cages
// generated, has exactly one solution, the one generated, and keeps the cage rules.
void CheckGenerated(const TGeneratedPuzzle& P) {
    const int32_t N = P.Size;
    {
        const std::string Text = CaseFileText(P);
        const std::string Comment = Text.substr(0, Text.find('\n'));
        // The whole line is compared, so a puzzle made with any other text in its comment fails.
        // The callers all generate with a largest cage of 6.
        EXPECT_EQ(Comment, "{ Zelkan puzzle: size " + std::to_string(N) + ", difficulty " + LevelName(P.Level) +
                               ", seed " + std::to_string(P.Seed) + " }");

        TWindowFixture W;
        W.LoadText(Text);
        EXPECT_TRUE(W.Messages().empty()) << Text;
        // The sizes are asserted before the loop indexes both lists. A failed ASSERT ends only
        // this helper, and the calling test goes on.
        ASSERT_EQ(W.F().BoardSize, N);
        ASSERT_EQ(W.F().Cages.size(), P.Cages.size());
        for (size_t K = 0; K < P.Cages.size(); ++K) {
            const TCagerec& Read = W.F().Cages[K];
            const TCagerec& Made = P.Cages[K];
            EXPECT_EQ(Read.Op, Made.Op);
            EXPECT_EQ(Read.Target, Made.Target);
            ASSERT_EQ(Read.Cells.size(), Made.Cells.size());
            for (size_t J = 0; J < Read.Cells.size(); ++J) {
                EXPECT_EQ(Read.Cells[J].Col, Made.Cells[J].Col);
                EXPECT_EQ(Read.Cells[J].Row, Made.Cells[J].Row);
            }
            EXPECT_TRUE(Connected(Read)) << "cage " << K;
            EXPECT_FALSE(WholeLine(Read, N)) << "cage " << K;
            // The 6 is the largest cage the callers ask for, so a puzzle made with a higher limit
            // does not belong in this check.
            EXPECT_LE(Read.Cells.size(), static_cast<size_t>(std::min(6, N)));  // within a row on small boards
            if (Read.Op == '-' || Read.Op == '/') {
                EXPECT_EQ(Read.Cells.size(), 2u);
            }
            if (Read.Op == '=') {
                EXPECT_EQ(Read.Cells.size(), 1u);
            }
            EXPECT_EQ(TargetFrom(Read, P.Solution), Read.Target) << "cage " << K;
        }

        const TCountResult Count = CountSolutions(N, W.F().Cages, 2);
        EXPECT_EQ(Count.Solutions, 1);
        // Being unique is not enough: the one solution found must be the square the targets were
        // taken from.
        EXPECT_EQ(Count.First, P.Solution);
    }
}

TEST(Generator, ManySeedsGiveUniqueConnectedReadablePuzzles) {
    for (int32_t N = 4; N <= 9; ++N)
        for (uint64_t Seed = 100; Seed < 112; ++Seed) {
            // Failures are reported from inside the shared check, and the trace adds which puzzle
            // was being checked.
            SCOPED_TRACE("size " + std::to_string(N) + " seed " + std::to_string(Seed));
            TGeneratedPuzzle P;
            std::string Error;
            // Even seeds ask for level 1 and odd ones for level 2.
            ASSERT_TRUE(GeneratePuzzle(N, 1 + static_cast<int32_t>(Seed % 2), 6, Seed, P, Error)) << Error;
            CheckGenerated(P);
        }
}

// On small boards a line is short enough for a cage to cover it whole, by growing, by a
// hemmed-in cell joining it or by two cages joining; none of these may make one, at any
// level or largest cage.
TEST(Generator, NoCageIsAWholeLineOnSmallBoards) {
    for (int32_t N : {4, 5})
        for (int32_t Level = 1; Level <= 4; ++Level)
            for (int32_t MaxCage : {6, 9})
                for (uint64_t Seed = 41000; Seed < 41040; ++Seed) {
                    TGeneratedPuzzle P;
                    std::string Error;
                    // A refused combination has no cages to look at and is passed over.
                    if (!GeneratePuzzle(N, Level, MaxCage, Seed, P, Error)) continue;
                    for (size_t K = 0; K < P.Cages.size(); ++K)
                        ASSERT_FALSE(WholeLine(P.Cages[K], N)) << N << "x" << N << " level " << Level << " largest "
                                                               << MaxCage << " seed " << Seed << " cage " << K + 1;
                }
}

class GeneratedPuzzles : public ::testing::TestWithParam<TSizeLevel> {};

// A puzzle of each level needs that level: the grader rates it so, and the techniques
// below it leave it unsolved.
TEST_P(GeneratedPuzzles, KeepTheRulesAndRateAtTheirLevel) {
    const auto [N, Level] = GetParam();
    for (uint64_t Seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(Seed));
        TGeneratedPuzzle P;
        std::string Error;
        ASSERT_TRUE(GeneratePuzzle(N, Level, 6, Seed, P, Error)) << Error;
        EXPECT_EQ(P.Level, Level);
        CheckGenerated(P);
        EXPECT_EQ(GradePuzzle(N, P.Cages).Level, Level);
        // Level 1 has no level below it to try.
        if (Level > 1) {
            const zkgen::TPuzzleShape Shape = zkgen::BuildShape(N, P.Cages);
            zkgen::THumanSolver Below(Shape);
            // Solving with a cap of Level - 1 must answer one above the cap: a level 3 puzzle
            // tried with techniques up to 2 gives 3, which stands for unsolved.
            EXPECT_EQ(Below.Solve(Level - 1), Level);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllSizesAndLevels, GeneratedPuzzles, ::testing::ValuesIn(AllSizesAndLevels()),
                         [](const auto& Info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants each to be unique, so LevelName has to return text
                             // of that kind.
                             return std::to_string(Info.param.Size) + "x" + std::to_string(Info.param.Size) + "_" +
                                    LevelName(Info.param.Level);
                         });

TEST(Generator, LargestCageIsKept) {
    // Each pair is the largest cage, then the level.
    for (auto [MaxCage, Level] : {std::pair{2, 2}, std::pair{3, 3}, std::pair{8, 4}}) {
        TGeneratedPuzzle P;
        std::string Error;
        ASSERT_TRUE(GeneratePuzzle(7, Level, MaxCage, 11, P, Error)) << Error;
        size_t Largest = 0;
        for (const TCagerec& Cage : P.Cages) Largest = std::max(Largest, Cage.Cells.size());
        EXPECT_LE(Largest, static_cast<size_t>(MaxCage));
        // The comment names the limit for these values, whereas the shared check expects a comment
        // without it for a limit of 6.
        EXPECT_NE(CaseFileText(P).find("largest cage " + std::to_string(MaxCage)), std::string::npos);
        EXPECT_EQ(CountSolutions(7, P.Cages, 2).Solutions, 1);
    }
}

// The rating follows from the puzzle alone, not from the order its cages are listed in.
TEST(Generator, RatingIgnoresCageOrder) {
    for (uint64_t Seed : {5u, 6u, 7u}) {
        TGeneratedPuzzle P;
        std::string Error;
        ASSERT_TRUE(GeneratePuzzle(7, 3, 6, Seed, P, Error)) << Error;
        // Only the list of cages is turned round; the cells within each cage keep their order.
        std::vector<TCagerec> Reversed(P.Cages.rbegin(), P.Cages.rend());
        EXPECT_EQ(GradePuzzle(7, Reversed).Level, 3) << "seed " << Seed;
    }
}

TEST(Generator, ASeedGivesTheSameBytes) {
    TGeneratedPuzzle A, B, C;
    std::string Error;
    ASSERT_TRUE(GeneratePuzzle(8, 3, 6, 77, A, Error));
    ASSERT_TRUE(GeneratePuzzle(8, 3, 6, 77, B, Error));
    ASSERT_TRUE(GeneratePuzzle(8, 3, 6, 78, C, Error));
    EXPECT_EQ(CaseFileText(A), CaseFileText(B));
    EXPECT_NE(CaseFileText(A), CaseFileText(C));
}

// Published test vectors: the seeds mean the same wherever the program runs.
TEST(GeneratorRandom, FollowsTheReferenceGenerators) {
    // Each call advances State, so the second value continues the sequence started from 0.
    uint64_t State = 0;
    EXPECT_EQ(zkgen::SplitMix64(State), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(zkgen::SplitMix64(State), 0x6E789E6AA1B965F4ull);
    // From state 1, 2, 3, 4 the xoshiro256** rule works on the second word: 2 * 5 = 10, rotated
    // left by 7 bits is 1280, and times 9 is 11520. That word then becomes 0, and so does the
    // second output.
    zkgen::TRandom R = zkgen::TRandom::FromState(1, 2, 3, 4);
    EXPECT_EQ(R.Next(), 11520u);
    EXPECT_EQ(R.Next(), 0u);
    EXPECT_EQ(R.Next(), 1509978240u);
    EXPECT_EQ(R.Next(), 1215971899390074240ull);
}

}  // namespace
