// View -> Cage fillings' watch: the text follows the current cell and the board, an answer
// that comes for a board or a cell that has changed since is never shown, and the walk
// that would give it is called off.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "game/CageFillingsWatch.h"
#include "generator/CageFillings.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

TBoardValues EmptyBoard(int32_t N) { return TBoardValues{N, std::vector<int32_t>(static_cast<size_t>(N * N), 0)}; }

// Two cages in the top row of a 4 x 4; the rest of the board is in no cage.
const std::vector<TCagerec> TopRow{MakeCage({{0, 0}, {1, 0}}, '+', 3), MakeCage({{2, 0}, {3, 0}}, '-', 1)};

// Waits for the answer, however long the machine takes (a cage this small answers at once).
void Answered(TCageFillingsWatch& Watch) {
    for (int I = 0; I < 1000 && Watch.Walking(); ++I) Watch.Collect(10ms);
}
// And for every walk called off to have ended.
void Settle(TCageFillingsWatch& Watch) {
    Answered(Watch);
    for (int I = 0; I < 1000 && Watch.Abandoned() > 0; ++I) {
        std::this_thread::sleep_for(10ms);
        Watch.Collect();
    }
}

TEST(CageFillingsWatch, FollowsTheCurrentCellAndTheValuesOnTheBoard) {
    struct TStep {
        const char* Name;
        std::vector<std::pair<int, int32_t>> Put;  // cell index (row * 4 + column) and value, added to the board
        int32_t Col, Row;
        const char* Says;
    };
    const TStep Steps[] = {
        {"the first cage", {}, 0, 0, "Cage 3+ (2 cells): 1 2"},
        {"its other cell: the same cage", {}, 1, 0, "Cage 3+ (2 cells): 1 2"},
        {"the next cage", {}, 3, 0, "Cage 1- (2 cells): 1 2 | 2 3 | 3 4"},
        // A 3 below each of its cells leaves 3 to neither column.
        {"a 3 in each of its columns", {{6, 3}, {11, 3}}, 3, 0, "Cage 1- (2 cells): 1 2"},
        {"a value in the cage itself", {{3, 2}}, 2, 0, "Cage 1- (2 cells): 1 2"},
        {"a value that leaves nothing", {{1, 1}}, 2, 0, "Cage 1- (2 cells): no filling fits the board as it is."},
        {"a cell in no cage", {}, 0, 3, "This cell is in no cage."},
    };
    TCageFillingsWatch Watch;
    TBoardValues Values = EmptyBoard(4);
    for (const TStep& S : Steps) {
        for (const auto& [Cell, V] : S.Put) Values.Cells[static_cast<size_t>(Cell)] = V;
        Watch.Follow(Values, TopRow, S.Col, S.Row, 10s);
        Settle(Watch);
        EXPECT_EQ(Watch.Text(), S.Says) << S.Name;
    }
    EXPECT_TRUE(Watch.Clear());
    EXPECT_EQ(Watch.Text(), "");
    EXPECT_TRUE(Watch.Follow(Values, TopRow, 0, 0, 10s)) << "switched on again, it says it again";
    Settle(Watch);
    EXPECT_EQ(Watch.Text(), "Cage 3+ (2 cells): no filling fits the board as it is.");
}

// Another puzzle with a cage of the same size, operator and target under the same cell,
// on a board as empty as before, is another cage.
TEST(CageFillingsWatch, AnotherPuzzleUnderTheSameCellIsLookedAtAgain) {
    TCageFillingsWatch Watch;
    const TBoardValues Values = EmptyBoard(4);
    Watch.Follow(Values, {MakeCage({{0, 0}, {1, 0}}, '+', 4)}, 0, 0, 10s);
    Settle(Watch);
    EXPECT_EQ(Watch.Text(), "Cage 4+ (2 cells): 1 3");
    Watch.Follow(Values, {MakeCage({{0, 0}, {1, 1}}, '+', 4)}, 0, 0, 10s);
    Settle(Watch);
    EXPECT_EQ(Watch.Text(), "Cage 4+ (2 cells): 1 3 | 2 2");
}

