/*
 * Keeps one verdict per puzzle. Once StateFor has answered, later calls return that answer without
 * looking at their arguments, so Reset must follow a change of puzzle. ValueAt solves nothing
 * itself and gives 0 until StateFor has found a single solution.
 */
#include "game/Hint.h"

#include "game/BoundedWork.h"

void THintSource::Reset() {
    State = hsUnknown;
    Solution.clear();
}

THintSource::TState THintSource::StateFor(int32_t N, const std::vector<TCagerec>& Cages) {
    if (State != hsUnknown) return State;
    if (N < 4 || N > 9) {
        State = hsNone;
        return State;
    }
    // Two solutions are enough to know there is no single one.
    TCountResult R;
    const bool Within = RunBounded([&] { R = CountSolutions(N, Cages, 2, AidWorkBudget); });
    // R counts only when the run ended within its budget, so Within is tested first.
    if (!Within || R.Unknown)
        State = hsCannotTell;
    else if (R.Solutions == 0)
        State = hsNone;
    else if (R.Solutions > 1)
        State = hsSeveral;
    else {
        State = hsUnique;
        Solution = std::move(R.First);
    }
    return State;
}

int32_t THintSource::ValueAt(int32_t Col, int32_t Row) const {
    if (State != hsUnique || Col < 0 || Row < 0 || static_cast<size_t>(Col) >= Solution.size() ||
        static_cast<size_t>(Row) >= Solution[static_cast<size_t>(Col)].size())
        return 0;
    return Solution[static_cast<size_t>(Col)][static_cast<size_t>(Row)];
}
