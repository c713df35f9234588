// The time spent on the current puzzle. The time source is given by whoever makes the
// clock (the window a steady clock, the tests a hand-moved one), so nothing here waits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TGameClock {
public:
    // Now(): milliseconds on a clock that never goes back.
    explicit TGameClock(std::function<int64_t()> Now);

    // Starts from Elapsed milliseconds, running.
    void Start(int64_t Elapsed = 0);
    // A stopped clock keeps its time; holding and releasing it do not move it.
    void Stop();
    // Stops with Elapsed milliseconds on the clock: the moment the game was finished,
    // whatever came in between (a message box about it) takes none of the time.
    void StopAt(int64_t Elapsed);

    // The reasons the time stands still for a while, each held and released on its own:
    // the time runs again only once none is held. A clock that was stopped stays stopped.
    enum THold : unsigned { hdMinimised = 1, hdDialog = 2, hdPaused = 4 };
    void Hold(THold Reason, bool On);
    bool Held(THold Reason) const { return (Holds & Reason) != 0; }
    // While the window is minimised.
    void Pause() { Hold(hdMinimised, true); }
    void Resume() { Hold(hdMinimised, false); }

    int64_t Elapsed() const;
    bool Running() const { return FRunning && Holds == 0; }
    bool Stopped() const { return !FRunning; }

private:
    std::function<int64_t()> FNow;
    int64_t Banked = 0;  // time up to the last start or release
    int64_t Since = 0;   // when the clock last started or was released
    bool FRunning = false;
    unsigned Holds = 0;
};

// "4:05", "1:02:03": minutes and seconds, hours when there are any.
std::string FormatElapsed(int64_t Milliseconds);
