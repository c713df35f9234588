/*
 * Runs a job on its own thread under a step budget, with a future carrying whether it kept within
 * it, while RunBounded polls that future between rounds of messages.
 */
#include "game/BoundedWork.h"

#include "generator/CageFillings.h"
#include "platform/Services.h"

TBoundedTask::TBoundedTask(std::function<void()> Work, int64_t Budget) {
    std::packaged_task<bool()> Task([this, Work = std::move(Work), Budget] {
        zkgen::WorkMeter() = TWorkBudget::Stoppable(Budget, &Stop);
        Work();
        return !zkgen::WorkMeter().Over();
    });
    Result = Task.get_future();
    // Started last: the job may read Stop at once, and the future must be taken before the task is
    // moved away.
    Worker = std::thread(std::move(Task));
}

TBoundedTask::~TBoundedTask() {
    CallOff();
    if (Worker.joinable()) Worker.join();
}

bool TBoundedTask::Done(std::chrono::milliseconds For) const {
    return Result.wait_for(For) == std::future_status::ready;
}

bool TBoundedTask::Within() {
    if (Worker.joinable()) Worker.join();
    // get() empties the future, so neither Within nor Done may be called after this.
    return Result.get();
}

bool RunBounded(const std::function<void()>& Work, int64_t Budget) {
    TBoundedTask Task(Work, Budget);
    while (!Task.Done(AidAnswerInterval)) ProcessMessages();
    return Task.Within();
}
