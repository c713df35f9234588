// A whole session from the fuzzer's bytes: up to three case texts, then actions (loads,
// selections, any key, checks, solves with and without the trace) until the bytes run
// out, with the model's invariants checked after each action.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/headless/HeadlessFace.h"
#include "reliability/SessionDriver.h"
#include "ui/U_Zelkan2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static TFuzzCaseFile Files[3];
    static THeadlessFace Face;
    FuzzedDataProvider In(Data, Size);
    const int Count = In.ConsumeIntegralInRange<int>(1, 3);
    std::vector<std::string> Paths;
    for (int I = 0; I < Count; ++I) {
        const std::string Text = In.ConsumeRandomLengthString(1024);
        Paths.push_back(Files[I].Write(reinterpret_cast<const uint8_t*>(Text.data()), Text.size()));
    }
    TForm1 F;
    TSessionDriver Driver(F, Face, Paths);
    ApplyFuzzLimits(Driver.Limits);
    // Many small solves add up under the sanitizers; a few per input find as much.
    Driver.MaxSolves = 12;
    const auto Next = [&In] { return In.ConsumeIntegral<uint8_t>(); };
    for (int Step = 0; Step < 4096 && In.remaining_bytes() > 0; ++Step) {
        const std::string Broken = Driver.Step(Next);
        if (!Broken.empty()) FuzzFail("step " + std::to_string(Step) + ": " + Broken);
        CheckModel(F);
    }
    return 0;
}
