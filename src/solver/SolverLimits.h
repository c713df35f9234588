// Limits of the solver that its callers and tests share.
#pragma once

#include <cstdint>

// A cage whose accepted candidates would pass this many stops the solve.
inline constexpr int64_t MaxCageCandidates = 10'000'000;
