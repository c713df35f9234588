// The solve kept within the thread's work meter: where it answers it answers as "Solve it"
// does (the plain order's first solution, or none), and where the meter runs out first, or
// a cage is past what the solver takes, it says that it cannot tell rather than guess.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GeneratedCases.h"
#include "SolverTestUtil.h"
#include "generator/CageFillings.h"
#include "model/CageRules.h"
#include "model/CaseReader.h"
#include "solver/CandidateCount.h"
#include "solver/Solver.h"
#include "solver/SolverLimits.h"
#include "support/CaseText.h"

namespace {

using TVerdict = zksolve::TBoundedSolve::TVerdict;

// The thread's meter set for one call, and put back afterwards.
struct TMeterFor {
    explicit TMeterFor(TWorkBudget Budget) : Outer(zkgen::WorkMeter()) { zkgen::WorkMeter() = Budget; }
    ~TMeterFor() { zkgen::WorkMeter() = Outer; }
    const TWorkBudget Outer;
};

zksolve::TBoundedSolve SolveWithin(const TPuzzle& P, TWorkBudget Budget, int64_t* Used = nullptr) {
    TMeterFor Meter(Budget);
    zksolve::TBoundedSolve R = zksolve::SolveWithinMeter(P);
    if (Used) *Used = zkgen::WorkMeter().Used();
    return R;
}

// What "Solve it" finds, untraced.
zksolve::TSolveResult SolveAsTheWindowDoes(const TPuzzle& Given) {
    TPuzzle P = Given;
    TCandidateScratch Scratch;
    TTraceLog Log;
    return zksolve::Solve(P, Scratch, Log, nullptr);
}

// The rules broken by a board: each line holds 1..N once, each cage meets its target by
// the one rule book.
std::vector<std::string> RuleBreaks(const TPuzzle& P, const TBoardArray& B) {
    std::vector<std::string> Out;
    const int N = P.Size;
    if (B.size() != static_cast<size_t>(N)) return {"the board is not N x N"};
    const unsigned All = ((1u << N) - 1u) << 1;
    for (int L = 0; L < N; ++L) {
        unsigned Row = 0, Col = 0;
        for (int I = 0; I < N; ++I) {
            Row |= 1u << BoardAt(B, I, L);
            Col |= 1u << BoardAt(B, L, I);
        }
        if (Row != All) Out.push_back("row " + std::to_string(L + 1));
        if (Col != All) Out.push_back("column " + std::to_string(L + 1));
    }
    for (size_t K = 0; K < P.Cages.size(); ++K) {
        std::vector<int32_t> Values;
        for (const TCellrec& Cell : P.Cages[K].Cells) Values.push_back(BoardAt(B, Cell.Col, Cell.Row));
        if (!zkrules::ValuesMeetCage(P.Cages[K].Op, P.Cages[K].Target, Values)) Out.push_back("cage " + std::to_string(K));
    }
    return Out;
}

TPuzzle ReadFixture(const std::string& Path) {
    const TCaseReading Read = ReadCase(FileBytes(Path));
    EXPECT_TRUE(Read.SizeGood) << Path;
    return Read.Puzzle;
}

// The cyclic Latin square of 9 x 9, its top-left Width x Height cells one sum cage and
// every other cell given: it has a solution whatever the block.
TPuzzle CyclicWithASumBlock(int Width, int Height) {
    auto Cyclic = [](int C, int R) { return (C + R) % 9 + 1; };
    int Sum = 0;
    for (int R = 0; R < Height; ++R)
        for (int C = 0; C < Width; ++C) Sum += Cyclic(C, R);
    std::string S = "9\n" + RectCells(0, 0, Width, Height) + "\n" + std::to_string(Sum) + " +\n";
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C)
            if (C >= Width || R >= Height) S += RectCells(C, R, 1, 1) + "\n" + std::to_string(Cyclic(C, R)) + " =\n";
    const TCaseReading Read = ReadCase(S);
    EXPECT_TRUE(Read.Clean());
    return Read.Puzzle;
}

// The same with a product block; 2^30 where the wrapped product is no positive target.
TPuzzle CyclicWithABlock(int Width, int Height, char Op) {
    if (Op == '+') return CyclicWithASumBlock(Width, Height);
    auto Cyclic = [](int C, int R) { return (C + R) % 9 + 1; };
    uint32_t Product = 1;
    for (int R = 0; R < Height; ++R)
        for (int C = 0; C < Width; ++C) Product *= static_cast<uint32_t>(Cyclic(C, R));
    const int32_t Target = static_cast<int32_t>(Product) > 0 ? static_cast<int32_t>(Product) : 1 << 30;
    std::string S = "9\n" + RectCells(0, 0, Width, Height) + "\n" + std::to_string(Target) + " x\n";
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C)
            if (C >= Width || R >= Height) S += RectCells(C, R, 1, 1) + "\n" + std::to_string(Cyclic(C, R)) + " =\n";
    const TCaseReading Read = ReadCase(S);
    EXPECT_TRUE(Read.Clean());
    return Read.Puzzle;
}

