// Cages that leave a cell of the board out or name one twice (in one cage or in two) make
// no puzzle: whatever the search reaches, "Solve it" ends as a failed search ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Reference.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using TEvent = THeadlessEvent;
const std::string NotSolved = "Not solved, check puzzle definition";

// The example 4 x 4 case up to its last cage, "(3,4) 4 =".
const std::string Front =
    "4\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n(1,2),(1,3)\n12 x\n(2,2),(3,2),(2,3)\n6 +\n"
    "(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n";

struct TRow {
    const char* Name;
    std::string Text;
};

// Each is met by the plain order with values left blank or written over: it used to say
// "Solved".
const TRow Rows[] = {
    {"cell in no cage", Front},
    {"cell twice in one cage", Front + "(3,4),(3,4)\n12 x\n"},
    {"cell in two cages", Front + "(2,4)\n3 =\n"},
};

// The plain algorithm's listing and trace for the case the window holds.
Strings PlainLines(const TForm1& F, bool& Solved) {
    std::vector<TCagerec> Plain = F.Cages;
    Strings Lines;
    for (TCagerec& Cage : Plain) {
        bool Overflow = false;
        ref::BuildCandidates(Cage, F.BoardSize, Overflow);
    }
    for (const TCagerec& Cage : Plain) {
        char Head[96];
        std::snprintf(Head, sizeof Head, "Cage at (%d,%d) operation %c, Target %d", Cage.Cells[0].Col,
                      Cage.Cells[0].Row, Cage.Op, Cage.Target);
        Lines.push_back(Head);
        Lines.push_back("Candidates:");
        for (size_t K = 0; K < Cage.Cells[0].Candidates.size(); ++K) {
            std::string Line;
            for (size_t J = 0; J < Cage.Cells.size(); ++J)
                Line += (J ? "," : "") + std::to_string(Cage.Cells[J].Candidates[K]);
            Lines.push_back(Line);
        }
    }
    Strings Trace;
    TBoardArray Board = EmptyBoard(F.BoardSize);
    Solved = ref::Search(Plain, F.BoardSize, Board, &Trace).Solved;
    Lines.insert(Lines.end(), Trace.begin(), Trace.end());
    return Lines;
}

struct TUncovered : TWindowFixture {
    explicit TUncovered(const TRow& Row) {
        LoadText(Row.Text);
        // Something the solve must blank and leave blank.
        Type(0, 0, '1');
        Face.Clear();
    }
    void ExpectEndedLikeAFailedSearch(const char* Name) {
        // The cursor back, no playback, the board blank, the player playing again.
        std::vector<TEvent> Cursor, Pauses;
        for (const TEvent& E : Face.Events) (E.Kind == TEvent::Cursor ? Cursor : Pauses).push_back(E);
        EXPECT_EQ(Cursor, (std::vector<TEvent>{{TEvent::Cursor, "hourglass", 0}, {TEvent::Cursor, "default", 0}}))
            << Name;
        EXPECT_TRUE(Pauses.empty()) << Name;
        for (int C = 0; C < F().BoardSize; ++C)
            for (int R = 0; R < F().BoardSize; ++R) EXPECT_EQ(F().BoardGrid.Cells(C, R)[0], ' ') << Name;
        EXPECT_EQ(F().FilledCount, 0) << Name;
        EXPECT_TRUE(F().UserPlaying) << Name;
        EXPECT_EQ(F().Memo2.Lines.Items_().back(), NotSolved) << Name;
    }
};

TEST(UncoveredBoard, UntracedSolveSearchesNothingAndIsNotSolved) {
    for (const TRow& Row : Rows) {
        TUncovered W(Row);
        bool PlainSolved = false;
        PlainLines(W.F(), PlainSolved);
        ASSERT_TRUE(PlainSolved) << Row.Name << ": the plain order must meet the cages";
        Strings Memo = W.F().Memo2.Lines.Items_();
        W.F().SolveBtn.Click();
        W.ExpectEndedLikeAFailedSearch(Row.Name);
        Memo.push_back(NotSolved);
        EXPECT_EQ(W.F().Memo2.Lines.Items_(), Memo) << Row.Name;
        EXPECT_EQ(W.F().LastSearchSteps, 0) << Row.Name << ": no search";
        EXPECT_GT(W.F().LastCandidateCount, 0) << Row.Name << ": the candidates are built as ever";
    }
}

TEST(UncoveredBoard, TracedSolveWritesListingAndTraceThenIsNotSolved) {
    for (const TRow& Row : Rows) {
        TUncovered W(Row);
        bool PlainSolved = false;
        Strings Expected = PlainLines(W.F(), PlainSolved);
        ASSERT_TRUE(PlainSolved) << Row.Name;
        W.F().Verbosebox.SetChecked(true);
        W.F().SolveBtn.Click();
        W.ExpectEndedLikeAFailedSearch(Row.Name);
        Expected.push_back(NotSolved);
        EXPECT_EQ(W.F().Memo2.Lines.Items_(), Expected) << Row.Name;
    }
}

TEST(UncoveredBoard, TheTraceBoundHoldsAndNothingIsSearchedPastIt) {
    for (const int64_t Limit : {int64_t{3}, int64_t{40}}) {
        for (const TRow& Row : Rows) {
            TUncovered W(Row);
            bool PlainSolved = false;
            const Strings All = PlainLines(W.F(), PlainSolved);
            ASSERT_LT(static_cast<size_t>(Limit), All.size()) << Row.Name;
            W.F().Verbosebox.SetChecked(true);
            W.F().TraceLog.Limit = Limit;
            W.F().SolveBtn.Click();
            W.ExpectEndedLikeAFailedSearch(Row.Name);
            Strings Expected(All.begin(), All.begin() + Limit);
            Expected.push_back("Trace stopped after " + std::to_string(Limit) + " lines");
            Expected.push_back(NotSolved);
            EXPECT_EQ(W.F().Memo2.Lines.Items_(), Expected) << Row.Name << ", bound " << Limit;
        }
    }
}

}  // namespace
