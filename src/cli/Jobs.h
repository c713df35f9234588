// Batch work on every core: the items of a batch are worked on by several threads, and
// their results are handed on in the order of the items, so that what a batch writes is
// byte for byte what one job writes.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zkcli {

// The cores this process may run on, at least 1.
int CoreCount();

// The threads a batch uses for `--jobs N`: N up to the number of cores, the number of
// cores above that (more threads than cores only take turns), and every core when no N
// was given (Asked below 1).
int JobsToUse(int Asked);

// The help line of --jobs. The option takes a whole number of at least 1: 0 and negative
// numbers are usage errors rather than "every core", so that a script's mistake does not
// pass unnoticed.
inline constexpr const char* JobsHelp = "Cases or puzzles worked on at once (by default, and at most, every core)";

// What one item writes to standard output and standard error, kept in the order it was
// written, to be written out when the item's turn comes.
class TCapturedOutput {
public:
    TCapturedOutput();
    TCapturedOutput(const TCapturedOutput&) = delete;
    TCapturedOutput& operator=(const TCapturedOutput&) = delete;

    std::ostream& Out() { return OutStream; }
    std::ostream& Err() { return ErrStream; }
    // Writes everything in the order it came, each part to its own stream.
    void WriteTo(std::ostream& ToOut, std::ostream& ToErr) const;

private:
    class TBuffer : public std::streambuf {
    public:
        TBuffer(TCapturedOutput& Of, int Which) : Owner(Of), Stream(Which) {}

    protected:
        int_type overflow(int_type C) override;
        std::streamsize xsputn(const char* S, std::streamsize Count) override;

    private:
        TCapturedOutput& Owner;
        int Stream;
    };
    void Append(int Stream, const char* S, size_t Count);

    std::vector<std::pair<int, std::string>> Parts;  // 0 standard output, 1 standard error
    TBuffer OutBuffer, ErrBuffer;
    std::ostream OutStream, ErrStream;
};

// Works on items 0 .. Count - 1 with up to Jobs threads and hands each result to Commit
// on the calling thread, in item order. Work runs on a worker thread and must keep to
// state of its own (a window of its own, its own streams); Commit is where the results
// meet the world (files, the real output), one at a time. Commit answers false to stop:
// no later result is committed, and the workers take no new item. A Work that throws
// has its exception rethrown here in its turn, after the results before it. With one
// job everything runs on the calling thread, one item after the other, as a plain loop.
// Answers false when Commit stopped the batch.
template <class TResult>
bool RunInOrder(size_t Count, int Jobs, const std::function<TResult(size_t)>& Work,
                const std::function<bool(size_t, TResult&)>& Commit) {
    if (Jobs <= 1 || Count <= 1) {
        for (size_t I = 0; I < Count; ++I) {
            TResult Result = Work(I);
            if (!Commit(I, Result)) return false;
        }
        return true;
    }
    const size_t Threads = std::min(static_cast<size_t>(Jobs), Count);
    // Workers run at most this many items ahead of the one waited for, which bounds
    // what the batch holds in memory at once. Generous: one slow item (a puzzle may take
    // five times the median) must not leave the others idle.
    const size_t Ahead = 16 * Threads;
    struct TSlot {
        bool Ready = false;
        std::unique_ptr<TResult> Result;
        std::exception_ptr Error;
    };
    std::vector<TSlot> Ring(Ahead);
    std::mutex Lock;
    std::condition_variable Changed;
    size_t Next = 0, Committed = 0;
    bool Stop = false;

    auto Worker = [&] {
        std::unique_lock<std::mutex> Held(Lock);
        for (;;) {
            Changed.wait(Held, [&] { return Stop || Next >= Count || Next < Committed + Ahead; });
            if (Stop || Next >= Count) return;
            const size_t I = Next++;
            Held.unlock();
            std::unique_ptr<TResult> Result;
            std::exception_ptr Error;
            try {
                Result = std::make_unique<TResult>(Work(I));
            } catch (...) {
                Error = std::current_exception();
            }
            Held.lock();
            TSlot& Slot = Ring[I % Ahead];
            Slot.Result = std::move(Result);
            Slot.Error = Error;
            Slot.Ready = true;
            Changed.notify_all();
        }
    };
    std::vector<std::thread> Pool;
    auto Finish = [&] {
        {
            std::lock_guard<std::mutex> Held(Lock);
            Stop = true;
        }
        Changed.notify_all();
        for (std::thread& T : Pool) T.join();
        Pool.clear();
    };
    try {
        for (size_t T = 0; T < Threads; ++T) Pool.emplace_back(Worker);
        for (size_t I = 0; I < Count; ++I) {
            std::unique_lock<std::mutex> Held(Lock);
            TSlot& Waited = Ring[I % Ahead];
            Changed.wait(Held, [&] { return Waited.Ready; });
            std::exception_ptr Error = std::move(Waited.Error);
            std::unique_ptr<TResult> Result = std::move(Waited.Result);
            Waited.Ready = false;
            ++Committed;
            Held.unlock();
            Changed.notify_all();
            if (Error) std::rethrow_exception(Error);
            if (!Commit(I, *Result)) {
                Finish();
                return false;
            }
        }
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
    return true;
}

}  // namespace zkcli
