// Whole numbers on the command line. CLI11's own conversion takes "-1" for an unsigned
// option as its largest value and clamps what does not fit, so every number is checked
// as written before it is converted: decimal digits only, within the option's range. The
// conversion also reads a leading 0 as the start of an octal number ("010" as 8, "09" not
// at all), so the number is handed on written afresh, without one: options take it as a
// transform, which may change what it is given (a check may not).
#pragma once

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace zkcli {

inline CLI::Validator WholeNumber(uint64_t Min, uint64_t Max) {
    const std::string Range = std::to_string(Min) + " to " + std::to_string(Max);
    return CLI::Validator(
        [Min, Max, Range](std::string& S) -> std::string {
            const std::string Refusal = S + " is not a whole number from " + Range;
            if (S.empty() || S.find_first_not_of("0123456789") != std::string::npos) return Refusal;
            errno = 0;
            const unsigned long long V = std::strtoull(S.c_str(), nullptr, 10);
            if (errno == ERANGE || V < Min || V > Max) return Refusal;
            S = std::to_string(V);
            return std::string();
        },
        "INT " + Range);
}

}  // namespace zkcli
