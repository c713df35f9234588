// Scripted sessions: the main window driven one action a line, what a person would have
// seen written as JSON lines. The format is a contract with other tools; see
// docs/zelkan-cli.md.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace zkcli {

// The longest script line, in bytes before its LF; a longer line is a script error.
constexpr size_t MaxScriptLine = 65536;

// Runs the script read from Script. A relative path in it is taken relative to BaseDir
// (empty: the current folder; otherwise ending in '/'). Writes the JSON lines to Out and
// gives the exit status: 0, or 2 after a line that is not an action or a read failure.
int RunScript(std::istream& Script, const std::string& BaseDir, std::ostream& Out);

// The script in the file Path, or standard input (In) for "-".
int RunScriptFile(const std::string& Path, std::istream& In, std::ostream& Out);

}  // namespace zkcli
