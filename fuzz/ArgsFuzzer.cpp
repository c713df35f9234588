// Any bytes as zelkan-cli's command line (arguments separated by NUL bytes), parsed and
// checked in full: a --help at the end stops every command after its options have been
// converted and checked and before it does any work. Inputs holding a '/' are left out,
// and each runs in an empty folder of its own, so no argument names a file that exists.
// Whatever the arguments, the status is 0 or 2 (1 only from a command that ran), a
// usage error says something, and nothing is echoed with a raw control byte.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cli/CliApp.h"

namespace {

constexpr size_t MaxArgs = 32;

std::string EmptyFolder() {
    char Template[] = "/tmp/zelkan-fuzz-args-XXXXXX";
    if (!mkdtemp(Template)) FuzzFail("cannot make the empty folder");
    static std::string Made;
    Made = Template;
    std::atexit([] {
        std::error_code Ignored;
        std::filesystem::remove_all(Made, Ignored);
    });
    return Made;
}

// In the empty folder for one run only: libFuzzer reads its corpus by relative paths
// while it runs.
class TInFolder {
public:
    explicit TInFolder(const std::string& Dir) : Back(std::filesystem::current_path()) {
        if (::chdir(Dir.c_str()) != 0) FuzzFail("cannot enter the empty folder");
    }
    ~TInFolder() {
        if (::chdir(Back.c_str()) != 0) FuzzFail("cannot go back to the starting folder");
    }

private:
    std::filesystem::path Back;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static const std::string Folder = EmptyFolder();
    const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
    if (Bytes.find('/') != std::string::npos) return 0;
    std::vector<std::string> Args;
    size_t Start = 0;
    for (;;) {
        const size_t End = Bytes.find('\0', Start);
        Args.push_back(Bytes.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
        if (End == std::string::npos) break;
        Start = End + 1;
    }
    if (Args.size() > MaxArgs) return 0;
    Args.push_back("--help");

    std::istringstream In;
    std::ostringstream Out, Err;
    int Status = 0;
    {
        const TInFolder Inside(Folder);
        Status = zkcli::RunCli(Args, In, Out, Err);
    }
    if (Status < 0 || Status > 2) FuzzFail("status " + std::to_string(Status));
    if (Status == 2 && Err.str().empty()) FuzzFail("status 2 without a word on standard error");
    if (Status == 0 && Out.str().empty()) FuzzFail("status 0 without help");
    if (!IsPrintableOutput(Out.str()) || !IsPrintableOutput(Err.str()))
        FuzzFail("a raw control byte in: " + Err.str().substr(0, 200));
    return 0;
}
