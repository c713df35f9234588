// zelkan-cli's command line run in the test's own process, with its input given and its
// output and status kept.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"

struct TCall {
    int Status;
    std::string Out, Err;
};

inline TCall Call(const std::vector<std::string>& Args, const std::string& Input = std::string()) {
    std::istringstream In(Input);
    std::ostringstream Out, Err;
    const int Status = zkcli::RunCli(Args, In, Out, Err);
    return {Status, Out.str(), Err.str()};
}
