// Any bytes as zelkan-cli's command line (arguments separated by NUL bytes), parsed and
// checked in full: a --help at the end stops every command after its options have been
// converted and checked and before it does any work. Inputs holding a '/' are left out,
// and the folder is an empty one of its own, so no argument names a file that exists.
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

bool EnterEmptyFolder() {
    char Template[] = "/tmp/zelkan-fuzz-args-XXXXXX";
    if (!mkdtemp(Template) || ::chdir(Template) != 0) FuzzFail("cannot make the empty folder");
    static std::string Made;
    Made = Template;
    std::atexit([] {
        std::error_code Ignored;
        std::filesystem::remove_all(Made, Ignored);
    });
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static const bool InFolder = EnterEmptyFolder();
    (void)InFolder;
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
    const int Status = zkcli::RunCli(Args, In, Out, Err);
    if (Status < 0 || Status > 2) FuzzFail("status " + std::to_string(Status));
    if (Status == 2 && Err.str().empty()) FuzzFail("status 2 without a word on standard error");
    if (Status == 0 && Out.str().empty()) FuzzFail("status 0 without help");
    if (!IsPrintableOutput(Out.str()) || !IsPrintableOutput(Err.str()))
        FuzzFail("a raw control byte in: " + Err.str().substr(0, 200));
    return 0;
}