struct TBoundedRow {
    const char* Name;
    std::function<TPuzzle()> Puzzle;
    int64_t Budget;  // steps of the meter
    TVerdict Verdict;
    friend void PrintTo(const TBoundedRow& R, std::ostream* Os) { *Os << R.Name; }
};

class BoundedSolves : public ::testing::TestWithParam<TBoundedRow> {};

TEST_P(BoundedSolves, AnswerAsSolveItDoesOrSayTheyCannotTell) {
    const TBoundedRow& Row = GetParam();
    const TPuzzle P = Row.Puzzle();
    const TPuzzle Before = P;
    const zksolve::TBoundedSolve R = SolveWithin(P, TWorkBudget(Row.Budget));
    EXPECT_EQ(R.Verdict, Row.Verdict);
    EXPECT_TRUE(P.Cages.size() == Before.Cages.size() &&
                (P.Cages.empty() || P.Cages[0].Cells.empty() || P.Cages[0].Cells[0].Candidates.empty()))
        << "the puzzle given is left as it was";
    if (R.Verdict == zksolve::TBoundedSolve::bsSolved) {
        EXPECT_EQ(RuleBreaks(P, R.Board), std::vector<std::string>{});
        const zksolve::TSolveResult Window = SolveAsTheWindowDoes(P);
        ASSERT_TRUE(Window.Solved);
        EXPECT_EQ(BoardRows(R.Board), BoardRows(Window.Board)) << "the board Solve it plays";
    } else {
        EXPECT_TRUE(R.Board.empty());
        if (R.Verdict == zksolve::TBoundedSolve::bsNoSolution) {
            // Solve it refuses a cell off the board outright.
            bool Solved = false;
            try {
                Solved = SolveAsTheWindowDoes(P).Solved;
            } catch (const std::out_of_range&) {
            }
            EXPECT_FALSE(Solved);
        }
    }
}

constexpr int64_t AidBudget = 20'000'000;

