// Where a solve's listing and search trace go, and how many lines they may take. A
// traced solve of a hard 9 x 9 would write more than 10^10 lines; one solve writes at
// most Limit of them, then the one line "Trace stopped after N lines", and the search
// goes on untraced to the same first solution.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "solver/SolverText.h"

class TStrings;

class TTraceLog {
public:
    static constexpr int64_t DefaultLimit = 1'000'000;
    // The most lines one solve writes; 0 for no bound.
    int64_t Limit = DefaultLimit;
    // When set, lines go here in small batches as they are made, instead of into the memo
    // (the command line streams them, in constant memory).
    std::function<void(const std::vector<std::string>& Lines)> Sink;

    // A solve begins: nothing written yet; the lines go to Memo unless a sink is set.
    void Begin(TStrings& Memo);
    // The solve ends: what waits is handed over.
    void End();
    bool Active() const { return Memo != nullptr; }
    // The bound was reached: nothing more is written in this solve.
    bool Stopped() const { return Halted; }
    void Add(std::string&& Line);

    // Begins the log unless a solve has begun it, and ends what it began, also when an
    // error ends the work (the lines so far reach the memo; if handing them over fails in
    // turn, they are dropped rather than thrown from a destructor).
    class TScope {
    public:
        TScope(TTraceLog& ALog, TStrings& Memo);
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        TTraceLog& Log;
        bool Own;
    };

private:
    void Flush(bool All);
    TStrings* Memo = nullptr;
    std::vector<std::string> Waiting;
    int64_t Written = 0;
    bool Halted = false;
};
