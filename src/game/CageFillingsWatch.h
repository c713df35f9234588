// What View -> Cage fillings says about the current cell's cage, kept up with the board.
// The fillings are walked on a thread of their own under the aids' work budget (a
// TBoundedTask), so that a cage no person would set (one '+' cage over a whole 7 x 7
// board) costs that thread, never the window: the window asks again whenever the board or
// the current cell may have changed, and takes the answer when it has come. An answer for a
// board or a cell that has changed since is dropped, and its walk called off.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/BoundedWork.h"
#include "game/CageAids.h"

class TCageFillingsWatch {
public:
    // The walk of one cage's fillings (FillingsOfCage); it runs on the task's thread with
    // copies of its own.
    using TWalk = std::function<TCageFillings(const TBoardValues&, const TCagerec&, int32_t)>;
    // How long a question waits for its answer before it says the cage is being looked at:
    // most cages answer within a millisecond, and the strip then does not flicker.
    static constexpr std::chrono::milliseconds QuickAnswer{30};

    explicit TCageFillingsWatch(TWalk AWalk = FillingsOfCage);
    ~TCageFillingsWatch();
    TCageFillingsWatch(const TCageFillingsWatch&) = delete;
    TCageFillingsWatch& operator=(const TCageFillingsWatch&) = delete;

    // The board, the cages and the current cell as they are now. When the text is for
    // something else (another cell, another cage, a value changed), a new walk starts and
    // any earlier one is called off; the answer is waited for up to Wait. True when the
    // text changed.
    bool Follow(const TBoardValues& Values, const std::vector<TCagerec>& Cages, int32_t Col, int32_t Row,
                std::chrono::milliseconds Wait = QuickAnswer);
    // Nothing to say (the view is off, no puzzle, the game paused): the text goes, and so
    // does any walk. True when the text changed.
    bool Clear();
    // Takes the answer of the walk when it has come, waiting up to Wait; true when the text
    // changed.
    bool Collect(std::chrono::milliseconds Wait = std::chrono::milliseconds{0});
    // An answer is still awaited.
    bool Walking() const { return Current != nullptr; }
    // Walks called off whose threads have not seen it yet.
    size_t Abandoned() const { return Dropped.size(); }
    const std::string& Text() const { return FText; }

private:
    struct TJob;
    void Drop();
    void Reap();
    bool SetText(std::string Text);

    TWalk Walk;
    std::string For;  // what the text (or the awaited answer) is for
    std::string FText;
    std::unique_ptr<TJob> Current;
    std::vector<std::unique_ptr<TJob>> Dropped;
};
