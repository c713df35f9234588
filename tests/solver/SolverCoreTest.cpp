// The solver on a puzzle alone. This program links the solver and no window library: a
// solver that reached the window would not link here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/Puzzle.h"
#include "solver/Solver.h"
#include "solver/SolverLimits.h"

namespace {

using Strings = std::vector<std::string>;

// The order of the cells matters: candidate tuples list their values in it, and the trace names a
// cage by its first cell. Columns and rows count from zero here.
TCagerec Cage(std::vector<std::pair<int, int>> Cells, int32_t Target, char Op) {
    TCagerec C;
    for (auto [Col, Row] : Cells) {
        TCellrec Cell;
        Cell.Col = Col;
        Cell.Row = Row;
        C.Cells.push_back(Cell);
    }
    C.Target = Target;
    C.Op = Op;
    return C;
}

// A 4 x 4 puzzle with every operator, cells given zero-based (column, row).
TPuzzle Small() {
    // More than one board solves this puzzle. Between a top row of 1234 and a bottom row of 4321,
    // the middle rows can be 2143 and 3412, or 3142 and 2413. Tests therefore check a board
    // against the rules, or compare two solves with each other.
    TPuzzle P;
    P.Size = 4;
    // Seven pairs and two single cells cover the 16 cells once each. The tests rely on cage
    // positions: cage 0 for its candidates, cage 7 as the one replaced, cage 8 as the end of the
    // trace.
    P.Cages = {Cage({{0, 0}, {1, 0}}, 3, '+'),  Cage({{2, 0}, {3, 0}}, 12, 'x'), Cage({{0, 1}, {0, 2}}, 1, '-'),
               Cage({{1, 1}, {2, 1}}, 4, '/'),  Cage({{3, 1}, {3, 2}}, 1, '-'),  Cage({{1, 2}, {2, 2}}, 5, '+'),
               Cage({{0, 3}, {1, 3}}, 12, 'x'), Cage({{2, 3}}, 2, '='),          Cage({{3, 3}}, 1, '=')};
    return P;
}

// Collects what a solve writes.
class TLines final : public TTraceSink {
public:
    Strings All;
    // Appends, so lines spread over several calls stay in order.
    void Take(std::vector<std::string>& Lines) override { All.insert(All.end(), Lines.begin(), Lines.end()); }
    size_t BatchSize() const override { return 3; }
};

// The board is a Latin square and every cage meets its target.
void ExpectSolution(const TPuzzle& P, const TBoardArray& B) {
    const int N = P.Size;
    for (int I = 0; I < N; ++I) {
        std::set<int> Row, Col;
        for (int J = 0; J < N; ++J) {
            Row.insert(BoardAt(B, J, I));
            Col.insert(BoardAt(B, I, J));
        }
        // Four reads can only give this set if no value repeats, and a cell left at 0 fails too.
        // The expected sets are written out for a size of 4.
        EXPECT_EQ(Row, (std::set<int>{1, 2, 3, 4})) << "row " << I;
        EXPECT_EQ(Col, (std::set<int>{1, 2, 3, 4})) << "column " << I;
    }
    for (const TCagerec& C : P.Cages) {
        std::vector<int> V;
        for (const TCellrec& Cell : C.Cells) V.push_back(BoardAt(B, Cell.Col, Cell.Row));
        int Sum = 0, Product = 1;
        for (int X : V) Sum += X, Product *= X;
        switch (C.Op) {
            case '+': EXPECT_EQ(Sum, C.Target); break;
            case 'x': EXPECT_EQ(Product, C.Target); break;
            case '-': EXPECT_EQ(std::abs(V[0] - V[1]), C.Target); break;
            // Multiplying avoids the rounding of integer division: 4 and 3 would pass for target 1
            // as 4 / 3, but 4 is not 1 * 3. Like the minus case, this reads exactly two values.
            case '/': EXPECT_EQ(std::max(V[0], V[1]), C.Target * std::min(V[0], V[1])); break;
            default: EXPECT_EQ(V[0], C.Target); break;
        }
    }
}

TEST(SolverOnAPuzzle, SolvesAndKeepsTheCandidatesInTheCells) {
    TPuzzle P = Small();
    TCandidateScratch Scratch;
    TTraceLog Log;
    const zksolve::TSolveResult R = zksolve::Solve(P, Scratch, Log, nullptr);
    ASSERT_TRUE(R.Solved);
    EXPECT_FALSE(R.TooManyCandidates);
    ExpectSolution(P, R.Board);
    // "3 +" on two cells of one row: (1,2) and (2,1), in that order.
    EXPECT_EQ(P.Cages[0].Cells[0].Candidates, (std::vector<uint8_t>{1, 2}));
    // Candidate K is read across the cells at index K: index 0 gives 1 and 2, index 1 gives 2 and
    // 1.
    EXPECT_EQ(P.Cages[0].Cells[1].Candidates, (std::vector<uint8_t>{2, 1}));
    int64_t Total = 0;
    // Each cell of a cage holds one value per candidate, so the first cell's list length is the
    // cage's count. Cage 0 adds 2.
    for (const TCagerec& C : P.Cages) Total += static_cast<int64_t>(C.Cells[0].Candidates.size());
    EXPECT_EQ(R.CandidateCount, Total);
    EXPECT_GT(R.SearchSteps, 0);
}

TEST(SolverOnAPuzzle, TracedSolveListsThenTracesAndFindsTheSameBoard) {
    // Solving writes candidates into the puzzle, so each run gets its own copy.
    TPuzzle Plain = Small(), Traced = Small();
    TCandidateScratch Scratch;
    TTraceLog Log;
    const zksolve::TSolveResult Quiet = zksolve::Solve(Plain, Scratch, Log, nullptr);
    TLines Out;
    bool Cleared = false;
    const zksolve::TSolveResult Loud = zksolve::Solve(Traced, Scratch, Log, &Out, [&] {
        EXPECT_TRUE(Out.All.empty()) << "the hook runs before the first line";
        Cleared = true;
    });
    EXPECT_TRUE(Cleared);
    ASSERT_TRUE(Loud.Solved);
    EXPECT_EQ(Loud.Board, Quiet.Board);
    EXPECT_FALSE(Log.Active()) << "the solve hands over what waits and ends the log it began";
    ASSERT_GE(Out.All.size(), 10u);
    EXPECT_EQ(Strings(Out.All.begin(), Out.All.begin() + 4),
              (Strings{"Cage at (0,0) operation +, Target 3", "Candidates:", "1,2", "2,1"}));
    // After the listing, the first step: cage 0, candidate 0, on a board of zeros.
    size_t First = 0;
    while (First < Out.All.size() && Out.All[First].rfind("Entered: ", 0) != 0) ++First;
    // Stops here if no step was traced, and makes sure the seven lines compared next exist.
    ASSERT_LT(First + 6, Out.All.size());
    EXPECT_EQ(Strings(Out.All.begin() + static_cast<long>(First), Out.All.begin() + static_cast<long>(First) + 7),
              (Strings{"Entered:  Cage #: 0, Candidate #: 0", "Candidate:  1 2", "Board at entry time", "0000",
                       "0000", "0000", "0000"}));
    // It ends with the entry of the last cage's fit: its head line and its value.
    EXPECT_EQ(Out.All[Out.All.size() - 2], "Fit OK for Cage #: 8, Candidate #: 0");
    // Cage 8 is the single cell with target 1, so its one candidate is the value 1.
    EXPECT_EQ(Out.All.back(), "Candidate:  1");
}

TEST(SolverOnAPuzzle, TheTraceBoundStopsTheLinesButNotTheSolve) {
    for (const int64_t Limit : {int64_t{1}, int64_t{7}, int64_t{40}}) {
        TPuzzle P = Small(), Q = Small();
        TCandidateScratch Scratch;
        TTraceLog Log;
        const zksolve::TSolveResult Quiet = zksolve::Solve(Q, Scratch, Log, nullptr);
        Log.Limit = Limit;
        TLines Out;
        const zksolve::TSolveResult R = zksolve::Solve(P, Scratch, Log, &Out);
        ASSERT_TRUE(R.Solved) << Limit;
        EXPECT_EQ(R.Board, Quiet.Board) << Limit;
        // The stop line comes on top of the bound: a limit of 7 leaves 8 lines.
        ASSERT_EQ(Out.All.size(), static_cast<size_t>(Limit) + 1) << Limit;
        EXPECT_EQ(Out.All.back(), "Trace stopped after " + std::to_string(Limit) + " lines");
    }
}

TEST(SolverOnAPuzzle, CageWithoutCandidatesFailsTheSearch) {
    struct TRow {
        const char* Name;
        TCagerec Broken;
    };
    // Each row gives cage 7 a different reason to have no candidates. The three-cell cage also
    // overlaps cages 4 and 8, so a failed solve alone would not prove the point; the check for an
    // empty candidate list does.
    const TRow Rows[] = {
        {"target out of reach", Cage({{2, 3}}, 7, '=')},
        {"minus over three cells", Cage({{2, 3}, {3, 3}, {3, 2}}, 1, '-')},
        {"no operator", Cage({{2, 3}}, 2, '?')},
    };
    for (const TRow& Row : Rows) {
        TPuzzle P = Small();
        P.Cages[7] = Row.Broken;
        TCandidateScratch Scratch;
        TTraceLog Log;
        const zksolve::TSolveResult R = zksolve::Solve(P, Scratch, Log, nullptr);
        EXPECT_FALSE(R.Solved) << Row.Name;
        EXPECT_TRUE(P.Cages[7].Cells[0].Candidates.empty()) << Row.Name;
    }
}

TEST(SolverOnAPuzzle, CellChecksOfTheCandidates) {
    const TCagerec Line = Cage({{0, 0}, {1, 0}, {2, 0}}, 6, '+');
    const TCagerec Bent = Cage({{0, 0}, {1, 0}, {1, 1}}, 6, '+');
    EXPECT_FALSE(zksolve::NotOnOneLine(Line));
    EXPECT_TRUE(zksolve::NotOnOneLine(Bent));
    // A single cell counts as lying on one line.
    EXPECT_FALSE(zksolve::NotOnOneLine(Cage({{3, 3}}, 1, '=')));

    TCagerec Built = Bent;
    TCandidateScratch Scratch;
    // Ten triples of 1 to 4 add up to 6. Neighbours in a line must differ, which rules out
    // (2,2,2), (1,1,4) and (4,1,1).
    const int64_t Count = zksolve::BuildCandidates(Built, 4, Scratch);
    ASSERT_GT(Count, 0);
    ASSERT_EQ(static_cast<int64_t>(Built.Cells[0].Candidates.size()), Count);
    for (int32_t K = 0; K < Count; ++K) {
        const size_t I = static_cast<size_t>(K);
        const int A = Built.Cells[0].Candidates[I], B = Built.Cells[1].Candidates[I], C = Built.Cells[2].Candidates[I];
        EXPECT_EQ(A + B + C, 6);
        // The first two share a row, the last two a column: a listed candidate repeats in neither.
        EXPECT_NE(A, B);
        EXPECT_NE(B, C);
        EXPECT_TRUE(zksolve::CandidateFitsCage(Built, K));
    }
    // (1,4,1) repeats a value only across the diagonal of the bend: listed.
    bool Diagonal = false;
    for (int32_t K = 0; K < Count; ++K) {
        const size_t I = static_cast<size_t>(K);
        Diagonal |= Built.Cells[0].Candidates[I] == 1 && Built.Cells[1].Candidates[I] == 4 &&
                    Built.Cells[2].Candidates[I] == 1;
    }
    EXPECT_TRUE(Diagonal);
    // Valid indices run from 0 to Count - 1. One past the end and -1 must both be answered with
    // false.
    EXPECT_FALSE(zksolve::CandidateFitsCage(Built, static_cast<int32_t>(Count)));
    EXPECT_FALSE(zksolve::CandidateFitsCage(Built, -1));
}

}  // namespace
