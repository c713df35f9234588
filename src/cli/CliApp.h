// zelkan-cli's command line: parses the arguments and runs the command they name.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zkcli {

// How the line is read. The program reads a plain line itself (PlainLine.h), else builds
// the parser with only the command that the line names first, and turns to the parser
// with every command for anything that one does not take as it stands; Every builds them
// all from the start, which the first way must answer like, byte for byte.
enum class TCommandBuild { NamedOnly, Every };

// Args without the program's name. Standard input (In) is read by "script -".
int RunCli(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err,
           TCommandBuild Build = TCommandBuild::NamedOnly);

}  // namespace zkcli
