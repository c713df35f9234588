#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Reference.h"
#include "GeneratedCases.h"
#include "SolverTestUtil.h"
#include "solver/SearchTools.h"
#include "solver/SubtreeOracle.h"
#include "platform/headless/HeadlessFace.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

const Strings ZeroBoard = {"Board at entry time", "0000", "0000", "0000", "0000"};

Strings Join(std::initializer_list<Strings> Parts) {
    Strings Out;
    for (const Strings& P : Parts) Out.insert(Out.end(), P.begin(), P.end());
    return Out;
}

struct TTraceCase {
    const char* Name;
    std::vector<TCagerec> Cages;
    bool Solved;
    Strings Trace;
    Strings Board;  // rows after the search
};

class TinyTrace : public ::testing::TestWithParam<TTraceCase> {
protected:
    // Builds the candidates and searches a fresh 4 x 4 board, traced or not; the memo holds
    // one line beforehand.
    bool Run(TWindowFixture& W, bool Traced, TBoardArray& Board) {
        W.F().BoardSize = 4;
        W.F().Cages = GetParam().Cages;
        for (TCagerec& Cage : W.F().Cages) W.F().BuildCandidates(Cage);
        W.F().Memo2.Clear();
        W.F().Memo2.Lines.Add("before");
        W.F().Verbosebox.SetChecked(Traced);
        W.F().ErrLbl.SetVisible(true);
        Board = EmptyBoard(4);
        return W.F().SearchCages(Board, 0, 0);
    }
};

TEST_P(TinyTrace, EveryLineOfTheTrace) {
    const TTraceCase& C = GetParam();
    TWindowFixture W;
    TBoardArray Board;
    EXPECT_EQ(Run(W, true, Board), C.Solved);
    EXPECT_EQ(W.F().Memo2.Lines.Items_(), Join({{"before"}, C.Trace}));
    EXPECT_EQ(BoardRows(Board), C.Board);
    EXPECT_FALSE(W.F().ErrLbl.Visible());
    int64_t Entered = 0;
    for (const std::string& L : C.Trace) Entered += L.rfind("Entered: ", 0) == 0;
    EXPECT_EQ(W.F().LastSearchSteps, Entered);
}

