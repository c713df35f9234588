// The window's aids that count or reason (Hint, Explain next step, Fill notes, Cage
// fillings, and any other that searches the puzzle) run here: on a thread of their own,
// under verify's work budget, while the window's thread goes on painting and answering the
// desktop. A hostile puzzle (one cage over the whole board) then costs the budget, not the
// window.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <thread>

// Steps of work (the counter's nodes and the cage fillings' walk), as zelkan-cli verify has.
constexpr int64_t AidWorkBudget = 20'000'000;

// How often the waiting window paints and answers while the work goes on.
constexpr std::chrono::milliseconds AidAnswerInterval{40};

// Work started on a thread of its own, with that thread's work meter (zkgen::WorkMeter)
// set to Budget steps, and looked at later: the caller's thread goes on with its own
// events meanwhile. The work gets copies or objects of its own, never the window.
class TBoundedTask {
public:
    explicit TBoundedTask(std::function<void()> Work, int64_t Budget = AidWorkBudget);
    // Calls the work off and waits for it to see that (a walk sees it within a few hundred
    // steps).
    ~TBoundedTask();
    TBoundedTask(const TBoundedTask&) = delete;
    TBoundedTask& operator=(const TBoundedTask&) = delete;

    // True once the work has ended; waits up to For for that.
    bool Done(std::chrono::milliseconds For = std::chrono::milliseconds{0}) const;
    // Asks the work to give up: its meter reads as spent from its next look on.
    void CallOff() { Stop = true; }
    // Once Done: false when the work ran past its budget or was called off, so that what
    // it found is not to be trusted. An error that left the work is raised here.
    bool Within();

private:
    std::atomic<bool> Stop{false};
    std::future<bool> Result;
    std::thread Worker;
};

// Runs Work as a TBoundedTask while the calling thread lets the face paint and answer the
// desktop (ProcessMessages, which takes no input) every AidAnswerInterval until the work
// ends. Answers false when the work ran past its budget: what it found is then not to be
// trusted. An error that leaves Work is raised again on the calling thread.
bool RunBounded(const std::function<void()>& Work, int64_t Budget = AidWorkBudget);
