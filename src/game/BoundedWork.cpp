#include "game/BoundedWork.h"

#include <exception>
#include <future>
#include <thread>

#include "generator/CageFillings.h"
#include "platform/Services.h"

bool RunBounded(const std::function<void()>& Work, int64_t Budget) {
    std::packaged_task<bool()> Task([&Work, Budget] {
        zkgen::WorkMeter() = TWorkBudget(Budget);
        Work();
        return !zkgen::WorkMeter().Over();
    });
    std::future<bool> Done = Task.get_future();
    std::thread Worker(std::move(Task));
    while (Done.wait_for(AidAnswerInterval) != std::future_status::ready) ProcessMessages();
    Worker.join();
    return Done.get();
}
