// A table of subtree counts, the memo of a walk that counts a cage's candidates without
// listing them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zkwalk {

// Counts of subtrees of a counting walk, by the state that decides them. A slot is one
// 32-byte key whose top bits hold the count: one cache line per look-up, which is what a
// counting walk mostly waits for.
//
// Most cages meet a few dozen states, a board-wide cage millions. So the table belongs to
// the thread and is kept from count to count: it starts small, doubles while it fills, up
// to a fixed size that never needs more memory than the lists of a refused cage used to,
// and a count empties only the slots the last one took. Once at its largest and full it
// forgets the cheapest counts, which only makes the walk slower, never its count
// different. One memo at a time per thread: a count never starts another.
class TCountMemo {
public:
    static constexpr int KeyBits = 232;
    static constexpr uint64_t MaxCount = (uint64_t{1} << (256 - KeyBits)) - 1;
    struct TKey {
        uint64_t W[4] = {};
        int Bits = 0;
        void Put(uint64_t Value, int Width) {
            const int Word = Bits / 64, Shift = Bits % 64;
            W[Word] |= Value << Shift;
            if (Shift + Width > 64) W[Word + 1] |= Value >> (64 - Shift);
            Bits += Width;
        }
    };
    static constexpr int SmallestBits = 10;  // 1,024 slots: 32 KiB
    static constexpr int LargestBits = 20;   // 1,048,576 slots: 32 MiB

    // An empty memo on this thread's table. MostBits bounds its growth (tests make it
    // small to reach the forgetting).
    explicit TCountMemo(int MostBits = LargestBits) : T(ThisThread()) {
        T.Clear();
        T.Most = std::clamp(MostBits, SmallestBits, LargestBits);
        if (T.Bits > T.Most) T.Allocate(T.Most);
    }
    // A table grown past what small cages need goes back to the system: a window that once
    // counted a board-wide cage should not hold 32 MiB for the rest of its life.
    ~TCountMemo() {
        if (T.Bits > KeptBits) {
            T.Allocate(SmallestBits);
        }
    }
    TCountMemo(const TCountMemo&) = delete;
    TCountMemo& operator=(const TCountMemo&) = delete;

    // False when the state has not been counted. The key's first word is never 0.
    bool Find(const TKey& K, uint64_t& Count) const {
        size_t At = T.Hash(K);
        for (int Probe = 0; Probe < MaxProbes; ++Probe, At = (At + 1) & T.Mask) {
            const TSlot& S = T.Slots[At];
            if (S.W[0] == 0) return false;
            if (S.W[0] == K.W[0] && S.W[1] == K.W[1] && S.W[2] == K.W[2] && (S.W[3] & KeyMask) == K.W[3]) {
                Count = S.W[3] >> CountShift;
                return true;
            }
        }
        return false;
    }
    // Where every slot a key may take is held, the one with the smallest count gives way:
    // the cheapest subtree to count again.
    void Store(const TKey& K, uint64_t Count) {
        if (T.Taken.size() >= (T.Mask + 1) / 2 && T.Bits < T.Most) T.Grow();
        // Below its bound the table grows rather than forget.
        while (!T.Put(K.W, std::min(Count, MaxCount) << CountShift, T.Bits >= T.Most)) T.Grow();
    }
    // The slots the table has now and how many hold a count.
    size_t Capacity() const { return T.Mask + 1; }
    size_t Held() const { return T.Taken.size(); }

private:
    static constexpr int CountShift = KeyBits - 192;
    static constexpr uint64_t KeyMask = (uint64_t{1} << CountShift) - 1;
    static constexpr int MaxProbes = 8;
    static constexpr int KeptBits = 16;  // up to 2 MiB stays with the thread
    struct TSlot {
        uint64_t W[4];
    };
    struct TTable {
        TSlot* Slots = nullptr;
        size_t Mask = 0;
        int Bits = 0;
        int Most = LargestBits;
        // The slots that hold a count, so that emptying the table costs what filling it did.
        std::vector<uint32_t> Taken;
        TTable() { Allocate(SmallestBits); }
        ~TTable() { std::free(Slots); }
        TTable(const TTable&) = delete;
        TTable& operator=(const TTable&) = delete;

        // On huge pages where the system gives them, for the large sizes: the look-ups land
        // anywhere in the table, and with small pages nearly each one also misses the
        // address cache.
        static TSlot* Fresh(int ABits) {
            const size_t Bytes = sizeof(TSlot) << ABits, Huge = size_t{2} << 20;
            void* P = Bytes >= Huge ? std::aligned_alloc(Huge, Bytes) : std::aligned_alloc(64, Bytes);
            if (P == nullptr) throw std::bad_alloc();
#if defined(__linux__)
            if (Bytes >= Huge) madvise(P, Bytes, MADV_HUGEPAGE);
#endif
            std::memset(P, 0, Bytes);
            return static_cast<TSlot*>(P);
        }
        void Allocate(int ABits) {
            TSlot* P = Fresh(ABits);
            std::free(Slots);
            Slots = P;
            Bits = ABits;
            Mask = (size_t{1} << ABits) - 1;
            Taken.clear();
            if (Taken.capacity() > (size_t{1} << KeptBits)) std::vector<uint32_t>().swap(Taken);
        }
        void Clear() {
            if (Taken.size() > (Mask + 1) / 8) {
                std::memset(static_cast<void*>(Slots), 0, sizeof(TSlot) * (Mask + 1));
            } else {
                for (const uint32_t At : Taken) Slots[At] = TSlot{};
            }
            Taken.clear();
        }
        // Twice the slots, every count kept.
        void Grow() {
            TSlot* Old = Slots;
            Slots = Fresh(Bits + 1);
            ++Bits;
            Mask = (size_t{1} << Bits) - 1;
            std::vector<uint32_t> Was;
            Was.swap(Taken);
            Taken.reserve(Was.size() * 2);
            for (const uint32_t At : Was) Put(Old[At].W, Old[At].W[3] & ~KeyMask, true);
            std::free(Old);
        }
        // False, and nothing stored, when every slot the key may take is held and none may
        // give way.
        bool Put(const uint64_t* W, uint64_t CountBits, bool MayForget) {
            size_t At = Hash(W), Cheapest = At;
            bool Empty = false;
            for (int Probe = 0; Probe < MaxProbes; ++Probe, At = (At + 1) & Mask) {
                const TSlot& S = Slots[At];
                if (S.W[0] == 0) {
                    Cheapest = At;
                    Empty = true;
                    break;
                }
                if ((S.W[3] >> CountShift) < (Slots[Cheapest].W[3] >> CountShift)) Cheapest = At;
            }
            if (!Empty && !MayForget) return false;
            if (Empty) Taken.push_back(static_cast<uint32_t>(Cheapest));
            TSlot& S = Slots[Cheapest];
            S = {{W[0], W[1], W[2], (W[3] & KeyMask) | CountBits}};
            return true;
        }
        size_t Hash(const TKey& K) const { return Hash(K.W); }
        size_t Hash(const uint64_t* W) const {
            uint64_t H = 0x9E3779B97F4A7C15ull;
            for (int I = 0; I < 4; ++I) {
                const uint64_t X = I == 3 ? W[3] & KeyMask : W[I];
                H ^= X + 0x9E3779B97F4A7C15ull + (H << 6) + (H >> 2);
                H *= 0xBF58476D1CE4E5B9ull;
                H ^= H >> 31;
            }
            return static_cast<size_t>(H) & Mask;
        }
    };
    static TTable& ThisThread() {
        thread_local TTable Table;
        return Table;
    }
    TTable& T;
};

}  // namespace zkwalk
