/*
 * Routes the program's new and delete through malloc and free, keeping a running total of live
 * bytes and its highest value. Blocks count at their usable size, which may exceed the size asked
 * for, and the same figure comes off on release. THeapPeak notes the total at its start and later
 * measures the highest value against it.
 */
#include "HeapCount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Plain integers in static storage, set up before any allocation can happen.
std::atomic<size_t> Live{0};
std::atomic<size_t> Highest{0};

void Took(void* P) {
    // fetch_add returns the total before the addition, so the size is added again: 100 live and a
    // block of 24 give 124.
    const size_t Now = Live.fetch_add(malloc_usable_size(P), std::memory_order_relaxed) + malloc_usable_size(P);
    size_t Seen = Highest.load(std::memory_order_relaxed);
    // A failed exchange reloads Seen, so the loop ends once another thread has recorded as much or
    // more.
    while (Now > Seen && !Highest.compare_exchange_weak(Seen, Now, std::memory_order_relaxed)) {
    }
}

void Gave(void* P) {
    if (P) Live.fetch_sub(malloc_usable_size(P), std::memory_order_relaxed);
}

void* Take(size_t Size) {
    // malloc(0) may return null, which would pass for exhausted memory.
    void* P = std::malloc(Size ? Size : 1);
    if (!P) throw std::bad_alloc();
    Took(P);
    return P;
}

void* TakeAligned(size_t Size, std::align_val_t Align) {
    // posix_memalign refuses alignments smaller than a pointer: with 8-byte pointers, 4 becomes 8.
    const size_t A = static_cast<size_t>(Align) < sizeof(void*) ? sizeof(void*) : static_cast<size_t>(Align);
    void* P = nullptr;
    if (posix_memalign(&P, A, Size ? Size : 1) != 0) throw std::bad_alloc();
    Took(P);
    return P;
}

void Give(void* P) {
    // The size must be read while the block is still allocated.
    Gave(P);
    std::free(P);
}

}  // namespace

// Highest is shared, so a new THeapPeak restarts the mark for earlier ones too.
THeapPeak::THeapPeak() : Start(Live.load()) { Highest.store(Start); }

size_t THeapPeak::Peak() const {
    const size_t H = Highest.load();
    // A later THeapPeak may have lowered Highest below Start; the unsigned difference would then
    // wrap.
    return H > Start ? H - Start : 0;
}

void* operator new(size_t Size) { return Take(Size); }
void* operator new[](size_t Size) { return Take(Size); }
void* operator new(size_t Size, const std::nothrow_t&) noexcept {
    try {
        return Take(Size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t Size, const std::nothrow_t&) noexcept {
    try {
        return Take(Size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(size_t Size, std::align_val_t Align) { return TakeAligned(Size, Align); }
void* operator new[](size_t Size, std::align_val_t Align) { return TakeAligned(Size, Align); }
void operator delete(void* P) noexcept { Give(P); }
void operator delete[](void* P) noexcept { Give(P); }
void operator delete(void* P, size_t) noexcept { Give(P); }
void operator delete[](void* P, size_t) noexcept { Give(P); }
void operator delete(void* P, std::align_val_t) noexcept { Give(P); }
void operator delete[](void* P, std::align_val_t) noexcept { Give(P); }
void operator delete(void* P, size_t, std::align_val_t) noexcept { Give(P); }
void operator delete[](void* P, size_t, std::align_val_t) noexcept { Give(P); }
void operator delete(void* P, const std::nothrow_t&) noexcept { Give(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { Give(P); }
