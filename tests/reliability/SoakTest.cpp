// One window, a long random session: loads of random cases (solvable ones, and the same
// spoilt in every way a hand or a program spoils a file), any key, cell selections,
// checks, and solves with and without the trace. The invariants of the puzzle model are
// checked after every single action.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PuzzleMaker.h"
#include "SessionDriver.h"
#include "support/TestSupport.h"

namespace {

using TRng = std::mt19937_64;

int Pick(TRng& Rng, int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); }
size_t Ix(int V) { return static_cast<size_t>(V); }

// A solvable case: a random Latin square cut into cages of one to four cells whose targets
// are read off the square, with the multiplication sign in either spelling.
std::vector<std::string> SolvableCaseLines(TRng& Rng, int N) {
    TPuzzleShape Shape;
    Shape.N = N;
    Shape.MinCage = 1;
    Shape.MaxCage = 4;
    Shape.SizeWeights = {1, 3, 2, 1};
    const TMadePuzzle Puzzle = MakePuzzle(Shape, Rng);
    std::vector<std::string> Lines{std::to_string(N)};
    for (const TCagerec& Cage : Puzzle.Cages) {
        std::string L;
        for (const TCellrec& Cell : Cage.Cells)
            L += (L.empty() ? "(" : ",(") + std::to_string(Cell.Col + 1) + "," + std::to_string(Cell.Row + 1) + ")";
        Lines.push_back(L);
        const char Op = Cage.Op == 'x' && Pick(Rng, 0, 1) ? 'X' : Cage.Op;
        Lines.push_back(std::to_string(Cage.Target) + " " + Op);
    }
    return Lines;
}

// The case, spoilt a few times over, or left whole.
std::string RandomCaseText(TRng& Rng) {
    std::vector<std::string> Lines = SolvableCaseLines(Rng, std::vector<int>{4, 4, 4, 5, 5, 6}[Ix(Pick(Rng, 0, 5))]);
    const int Spoils = std::max(0, Pick(Rng, -3, 4));
    for (int S = 0; S < Spoils && !Lines.empty(); ++S) {
        const int At = Pick(Rng, 0, static_cast<int>(Lines.size()) - 1);
        std::string& L = Lines[Ix(At)];
        switch (Pick(Rng, 0, 13)) {
            case 0:
                Lines.erase(Lines.begin() + At);
                break;
            case 1:
                Lines.insert(Lines.begin() + At, "{ a comment");
                break;
            case 2:
                Lines.insert(Lines.begin() + At, std::string(Ix(Pick(Rng, 0, 2)), ' '));
                break;
            case 3:
                L = std::vector<std::string>{"3", "10", " 5", "5 ", "x", "-4", "2147483648"}[Ix(Pick(Rng, 0, 6))];
                break;
            case 4:
                if (!L.empty())
                    L[Ix(Pick(Rng, 0, static_cast<int>(L.size()) - 1))] = static_cast<char>(Pick(Rng, 0, 255));
                break;
            case 5:
                L += ",(" + std::to_string(Pick(Rng, 0, 9)) + "," + std::to_string(Pick(Rng, 0, 9)) + ")";
                break;
            case 6:
                if (L.size() > 1) L.erase(Ix(Pick(Rng, 0, static_cast<int>(L.size()) - 1)), 1);
                break;
            case 7:
                L = std::to_string(Pick(Rng, -2, 400)) + " " + std::string(1, "+-x/=X*?"[Ix(Pick(Rng, 0, 7))]);
                break;
            case 8:
                L = std::string(Ix(Pick(Rng, 0, 3)), ' ') + L + std::string(Ix(Pick(Rng, 0, 3)), ' ');
                break;
            case 9: {
                // "),(" written ")(", and blanks anywhere.
                std::string Out;
                for (size_t I = 0; I < L.size(); ++I) {
                    if (L[I] == ',' && I > 0 && L[I - 1] == ')' && Pick(Rng, 0, 1)) continue;
                    Out += L[I];
                    if (Pick(Rng, 0, 5) == 0) Out += ' ';
                }
                L = Out;
                break;
            }
            case 10:
                std::swap(L, Lines[Ix(Pick(Rng, 0, static_cast<int>(Lines.size()) - 1))]);
                break;
            case 11:
                Lines.insert(Lines.begin() + At, L);
                break;
            case 12:
                Lines.resize(Ix(At + 1));
                break;
            default:
                L = "2147483647 +";
                break;
        }
    }
    const std::string End = std::vector<std::string>{"\n", "\n", "\r\n", "\r"}[Ix(Pick(Rng, 0, 3))];
    std::string Text;
    for (const std::string& L : Lines) Text += L + (Pick(Rng, 0, 30) ? End : std::string("\n\r"));
    if (Pick(Rng, 0, 4) == 0 && !Text.empty()) Text.resize(Ix(Pick(Rng, 0, static_cast<int>(Text.size()))));
    return Text;
}

TEST(Soak, RandomSessionKeepsEveryInvariant) {
    THeadlessFace Face;
    TForm1 F;
    TTempDir Temp;
    TRng Rng(20240611);
    const int Pool = 24;
    std::vector<std::string> Paths;
    for (int I = 0; I < Pool; ++I)
        Paths.push_back(Temp.Write("case" + std::to_string(I) + ".txt", RandomCaseText(Rng)));
    Paths.push_back(FixturePath("example4.txt"));

    TSessionDriver Driver(F, Face, Paths);
    // Traced solves of 6 x 6 cases write long traces; these keep the run short.
    Driver.Limits.TracedSearchSteps = 20'000;
    const auto Next = [&Rng] { return static_cast<uint8_t>(Rng() & 0xFF); };
    for (int Step = 0; Step < 40'000; ++Step) {
        // New texts in the same files keep the loads varied.
        if (Step % 200 == 0) Temp.Write("case" + std::to_string(Pick(Rng, 0, Pool - 1)) + ".txt", RandomCaseText(Rng));
        const std::string Broken = Driver.Step(Next);
        ASSERT_EQ(Broken, "") << "at step " << Step;
    }
    // The session really loaded, played and solved.
    EXPECT_GT(Driver.Loads, 0);
    EXPECT_GT(Driver.Checks, 0);
    EXPECT_GT(Driver.Solved, 0);
    EXPECT_GT(Driver.Solves, Driver.Solved);
    RecordProperty("Solves", static_cast<int>(Driver.Solves));
    RecordProperty("Solved", static_cast<int>(Driver.Solved));
    RecordProperty("SolvesSkipped", static_cast<int>(Driver.SolvesSkipped));
}

}  // namespace
