// The sample cases that come with the program and the public puzzles of the benchmarks:
// each reads cleanly, has exactly one solution for the search, and "Solve it" plays that
// solution, which the checker then congratulates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SolverTestUtil.h"
#include "solver/SearchTools.h"
#include "support/TestSupport.h"

#ifndef ZELKAN_CASES
#define ZELKAN_CASES "cases"
#endif
#ifndef ZELKAN_BENCH_CASES
#define ZELKAN_BENCH_CASES "bench/cases"
#endif

namespace {

class CaseFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(CaseFiles, OneSolutionPlayedAndCongratulated) {
    TWindowFixture W;
    TForm1& F = W.F();
    F.LoadCaseFile(GetParam());
    ASSERT_TRUE(W.Messages().empty());
    ASSERT_GE(F.BoardSize, 4);
    for (TCagerec& Cage : F.Cages) F.BuildCandidates(Cage);
    TBoardArray First;
    EXPECT_EQ(CountSearchSolutions(F.Puzzle, 2, &First), 1);

    F.SolveBtn.Click();
    EXPECT_EQ(F.Memo2.Lines.Items_().back(), "Solved");
    for (int C = 0; C < F.BoardSize; ++C)
        for (int R = 0; R < F.BoardSize; ++R)
            EXPECT_EQ(F.BoardGrid.Cells(C, R)[0], static_cast<char>('0' + BoardAt(First, C, R))) << C << "," << R;
    W.Face.Clear();
    F.CheckBtn.Click();
    EXPECT_EQ(W.Messages(), std::vector<std::string>{"You did it!  Congratulations!"});
}

std::vector<std::string> Cases() {
    std::vector<std::string> Out = {ZELKAN_CASES "/vazo1.txt", ZELKAN_CASES "/medium6x6.txt",
                                    ZELKAN_CASES "/hard9x9.txt"};
    for (int I = 1; I <= 8; ++I) Out.push_back(ZELKAN_BENCH_CASES "/public9x9-" + std::to_string(I) + ".txt");
    return Out;
}

INSTANTIATE_TEST_SUITE_P(Samples, CaseFiles, ::testing::ValuesIn(Cases()), [](const auto& Info) {
    std::string Name = Info.param.substr(Info.param.find_last_of('/') + 1);
    Name = Name.substr(0, Name.find('.'));
    for (char& C : Name)
        if (!isalnum(static_cast<unsigned char>(C))) C = '_';
    return Name;
});

}  // namespace
