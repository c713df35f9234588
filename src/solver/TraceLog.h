// Where a solve's listing and search trace go, and how many lines they may take. A
// traced solve of a hard 9 x 9 would write more than 10^10 lines; one solve writes at
// most Limit of them, then the one line "Trace stopped after N lines", and the search
// goes on untraced to the same first solution.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/SolverText.h"

// What receives the lines: the window's memo, or a stream that writes them out as they
// come. Lines arrive in batches, in order.
class TTraceSink {
public:
    virtual ~TTraceSink() = default;
    // Takes a batch; the lines may be moved from.
    virtual void Take(std::vector<std::string>& Lines) = 0;
    // How many lines are worth gathering before the next batch is handed over (asked at
    // the start and after every batch).
    virtual size_t BatchSize() const = 0;
};

class TTraceLog {
public:
    static constexpr int64_t DefaultLimit = 1'000'000;
    // The most lines one solve writes; 0 for no bound.
    int64_t Limit = DefaultLimit;

    // A solve begins: nothing written yet; the lines go to Out.
    void Begin(TTraceSink& Out);
    // The solve ends: what waits is handed over.
    void End();
    bool Active() const { return Out != nullptr; }
    // The bound was reached: nothing more is written in this solve.
    bool Stopped() const { return Halted; }
    void Add(std::string&& Line);

    // Begins the log unless a solve has begun it, and ends what it began, also when an
    // error ends the work (the lines so far reach the sink; if handing them over fails in
    // turn, they are dropped rather than thrown from a destructor).
    class TScope {
    public:
        TScope(TTraceLog& ALog, TTraceSink& Out);
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        TTraceLog& Log;
        bool Own;
    };

private:
    void Flush(bool All);
    TTraceSink* Out = nullptr;
    size_t Batch = 0;
    std::vector<std::string> Waiting;
    int64_t Written = 0;
    bool Halted = false;
};
