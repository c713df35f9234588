#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "Reference.h"
#include "SolverTestUtil.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using TEvent = THeadlessEvent;

const std::string NotSolved = "Not solved, check puzzle definition";

// The example 4 x 4 case of the case file format.
const std::string Example =
    "4\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n(1,2),(1,3)\n12 x\n(2,2),(3,2),(2,3)\n6 +\n"
    "(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n(3,4)\n4 =\n";
const Strings ExampleSolution = {"1234", "3412", "4123", "2341"};

// One played value: where the grid's current cell was and what it then held.
struct TPlayed {
    int Col, Row;
    char Value;
    bool operator==(const TPlayed&) const = default;
};

struct TSolveFixture : TWindowFixture {
    std::vector<TPlayed> Played;
    std::vector<TEvent> Events;
    TSolveFixture() {
        Face.OnEvent = [this](const TEvent& E) {
            if (E.Kind == TEvent::Pause && E.Ms == 100) {
                const int C = Form->BoardGrid.Col(), R = Form->BoardGrid.Row();
                Played.push_back({C, R, Form->BoardGrid.Cells(C, R)[0]});
            }
        };
    }
    void Solve() {
        Face.Clear();
        Played.clear();
        Form->SolveBtn.Click();
        Events = Face.Events;
    }
    Strings Values() const {
        Strings Out;
        for (int R = 0; R < Form->BoardSize; ++R) {
            std::string Line;
            for (int C = 0; C < Form->BoardSize; ++C) Line += Form->BoardGrid.Cells(C, R)[0];
            Out.push_back(Line);
        }
        return Out;
    }
    const Strings& Memo() const { return Form->Memo2.Lines.Items_(); }
};

// What the playback of a solution must look like: cage by cage, cell by cell in list order.
std::vector<TPlayed> ExpectedPlayback(const TForm1& F, const Strings& Solution) {
    std::vector<TPlayed> Out;
    for (const TCagerec& Cage : F.Cages)
        for (const TCellrec& Cell : Cage.Cells)
            Out.push_back({Cell.Col, Cell.Row, Solution[static_cast<size_t>(Cell.Row)][static_cast<size_t>(Cell.Col)]});
    return Out;
}

std::vector<TEvent> ExpectedEvents(const TForm1& F) {
    std::vector<TEvent> Out = {{TEvent::Cursor, "hourglass", 0}, {TEvent::Cursor, "default", 0}};
    for (const TCagerec& Cage : F.Cages) {
        for (size_t J = 0; J < Cage.Cells.size(); ++J) Out.push_back({TEvent::Pause, "", 100});
        Out.push_back({TEvent::Pause, "", 400});
    }
    return Out;
}

TEST(SolveCommand, PlaysTheSolutionCageByCageWithItsPauses) {
    TSolveFixture W;
    W.LoadText(Example);
    // Values the user entered are blanked and replaced.
    W.Type(0, 0, '4');
    W.Type(3, 3, '2');
    W.F().ErrLbl.SetVisible(true);
    W.Solve();
    EXPECT_EQ(W.Events, ExpectedEvents(W.F()));
    EXPECT_EQ(W.Played, ExpectedPlayback(W.F(), ExampleSolution));
    EXPECT_EQ(W.Values(), ExampleSolution);
    // Labels and flags are untouched.
    EXPECT_EQ(W.F().BoardGrid.Cells(0, 0), "11011/2");
    EXPECT_EQ(W.F().BoardGrid.Cells(2, 3), "41111=4");
    const TCellrec& Last = W.F().Cages.back().Cells.back();
    EXPECT_EQ(W.F().BoardGrid.Col(), Last.Col);
    EXPECT_EQ(W.F().BoardGrid.Row(), Last.Row);
    EXPECT_EQ(W.F().FilledCount, 16);
    EXPECT_TRUE(W.F().UserPlaying);
    EXPECT_EQ(Screen.Cursor(), TCursor::crDefault);
}

// The last played value fills the board: the silent check runs (it reads the values back
// into the cells) and congratulates nobody. The user's next filling key does.
TEST(SolveCommand, OneSilentCheckAfterTheLastValue) {
    TSolveFixture W;
    W.LoadText(Example);
    W.Solve();
    for (const TCagerec& Cage : W.F().Cages)
        for (const TCellrec& Cell : Cage.Cells)
            EXPECT_EQ(Cell.Value, ExampleSolution[static_cast<size_t>(Cell.Row)][static_cast<size_t>(Cell.Col)] - '0');
    EXPECT_TRUE(W.Messages().empty());
    EXPECT_FALSE(W.F().ErrLbl.Visible());

    W.Face.Clear();
    W.Type(1, 1, ' ');
    EXPECT_EQ(W.F().FilledCount, 15);
    EXPECT_TRUE(W.Messages().empty());
    W.Type(1, 1, '4');
    EXPECT_EQ(W.Messages(), Strings{"You did it!  Congratulations!"});
}

