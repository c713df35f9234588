// Helpers shared by the combination generator tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "combo/UcomboV2.h"
#include "platform/headless/HeadlessFace.h"

namespace combotest {

using TTuple = std::vector<int64_t>;

inline TTuple Current(const TComboSet& S) { return TTuple(S.Selected + 1, S.Selected + 1 + S.R); }

// The run of true results of NextSelection from the current state, with SelectionRank
// after each, and SelectionRank after the false step that ends it.
struct TRun {
    std::vector<TTuple> Tuples;
    std::vector<int64_t> Ranks;
    int64_t FinalRank = 0;
};

inline TRun RunAll(TComboSet& S, size_t Limit = 10'000'000) {
    TRun Run;
    while (Run.Tuples.size() < Limit && S.NextSelection()) {
        Run.Tuples.push_back(Current(S));
        Run.Ranks.push_back(SelectionRank);
    }
    Run.FinalRank = SelectionRank;
    return Run;
}

inline TSelectionKind Kind(int K) { return static_cast<TSelectionKind>(K); }

inline bool IsDescendingKind(int K) { return K == 2 || K == 3 || K == 5 || K == 8 || K == 11; }

// Every test gets a fresh object and the recording face, which answers message boxes at
// once and keeps what they said.
class ComboTest : public ::testing::Test {
protected:
    THeadlessFace Face;
    TComboSet Set;
};

}  // namespace combotest
