// A cage that lists more cells than the board has, over and over: the reader keeps its
// first cells and the first two listings of each cell, and nothing the window does with
// the case may tell that from the cage with every listing: the board after the load, the
// check, the solve with and without its trace, the cover of the board and verify's count
// of candidates.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Hostile.h"
#include "model/CaseReader.h"
#include "model/Coverage.h"
#include "solver/CandidateCount.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using TCells = std::vector<std::pair<int, int>>;  // one-based, as in the file

struct TLongCage {
    const char* Name;
    int N;
    TCells Before;  // an earlier cage, "... +", when not empty
    TCells Cells;
    std::string TargetLine;
};
void PrintTo(const TLongCage& C, std::ostream* Out) { *Out << C.Name; }

std::string Line(const TCells& Cells) {
    std::string L;
    for (auto [C, R] : Cells) L += "(" + std::to_string(C) + "," + std::to_string(R) + ")";
    return L;
}

TCagerec Cage(const TCells& Cells, const std::string& TargetLine) {
    std::vector<std::pair<int, int>> Zero;
    for (auto [C, R] : Cells) Zero.emplace_back(C - 1, R - 1);
    const size_t Blank = TargetLine.find(' ');
    return MakeCage(Zero, TargetLine.back(), std::stoi(TargetLine.substr(0, Blank)));
}

TCells Times(const TCells& Cells, size_t N) {
    TCells Out;
    for (size_t I = 0; I < N; ++I) Out.insert(Out.end(), Cells.begin(), Cells.end());
    return Out;
}

TCells Board(int N) {
    TCells Out;
    for (int R = 1; R <= N; ++R)
        for (int C = 1; C <= N; ++C) Out.emplace_back(C, R);
    return Out;
}

