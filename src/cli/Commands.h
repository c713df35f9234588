// The commands of zelkan-cli, callable in-process. Each writes its report to Out, its
// diagnostics to Err, and gives the exit status: 0 all good, 1 a negative verdict (not
// solved, not unique), 2 bad input (a case that does not read cleanly, a missing file).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class TForm1;

namespace zkcli {

// exUnknown: verify ran out of its work budget before the count was known.
enum TExitStatus : int { exOk = 0, exNegative = 1, exBadInput = 2, exUnknown = 3 };

struct TSolveOptions {
    std::vector<std::string> Files;
    bool Trace = false;
    bool Stats = false;
};
int RunSolve(const TSolveOptions& Options, std::ostream& Out, std::ostream& Err);

// The most work verify gives one case's count, and again its rating: steps of the search
// and of the walks over cage fillings (docs/zelkan-cli.md). The cases of bench/cases take
// at most 260,000; 20 million are about a fifth of a second.
inline constexpr int64_t VerifyWorkBudget = 20'000'000;

struct TVerifyOptions {
    std::vector<std::string> Files;
    int64_t Limit = 2;
};
int RunVerify(const TVerifyOptions& Options, std::ostream& Out, std::ostream& Err);

// The difficulty of the puzzle on the window, when this build has a grader.
std::optional<std::string> DifficultyRating(const TForm1& Form);

struct TRenderOptions {
    std::string File;
    std::string Output;
    bool Solution = false;
};
// False when this build has no Qt face; RunRender then only says so.
bool RenderAvailable();
int RunRender(const TRenderOptions& Options, std::ostream& Out, std::ostream& Err);

// Solves the case on the window as "Solve it" does, with the memo cleared first so that
// it holds only what the solve wrote. True when the solve ended with "Solved".
bool SolveLikeTheButton(TForm1& Form);

}  // namespace zkcli
