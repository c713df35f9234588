/*
 * Gathers lines in Waiting and hands them to the sink in batches, counting them against Limit; a
 * null Out marks the log idle.
 */
#include "solver/TraceLog.h"

void TTraceLog::Begin(TTraceSink& AOut) {
    Out = &AOut;
    Batch = AOut.BatchSize();
    Waiting.clear();
    Written = 0;
    Halted = false;
}

void TTraceLog::End() {
    if (!Out) return;
    Flush(true);
    Out = nullptr;
}

void TTraceLog::Add(std::string&& Line) {
    if (Halted) return;
    // With Limit 3, the fourth Add writes the stop line in place of its own.
    if (Limit > 0 && Written == Limit) {
        Halted = true;
        std::string Stop = "Trace stopped after ";
        AppendNumber(Stop, Limit);
        Stop += " lines";
        Waiting.push_back(std::move(Stop));
        Flush(true);
        return;
    }
    ++Written;
    Waiting.push_back(std::move(Line));
    Flush(false);
}

void TTraceLog::Flush(bool All) {
    if (Waiting.empty() || !Out) return;
    if (!All && Waiting.size() < Batch) return;
    Out->Take(Waiting);
    Waiting.clear();
    Batch = Out->BatchSize();
}

TTraceLog::TScope::TScope(TTraceLog& ALog, TTraceSink& AOut) : Log(ALog), Own(!ALog.Active()) {
    if (Own) Log.Begin(AOut);
}

TTraceLog::TScope::~TScope() {
    if (!Own) return;
    try {
        Log.End();
    } catch (...) {
        // End threw before it cleared Out; left set, Out would make the next scope take the log as
        // active and skip Begin.
        Log.Waiting.clear();
        Log.Out = nullptr;
    }
}
