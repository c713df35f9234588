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
    // Only the window's link strip and start-up look for the program's folder, and only a
    // script reaches them.
    FindApplicationExeNameWhenAsked(argv[0]);
    return zkcli::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