// A walk held until the test lets it go, then the real one; the walks it holds are told by
// what they are for (the threads may start in any order), and it notes whether the one it
// held was called off by the time it went on.
struct THeldWalk {
    explicit THeldWalk(std::function<bool(const TBoardValues&, int32_t)> AHolds) : Holds(std::move(AHolds)) {}
    std::function<bool(const TBoardValues&, int32_t)> Holds;
    std::mutex Lock;
    std::condition_variable Go;
    bool Released = false;
    std::atomic<bool> HeldCalledOff{false};
    std::atomic<bool> HeldDone{false};

    TCageFillingsWatch::TWalk Walk() {
        return [this](const TBoardValues& Values, const TCagerec& Cage, int32_t Index) {
            const bool Held = Holds(Values, Index);
            if (Held) {
                std::unique_lock<std::mutex> Hold(Lock);
                Go.wait(Hold, [this] { return Released; });
            }
            TCageFillings Found = FillingsOfCage(Values, Cage, Index);
            if (Held) {
                HeldCalledOff = !zkgen::WorkMeter().Spend();
                HeldDone = true;
            }
            return Found;
        };
    }
    void Release() {
        {
            const std::lock_guard<std::mutex> Hold(Lock);
            Released = true;
        }
        Go.notify_all();
    }
};

bool NoValue(const TBoardValues& Values) {
    return std::all_of(Values.Cells.begin(), Values.Cells.end(), [](int32_t V) { return V == 0; });
}

TEST(CageFillingsWatch, AnAnswerForACellLeftSinceIsDroppedAndItsWalkCalledOff) {
    THeldWalk Held([](const TBoardValues&, int32_t Index) { return Index == 0; });
    TCageFillingsWatch Watch(Held.Walk());
    const TBoardValues Values = EmptyBoard(4);
    // The answer cannot have come: its walk waits for the test.
    EXPECT_TRUE(Watch.Follow(Values, TopRow, 0, 0, 0ms));
    EXPECT_TRUE(Watch.Walking());
    EXPECT_EQ(Watch.Text(), "Cage 3+ (2 cells): looking for its fillings...");
    EXPECT_FALSE(Watch.Collect());

    // The player moves on before it comes.
    Watch.Follow(Values, TopRow, 3, 0, 10s);
    Answered(Watch);
    EXPECT_EQ(Watch.Text(), "Cage 1- (2 cells): 1 2 | 2 3 | 3 4");
    EXPECT_EQ(Watch.Abandoned(), 1u);

    Held.Release();
    Settle(Watch);
    EXPECT_TRUE(Held.HeldDone);
    EXPECT_TRUE(Held.HeldCalledOff) << "the walk left behind was told to stop";
    EXPECT_EQ(Watch.Abandoned(), 0u);
    EXPECT_FALSE(Watch.Walking());
    EXPECT_EQ(Watch.Text(), "Cage 1- (2 cells): 1 2 | 2 3 | 3 4") << "the stale answer was not shown";
}

// A value typed while the walk is out makes its answer stale as well, and switching the
// view off drops it with the text.
TEST(CageFillingsWatch, AValueTypedOrTheViewSwitchedOffMeanwhileDropsTheAnswer) {
    for (const bool SwitchOff : {false, true}) {
        THeldWalk Held([](const TBoardValues& Values, int32_t) { return NoValue(Values); });
        TCageFillingsWatch Watch(Held.Walk());
        TBoardValues Values = EmptyBoard(4);
        Watch.Follow(Values, TopRow, 3, 0, 0ms);
        ASSERT_TRUE(Watch.Walking());
        if (SwitchOff) {
            EXPECT_TRUE(Watch.Clear());
        } else {
            Values.Cells[6] = 3;
            Values.Cells[11] = 3;
            Watch.Follow(Values, TopRow, 3, 0, 10s);
        }
        Held.Release();
        Settle(Watch);
        EXPECT_TRUE(Held.HeldCalledOff) << SwitchOff;
        EXPECT_EQ(Watch.Text(), SwitchOff ? "" : "Cage 1- (2 cells): 1 2") << SwitchOff;
    }
}

}  // namespace
