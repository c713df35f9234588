// Helpers of the reliability tests: the process's memory high-water mark, and a window
// whose face lets a test act at the moment a control changes (between the reader's
// existence test and its open, or while the file is being read).
#pragma once

#include <sys/resource.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessFace.h"
#include "ui/U_Zelkan2.h"

// Peak resident memory of this process so far, in MiB.
inline long PeakRssMb() {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return U.ru_maxrss / 1024;
}

// AddressSanitizer keeps freed memory in quarantine (256 MB by default) with its redzones
// and shadow, so a reader that streams 100 MB line by line raises the high-water mark by
// some 400 MB there while holding nothing. The bounds are tight in the plain build and
// only catch gross growth under the sanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr long SanitizerSlackMb = 512;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long SanitizerSlackMb = 512;
#else
constexpr long SanitizerSlackMb = 0;
#endif
#else
constexpr long SanitizerSlackMb = 0;
#endif

inline std::string Repeat(const std::string& S, size_t Times) {
    std::string Out;
    Out.reserve(S.size() * Times);
    for (size_t I = 0; I < Times; ++I) Out += S;
    return Out;
}

// A recording face that calls back on every control change.
class THookFace : public THeadlessFace {
public:
    std::function<void(TControl&)> OnChange;
    void ControlChanged(TControl& Control, int What) override {
        THeadlessFace::ControlChanged(Control, What);
        if (OnChange) OnChange(Control);
    }
    void CellChanged(TControl& Control, int /*ACol*/, int /*ARow*/) override {
        if (OnChange) OnChange(Control);
    }
};

// The four rows of a 4 x 4 board as cages "10 +", laid out as a whole board.
inline std::string FourRowCages(const std::string& FirstTarget = "10 +") {
    std::string S;
    for (int R = 1; R <= 4; ++R) {
        for (int C = 1; C <= 4; ++C) S += (C > 1 ? ",(" : "(") + std::to_string(C) + "," + std::to_string(R) + ")";
        S += "\n" + (R == 1 ? FirstTarget : std::string("10 +")) + "\n";
    }
    return S;
}

const std::string SizeMsg = "First data line must be the puzzle size 4 to 9, found ";
const std::string CountMsg = "Error, cages do not define all cells";
// What a message puts after the 80 characters it quotes of a longer line.
const std::string Ellipsis = "\xe2\x80\xa6";
const std::string TooLargeMsg = "Case file too large: a case file holds at most 16 MiB (16777216 bytes)";