TEST(SolveCommand, UntracedTheMemoKeepsItsTextAndGainsOneLine) {
    TSolveFixture W;
    W.LoadText(Example);
    const Strings Help = W.Memo();
    ASSERT_FALSE(Help.empty());
    W.Solve();
    Strings Expected = Help;
    Expected.push_back("Solved");
    EXPECT_EQ(W.Memo(), Expected);
    // An unsolvable case: the board stays blank and nothing is played.
    W.LoadText(
        "4\n(1,1),(2,1)\n3 +\n(3,1),(4,1)\n3 +\n(1,2),(2,2),(3,2),(4,2),(1,3),(2,3),(3,3),(4,3),(1,4),(2,4),"
        "(3,4),(4,4)\n24 x\n");
    W.Solve();
    Expected.push_back(NotSolved);
    EXPECT_EQ(W.Memo(), Expected);
    EXPECT_TRUE(W.Played.empty());
    EXPECT_EQ(W.Events, (std::vector<TEvent>{{TEvent::Cursor, "hourglass", 0}, {TEvent::Cursor, "default", 0}}));
    EXPECT_EQ(W.Values(), (Strings{"    ", "    ", "    ", "    "}));
    EXPECT_TRUE(W.F().UserPlaying);
}

// Traced, the memo holds the listing, the trace of the plain algorithm and the result.
TEST(SolveCommand, TracedTheMemoHoldsListingTraceAndResult) {
    TSolveFixture W;
    W.LoadText(Example);
    W.F().Verbosebox.SetChecked(true);
    W.Solve();

    std::vector<TCagerec> Plain = W.F().Cages;
    Strings Expected;
    for (TCagerec& Cage : Plain) {
        bool Overflow = false;
        ref::BuildCandidates(Cage, 4, Overflow);
        char Head[96];
        std::snprintf(Head, sizeof Head, "Cage at (%d,%d) operation %c, Target %d", Cage.Cells[0].Col,
                      Cage.Cells[0].Row, Cage.Op, Cage.Target);
        Expected.push_back(Head);
        Expected.push_back("Candidates:");
        for (const TTuple& T : CandidateTuples(Cage)) {
            std::string Line;
            for (size_t J = 0; J < T.size(); ++J) {
                if (J) Line += ',';
                Line += std::to_string(T[J]);
            }
            Expected.push_back(Line);
        }
    }
    // The formats themselves, on the first two cages.
    EXPECT_EQ(Strings(Expected.begin(), Expected.begin() + 8),
              (Strings{"Cage at (0,0) operation /, Target 2", "Candidates:", "1,2", "2,1", "2,4", "4,2",
                       "Cage at (2,0) operation +, Target 9", "Candidates:"}));
    EXPECT_EQ(Expected[8], "2,3,4");  // a three-cell line: no blanks, no trailing comma
    TBoardArray Board = EmptyBoard(4);
    const ref::TSearchResult R = ref::Search(Plain, 4, Board, &Expected);
    ASSERT_TRUE(R.Solved);
    Expected.push_back("Solved");
    EXPECT_EQ(W.Memo(), Expected);
    EXPECT_EQ(W.F().LastSearchSteps, R.Steps);
    EXPECT_EQ(W.Values(), ExampleSolution);
}

TEST(SolveCommand, SolvingTwiceListsAndPlaysTheSame) {
    TSolveFixture W;
    W.LoadText(Example);
    W.F().Verbosebox.SetChecked(true);
    W.Solve();
    const Strings FirstMemo = W.Memo();
    const auto FirstPlayed = W.Played;
    const auto FirstEvents = W.Events;
    W.Solve();
    EXPECT_EQ(W.Memo(), FirstMemo);
    EXPECT_EQ(W.Played, FirstPlayed);
    EXPECT_EQ(W.Events, FirstEvents);
}

