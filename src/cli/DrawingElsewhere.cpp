#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "DrawingCommands.h"

namespace zkcli {

bool RenderAvailable() { return true; }

namespace {

// Beside the executable that runs, wherever it was started from: never looked up on a
// search path, so no other program of that name can stand in for it.
std::string DrawingProgramPath() {
    std::error_code Failed;
    const std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Failed);
    if (Failed) return std::string();
    return (Self.parent_path() / "zelkan-cli-drawing").string();
}

}  // namespace

int RunDrawingCommand(const TDrawingCommand& Command, std::ostream& Out, std::ostream& Err) {
    const std::string Program = DrawingProgramPath();
    std::vector<char*> Argv{const_cast<char*>(Program.c_str())};
    for (const std::string& A : Command.Args) Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    // The drawing program writes to the same files from here on.
    Out.flush();
    Err.flush();
    if (!Program.empty()) ::execv(Program.c_str(), Argv.data());
    const int Reason = Program.empty() ? ENOENT : errno;
    Err << "zelkan-cli: " << (Command.Render ? "render" : "book") << " needs "
        << (Program.empty() ? std::string("zelkan-cli-drawing") : Program) << ": " << std::strerror(Reason) << '\n';
    return exBadInput;
}

}  // namespace zkcli
