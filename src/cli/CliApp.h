// zelkan-cli's command line: parses the arguments and runs the command they name.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zkcli {

// Args without the program's name. Standard input (In) is read by "script -".
int RunCli(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err);

}  // namespace zkcli