// One solve writes at most the bound's lines of listing and trace; then one stop line, and
// the solve goes on untraced to the same solution and the same result line.
TEST(SolveCommand, TraceBoundStopsTheTraceNotTheSolve) {
    const std::string Clash = "4\n(1,1)\n1 =\n(2,1)\n1 =\n";
    for (const std::string& Case : {Example, Clash}) {
        TSolveFixture W;
        W.LoadText(Case);
        W.F().Verbosebox.SetChecked(true);
        W.F().TraceLog.Limit = 0;
        W.Solve();
        const Strings Full = W.Memo();
        const auto FullPlayed = W.Played;
        const std::string Result = Full.back();
        const int64_t Written = static_cast<int64_t>(Full.size()) - 1;  // all but the result line
        ASSERT_GT(Written, 8);
        for (const int64_t Limit : {int64_t{1}, int64_t{3}, Written / 2, Written - 1, Written, Written + 1}) {
            W.F().TraceLog.Limit = Limit;
            W.Solve();
            Strings Expected = Full;
            if (Limit < Written) {
                Expected.resize(static_cast<size_t>(Limit));
                Expected.push_back("Trace stopped after " + std::to_string(Limit) + " lines");
                Expected.push_back(Result);
            }
            EXPECT_EQ(W.Memo(), Expected) << Case << " bound " << Limit;
            EXPECT_EQ(W.Played, FullPlayed) << Case << " bound " << Limit;
        }
    }
}

// The default bound on a case whose plain order runs to more than 10^10 steps.
TEST(SolveCommand, HardCaseTracedStopsAtAMillionLinesAndPlaysTheSolution) {
    TSolveFixture W;
    W.F().LoadCaseFile(ZELKAN_CASES "/hard9x9.txt");
    ASSERT_EQ(W.F().BoardSize, 9);
    W.Solve();
    const auto Untraced = W.Played;
    ASSERT_EQ(Untraced.size(), 81u);
    W.F().Verbosebox.SetChecked(true);
    W.Solve();
    ASSERT_EQ(W.Memo().size(), 1'000'002u);
    EXPECT_EQ(W.Memo()[1'000'000], "Trace stopped after 1000000 lines");
    EXPECT_EQ(W.Memo()[1'000'001], "Solved");
    EXPECT_EQ(W.Played, Untraced);
}

TEST(SolveCommand, NoCagesSolvesAtOnceAndPlaysNothing) {
    TSolveFixture W;
    W.F().Verbosebox.SetChecked(true);
    W.Solve();
    EXPECT_EQ(W.Memo(), Strings{"Solved"});
    EXPECT_EQ(W.Events, (std::vector<TEvent>{{TEvent::Cursor, "hourglass", 0}, {TEvent::Cursor, "default", 0}}));
    EXPECT_TRUE(W.F().UserPlaying);
    EXPECT_EQ(W.F().LastCandidateCount, 0);
}

// A cage without cells (left by a bad first pair) is listed at (-1,-1) with no candidates.
TEST(SolveCommand, CageWithoutCellsIsListedAtMinusOne) {
    TSolveFixture W;
    W.LoadText("4\n(1,1),(2,1)\n3 +\n(0,1)\n5 +\n");
    ASSERT_EQ(W.F().Cages.size(), 2u);
    ASSERT_TRUE(W.F().Cages[1].Cells.empty());
    W.F().Verbosebox.SetChecked(true);
    W.Solve();
    const Strings Listing(W.Memo().begin(), W.Memo().begin() + 6);
    EXPECT_EQ(Listing, (Strings{"Cage at (0,0) operation +, Target 3", "Candidates:", "1,2", "2,1",
                                "Cage at (-1,-1) operation +, Target 5", "Candidates:"}));
    EXPECT_EQ(W.Memo().back(), NotSolved);
}

// Whatever error ends a solve, the cursor is back before the default handler shows it, and
// the user plays again. Twenty spread cells overflow the generator's count.
TEST(SolveCommand, AnErrorRestoresTheCursorBeforeItIsShown) {
    TSolveFixture W;
    std::string Case = "9\n";
    for (int I = 0; I < 20; ++I) {
        if (I) Case += ',';
        Case += '(';
        Case += std::to_string(I % 9 + 1);
        Case += ',';
        Case += std::to_string(I / 9 + 1);
        Case += ')';
    }
    Case += "\n100 +\n";
    W.LoadText(Case);
    W.Solve();
    ASSERT_EQ(W.Events.size(), 3u);
    EXPECT_EQ(W.Events[0], (TEvent{TEvent::Cursor, "hourglass", 0}));
    EXPECT_EQ(W.Events[1], (TEvent{TEvent::Cursor, "default", 0}));
    EXPECT_EQ(W.Events[2].Kind, TEvent::Error);
    EXPECT_TRUE(W.F().UserPlaying);
    EXPECT_EQ(Screen.Cursor(), TCursor::crDefault);
    // The window goes on: the next solve of a good case works.
    W.LoadText(Example);
    W.Solve();
    EXPECT_EQ(W.Values(), ExampleSolution);
}

}  // namespace
