// The plainest command lines of solve, verify and generate, read without the parser.
// Even the parser with one command costs a short command a fifth of its instructions;
// most lines an author's scripts write are plain words: the command, its files and its
// options as separate words with whole numbers. Such a line is taken here exactly as the
// parser would take it; anything else (another command, a word the parser treats in a way
// of its own, an option twice, help) is refused, and the parser takes the line instead.
#pragma once

#include <string>
#include <vector>

#include "Commands.h"

namespace zkcli {

struct TPlainLine {
    enum TCommand { None, Solve, Verify, Generate };
    TCommand Command = None;
    TSolveOptions SolveOptions;
    TVerifyOptions VerifyOptions;
    TGenerateOptions GenerateOptions;
};

// Args without the program's name. True with Line filled in when the line is plain.
bool ReadPlainLine(const std::vector<std::string>& Args, TPlainLine& Line);

}  // namespace zkcli
