// Windows of their own solving at the same time on threads of their own (a batch of cases
// at once) must get what each gets alone: nothing that the candidate walks or the search
// keep between cages may be shared.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "solver/SearchTools.h"
#include "support/NineByNineCases.h"
#include "ui/U_Zelkan2.h"

namespace {

struct TSolved {
    std::vector<std::vector<uint8_t>> Cages;  // every cage's candidate lists, cell by cell
    TBoardArray Board;
    bool Solved = false;
    int64_t Solutions = 0;
};

TSolved SolveAlone(TForm1& F) {
    TSolved Out;
    for (TCagerec& Cage : F.Cages) {
        F.BuildCandidates(Cage);
        for (const TCellrec& Cell : Cage.Cells) Out.Cages.push_back(Cell.Candidates);
    }
    Out.Board.assign(static_cast<size_t>(F.BoardSize), std::vector<uint8_t>(static_cast<size_t>(F.BoardSize), 0));
    Out.Solved = F.SearchCages(Out.Board, 0, 0);
    Out.Solutions = CountSearchSolutions(F.Puzzle, 2);
    return Out;
}

std::vector<std::string> Cases() {
    std::vector<std::string> Files = NineByNineCases();
    Files.push_back(ZELKAN_CASES "/medium6x6.txt");
    return Files;
}

TEST(ConcurrentSolves, WindowsOnThreadsOfTheirOwnGetWhatEachGetsAlone) {
    const std::vector<std::string> Files = Cases();
    std::vector<TSolved> Alone;
    for (const std::string& File : Files) {
        TForm1 F;
        F.LoadCaseFile(File);
        ASSERT_GT(F.BoardSize, 0) << File;
        Alone.push_back(SolveAlone(F));
        EXPECT_TRUE(Alone.back().Solved) << File;
    }
    // Every case on its own thread, several rounds, all at once.
    constexpr int Rounds = 4;
    std::vector<std::vector<TSolved>> Together(Files.size());
    std::vector<std::thread> Threads;
    for (size_t I = 0; I < Files.size(); ++I)
        Threads.emplace_back([&, I] {
            TForm1 F;
            F.LoadCaseFile(Files[I]);
            for (int R = 0; R < Rounds; ++R) Together[I].push_back(SolveAlone(F));
        });
    for (std::thread& T : Threads) T.join();
    for (size_t I = 0; I < Files.size(); ++I)
        for (const TSolved& S : Together[I]) {
            EXPECT_EQ(S.Cages, Alone[I].Cages) << Files[I];
            EXPECT_EQ(S.Board, Alone[I].Board) << Files[I];
            EXPECT_EQ(S.Solved, Alone[I].Solved) << Files[I];
            EXPECT_EQ(S.Solutions, Alone[I].Solutions) << Files[I];
        }
}

}  // namespace
