// Limits of the solver that its callers and tests share.
#pragma once

#include <cstdint>

// A cage whose accepted candidates would pass this many stops the solve.
inline constexpr int64_t MaxCageCandidates = 10'000'000;

// A count of a cage's candidates within a budget spends nothing of it for this many nodes
// of its walk: a cage of a real puzzle needs a few hundred, so it is counted exactly even
// once the budget is spent, and only a count that would run long is cut short.
inline constexpr int64_t UnmeteredCandidateWork = 4096;
