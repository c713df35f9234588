/*
 * Counts the cores a batch may use, and records what an item prints so that it can be replayed
 * later. Both streams of a TCapturedOutput feed one shared list of parts, which keeps the order
 * between them. WriteTo plays that list back without emptying it.
 */
#include "Jobs.h"

#include <sched.h>

#include <algorithm>
#include <ostream>

namespace zkcli {

int CoreCount() {
    // The cores the process may use (taskset, a container's share), not those the
    // machine has.
    cpu_set_t Set;
    CPU_ZERO(&Set);
    if (sched_getaffinity(0, sizeof Set, &Set) == 0) {
        const int Count = CPU_COUNT(&Set);
        if (Count > 0) return Count;
    }
    // Reached when the affinity call fails, as it does where the kernel's mask is larger than
    // cpu_set_t; a 0 here means unknown.
    const unsigned Count = std::thread::hardware_concurrency();
    return Count > 0 ? static_cast<int>(Count) : 1;
}

int JobsToUse(int Asked) { return Asked < 1 ? CoreCount() : std::min(Asked, CoreCount()); }

TCapturedOutput::TCapturedOutput()
    : OutBuffer(*this, 0), ErrBuffer(*this, 1), OutStream(&OutBuffer), ErrStream(&ErrBuffer) {}

void TCapturedOutput::Append(int Stream, const char* S, size_t Count) {
    // A part grows until the other stream is written to: "a" and "b" to output, then "c" to error,
    // give two parts, "ab" and "c".
    if (Parts.empty() || Parts.back().first != Stream) Parts.emplace_back(Stream, std::string());
    Parts.back().second.append(S, Count);
}

// The buffer sets no put area, so characters put singly each arrive here.
TCapturedOutput::TBuffer::int_type TCapturedOutput::TBuffer::overflow(int_type C) {
    if (traits_type::eq_int_type(C, traits_type::eof())) return traits_type::not_eof(C);
    const char Char = traits_type::to_char_type(C);
    Owner.Append(Stream, &Char, 1);
    return C;
}

std::streamsize TCapturedOutput::TBuffer::xsputn(const char* S, std::streamsize Count) {
    if (Count > 0) Owner.Append(Stream, S, static_cast<size_t>(Count));
    return Count;
}

void TCapturedOutput::WriteTo(std::ostream& ToOut, std::ostream& ToErr) const {
    for (const auto& [Stream, Text] : Parts) {
        std::ostream& To = Stream == 0 ? ToOut : ToErr;
        To.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    }
}

}  // namespace zkcli
