#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "CliApp.h"
#include "platform/FileWriting.h"
#include "platform/Services.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Past a file size limit a write then fails and is reported, instead of killing the
    // program half-way through a file.
    IgnoreFileSizeSignal();
    std::error_code Ignored;
    const auto Self = std::filesystem::read_symlink("/proc/self/exe", Ignored);
    ApplicationExeName() = Self.empty() ? std::string(argv[0]) : Self.string();
    return zkcli::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
