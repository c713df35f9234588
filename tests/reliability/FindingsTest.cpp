// Inputs that once broke the program, each as small as it would go. They run in every
// build; the sanitizer build is where most of them failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionDriver.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct TFinding {
    const char* Name;
    std::string Case;
    bool Traced;
    std::string Result;  // the memo's last line after the solve
    Strings Messages;    // shown by the solve
};

void PrintTo(const TFinding& F, std::ostream* Out) { *Out << F.Name; }

class SolveFindings : public ::testing::TestWithParam<TFinding> {};

TEST_P(SolveFindings, SolveEndsCleanly) {
    const TFinding& C = GetParam();
    TWindowFixture W;
    W.LoadText(C.Case);
    W.F().Verbosebox.SetChecked(C.Traced);
    W.Face.Clear();
    W.F().SolveBtn.Click();
    EXPECT_EQ(W.Messages(), C.Messages);
    EXPECT_TRUE(W.Face.Errors().empty());
    ASSERT_GT(W.F().Memo2.Lines.Count(), 0);
    EXPECT_EQ(W.F().Memo2.Lines[W.F().Memo2.Lines.Count() - 1], C.Result);
    EXPECT_EQ(Screen.Cursor(), TCursor::crDefault);
    EXPECT_TRUE(W.F().UserPlaying);
}

const std::string Rows234 =
    "(1,2),(2,2),(3,2),(4,2)\n10 +\n(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n";

INSTANTIATE_TEST_SUITE_P(
    Found, SolveFindings,
    ::testing::Values(
        // The first cage has no candidate (9 does not fit a 4 x 4 board): the untraced
        // search took the address of an element of an empty list.
        TFinding{"FirstCageWithoutCandidates",
                 "4\n(1,1)\n9 =\n(2,1),(3,1),(4,1)\n9 +\n" + Rows234,
                 false,
                 "Not solved, check puzzle definition",
                 {}},
        // With no candidate in any cage the list of live candidates is empty, and the
        // untraced search took the address of its first element.
        TFinding{"OnlyCageHasNoCells", "4\n(1,-\n1 +\n", false, "Not solved, check puzzle definition", {}},
        TFinding{
            "OnlyCageHasNoCandidates",
            "4\n(1,1),(2,1),(3,1),(4,1),(1,2),(2,2),(3,2),(4,2),(1,3),(2,3),(3,3),(4,3),(1,4),(2,4),(3,4),(4,4)\n41 +\n",
            false,
            "Not solved, check puzzle definition",
            {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
