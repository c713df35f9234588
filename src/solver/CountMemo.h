// A fixed-size table of subtree counts, the memo of a walk that counts a cage's candidates
// without listing them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zkwalk {

// Counts of subtrees of a counting walk, by the state that decides them. Of fixed size, so
// the count never needs more memory than the lists of a refused cage used to; once full it
// forgets the cheapest counts, which only makes the walk slower, never its count different. A slot
// is one 32-byte key whose top bits hold the count: one cache line per look-up, which is
// what a counting walk mostly waits for.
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
    // On huge pages where the system gives them: the look-ups land anywhere in the table,
    // and with small pages nearly each one also misses the address cache.
    TCountMemo() {
        constexpr size_t Bytes = sizeof(TKey) << SlotBits, Huge = size_t{2} << 20;
        Slots = static_cast<TKey*>(std::aligned_alloc(Huge, Bytes));
        if (Slots == nullptr) throw std::bad_alloc();
#if defined(__linux__)
        madvise(Slots, Bytes, MADV_HUGEPAGE);
#endif
        std::memset(static_cast<void*>(Slots), 0, Bytes);
    }
    ~TCountMemo() { std::free(Slots); }
    TCountMemo(const TCountMemo&) = delete;
    TCountMemo& operator=(const TCountMemo&) = delete;
    // False when the state has not been counted. The key's first word is never 0.
    bool Find(const TKey& K, uint64_t& Count) const {
        size_t At = Hash(K);
        for (int Probe = 0; Probe < MaxProbes; ++Probe, At = (At + 1) & Mask) {
            const TKey& S = Slots[At];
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
        size_t At = Hash(K), Cheapest = At;
        for (int Probe = 0; Probe < MaxProbes; ++Probe, At = (At + 1) & Mask) {
            TKey& S = Slots[At];
            if (S.W[0] == 0) {
                Cheapest = At;
                break;
            }
            if ((S.W[3] >> CountShift) < (Slots[Cheapest].W[3] >> CountShift)) Cheapest = At;
        }
        TKey& S = Slots[Cheapest];
        S = K;
        S.W[3] |= std::min(Count, MaxCount) << CountShift;
    }

private:
    static constexpr int CountShift = KeyBits - 192;
    static constexpr uint64_t KeyMask = (uint64_t{1} << CountShift) - 1;
    static constexpr int SlotBits = 20;  // 1,048,576 slots: 32 MiB
    static constexpr size_t Mask = (size_t{1} << SlotBits) - 1;
    static constexpr int MaxProbes = 8;
    TKey* Slots = nullptr;
    static size_t Hash(const TKey& K) {
        uint64_t H = 0x9E3779B97F4A7C15ull;
        for (uint64_t X : K.W) {
            H ^= X + 0x9E3779B97F4A7C15ull + (H << 6) + (H >> 2);
            H *= 0xBF58476D1CE4E5B9ull;
            H ^= H >> 31;
        }
        return static_cast<size_t>(H) & Mask;
    }
};

}  // namespace zkwalk
