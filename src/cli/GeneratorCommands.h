// The commands that make new puzzles: generate (case files) and book (a printable PDF,
// one of the drawing commands).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Commands.h"

namespace CLI {
class App;
}

namespace zkcli {

class TGeneratorCommands {
public:
    // Adds the commands to App.
    explicit TGeneratorCommands(CLI::App& App);
    // Runs the one that was parsed from Args (the command line after the program's name).
    int Run(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err);

private:
    CLI::App* Generate = nullptr;
    TGenerateOptions GenerateOptions;
    CLI::App* Book = nullptr;
    TGenerateOptions BookOptions;
};

}  // namespace zkcli
