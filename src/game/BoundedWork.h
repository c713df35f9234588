// The window's aids that count or reason (Hint, Explain next step, and any other that
// searches the puzzle) run here: on a thread of their own, under verify's work budget,
// while the window's thread goes on painting and answering the desktop. A hostile puzzle
// (one cage over the whole board) then costs the budget, not the window.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// Steps of work (the counter's nodes and the cage fillings' walk), as zelkan-cli verify has.
constexpr int64_t AidWorkBudget = 20'000'000;

// How often the waiting window paints and answers while the work goes on.
constexpr std::chrono::milliseconds AidAnswerInterval{40};

// Runs Work on a thread of its own, with that thread's work meter (zkgen::WorkMeter) set
// to Budget steps, while the calling thread lets the face paint and answer the desktop
// (ProcessMessages, which takes no input) every AidAnswerInterval until the work ends.
// Answers false when the work ran past its budget: what it found is then not to be
// trusted. An error that leaves Work is raised again on the calling thread.
bool RunBounded(const std::function<void()>& Work, int64_t Budget = AidWorkBudget);
