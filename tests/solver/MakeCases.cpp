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
#include <climits>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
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
    SearchWithoutPruning(F.Puzzle, Board, &Steps, Budget);
    TBoardArray Fast = EmptyBoard(F.BoardSize);
    F.SearchCages(Fast, 0, 0);
    std::cout << Path << ": plain steps " << Steps << (Steps == Budget ? " (budget reached)" : "")
              << ", window's search steps " << F.LastSearchSteps << ", solutions " << CountSearchSolutions(F.Puzzle, 2)
              << "\n";
    return 0;
}

// A whole number written in decimal digits only, from Min to Max; nullopt otherwise.
std::optional<uint64_t> Whole(const char* Text, uint64_t Min, uint64_t Max) {
    const std::string S(Text);
    if (S.empty() || S.size() > 20 || S.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    errno = 0;
    const unsigned long long V = std::strtoull(Text, nullptr, 10);
    if (errno == ERANGE || V < Min || V > Max) return std::nullopt;
    return V;
}

int Usage(const std::string& Problem) {
    if (!Problem.empty()) std::cerr << "zelkan-casemaker: " << Problem << "\n";
    std::cerr << "usage: zelkan-casemaker N TRIES [SEED [MAXCAGE [BUDGET [reading|random [DUMP]]]]]\n"
                 "       zelkan-casemaker steps FILE [BUDGET]\n"
                 "N 4 to 9, TRIES at least 1, MAXCAGE 1 to 9, BUDGET at least 1\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr uint64_t MaxBudget = INT64_MAX;
    if (argc >= 3 && std::string(argv[1]) == "steps") {
        const auto StepBudget = argc > 3 ? Whole(argv[3], 1, MaxBudget) : std::optional<uint64_t>(0);
        if (!StepBudget) return Usage(std::string("BUDGET ") + argv[3] + " is not a whole number of at least 1");
        THeadlessFace Face;
        return MeasureSteps(argv[2], static_cast<int64_t>(*StepBudget));
    }
    if (argc < 3 || argc > 8) return Usage("");
    // A size the generator has no board for would loop for ever or index past its tables.
    const auto GivenN = Whole(argv[1], 4, 9);
    if (!GivenN) return Usage(std::string("N ") + argv[1] + " is not a size from 4 to 9");
    const auto GivenTries = Whole(argv[2], 1, 1'000'000'000);
    if (!GivenTries) return Usage(std::string("TRIES ") + argv[2] + " is not a whole number from 1 to 1000000000");
    const auto GivenSeed = argc > 3 ? Whole(argv[3], 0, UINT64_MAX) : std::optional<uint64_t>(1);
    if (!GivenSeed) return Usage(std::string("SEED ") + argv[3] + " is not a whole number");
    const auto GivenMaxCage = argc > 4 ? Whole(argv[4], 1, 9) : std::optional<uint64_t>(4);
    if (!GivenMaxCage) return Usage(std::string("MAXCAGE ") + argv[4] + " is not a whole number from 1 to 9");
    const auto GivenBudget = argc > 5 ? Whole(argv[5], 1, MaxBudget) : std::optional<uint64_t>(200'000'000);
    if (!GivenBudget) return Usage(std::string("BUDGET ") + argv[5] + " is not a whole number of at least 1");
    if (argc > 6 && std::string(argv[6]) != "reading" && std::string(argv[6]) != "random")
        return Usage(std::string("the order must be reading or random, not ") + argv[6]);
    const int N = static_cast<int>(*GivenN);
    const int Tries = static_cast<int>(*GivenTries);
    const uint64_t Seed = *GivenSeed;
    const int MaxCage = static_cast<int>(*GivenMaxCage);
    const int64_t Budget = static_cast<int64_t>(*GivenBudget);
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
        TMadePuzzle P = MakePuzzle(Shape, Rng);
        if (Reading) {
            auto Place = [](const TCellrec& C) { return C.Row * 16 + C.Col; };
            for (TCagerec& Cage : P.Cages)
                std::sort(Cage.Cells.begin(), Cage.Cells.end(),
                          [&](const TCellrec& A, const TCellrec& B) { return Place(A) < Place(B); });
            std::sort(P.Cages.begin(), P.Cages.end(),
                      [&](const TCagerec& A, const TCagerec& B) { return Place(A.Cells[0]) < Place(B.Cells[0]); });
        }
        TForm1 F;
        F.BoardSize = N;
        F.Cages = P.Cages;
        for (TCagerec& Cage : F.Cages) F.BuildCandidates(Cage);
        if (CountSearchSolutions(F.Puzzle, 2) != 1) continue;
        ++Unique;
        TBoardArray Board = EmptyBoard(N);
        int64_t Steps = 0;
        SearchWithoutPruning(F.Puzzle, Board, &Steps, Budget);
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
