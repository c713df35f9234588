#include "game/NewPuzzle.h"

#include "generator/Generator.h"

namespace {

const char* const LevelNames[] = {"easy", "medium", "hard", "extreme"};
// The largest cage of the window's puzzles, as zelkan-cli generate makes them by default.
constexpr int32_t MaxCage = 6;

}  // namespace

std::string LevelName(int32_t Level) { return Level >= 1 && Level <= 4 ? LevelNames[Level - 1] : ""; }

int32_t LevelOfName(const std::string& Name) {
    for (int32_t L = 1; L <= 4; ++L)
        if (Name == LevelNames[L - 1]) return L;
    return 0;
}

bool MakeNewPuzzle(const TNewPuzzleChoice& Choice, TNewPuzzle& Out, std::string& Error) {
    if (Choice.Size < 4 || Choice.Size > 9 || LevelName(Choice.Level).empty()) {
        Error = "The size must be 4 to 9 and the difficulty easy, medium, hard or extreme.";
        return false;
    }
    if (Choice.SeedGiven && Choice.Seed > MaxSeed) {
        Error = "The seed must be a number from 0 to " + std::to_string(MaxSeed) + ".";
        return false;
    }
    TNewPuzzleChoice Used = Choice;
    if (!Used.SeedGiven) {
        Used.Seed = RandomSeed() % (MaxSeed + 1);
        Used.SeedGiven = true;
    }
    TGeneratedPuzzle Puzzle;
    if (!GeneratePuzzle(Used.Size, Used.Level, MaxCage, Used.Seed, Puzzle, Error)) return false;
    Out.Choice = Used;
    Out.CaseText = CaseFileText(Puzzle);
    Out.FileName = CaseFileName(Puzzle);
    const std::string N = std::to_string(Used.Size);
    Out.Title = N + "x" + N + " " + LevelName(Used.Level) + " #" + std::to_string(Used.Seed);
    return true;
}
