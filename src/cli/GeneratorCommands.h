// The commands that make new puzzles: generate (case files) and, in builds with the Qt
// face, book (a printable PDF).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "generator/Generator.h"

namespace CLI {
class App;
}

namespace zkcli {

class TGeneratorCommands {
public:
    // Adds the commands to App.
    explicit TGeneratorCommands(CLI::App& App);
    // Runs the one that was parsed.
    int Run(std::ostream& Out, std::ostream& Err);

private:
    CLI::App* Generate = nullptr;
    TGenerateOptions GenerateOptions;
    CLI::App* Book = nullptr;
    struct TBookArgs {
        int32_t Size = 0;
        std::string Difficulty = "medium";
        int32_t Count = 0;
        uint64_t Seed = 0;
        int32_t MaxCage = 6;
        std::string OutputFile;
    } BookArgs;
};

}  // namespace zkcli
