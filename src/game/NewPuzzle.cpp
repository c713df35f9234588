/*
 * Turns a size, difficulty and seed into a puzzle with its file text, and reads such a choice back
 * from a file's first line. MakeNewPuzzle settles the seed before generating and records it in the
 * result, so the same choice can be named and made again. MadeChoiceOf goes the other way by
 * rebuilding the comment line and comparing. Both directions use MaxCage and must keep sharing it.
 */
#include "game/NewPuzzle.h"

#include <charconv>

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
        // The modulus brings whatever number was drawn into 0 to MaxSeed, both included.
        Used.Seed = RandomSeed() % (MaxSeed + 1);
        Used.SeedGiven = true;
    }
    TGeneratedPuzzle Puzzle;
    if (!GeneratePuzzle(Used.Size, Used.Level, MaxCage, Used.Seed, Puzzle, Error)) return false;
    // Out is filled only from here on, so a refused choice or a failed generation leaves it as it
    // was.
    Out.Choice = Used;
    Out.Puzzle = PuzzleOf(Puzzle);
    Out.CaseText = CaseFileText(Puzzle);
    Out.FileName = CaseFileName(Puzzle);
    Out.Title = NewPuzzleTitle(Used);
    return true;
}

std::string NewPuzzleTitle(const TNewPuzzleChoice& Choice) {
    const std::string N = std::to_string(Choice.Size);
    return N + "x" + N + " " + LevelName(Choice.Level) + " #" + std::to_string(Choice.Seed);
}

std::optional<TNewPuzzleChoice> MadeChoiceOf(std::string_view CaseText) {
    std::string_view Line = CaseText.substr(0, CaseText.find('\n'));
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    // Read loosely, then held to the one spelling the generator writes: anything else
    // (leading zeros, a changed word, a tail) is a case of the player's own.
    const auto Skip = [&Line](std::string_view Word) {
        if (!Line.starts_with(Word)) return false;
        Line.remove_prefix(Word.size());
        return true;
    };
    const auto Number = [&Line](auto& Value) {
        const auto [End, Failed] = std::from_chars(Line.data(), Line.data() + Line.size(), Value);
        if (Failed != std::errc()) return false;
        Line.remove_prefix(static_cast<size_t>(End - Line.data()));
        return true;
    };
    // Skip and Number eat Line from the front, so the full line is kept here for the final
    // comparison.
    const std::string_view Whole = Line;
    int32_t Size = 0;
    uint64_t Seed = 0;
    if (!Skip("{ Zelkan puzzle: size ") || !Number(Size) || !Skip(", difficulty ")) return std::nullopt;
    const std::string LevelWord(Line.substr(0, Line.find(',')));
    Line.remove_prefix(LevelWord.size());
    if (!Skip(", seed ") || !Number(Seed)) return std::nullopt;
    const int32_t Level = LevelOfName(LevelWord);
    if (Size < 4 || Size > 9 || Level == 0 || Seed > MaxSeed) return std::nullopt;
    // A seed written 007 has parsed as 7 by now and the rebuilt comment says 7, so that line is
    // refused.
    if (Whole != "{ " + CaseComment(Size, Level, Seed, MaxCage) + " }") return std::nullopt;
    return TNewPuzzleChoice{Size, Level, true, Seed};
}
