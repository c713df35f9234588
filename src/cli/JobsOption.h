// The --jobs option of the batch commands as the command line checks it.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "Jobs.h"

namespace zkcli {

inline CLI::Validator JobsValidator() {
    return CLI::Validator([](std::string& Text) { return CheckJobs(Text); }, "N", "jobs");
}

}  // namespace zkcli
