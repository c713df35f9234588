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
    // A stopped clock keeps its time; pausing and resuming do not move it.
    void Stop();
    // While the window is minimised; a clock that was stopped stays stopped.
    void Pause();
    void Resume();
    int64_t Elapsed() const;
    bool Running() const { return FRunning && !FPaused; }
    bool Stopped() const { return !FRunning; }

private:
    std::function<int64_t()> FNow;
    int64_t Banked = 0;  // time up to the last start or resume
    int64_t Since = 0;   // when the clock last started or resumed
    bool FRunning = false;
    bool FPaused = false;
};

// "4:05", "1:02:03": minutes and seconds, hours when there are any.
std::string FormatElapsed(int64_t Milliseconds);
