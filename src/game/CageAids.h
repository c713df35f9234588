// What a cage still allows, given the values on the board: the notes Fill notes writes and
// the list Cage fillings shows. A value is possible in a blank cell when no cell of its row
// or column holds it and some filling of its cage, agreeing with the values already in the
// cage, puts it there.
//
// The fillings are walked within the work meter of the thread (zkgen::WorkMeter; the aids
// run them under RunBounded or a TBoundedTask, with the budget Hint and Explain have), and
// each cage within a share of it of its own, so that a cage no player would ever be given
// (one cage over a whole 9 x 9 board) costs its share and leaves the rest to the other
// cages: past its share, the cage is left to its rows and columns alone and the answer says
// it was cut short. A caller with no budget set still gets an end: the shares are shares of
// AidWorkBudget then.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/BoardNotes.h"
#include "game/ErrorMarks.h"
#include "model/Puzzle.h"

// The most steps of the filling walks one cage may take in Fill notes, which walks them all.
constexpr int64_t CageAidWorkBudget = 2'000'000;
// The most distinct sets of values Cage fillings keeps for one cage: a cage of a real puzzle
// has a few thousand at most (six cells spread over a 9 x 9 board, 3,003), and a list past
// this one is cut short rather than grown without end.
constexpr size_t MostFillingSets = 10'000;

struct TPossibleValues {
    int32_t N = 0;
    std::vector<TNoteMask> Cells;  // row by row; a filled cell holds its own value's bit
    // Cages whose fillings were not all walked: their cells keep the row and column rule only.
    int32_t CagesCutShort = 0;
    // The whole budget ran out: the cages after that were not walked at all.
    bool BudgetSpent = false;
    TNoteMask At(int32_t Col, int32_t Row) const {
        return Col >= 0 && Row >= 0 && Col < N && Row < N ? Cells[static_cast<size_t>(Row * N + Col)] : 0;
    }
};

TPossibleValues PossibleValues(const TBoardValues& Values, const std::vector<TCagerec>& Cages);

struct TCageFillings {
    int32_t Cage = -1;                        // index of the cage, -1 when the cell is in none
    std::vector<std::vector<int32_t>> Sets;   // the values of each filling, ascending, each set once
    bool CutShort = false;                    // the walk hit its bound: the list is not whole
};

// The fillings of the cage holding (Col, Row) that fit the board, as sets of values.
TCageFillings CageFillingsAt(const TBoardValues& Values, const std::vector<TCagerec>& Cages, int32_t Col, int32_t Row);
// The same in two halves, so that the walk can go to another thread with the one cage it
// needs: the index of the cage holding (Col, Row), -1 when none does; and the fillings of
// that cage (Out.Cage is set to Index).
int32_t CageHolding(const std::vector<TCagerec>& Cages, int32_t Col, int32_t Row);
TCageFillings FillingsOfCage(const TBoardValues& Values, const TCagerec& Cage, int32_t Index);

// One line for the strip: "Cage 12+ (3 cells): 1 2 9 | 1 3 8 | 2 4 6", at most Most sets
// named, then how many more there are.
std::string DescribeCageFillings(const TCageFillings& Fillings, const std::vector<TCagerec>& Cages, size_t Most = 24);
// The same for the fillings of Cage itself.
std::string DescribeCageFillings(const TCageFillings& Fillings, const TCagerec& Cage, size_t Most = 24);
// What the strip says while the fillings of the cage are still being walked.
std::string DescribeCageBeingWalked(const TCagerec& Cage);
