// zelkan-casemaker: makes random puzzles of one size, keeps those with exactly one
// solution, and prints the case file of the one the plain search takes most steps for.
//
//   zelkan-casemaker N TRIES [SEED [MAXCAGE [BUDGET [reading|random [DUMP]]]]]
//   zelkan-casemaker steps FILE [BUDGET]
//
// BUDGET caps the plain search's steps per puzzle (default 200 million); a puzzle that
// reaches it counts as at least that hard. With "reading" the cages are listed from the
// top left and their cells in reading order, as a person writes a case; otherwise both
// orders are random. DUMP, when given, is a file name prefix: every unique puzzle that
// reaches the budget is written to DUMP-<try>.txt, to be measured further with "steps",
// which prints the plain search's steps on a case file and those of the window's search.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "PuzzleMaker.h"
#include "platform/headless/HeadlessFace.h"
#include "solver/SearchTools.h"

namespace {

int MeasureSteps(const std::string& Path, int64_t Budget) {
    TForm1 F;
    F.LoadCaseFile(Path);
    if (F.BoardSize < 4) return 2;
    for (TCagerec& Cage : F.Cages) F.BuildCandidates(Cage);
    TBoardArray Board = EmptyBoard(F.BoardSize);
    int64_t Steps = 0;
    SearchWithoutPruning(F, Board, &Steps, Budget);
    TBoardArray Fast = EmptyBoard(F.BoardSize);
    F.SearchCages(Fast, 0, 0);
    std::cout << Path << ": plain steps " << Steps << (Steps == Budget ? " (budget reached)" : "")
              << ", window's search steps " << F.LastSearchSteps << ", solutions " << CountSearchSolutions(F, 2)
              << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "steps") {
        THeadlessFace Face;
        return MeasureSteps(argv[2], argc > 3 ? std::atoll(argv[3]) : 0);
    }
    if (argc < 3) {
        std::cerr << "usage: zelkan-casemaker N TRIES [SEED [MAXCAGE [BUDGET [reading|random [DUMP]]]]]\n"
                     "       zelkan-casemaker steps FILE [BUDGET]\n";
        return 2;
    }
    const int N = std::atoi(argv[1]);
    const int Tries = std::atoi(argv[2]);
    const uint64_t Seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const int MaxCage = argc > 4 ? std::atoi(argv[4]) : 4;
    const int64_t Budget = argc > 5 ? std::atoll(argv[5]) : 200'000'000;
    const bool Reading = argc > 6 && std::string(argv[6]) == "reading";
    const std::string Dump = argc > 7 ? argv[7] : "";
    THeadlessFace Face;
    std::mt19937_64 Rng(Seed);
    TPuzzleShape Shape;
    Shape.N = N;
    Shape.MaxCage = MaxCage;
    Shape.Shuffle = !Reading;
    std::string Best;
    int64_t BestSteps = -1;
    int Unique = 0;
    for (int T = 0; T < Tries; ++T) {
        TPuzzle P = MakePuzzle(Shape, Rng);
        if (Reading) {
            auto Place = [](const TCellrec& C) { return C.Row * 16 + C.Col; };
            for (TCagerec& Cage : P.Cages)
                std::sort(Cage.Cells.begin(), Cage.Cells.end(),
                          [&](const TCellrec& A, const TCellrec& B) { return Place(A) < Place(B); });
            std::sort(P.Cages.begin(), P.Cages.end(), [&](const TCagerec& A, const TCagerec& B) {
                return Place(A.Cells[0]) < Place(B.Cells[0]);
            });
        }
        TForm1 F;
        F.BoardSize = N;
        F.Cages = P.Cages;
        for (TCagerec& Cage : F.Cages) F.BuildCandidates(Cage);
        if (CountSearchSolutions(F, 2) != 1) continue;
        ++Unique;
        TBoardArray Board = EmptyBoard(N);
        int64_t Steps = 0;
        SearchWithoutPruning(F, Board, &Steps, Budget);
        std::cerr << "try " << T << ": unique, " << Steps << " plain steps\n";
        if (!Dump.empty() && Steps >= Budget) {
            std::ofstream Out(Dump + "-" + std::to_string(T) + ".txt");
            Out << CaseText(P, "");
        }
        if (Steps > BestSteps) {
            BestSteps = Steps;
            Best = CaseText(P, "");
        }
    }
    std::cerr << Unique << " of " << Tries << " unique; the hardest takes " << BestSteps << " plain steps\n";
    if (BestSteps < 0) return 1;
    std::cout << Best;
    return 0;
}
