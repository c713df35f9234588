// Shared pieces of the fuzz harnesses: a case file made from the fuzzer's bytes, and the
// invariants of the puzzle model that must hold whatever a case file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TForm1;

// A case file that lives in memory (memfd), rewritten for every input. Its path is a
// /proc/self/fd link, so the reader opens it as any other file.
class TFuzzCaseFile {
public:
    TFuzzCaseFile();
    ~TFuzzCaseFile();
    TFuzzCaseFile(const TFuzzCaseFile&) = delete;
    TFuzzCaseFile& operator=(const TFuzzCaseFile&) = delete;
    // Replaces the file's bytes and gives its path.
    const std::string& Write(const uint8_t* Data, size_t Size);
    const std::string& Path() const { return FPath; }

private:
    int Fd = -1;
    std::string FPath;
};

// Stops the run with a readable reason (libFuzzer then saves the input).
[[noreturn]] void FuzzFail(const std::string& Why);

// A new folder /tmp/<Prefix>-XXXXXX of the harness's own, removed with all it holds when
// the run ends.
std::string FolderRemovedAtExit(const std::string& Prefix);

// The model's invariants after a load, a key, a check or a solve: the cage list is as long
// as its count, every cell lies on the board, every cell text is a value character
// followed by the layout's characters only.
void CheckModel(const TForm1& F);

// Every message box text must be one the program can show.
bool IsKnownMessage(const std::string& Text);

struct TSolveLimits;
// The solve limits of the harnesses that solve; ZELKAN_FUZZ_CANDIDATES, when set, replaces
// the bound on the candidates (the short run in CI keeps to small boards with it, since
// some spoilt 9 x 9 cases search for many seconds before they fail).
void ApplyFuzzLimits(TSolveLimits& Limits);

// The heap that one input takes: live bytes counted by the sanitizer's allocation hooks
// from the last reset on, and their peak. Memory freed that was taken before the reset
// lowers the count, so the peak is never overstated.
void ResetHeapWatch();
size_t HeapPeakSinceReset();

// The text as zelkan-cli's human-readable output must show it: no control byte (below
// 0x20 but LF, 0x7f, C1 as a byte or as UTF-8) left raw. True when nothing needs escaping.
bool IsPrintableOutput(const std::string& Text);
