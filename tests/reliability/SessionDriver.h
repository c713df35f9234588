// A session of the main window driven by a stream of bytes, as a person would drive it:
// loads through the "Load case" button, cell selections, any key, checks, solves with and
// without the trace. After every action the invariants of the puzzle model are checked.
// The soak test feeds it random bytes, the session fuzzer the fuzzer's bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessFace.h"
#include "ui/U_Zelkan2.h"

// The work a solve would do, bounded from the cages alone: the tuples the candidate step
// examines (N^R for a spread + or x cage, N!/(N-R)! for one on a line, N(N-1) for a
// two-cell - or /), the candidates it accepts, and, from these, an upper bound of the
// steps of the plain search order (the sum over c of the product of the candidate counts
// of cages 0..c), which is what a traced solve follows and writes.
struct TSolveWork {
    int64_t Tuples = 0;       // saturates at INT64_MAX
    int64_t Candidates = 0;   // only counted when Tuples is in bound
    int64_t SearchSteps = 0;  // saturates at INT64_MAX; only counted when Tuples is in bound
};

// The untraced search leaves out what cannot succeed and is not bounded by the plain
// order's steps; what keeps it short is few candidates. A traced solve writes up to N + 3
// memo lines per step, so its steps are bounded.
struct TSolveLimits {
    int64_t Tuples = 2'000'000;
    int64_t Candidates = 100'000;
    int64_t TracedSearchSteps = 200'000;
};

// Measures the work of solving the window's cages; builds the candidates to count them
// when the tuples are in bound. Leaves no trace on the face.
TSolveWork MeasureSolveWork(TForm1& F, THeadlessFace& Face, const TSolveLimits& Limits);
bool SolveIsBounded(TForm1& F, THeadlessFace& Face, const TSolveLimits& Limits);

class TSessionDriver {
public:
    // Cases are the paths that a load may choose among; a path that names no file and a
    // cancelled dialog are choices too.
    TSessionDriver(TForm1& F, THeadlessFace& Face, std::vector<std::string> Cases);

    // Takes the action's bytes from Next, runs it, checks the invariants. Gives an empty
    // text, or what went wrong.
    std::string Step(const std::function<uint8_t()>& Next);

    TSolveLimits Limits;
    // Solves past this many in the session are left out (a fuzzer's input must stay short).
    int64_t MaxSolves = INT64_MAX;
    // Figures of the run, for the test's report.
    int64_t Loads = 0, Keys = 0, Selects = 0, Checks = 0, Solves = 0, SolvesSkipped = 0, Solved = 0;

private:
    struct TSnapshot {
        std::vector<std::string> Texts;
        int Cols = 0, Rows = 0;
        int32_t BoardSize = 0, CageCount = 0, FilledCount = 0;
        std::vector<std::vector<std::pair<int32_t, int32_t>>> CageCells;
        std::string CaseFileName, Caption;
        int MemoLines = 0;
    };
    TSnapshot Take() const;
    std::string CheckAfter(char Action, const TSnapshot& Before, size_t FirstEvent) const;

    TForm1& F;
    THeadlessFace& Face;
    std::vector<std::string> Cases;
};
