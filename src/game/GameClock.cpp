/*
 * Played time is a banked total plus the stretch since Since: stopping or a first hold folds that
 * stretch into the bank, and starting or the last release opens a new one.
 */
#include "game/GameClock.h"

#include <algorithm>
#include <cstdio>

TGameClock::TGameClock(std::function<int64_t()> Now) : FNow(std::move(Now)) {}

void TGameClock::Start(int64_t Elapsed) {
    Banked = std::max<int64_t>(0, Elapsed);
    Since = FNow();
    FRunning = true;
}

void TGameClock::Stop() {
    Banked = Elapsed();
    FRunning = false;
}

void TGameClock::StopAt(int64_t Elapsed) {
    Banked = std::max<int64_t>(0, Elapsed);
    FRunning = false;
}

void TGameClock::Hold(THold Reason, bool On) {
    const unsigned Next = On ? (Holds | Reason) : (Holds & ~static_cast<unsigned>(Reason));
    if (Next == Holds) return;
    // Elapsed() must be read before Holds changes, as a held clock reports only Banked. Holding 1
    // then 2 gives 3; releasing 1 leaves 2, still held.
    if (Holds == 0) Banked = Elapsed();  // the time stands still from now
    Holds = Next;
    if (Holds == 0) Since = FNow();  // and runs again from now
}

int64_t TGameClock::Elapsed() const {
    if (!Running()) return Banked;
    // A time source that steps back must not make the time shrink.
    return Banked + std::max<int64_t>(0, FNow() - Since);
}

std::string FormatElapsed(int64_t Milliseconds) {
    // Whole seconds, rounded down: 245999 gives "4:05", 3723000 gives "1:02:03"; a negative time
    // shows as "0:00".
    const int64_t S = std::max<int64_t>(0, Milliseconds) / 1000;
    char Text[32];
    if (S >= 3600)
        std::snprintf(Text, sizeof Text, "%lld:%02lld:%02lld", static_cast<long long>(S / 3600),
                      static_cast<long long>(S / 60 % 60), static_cast<long long>(S % 60));
    else
        std::snprintf(Text, sizeof Text, "%lld:%02lld", static_cast<long long>(S / 60), static_cast<long long>(S % 60));
    return Text;
}
