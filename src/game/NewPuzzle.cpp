#include "game/NewPuzzle.h"

#include "generator/Generator.h"

namespace {

// The largest cage of the window's puzzles, as zelkan-cli generate makes them by default.
constexpr int32_t MaxCage = 6;

}  // namespace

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
    Out.Puzzle = PuzzleOf(Puzzle);
    Out.CaseText = CaseFileText(Puzzle);
    Out.FileName = CaseFileName(Puzzle);
    const std::string N = std::to_string(Used.Size);
    Out.Title = N + "x" + N + " " + LevelName(Used.Level) + " #" + std::to_string(Used.Seed);
    return true;
}
