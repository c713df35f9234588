// How much work a job may do before it gives up: a number of steps (what a step is, the
// job says: a node of a count, a candidate tried by a search), a time by which it must be
// done, or both. Verify, explain, the searches' turns and the plain order's measure all
// keep to one of these; the job asks it and gives up in its own words.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

class TWorkBudget {
public:
    using TClock = std::chrono::steady_clock;

    // No bound at all.
    TWorkBudget() = default;
    // At most Steps steps; 0 or less: no bound.
    explicit TWorkBudget(int64_t Steps) : StepLimit(Steps) {}
    // Done by Deadline, however many steps that takes.
    static TWorkBudget Until(TClock::time_point Deadline) {
        TWorkBudget B;
        B.Timed = true;
        B.Watched = true;
        B.Deadline = Deadline;
        return B;
    }

    // At most Steps steps (0 or less: no bound on them), and done by Deadline.
    static TWorkBudget Within(int64_t Steps, TClock::time_point Deadline) {
        TWorkBudget B = Until(Deadline);
        B.StepLimit = Steps;
        return B;
    }

    // At most Steps steps (0 or less: no bound on them), given up as soon as Stop is found
    // set: a job another thread may call off, which looks at the flag as often as a timed
    // one looks at its clock. Stop must outlive the budget.
    static TWorkBudget Stoppable(int64_t Steps, const std::atomic<bool>* Stop) {
        TWorkBudget B(Steps);
        B.StopFlag = Stop;
        B.Watched = Stop != nullptr;
        return B;
    }

    // A share of this budget for one piece of a job: at most Steps more steps (Steps above
    // 0), and never past what this budget has left; its clock and its stop flag go with it.
    // Join takes it back, so that the whole job keeps to this budget.
    TWorkBudget Share(int64_t Steps) const {
        TWorkBudget Part = *this;
        Part.StepLimit = StepLimit > 0 ? std::min(StepLimit, Spent + Steps) : Spent + Steps;
        return Part;
    }
    // What a share (of this budget) spent, counted here, and its giving up when the time
    // ran out or the job was called off.
    void Join(const TWorkBudget& Part) {
        Spent = std::max(Spent, Part.Spent);
        TimeUp = TimeUp || Part.TimeUp;
        Ticks = Part.Ticks;
    }

    int64_t Limit() const { return StepLimit; }
    int64_t Used() const { return Spent; }
    bool Bounded() const { return StepLimit > 0 || Watched; }

    // Spends N steps; true while the work is within the budget. The clock is looked at
    // every few hundred calls, the first call included, which keeps it cheap enough for
    // inner loops.
    bool Spend(int64_t N = 1) {
        Spent += N;
        if (Exceeded(Spent)) return false;
        if (Watched && ++Ticks % 256 == 0) LookAtClock();
        return !TimeUp;
    }
    // More steps spent than the budget allows, or the time found up (or the job called off).
    bool Over() const { return Exceeded(Spent) || TimeUp; }
    // For work that keeps its own count of steps: that count is past the budget.
    bool Exceeded(int64_t Steps) const { return StepLimit > 0 && Steps > StepLimit; }
    // For work that counts a step before making it: with this step the budget is used
    // up, and the step is not made (the count then equals the budget).
    bool UsedUpBy(int64_t Steps) const { return StepLimit > 0 && Steps >= StepLimit; }
    // Looks at the clock (and the stop flag) now; true while there is time left.
    bool LookAtClock() {
        if (Timed && TClock::now() > Deadline) TimeUp = true;
        if (StopFlag && StopFlag->load(std::memory_order_relaxed)) TimeUp = true;
        return !TimeUp;
    }

private:
    int64_t StepLimit = 0;
    int64_t Spent = 0;
    bool Timed = false;
    // Timed, or stoppable: the hot path tests this one flag.
    bool Watched = false;
    bool TimeUp = false;
    uint32_t Ticks = 255;
    TClock::time_point Deadline{};
    const std::atomic<bool>* StopFlag = nullptr;
};
