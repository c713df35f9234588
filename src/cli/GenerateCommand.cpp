#include <filesystem>
#include <fstream>
#include <ostream>

#include "Commands.h"
#include "Jobs.h"
#include "generator/Generator.h"
#include "generator/Grader.h"
#include "model/TextRules.h"
#include "platform/FileWriting.h"
#include "platform/Services.h"

namespace zkcli {

std::string DifficultyNames() {
    std::string List;
    for (size_t I = 0; I < LevelNames.size(); ++I)
        List += (I == 0 ? "" : I + 1 == LevelNames.size() ? " or " : ", ") + std::string(LevelNames[I]);
    return List;
}

std::string CheckGenerateOptions(const TGenerateOptions& Options, const std::string& MissingOutput) {
    if (Options.Size < 4 || Options.Size > 9) return "--size must be 4 to 9";
    if (LevelOfName(Options.Difficulty) == 0) return "--difficulty must be " + DifficultyNames();
    if (Options.Count < 1) return "--count must be at least 1";
    if (Options.MaxCage < 2 || Options.MaxCage > 9) return "--max-cage must be 2 to 9";
    if (Options.Output.empty()) return MissingOutput;
    return "";
}

int RunGenerate(const TGenerateOptions& Options, std::ostream& Out, std::ostream& Err) {
    const std::string Problem = CheckGenerateOptions(Options, "-o needs a folder");
    if (!Problem.empty()) {
        Err << "generate: " << Problem << "\n";
        return 1;
    }
    // A drawn seed is written into every file, so any puzzle can be made again.
    const uint64_t Seed = Options.SeedGiven ? Options.Seed : RandomSeed();
    std::error_code Failed;
    std::filesystem::create_directories(Options.Output, Failed);
    if (Failed) {
        Err << "generate: cannot create " << EscapeControls(Options.Output) << ": " << Failed.message() << "\n";
        return 1;
    }
    const int32_t Level = LevelOfName(Options.Difficulty);
    // The puzzles are made side by side, each from its own seed, and written in the order
    // of their seeds: the files and the lines are those of one job, and a puzzle that
    // cannot be made stops the run where one job would stop, with no file after it.
    struct TMade {
        bool Made = false;
        TGeneratedPuzzle Puzzle;
        std::string Error;
    };
    int Answer = 0;
    RunInOrder<TMade>(
        static_cast<size_t>(Options.Count), JobsToUse(Options.Jobs),
        [&](size_t I) {
            TMade M;
            M.Made = GeneratePuzzle(Options.Size, Level, Options.MaxCage, Seed + static_cast<uint64_t>(I), M.Puzzle,
                                    M.Error);
            return M;
        },
        [&](size_t, TMade& M) {
            if (!M.Made) {
                Err << "generate: " << M.Error << "\n";
                Answer = 2;
                return false;
            }
            const std::filesystem::path File = std::filesystem::path(Options.Output) / CaseFileName(M.Puzzle);
            // Written in one checked step, its close included: a full disk may show only
            // there, and a partial case file must not be left behind.
            std::string Reason;
            if (!WriteWholeFile(File.string(), CaseFileText(M.Puzzle), Reason)) {
                Err << "generate: cannot write " << EscapeControls(File.string()) << ": " << Reason << ", nothing kept\n";
                Answer = 1;
                return false;
            }
            // The folder as the caller gave it, but never a control byte to the terminal.
            Out << EscapeControls(File.string()) << "\n";
            return true;
        });
    return Answer;
}

// The generator's answers are 1 for options or files it could not use and 2 when it found
// no puzzle; on the command line bad input is 2 and a negative outcome 1.
int GeneratorExitStatus(int Answer) {
    switch (Answer) {
        case 0:
            return exOk;
        case 2:
            return exNegative;
        default:
            return exBadInput;
    }
}

}  // namespace zkcli