TEST_P(TinyTrace, UntracedTheSameAnswerAndNoLine) {
    const TTraceCase& C = GetParam();
    TWindowFixture W;
    TBoardArray Board;
    EXPECT_EQ(Run(W, false, Board), C.Solved);
    EXPECT_EQ(W.F().Memo2.Lines.Items_(), Strings{"before"});
    if (C.Solved) {
        EXPECT_EQ(BoardRows(Board), C.Board);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TinyTrace,
    ::testing::Values(
        // The second cage's first candidate repeats the 1 of the first cage in the top row.
        TTraceCase{"SolvedAfterOneRepeat",
                   {MakeCage({{0, 0}, {1, 0}}, '-', 3), MakeCage({{2, 0}, {2, 1}}, '+', 3), MakeCage({{3, 0}}, '=', 3)},
                   true,
                   Join({{"Entered:  Cage #: 0, Candidate #: 0", "Candidate:  1 4"},
                         ZeroBoard,
                         {"Fit OK for Cage #: 0, Candidate #: 0", "Candidate:  1 4"},
                         {"Entered:  Cage #: 1, Candidate #: 0", "Candidate:  1 2"},
                         {"Board at entry time", "1400", "0000", "0000", "0000"},
                         {"Dups, undo Cage #: 1, Candidate #: 0", "Candidate:  1 2"},
                         {"Entered:  Cage #: 1, Candidate #: 1", "Candidate:  2 1"},
                         {"Board at entry time", "1400", "0000", "0000", "0000"},
                         {"Fit OK for Cage #: 1, Candidate #: 1", "Candidate:  2 1"},
                         {"Entered:  Cage #: 2, Candidate #: 0", "Candidate:  3"},
                         {"Board at entry time", "1420", "0010", "0000", "0000"},
                         {"Fit OK for Cage #: 2, Candidate #: 0", "Candidate:  3"}}),
                   {"1423", "0010", "0000", "0000"}},
        // Both undo entries on a last candidate, then no further entry.
        TTraceCase{"FailsOnLastCandidates",
                   {MakeCage({{0, 0}}, '=', 1), MakeCage({{1, 0}}, '=', 1), MakeCage({{2, 2}}, '=', 2)},
                   false,
                   Join({{"Entered:  Cage #: 0, Candidate #: 0", "Candidate:  1"},
                         ZeroBoard,
                         {"Fit OK for Cage #: 0, Candidate #: 0", "Candidate:  1"},
                         {"Entered:  Cage #: 1, Candidate #: 0", "Candidate:  1"},
                         {"Board at entry time", "1000", "0000", "0000", "0000"},
                         {"Dups, undo Cage #: 1, Candidate #: 0", "Candidate:  1"},
                         {"Next cage failed, try another candidate  Cage #: 0, Candidate #: 0", "Candidate:  1"}}),
                   {"0000", "0000", "0000", "0000"}},
        // A cage without candidates is entered with no values and fails.
        TTraceCase{"CageWithoutCandidates",
                   {MakeCage({{0, 0}}, '=', 2), MakeCage({{1, 1}, {2, 1}}, '+', 99)},
                   false,
                   Join({{"Entered:  Cage #: 0, Candidate #: 0", "Candidate:  2"},
                         ZeroBoard,
                         {"Fit OK for Cage #: 0, Candidate #: 0", "Candidate:  2"},
                         {"Entered:  Cage #: 1, Candidate #: 0", "Candidate: "},
                         {"Board at entry time", "2000", "0000", "0000", "0000"},
                         {"Next cage failed, try another candidate  Cage #: 0, Candidate #: 0", "Candidate:  2"}}),
                   {"0000", "0000", "0000", "0000"}},
        TTraceCase{"CageWithoutCells",
                   {MakeCage({}, '+', 5)},
                   false,
                   Join({{"Entered:  Cage #: 0, Candidate #: 0", "Candidate: "}, ZeroBoard}),
                   {"0000", "0000", "0000", "0000"}},
        // Two 1s in different rows and columns of different cages fit.
        TTraceCase{"RepeatAcrossLinesFits",
                   {MakeCage({{0, 0}}, '=', 1), MakeCage({{1, 1}}, '=', 1)},
                   true,
                   Join({{"Entered:  Cage #: 0, Candidate #: 0", "Candidate:  1"},
                         ZeroBoard,
                         {"Fit OK for Cage #: 0, Candidate #: 0", "Candidate:  1"},
                         {"Entered:  Cage #: 1, Candidate #: 0", "Candidate:  1"},
                         {"Board at entry time", "1000", "0000", "0000", "0000"},
                         {"Fit OK for Cage #: 1, Candidate #: 0", "Candidate:  1"}}),
                   {"1000", "0100", "0000", "0000"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Search, NoCagesAnswersTrueWithoutATrace) {
    TWindowFixture W;
    W.F().Verbosebox.SetChecked(true);
    W.F().ErrLbl.SetVisible(true);
    const size_t Before = W.F().Memo2.Lines.Items_().size();
    TBoardArray Board;
    EXPECT_TRUE(W.F().SearchCages(Board, 0, 0));
    EXPECT_EQ(W.F().Memo2.Lines.Items_().size(), Before);
    EXPECT_FALSE(W.F().ErrLbl.Visible());
}

// A first cage with thousands of candidates, each of which fits and then fails two cages
// later: the trace must match the nested steps of the plain algorithm entry for entry,
// while the search itself nests one level per cage.
TEST(Search, ThousandsOfCandidatesTracedLikeThePlainAlgorithm) {
    TWindowFixture W;
    W.F().BoardSize = 6;
    W.F().Cages = {MakeCage({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, '+', 21), MakeCage({{5, 5}}, '=', 1),
                   MakeCage({{4, 5}}, '=', 1)};
    for (TCagerec& Cage : W.F().Cages) W.F().BuildCandidates(Cage);
    const int64_t Many = static_cast<int64_t>(W.F().Cages[0].Cells[0].Candidates.size());
    ASSERT_GT(Many, 1000);

    std::vector<std::string> Expected;
    TBoardArray RefBoard = EmptyBoard(6);
    const ref::TSearchResult R = ref::Search(W.F().Cages, 6, RefBoard, &Expected);
    EXPECT_FALSE(R.Solved);

    W.F().Memo2.Clear();
    W.F().Verbosebox.SetChecked(true);
    TBoardArray Board = EmptyBoard(6);
    EXPECT_FALSE(W.F().SearchCages(Board, 0, 0));
    EXPECT_EQ(W.F().Memo2.Lines.Items_(), Expected);
    EXPECT_EQ(W.F().LastSearchSteps, 3 * Many);

    int64_t Steps = 0;
    TBoardArray Unpruned = EmptyBoard(6);
    EXPECT_FALSE(SearchWithoutPruning(W.F().Puzzle, Unpruned, &Steps));
    EXPECT_EQ(Steps, 3 * Many);
}

// A face that counts the moments a search lets it paint.
class TPaintCountingFace : public THeadlessFace {
public:
    int Paints = 0;
    void ProcessMessages() override { ++Paints; }
};

// A search that runs for long lets the face paint now and then (the Qt face then paints and
// answers the desktop, dropping input). Here the plain order runs to its budget on columns
// of '+' pairs whose last cage has no candidate, so that no assignment ever completes.
TEST(Search, ALongSearchLetsTheFacePaint) {
    TPaintCountingFace Face;
    TForm1 F;
    F.BoardSize = 9;
    for (int Col = 0; Col < 9; ++Col)
        for (int Row = 0; Row < 8; Row += 2) F.Cages.push_back(MakeCage({{Col, Row}, {Col, Row + 1}}, '+', 10));
    F.Cages.push_back(MakeCage({{0, 8}}, '=', 0));
    for (TCagerec& Cage : F.Cages) F.BuildCandidates(Cage);
    TBoardArray Board = EmptyBoard(9);
    // Long enough on any machine: over a tenth of a second even at a nanosecond a step
    // (the sanitizers' debug build is some thirty times slower).
#if defined(__SANITIZE_ADDRESS__)
    constexpr int64_t Budget = 20'000'000;
#else
    constexpr int64_t Budget = 200'000'000;
#endif
    int64_t Steps = 0;
    EXPECT_FALSE(SearchWithoutPruning(F.Puzzle, Board, &Steps, Budget));
    EXPECT_EQ(Steps, Budget);
    EXPECT_GT(Face.Paints, 0);
}

// The oracle that the untraced search takes turns with lets the window paint too while the
// counter works: every few hundred nodes it calls back. Seed 332 of the extreme 9 x 9
// puzzles takes the count some 3,400 nodes.
TEST(Search, TheOracleCallsBackWhileItCounts) {
    TWindowFixture W;
    const TGeneratedCase P = GeneratedCase(9, 4, 332);
    W.F().BoardSize = 9;
    W.F().Cages = P.Cages;
    for (TCagerec& Cage : W.F().Cages) W.F().BuildCandidates(Cage);
    const std::unique_ptr<TSubtreeOracle> Oracle = TSubtreeOracle::For(W.F().Puzzle);
    ASSERT_TRUE(Oracle);
    int Calls = 0;
    Oracle->EveryFewNodes = [&] { ++Calls; };
    std::vector<int32_t> Chosen;
    int64_t Steps = 0;
    ASSERT_EQ(Oracle->FirstSolution(Chosen, Steps), TAnswer::Yes);
    TBoardArray Board = EmptyBoard(9);
    Oracle->Place(Chosen, Board);
    EXPECT_EQ(Board, P.Solution);
    EXPECT_GT(Calls, 5);
}

}  // namespace
