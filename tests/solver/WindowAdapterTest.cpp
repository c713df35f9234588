// The window's solver methods are adapters: what "Solve it" writes into the memo, or into
// the sink set in its place, is what the solver on the window's puzzle writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/Solver.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

class TLines final : public TTraceSink {
public:
    Strings All;
    void Take(std::vector<std::string>& Lines) override { All.insert(All.end(), Lines.begin(), Lines.end()); }
    size_t BatchSize() const override { return 1000; }
};

struct TCase {
    const char* File;
    int64_t Limit;  // the trace bound; 0: none
};

class TAdapterTest : public ::testing::TestWithParam<TCase> {};

TEST_P(TAdapterTest, SolveItWritesWhatTheSolverWrites) {
    const TCase C = GetParam();
    TWindowFixture W;
    W.F().LoadCaseFile(C.File);
    ASSERT_TRUE(W.Messages().empty());
    const TPuzzle Loaded = W.F().Puzzle;

    // The solver alone, on a copy of the window's puzzle.
    TPuzzle Alone = Loaded;
    TCandidateScratch Scratch;
    TTraceLog Log;
    Log.Limit = C.Limit;
    TLines Expected;
    const zksolve::TSolveResult R = zksolve::Solve(Alone, Scratch, Log, &Expected);
    Expected.All.push_back(R.Solved ? "Solved" : "Not solved, check puzzle definition");

    W.F().Verbosebox.SetChecked(true);
    W.F().TraceLog.Limit = C.Limit;
    // (A cage past the candidate limit ends the solve before the memo is cleared.)
    W.F().Memo2.Clear();
    W.F().SolveBtn.Click();
    EXPECT_EQ(W.F().CandidateLimitHit, R.TooManyCandidates);
    EXPECT_EQ(W.F().Memo2.Lines.Items_(), Expected.All);
    EXPECT_EQ(W.F().LastSearchSteps, R.SearchSteps);
    EXPECT_EQ(W.F().LastCandidateCount, R.CandidateCount);
    // The candidates stay in the window's cells, as the solver built them.
    for (size_t K = 0; K < Alone.Cages.size(); ++K)
        for (size_t J = 0; J < Alone.Cages[K].Cells.size(); ++J)
            ASSERT_EQ(W.F().Cages[K].Cells[J].Candidates, Alone.Cages[K].Cells[J].Candidates) << K << " " << J;

    // With a sink in the memo's place the lines go there, and the memo keeps the result.
    TLines Streamed;
    W.F().TraceOut = &Streamed;
    W.F().Memo2.Clear();
    W.F().SolveBtn.Click();
    W.F().TraceOut = nullptr;
    EXPECT_EQ(W.F().Memo2.Lines.Items_(), Strings{Expected.All.back()});
    Expected.All.pop_back();
    EXPECT_EQ(Streamed.All, Expected.All);
}

INSTANTIATE_TEST_SUITE_P(Cases, TAdapterTest,
                         ::testing::Values(TCase{ZELKAN_FIXTURES "/example4.txt", 0},
                                           TCase{ZELKAN_FIXTURES "/whole-board6.txt", 0},
                                           TCase{ZELKAN_FIXTURES "/spoilt-cell-moved.txt", 5000},
                                           TCase{ZELKAN_BENCH_CASES "/public9x9-1.txt", 20000}));

// The single-step methods write into the memo as the solver's step does.
TEST(WindowAdapter, TraceStepAndSearchCagesWriteTheMemo) {
    TWindowFixture W;
    W.F().LoadCaseFile(ZELKAN_FIXTURES "/example4.txt");
    for (TCagerec& Cage : W.F().Cages) W.F().BuildCandidates(Cage);
    TBoardArray Board = EmptyBoard(W.F().BoardSize);
    BoardAt(Board, 1, 2) = 3;

    TTraceLog Log;
    TLines Expected;
    Log.Begin(Expected);
    zksolve::TraceStep(Log, W.F().Puzzle, "Entered: ", true, 1, 0, Board);
    Log.End();

    W.F().Memo2.Clear();
    W.F().TraceStep("Entered: ", true, 1, 0, Board);
    EXPECT_TRUE(W.F().Memo2.Lines.Items_().empty()) << "untraced, nothing is written";
    W.F().Verbosebox.SetChecked(true);
    W.F().TraceStep("Entered: ", true, 1, 0, Board);
    EXPECT_EQ(W.F().Memo2.Lines.Items_(), Expected.All);

    TBoardArray Mine = EmptyBoard(W.F().BoardSize), Theirs = Mine;
    TLines Traced;
    Log.Begin(Traced);
    int64_t Steps = 0;
    const bool Found = zksolve::SearchCages(W.F().Puzzle, Theirs, 0, 0, &Log, Steps);
    Log.End();
    W.F().Memo2.Clear();
    EXPECT_EQ(W.F().SearchCages(Mine, 0, 0), Found);
    EXPECT_EQ(Mine, Theirs);
    EXPECT_EQ(W.F().LastSearchSteps, Steps);
    EXPECT_EQ(W.F().Memo2.Lines.Items_(), Traced.All);
}

}  // namespace
