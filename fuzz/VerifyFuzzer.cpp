// Any bytes as a case file for `zelkan-cli verify`: the reader, the candidate builder, the
// solution counter and the grader in one. The report must keep its shape and agree with
// its status, show no raw control byte, and the heap it takes must stay linear in the
// file (the reader's own cost, with room for the counter's tables of a 9 x 9 board).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cli/Commands.h"

namespace {

// Bytes of heap allowed per byte of case file, and for any file at all: the candidate
// count's table of fixed size (32 MiB) and the work of a 9 x 9 (the hard ones about
// 1.2 MB, odd cages some 2.4 MB), about 42 MB in all. A cage that lists one cell 10,900
// times (the longest input, 64 KB) took 358 MB while its repeats went through lists
// quadratic in the cell count.
constexpr size_t HeapPerByte = 64;
constexpr size_t HeapBase = 48u << 20;

std::vector<std::string> LinesOf(const std::string& Text) {
    std::vector<std::string> Out;
    std::istringstream In(Text);
    for (std::string L; std::getline(In, L);) Out.push_back(L);
    return Out;
}

bool StartsWith(const std::string& S, const std::string& Prefix) { return S.rfind(Prefix, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static TFuzzCaseFile File;
    zkcli::TVerifyOptions Options;
    Options.Files = {File.Write(Data, Size)};
    std::ostringstream Out, Err;
    ResetHeapWatch();
    const int Status = zkcli::RunVerify(Options, Out, Err);
    const size_t Peak = HeapPeakSinceReset();
    if (Peak > HeapBase + HeapPerByte * Size)
        FuzzFail("verify of " + std::to_string(Size) + " bytes took " + std::to_string(Peak) + " bytes of heap");
    // 3: the count ran out of verify's work budget.
    if (Status < 0 || Status > 3) FuzzFail("status " + std::to_string(Status));
    if (!IsPrintableOutput(Out.str()) || !IsPrintableOutput(Err.str())) FuzzFail("a raw control byte in the report");

    // message/error lines, cage lines numbered from 1, then solutions, rating, verdict.
    const std::vector<std::string> Lines = LinesOf(Out.str());
    size_t I = 0;
    while (I < Lines.size() && (StartsWith(Lines[I], "message: ") || StartsWith(Lines[I], "error: "))) ++I;
    // A file judged whole and refused (a cell twice or in no cage, a cage after a full
    // board) is counted not at all; why is said on standard error.
    if (I == Lines.size() && Status == 2) {
        if (Err.str().empty()) FuzzFail("a file refused without a word on why");
        return 0;
    }
    for (int K = 1; I < Lines.size() && StartsWith(Lines[I], "cage "); ++K, ++I) {
        if (!StartsWith(Lines[I], "cage " + std::to_string(K) + " at "))
            FuzzFail("cage line out of order: " + Lines[I]);
        // A count, or the word that the case's time ran out before it was known.
        const std::string& L = Lines[I];
        if (!L.ends_with(" candidate") && !L.ends_with(" candidates") &&
            !L.ends_with(", candidates unknown, work budget spent"))
            FuzzFail("a cage line without its candidates: " + L);
        // The candidate builder's own messages come between the cage lines.
        while (I + 1 < Lines.size() && (StartsWith(Lines[I + 1], "message: ") || StartsWith(Lines[I + 1], "error: ")))
            ++I;
    }
    if (I >= Lines.size() || !StartsWith(Lines[I], "solutions: ")) FuzzFail("no solutions line");
    const std::string Count = Lines[I].substr(11);
    ++I;
    if (I < Lines.size() && StartsWith(Lines[I], "rating: ")) {
        if (Count != "1") FuzzFail("a rating for " + Count + " solutions");
        ++I;
    }
    if (I + 1 != Lines.size() || !StartsWith(Lines[I], "verdict: ")) FuzzFail("the verdict is not the last line");
    const std::string Verdict = Lines[I].substr(9);
    const bool Unknown = Verdict == "unknown";
    if (Unknown != StartsWith(Count, "unknown")) FuzzFail("verdict " + Verdict + " with solutions " + Count);
    const bool Clean = Err.str().empty();
    if ((Status == 3) != (Unknown && Clean)) FuzzFail("status " + std::to_string(Status) + " for " + Verdict);
    if (Verdict == "unique" && Count != "1") FuzzFail("unique with " + Count + " solutions");
    if (Verdict == "none" && Count != "0") FuzzFail("none with " + Count + " solutions");
    if (Verdict == "several" && (Count == "0" || Count == "1")) FuzzFail("several with " + Count + " solutions");
    if (Status == 0 && !(Clean && Verdict == "unique")) FuzzFail("status 0 without a clean unique puzzle");
    if (Status == 2 && Clean) FuzzFail("status 2 without a word on standard error");
    return 0;
}
