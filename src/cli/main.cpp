#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "CliApp.h"
#include "platform/Services.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::error_code Ignored;
    const auto Self = std::filesystem::read_symlink("/proc/self/exe", Ignored);
    ApplicationExeName() = Self.empty() ? std::string(argv[0]) : Self.string();
    return zkcli::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
