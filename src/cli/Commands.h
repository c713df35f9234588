// The commands of zelkan-cli, callable in-process. Each writes its report to Out, its
// diagnostics to Err, and gives the exit status: 0 all good, 1 a negative verdict (not
// solved, not unique), 2 bad input (a case that does not read cleanly, a missing file).
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/Puzzle.h"
#include "solver/TraceLog.h"

class TForm1;
struct TPuzzle;

namespace zkcli {

// exUnknown: verify ran out of its work budget before the count was known.
enum TExitStatus : int { exOk = 0, exNegative = 1, exBadInput = 2, exUnknown = 3 };

struct TSolveOptions {
    std::vector<std::string> Files;
    bool Trace = false;
    bool Stats = false;
    int64_t TraceLimit = TTraceLog::DefaultLimit;  // lines of listing and trace; 0: no bound
    int Jobs = 0;                                  // --jobs N: cases solved side by side; 0, not given: every core
};
int RunSolve(const TSolveOptions& Options, std::ostream& Out, std::ostream& Err);

// The most work verify gives one case's count, and again its rating: steps of the search
// and of the walks over cage fillings (docs/zelkan-cli.md). The cases of bench/cases take
// at most 260,000; 20 million are about a fifth of a second.
inline constexpr int64_t VerifyWorkBudget = 20'000'000;
// And the time: a case's count and rating together, or a whole explanation, end by then
// however few steps they took (what the steps do not bound, a walk over a huge cage's
// fillings, the clock does), leaving room for the answer and the program's start within
// a second.
inline constexpr std::chrono::milliseconds VerifyTimeBudget{900};

struct TVerifyOptions {
    std::vector<std::string> Files;
    int64_t Limit = 2;
    int Jobs = 0;  // --jobs N: cases verified side by side; 0, not given: every core
};
int RunVerify(const TVerifyOptions& Options, std::ostream& Out, std::ostream& Err);

// The difficulty of the puzzle, when it has exactly one solution. OnlySolution: that
// solution, when the caller's own count has already found it to be the only one.
std::optional<std::string> DifficultyRating(const TPuzzle& Puzzle, const TBoardArray* OnlySolution = nullptr);

// Solves the case on the window as "Solve it" does, with the memo cleared first so that
// it holds only what the solve wrote. True when the solve ended with "Solved".
bool SolveLikeTheButton(TForm1& Form);

// The options of `generate` and of `book`, which makes its puzzles the same way.
struct TGenerateOptions {
    int32_t Size = 0;                   // --size N, 4..9
    std::string Difficulty = "medium";  // --difficulty, one of the grader's level names
    bool SeedGiven = false;             // --seed S given; otherwise a seed is drawn
    uint64_t Seed = 0;                  // --seed S; puzzle i of the run uses S + i
    int32_t Count = 1;                  // --count K, at least 1
    int32_t MaxCage = 6;                // --max-cage M, 2..9: the largest cage
    std::string Output = ".";           // -o: generate's folder (made when missing), book's PDF
    int Jobs = 0;                       // --jobs N of generate: puzzles made side by side; 0: every core
};

// The grader's level names as a person reads them: "easy, medium, hard or extreme".
std::string DifficultyNames();

// Checks the options as a person typed them; empty when they are fine, else the message.
// MissingOutput is the message for an empty Output.
std::string CheckGenerateOptions(const TGenerateOptions& Options, const std::string& MissingOutput);

// `generate`: writes Count case files into the folder Output and names each on Out, one
// line per file; problems go to Err. Answers 0 done, 1 bad options or a file that could
// not be written, 2 no puzzle found (GeneratorExitStatus turns this into the CLI's).
int RunGenerate(const TGenerateOptions& Options, std::ostream& Out, std::ostream& Err);

// `book`: generates Count puzzles from the seed on and writes them as a PDF book to
// Output; names the file on Out, problems on Err. Starts the GUI application when none
// runs. Answers as RunGenerate does. Only in the drawing part (see DrawingCommands.h).
int RunBook(const TGenerateOptions& Options, std::ostream& Out, std::ostream& Err);

// The exit status of zelkan-cli for an answer of RunGenerate or RunBook.
int GeneratorExitStatus(int Answer);

struct TRenderOptions {
    std::string File;
    std::string Output;
    bool Solution = false;
};
// False when this build has no Qt face; render and book then only say so.
bool RenderAvailable();
// `render`: the board drawn as the window draws it into a PNG file. Only in the drawing
// part (see DrawingCommands.h).
int RunRender(const TRenderOptions& Options, std::ostream& Out, std::ostream& Err);

}  // namespace zkcli
