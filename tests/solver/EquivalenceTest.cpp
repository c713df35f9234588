// The window's solver against the plain algorithm on generated puzzles: random Latin
// squares of sizes 4 to 9 cut into random connected cages, cages and cells in random
// orders, some with a wrong target (often no solution), some with a cell in two cages,
// a cage left out or a cell listed twice. The candidate lists, the answers, the boards
// found and, where the trace stays short, every trace line must be the same.
//
// ZELKAN_SOLVER_PUZZLES sets how many puzzles are made (default 3000).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GeneratedCases.h"
#include "PuzzleMaker.h"
#include "Reference.h"
#include "SolverTestUtil.h"
#include "solver/SearchTools.h"
#include "solver/SubtreeOracle.h"
#include "support/TestSupport.h"

namespace {

int PuzzleCount() {
    const char* Knob = std::getenv("ZELKAN_SOLVER_PUZZLES");
    return Knob ? std::atoi(Knob) : 3000;
}

enum TVariant { vaPlain, vaWrongTarget, vaSharedCell, vaCageLeftOut, vaCellTwice };

TVariant VariantOf(int I) {
    switch (I % 10) {
        case 6:
            return vaWrongTarget;
        case 7:
            return vaSharedCell;
        case 8:
            return vaCageLeftOut;
        case 9:
            return vaCellTwice;
        default:
            return vaPlain;
    }
}

TMadePuzzle Make(int I, TVariant V) {
    std::mt19937_64 Rng(0x5eed0000u + static_cast<uint64_t>(I));
    TPuzzleShape Shape;
    Shape.N = 4 + I % 6;
    // The plain walk costs N^R per spread cage, and the plain search on large boards grows
    // fast; more small cages keep most puzzles within the plain algorithm's reach.
    Shape.MaxCage = Shape.N <= 6 ? 6 : 5;
    if (Shape.N == 6) Shape.SizeWeights = {3, 8, 5, 2, 1, 1};
    if (Shape.N >= 7) Shape.SizeWeights = {8, 8, 2, 1, 1, 0};
    TMadePuzzle P = MakePuzzle(Shape, Rng);
    // Two in three of the larger puzzles list their cages from the top left, as case files
    // usually do, which the plain order handles far better than a random order.
    if (Shape.N >= 6 && I % 3 != 0) {
        auto Corner = [](const TCagerec& C) {
            int Best = 1 << 20;
            for (const TCellrec& X : C.Cells) Best = std::min(Best, X.Row * 16 + X.Col);
            return Best;
        };
        std::stable_sort(P.Cages.begin(), P.Cages.end(),
                         [&](const TCagerec& A, const TCagerec& B) { return Corner(A) < Corner(B); });
    }
    std::uniform_int_distribution<size_t> AnyCage(0, P.Cages.size() - 1);
    TCagerec& Victim = P.Cages[AnyCage(Rng)];
    switch (V) {
        case vaWrongTarget:
            Victim.Target += 1;
            break;
        case vaSharedCell: {
            // A neighbour of the cage's first cell that belongs to another cage joins it too.
            const TCellrec First = Victim.Cells[0];
            for (const TCagerec& Other : P.Cages) {
                if (&Other == &Victim) continue;
                for (const TCellrec& Cell : Other.Cells)
                    if (std::abs(Cell.Col - First.Col) + std::abs(Cell.Row - First.Row) == 1) {
                        Victim.Cells.push_back(Cell);
                        Victim.Target =
                            TargetOf(Victim.Op == '-' || Victim.Op == '/' ? '+' : Victim.Op, Victim, P.Square);
                        if (Victim.Op == '-' || Victim.Op == '/' || Victim.Op == '=') Victim.Op = '+';
                        goto Shared;
                    }
            }
        Shared:
            break;
        }
        case vaCageLeftOut:
            P.Cages.erase(P.Cages.begin() + (&Victim - P.Cages.data()));
            break;
        case vaCellTwice:
            if (Victim.Op != '-' && Victim.Op != '/' && Victim.Op != '=') Victim.Cells.push_back(Victim.Cells[0]);
            break;
        case vaPlain:
            break;
    }
    return P;
}

TEST(Equivalence, GeneratedPuzzlesGiveTheSameListsAnswersAndTraces) {
    // The plain algorithm's budget per puzzle; beyond it only the lists are compared.
    constexpr int64_t SearchBudget = 20000, TraceBudget = 500;
    bool SawSolved = false, SawUnsolved = false, SawSeveral = false, SawTrace = false, SawLiteral = false;
    const int Count = PuzzleCount();
    TWindowFixture W;
    TForm1& F = W.F();
    for (int I = 0; I < Count; ++I) {
        const TVariant V = VariantOf(I);
        const TMadePuzzle P = Make(I, V);
        SCOPED_TRACE("puzzle " + std::to_string(I) + "\n" + CaseText(P, ""));
        F.Verbosebox.SetChecked(false);
        F.BoardSize = P.N;
        F.Cages = P.Cages;
        std::vector<TCagerec> Plain = P.Cages;
        for (size_t C = 0; C < Plain.size(); ++C) {
            F.BuildCandidates(F.Cages[C]);
            bool Overflow = false;
            ref::BuildCandidates(Plain[C], P.N, Overflow);
            ASSERT_EQ(CellLists(F.Cages[C]), CellLists(Plain[C])) << "cage " << C;
        }

        TBoardArray RefBoard = EmptyBoard(P.N);
        const ref::TSearchResult R = ref::Search(Plain, P.N, RefBoard, nullptr, SearchBudget);
        if (!R.Finished) continue;

        TBoardArray Fast = EmptyBoard(P.N);
        ASSERT_EQ(F.SearchCages(Fast, 0, 0), R.Solved);
        if (R.Solved) {
            ASSERT_EQ(Fast, RefBoard);
        }
        TBoardArray Unpruned = EmptyBoard(P.N);
        int64_t Steps = 0;
        ASSERT_EQ(SearchWithoutPruning(F.Puzzle, Unpruned, &Steps), R.Solved);
        ASSERT_EQ(Steps, R.Steps);
        if (R.Solved) {
            ASSERT_EQ(Unpruned, RefBoard);
        }
        SawSolved |= R.Solved;
        SawUnsolved |= !R.Solved;
        SawLiteral |= V == vaSharedCell || V == vaCellTwice;

        if (V == vaPlain || V == vaWrongTarget) {
            TBoardArray First;
            const int64_t Solutions = CountSearchSolutions(F.Puzzle, 2, &First);
            ASSERT_EQ(Solutions > 0, R.Solved);
            if (R.Solved) {
                ASSERT_EQ(First, RefBoard);
            }
            SawSeveral |= Solutions > 1;
        }

        if (R.Steps <= TraceBudget) {
            std::vector<std::string> Expected;
            TBoardArray TraceBoard = EmptyBoard(P.N);
            ref::Search(Plain, P.N, TraceBoard, &Expected);
            F.Memo2.Clear();
            F.Verbosebox.SetChecked(true);
            TBoardArray Traced = EmptyBoard(P.N);
            ASSERT_EQ(F.SearchCages(Traced, 0, 0), R.Solved);
            ASSERT_EQ(F.Memo2.Lines.Items_(), Expected);
            ASSERT_EQ(F.LastSearchSteps, R.Steps);
            SawTrace = true;
        }
    }
    // The puzzles must have shown each kind of outcome.
    EXPECT_TRUE(SawSolved);
    EXPECT_TRUE(SawUnsolved);
    EXPECT_TRUE(SawSeveral);
    EXPECT_TRUE(SawTrace);
    EXPECT_TRUE(SawLiteral);
}

// Puzzles of our own generator, spoilt ones (mostly without a solution) and ones with
// several solutions: the oracle, and the window's untraced search that hands long searches
// to it, must find the plain order's first solution, or none where it finds none.
TEST(Equivalence, OracleFindsThePlainOrdersFirstSolutionOnGeneratedPuzzles) {
    constexpr int64_t Budget = 2'000'000;
    bool SawSolved = false, SawUnsolved = false, SawSeveral = false;
    TWindowFixture W;
    TForm1& F = W.F();
    F.Verbosebox.SetChecked(false);
    for (int32_t N : {6, 7, 8}) {
        for (uint64_t Seed = 1; Seed <= 6; ++Seed) {
            const TGeneratedCase P = GeneratedCase(N, Seed % 2 ? 4 : 3, Seed);
            std::vector<TGeneratedCase> Cases = {P};
            for (TSpoil How : {spCellListMoved, spCellMoved, spCagesMerged}) Cases.push_back(SpoiltCase(P, How, Seed));
            for (const TGeneratedCase& C : Cases) {
                if (C.Cages.empty()) continue;
                SCOPED_TRACE(C.Name);
                W.Face.Clear();
                F.BoardSize = N;
                F.Cages = C.Cages;
                for (TCagerec& Cage : F.Cages) F.BuildCandidates(Cage);
                TBoardArray RefBoard = EmptyBoard(N);
                const ref::TSearchResult R = ref::Search(F.Cages, N, RefBoard, nullptr, Budget);
                if (!R.Finished) continue;

                const std::unique_ptr<TSubtreeOracle> Oracle = TSubtreeOracle::For(F.Puzzle);
                ASSERT_TRUE(Oracle);
                std::vector<int32_t> Chosen;
                int64_t Steps = 0;
                ASSERT_EQ(Oracle->FirstSolution(Chosen, Steps), R.Solved ? TAnswer::Yes : TAnswer::No);
                TBoardArray Found = EmptyBoard(N);
                if (R.Solved) {
                    Oracle->Place(Chosen, Found);
                    ASSERT_EQ(Found, RefBoard);
                }
                // A count cut short by its budget answers nothing rather than something wrong.
                std::vector<int32_t> Cut;
                const TAnswer Short = Oracle->FirstSolution(Cut, Steps, 2);
                ASSERT_NE(Short, R.Solved ? TAnswer::No : TAnswer::Yes);
                if (Short == TAnswer::Yes) {
                    ASSERT_EQ(Cut, Chosen);
                }
                TBoardArray Fast = EmptyBoard(N);
                ASSERT_EQ(F.SearchCages(Fast, 0, 0), R.Solved);
                if (R.Solved) {
                    ASSERT_EQ(Fast, RefBoard);
                }
                SawSolved |= R.Solved;
                SawUnsolved |= !R.Solved;
                SawSeveral |= CountSearchSolutions(F.Puzzle, 2) > 1;
            }
        }
    }
    EXPECT_TRUE(SawSolved);
    EXPECT_TRUE(SawUnsolved);
    EXPECT_TRUE(SawSeveral);
}

}  // namespace
