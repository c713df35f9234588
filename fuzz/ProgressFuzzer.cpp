// Any bytes as a progress file. The checksum alone would turn nearly every input away, so
// each input is tried twice: as it is, and as the body of a file whose checksum fits, which
// takes the reader through every field. Whatever reads as progress must lie on its board
// and write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "game/ProgressStore.h"

namespace {

const std::string Key = "0123456789abcdef";

void Check(const std::string& Bytes, int32_t N) {
    const auto P = DecodeProgress(Bytes, Key, N);
    if (!P) return;
    const size_t Cells = static_cast<size_t>(N * N);
    if (P->Values.size() != Cells || P->Notes.size() != Cells || P->Cursor > P->Moves.size())
        FuzzFail("progress read with parts off its board");
    for (const TMove& Move : P->Moves)
        for (const TCellChange& C : Move)
            if (C.Col < 0 || C.Row < 0 || C.Col >= N || C.Row >= N) FuzzFail("a move off the board");
    // What is read may have been brought within the limits (a clock past its bound, a
    // history past its length); once written, it reads back as it was.
    const std::string Written = EncodeProgress(*P);
    const auto Again = DecodeProgress(Written, Key, N);
    if (!Again || !(*Again == *P) || EncodeProgress(*Again) != Written)
        FuzzFail("progress does not read back as it was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    const int32_t N = 4 + Data[0] % 6;
    const std::string Body(reinterpret_cast<const char*>(Data + 1), Size - 1);
    Check(Body, N);
    char Sum[17];
    std::snprintf(Sum, sizeof Sum, "%016llx", static_cast<unsigned long long>(Fnv1a64(Body)));
    Check(Body + "check " + Sum + "\n", N);
    return 0;
}