TCells Join(TCells A, const TCells& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// What a window shows of the case, from the load through a check and two solves.
struct TSeen {
    Strings LoadMessages;
    std::vector<Strings> Board;
    Strings CheckMessages;
    Strings SolveMessages, SolveErrors, Memo;
    TCoverageFault Fault;
    std::vector<int64_t> Counted;
    Strings CountMessages;
};

// Each window in turn, as each installs its face while it lives.
TSeen Watch(const std::function<void(TWindowFixture&)>& Load, size_t& LastCells) {
    TSeen S;
    TWindowFixture W;
    Load(W);
    LastCells = W.F().Cages.empty() ? 0 : W.F().Cages.back().Cells.size();
    S.LoadMessages = W.Messages();
    for (int R = 0; R < W.F().BoardSize; ++R) S.Board.push_back(W.Row(R));
    W.Face.Clear();
    for (int R = 0; R < W.F().BoardSize; ++R)
        for (int C = 0; C < W.F().BoardSize; ++C) W.Type(C, R, static_cast<char>('1' + (C + R) % W.F().BoardSize));
    W.F().CheckBtn.Click();
    S.CheckMessages = W.Messages();
    W.Face.Clear();
    W.F().SolveBtn.Click();
    W.F().Verbosebox.SetChecked(true);
    W.F().SolveBtn.Click();
    S.SolveMessages = W.Face.Messages();
    S.SolveErrors = W.Face.Errors();
    for (int I = 0; I < W.F().Memo2.Lines.Count(); ++I) S.Memo.push_back(W.F().Memo2.Lines[I]);
    TPuzzle P{W.F().BoardSize, W.F().Cages};
    S.Fault = FirstCoverageFault(P);
    W.Face.Clear();
    for (const TCagerec& C : P.Cages) S.Counted.push_back(CountCageCandidates(C, P.Size));
    S.CountMessages = W.Face.Messages();
    return S;
}

class LongCages : public ::testing::TestWithParam<TLongCage> {};

TEST_P(LongCages, LookTheSameWithTheCellsKeptAsWithEveryListing) {
    const TLongCage& C = GetParam();
    ASSERT_GT(C.Cells.size(), CageCellsKept);
    TPuzzle Full;
    Full.Size = C.N;
    std::string Text = std::to_string(C.N) + "\n";
    if (!C.Before.empty()) {
        Full.Cages.push_back(Cage(C.Before, "1 +"));
        Text += Line(C.Before) + "\n1 +\n";
    }
    Full.Cages.push_back(Cage(C.Cells, C.TargetLine));
    Text += Line(C.Cells) + "\n" + C.TargetLine + "\n";

    // The puzzle goes in as it stands, every listing; the file goes through the reader.
    size_t Listed = 0, Kept = 0;
    const TSeen A = Watch([&](TWindowFixture& W) { W.F().LoadPuzzle(Full, W.Temp.Write("case.txt", Text)); }, Listed);
    const TSeen B = Watch([&](TWindowFixture& W) { W.LoadText(Text); }, Kept);
    ASSERT_EQ(Listed, C.Cells.size());
    ASSERT_LT(Kept, Listed);
    EXPECT_EQ(B.LoadMessages, A.LoadMessages);
    EXPECT_EQ(B.Board, A.Board);
    EXPECT_EQ(B.CheckMessages, A.CheckMessages);
    EXPECT_EQ(B.SolveMessages, A.SolveMessages);
    EXPECT_EQ(B.SolveErrors, A.SolveErrors);
    EXPECT_EQ(B.Memo, A.Memo);
    EXPECT_EQ(B.Fault.Kind, A.Fault.Kind);
    EXPECT_EQ(B.Fault.Col, A.Fault.Col);
    EXPECT_EQ(B.Fault.Row, A.Fault.Row);
    EXPECT_EQ(B.Fault.FirstCage, A.Fault.FirstCage);
    EXPECT_EQ(B.Fault.SecondCage, A.Fault.SecondCage);
    EXPECT_EQ(B.Counted, A.Counted);
    EXPECT_EQ(B.CountMessages, A.CountMessages);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LongCages,
    ::testing::Values(
        TLongCage{"OneCellOnALine", 4, {}, Times({{1, 1}}, 700), "700 +"},
        TLongCage{"OneCellPastASixteenBitCount", 4, {}, Times({{1, 1}}, 65537), "1 +"},
        TLongCage{"TwoCellsSpread", 4, {}, Times({{1, 1}, {2, 2}}, 400), "1 x"},
        TLongCage{"TwoCellsSpreadOnTheLargestBoard", 9, {}, Times({{1, 1}, {9, 9}}, 302), "4 +"},
        TLongCage{"EveryCellOfTheBoard", 9, {}, Times(Board(9), 10), "405 +"},
        TLongCage{"EveryCellOfASmallBoard", 4, {}, Times(Board(4), 40), "40 x"},
        TLongCage{"FirstCellListedAgainOnlyAtTheEnd",
                  4,
                  {},
                  Join(Join({{2, 2}}, Times({{1, 1}}, 900)), {{2, 2}, {3, 3}}),
                  "5 x"},
        TLongCage{"FirstCellNeverAgain", 5, {}, Join({{5, 5}}, Times({{1, 1}, {1, 2}}, 400)), "3 +"},
        TLongCage{"NewCellsAfterTheKeptOnes",
                  5,
                  {},
                  Join(Times({{1, 1}}, 650), {{2, 1}, {3, 1}, {2, 1}, {2, 1}, {4, 4}}),
                  "2 +"},
        TLongCage{"MinusCage", 4, {}, Times({{1, 1}, {2, 1}}, 400), "1 -"},
        TLongCage{"DivideCage", 6, {}, Times({{1, 1}, {1, 2}}, 400), "2 /"},
        TLongCage{"SingleValueCage", 4, {}, Times({{3, 3}}, 650), "2 ="},
        TLongCage{"AfterACageSharingItsCells", 4, {{1, 1}, {2, 1}}, Times({{3, 1}, {4, 1}, {1, 1}}, 300), "9 +"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