INSTANTIATE_TEST_SUITE_P(
    Table, BoundedSolves,
    ::testing::Values(
        TBoundedRow{"OneSolution4", [] { return ReadFixture(FixturePath("example4.txt")); }, AidBudget,
                    zksolve::TBoundedSolve::bsSolved},
        // Several solutions: the first of the plain order, the one Solve it plays.
        TBoundedRow{"SeveralSolutions4", [] { return ReadFixture(FixturePath("cli-several4.txt")); }, AidBudget,
                    zksolve::TBoundedSolve::bsSolved},
        TBoundedRow{"NoSolution4", [] { return ReadFixture(FixturePath("cli-none4.txt")); }, AidBudget,
                    zksolve::TBoundedSolve::bsNoSolution},
        TBoundedRow{"ACellInNoCage",
                    [] {
                        TPuzzle P = ReadFixture(FixturePath("example4.txt"));
                        P.Cages.pop_back();
                        return P;
                    },
                    AidBudget, zksolve::TBoundedSolve::bsNoSolution},
        TBoundedRow{"ACellOffTheBoard",
                    [] {
                        TPuzzle P = ReadFixture(FixturePath("example4.txt"));
                        P.Cages.back().Cells[0].Col = 7;
                        return P;
                    },
                    AidBudget, zksolve::TBoundedSolve::bsNoSolution},
        TBoundedRow{"Hard9x9", [] { return ReadFixture(std::string(ZELKAN_CASES) + "/hard9x9.txt"); }, AidBudget,
                    zksolve::TBoundedSolve::bsSolved},
        TBoundedRow{"Hard9x9OnFiftySteps", [] { return ReadFixture(std::string(ZELKAN_CASES) + "/hard9x9.txt"); }, 50,
                    zksolve::TBoundedSolve::bsCannotTell},
        // A cage of millions of candidates, which the counter takes by its arithmetic.
        TBoundedRow{"NineCellSumCage", [] { return ReadFixture(FixturePath("big-cage-9.txt")); }, AidBudget,
                    zksolve::TBoundedSolve::bsSolved},
        TBoundedRow{"NineCellSumCageOnTenThousandSteps", [] { return ReadFixture(FixturePath("big-cage-9.txt")); },
                    10'000, zksolve::TBoundedSolve::bsCannotTell},
        // Past the solver's candidate limit: it has solutions, the solver cannot find them.
        TBoundedRow{"WholeBoardSumCage6",
                    [] {
                        return ReadCase("6\n" + RectCells(0, 0, 6, 6) + "\n126 +\n").Puzzle;
                    },
                    AidBudget, zksolve::TBoundedSolve::bsCannotTell},
        TBoundedRow{"FourByFourSumBlockOfACyclicSquare9", [] { return CyclicWithASumBlock(4, 4); }, AidBudget,
                    zksolve::TBoundedSolve::bsCannotTell},
        // Counting the candidates alone of a product over the whole board takes minutes:
        // the count keeps to the meter (a tenth of the aids' budget, some 0.7 s).
        TBoundedRow{"WholeBoardProductCage9",
                    [] {
                        return ReadCase("9\n" + RectCells(0, 0, 9, 9) + "\n1073741824 x\n").Puzzle;
                    },
                    AidBudget / 10, zksolve::TBoundedSolve::bsCannotTell},
        TBoundedRow{"SevenBySevenProductBlock9", [] { return CyclicWithABlock(7, 7, 'x'); }, AidBudget / 10,
                    zksolve::TBoundedSolve::bsCannotTell}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A count of a cage's candidates that the meter cuts short spends the meter, as a search
// would: the meter says the work ran out, not that the cage is past the limit.
TEST(BoundedSolve, ACountCutShortSpendsTheMeter) {
    const std::vector<TPuzzle> Puzzles = {ReadCase("9\n" + RectCells(0, 0, 9, 9) + "\n1073741824 x\n").Puzzle,
                                          CyclicWithABlock(7, 7, 'x'), CyclicWithABlock(6, 6, 'x')};
    for (const TPuzzle& P : Puzzles) {
        SCOPED_TRACE(P.Cages.front().Cells.size());
        const int64_t Budget = 100'000;
        int64_t Used = 0;
        EXPECT_EQ(SolveWithin(P, TWorkBudget(Budget), &Used).Verdict, zksolve::TBoundedSolve::bsCannotTell);
        EXPECT_GT(Used, Budget);
        EXPECT_LT(Used, Budget + UnmeteredCandidateWork) << "stopped as soon as it was spent";
    }
}

// The work of building every cage's lists, as the meter is charged for it.
int64_t CandidateWork(const TPuzzle& Given) {
    TPuzzle P = Given;
    TCandidateScratch Scratch;
    int64_t Work = 0;
    for (TCagerec& Cage : P.Cages) {
        zksolve::BuildCandidates(Cage, P.Size, Scratch);
        Work += std::max<int64_t>(LastCandidateWork(), 1);
    }
    return Work;
}

// A meter that covers the lists but hardly any search: the search's steps must be what
// runs it out, or a long search would run on unmetered.
TEST(BoundedSolve, TheSearchsStepsSpendTheMeter) {
    for (const char* Name : {"hard9x9.txt", "medium6x6.txt"}) {
        SCOPED_TRACE(Name);
        const TPuzzle P = ReadFixture(std::string(ZELKAN_CASES) + "/" + Name);
        const int64_t Lists = CandidateWork(P);
        EXPECT_EQ(SolveWithin(P, TWorkBudget(Lists + 3)).Verdict, zksolve::TBoundedSolve::bsCannotTell);
        int64_t Used = 0;
        EXPECT_EQ(SolveWithin(P, TWorkBudget(AidBudget), &Used).Verdict, zksolve::TBoundedSolve::bsSolved);
        EXPECT_GT(Used, Lists) << "the search spent steps of its own";
    }
}

// With a meter of no bound the solve is "Solve it" itself, on the generator's puzzles and on
// the same puzzles spoilt so that they have no solution or several.
TEST(BoundedSolve, WithoutABoundAnswersAsSolveOnGeneratedPuzzles) {
    std::vector<TGeneratedCase> Cases;
    for (uint64_t Seed = 1; Seed <= 6; ++Seed) {
        const TGeneratedCase G = GeneratedCase(Seed % 2 ? 9 : 7, static_cast<int32_t>(1 + Seed % 4), Seed);
        Cases.push_back(G);
        for (const TSpoil How : {spCellListMoved, spCellMoved, spCagesMerged}) {
            TGeneratedCase S = SpoiltCase(G, How, Seed);
            if (!S.Cages.empty()) Cases.push_back(std::move(S));
        }
    }
    for (const TGeneratedCase& G : Cases) {
        SCOPED_TRACE(G.Name);
        const TPuzzle P{G.N, G.Cages};
        const zksolve::TSolveResult Window = SolveAsTheWindowDoes(P);
        const zksolve::TBoundedSolve R = SolveWithin(P, TWorkBudget());
        ASSERT_EQ(R.Verdict,
                  Window.Solved ? zksolve::TBoundedSolve::bsSolved : zksolve::TBoundedSolve::bsNoSolution);
        if (Window.Solved) {
            EXPECT_EQ(BoardRows(R.Board), BoardRows(Window.Board));
        }
    }
}

}  // namespace
