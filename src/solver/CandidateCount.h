// The number of candidates a cage gets, without its lists: what verify reports.
#pragma once

#include <cstdint>

#include "budget/WorkBudget.h"

struct TCagerec;

// How many candidates BuildCandidates would list for the cage on a board of side
// BoardSize, counted without listing them, with the same messages and the same errors; MaxCageCandidates + 1 when the
// cage passes the limit (after the message "Too many candidates for cage at (c,r)"). Prepares SharedComboSet as
// BuildCandidates does.
int64_t CountCageCandidates(const TCagerec& Cage, int32_t BoardSize);

// What a count answers when its budget ran out before the count was known.
inline constexpr int64_t CandidatesUnknown = -1;
// The same count within Budget, which it spends a step per node of its walk past the first
// UnmeteredCandidateWork (SolverLimits.h), so a small cage is counted whatever is left:
// CandidatesUnknown once the budget is spent, with no message then. Where it answers, it
// answers as the count above.
int64_t CountCageCandidates(const TCagerec& Cage, int32_t BoardSize, TWorkBudget& Budget);

// The work of the last BuildCandidates or CountCageCandidates: the nodes its walks over the
// cage's tuples visited (for a cage the generator walks, the selections it stepped).
int64_t LastCandidateWork();
