// Any bytes as zelkan-cli's command line (arguments separated by NUL bytes), parsed and
// checked in full: a --help at the end stops every command after its options have been
// converted and checked and before it does any work. Inputs holding a '/' are left out,
// and each runs in an empty folder of its own, so no argument names a file that exists.
// Whatever the arguments, the status is 0 or 2 (1 only from a command that ran), a
// usage error says something, and nothing is echoed with a raw control byte. The
// program's way of reading a line (a plain line itself, else a parser with the named
// command alone) answers byte for byte as the parser with every command does, in both
// runs.
//
// Each input then runs once more as it is, without the --help, so that the commands
// themselves meet the options: every command on files that do not exist (or on an empty
// standard input), generate only on the small boards (a count of one 4 x 4 or 5 x 5), so
// that an input is a matter of milliseconds. render and book hand themselves to another
// program, which a harness cannot follow: they keep to the first run.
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

bool Is(const std::vector<std::string>& Args, const char* Word) {
    for (const std::string& A : Args)
        if (A == Word) return true;
    return false;
}

// See the head of the file: which inputs run a second time, without --help.
bool RunsQuickly(const std::vector<std::string>& Args) {
    if (Is(Args, "render") || Is(Args, "book")) return false;
    if (!Is(Args, "generate")) return true;
    for (size_t I = 0; I + 1 < Args.size(); ++I) {
        if (Args[I].rfind("--size", 0) == 0 && Args[I + 1] != "4" && Args[I + 1] != "5") return false;
        if (Args[I].rfind("--count", 0) == 0 && Args[I + 1] != "1") return false;
        if (Args[I].rfind("--size=", 0) == 0 || Args[I].rfind("--count=", 0) == 0) return false;
    }
    // Without a size of 4 or 5 named, generate would make the default size.
    for (size_t I = 0; I + 1 < Args.size(); ++I)
        if (Args[I] == "--size") return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static const std::string Folder = FolderRemovedAtExit("zelkan-fuzz-args");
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
    {
        std::istringstream EveryIn;
        std::ostringstream EveryOut, EveryErr;
        const TInFolder Inside(Folder);
        const int EveryStatus = zkcli::RunCli(Args, EveryIn, EveryOut, EveryErr, zkcli::TCommandBuild::Every);
        if (EveryStatus != Status || EveryOut.str() != Out.str() || EveryErr.str() != Err.str())
            FuzzFail("the parser with every command answers otherwise: " + EveryErr.str().substr(0, 200));
    }
    // "--" can make the appended --help a script's file name, whose error is its JSON line.
    if (Status == 2 && Err.str().empty() && Out.str().find("\"scriptError\"") == std::string::npos)
        FuzzFail("status 2 without a word on why");
    if (Status == 0 && Out.str().empty()) FuzzFail("status 0 without help");
    if (!IsPrintableOutput(Out.str()) || !IsPrintableOutput(Err.str()))
        FuzzFail("a raw control byte in: " + Err.str().substr(0, 200));

    Args.pop_back();
    if (!RunsQuickly(Args)) return 0;
    auto RunOnce = [&](zkcli::TCommandBuild Build, std::ostringstream& RunOut, std::ostringstream& RunErr) {
        std::istringstream NoInput;
        const TInFolder Inside(Folder);
        const int Status = zkcli::RunCli(Args, NoInput, RunOut, RunErr, Build);
        // What a run made stays in the folder of this input alone.
        std::error_code Ignored;
        for (const auto& E : std::filesystem::directory_iterator(".", Ignored))
            std::filesystem::remove_all(E.path(), Ignored);
        return Status;
    };
    std::ostringstream RunOut, RunErr;
    const int Ran = RunOnce(zkcli::TCommandBuild::NamedOnly, RunOut, RunErr);
    // The same again through the parser with every command, where the run does the same
    // every time: no times (--stats) and no seed drawn at random.
    if (!Is(Args, "--stats") && (!Is(Args, "generate") || Is(Args, "--seed"))) {
        std::ostringstream EveryOut, EveryErr;
        const int EveryRan = RunOnce(zkcli::TCommandBuild::Every, EveryOut, EveryErr);
        if (EveryRan != Ran || EveryOut.str() != RunOut.str() || EveryErr.str() != RunErr.str())
            FuzzFail("a run through the parser with every command answers otherwise: " + EveryErr.str().substr(0, 200));
    }
    // 3: verify's or explain's work budget spent, which a case that exists could do.
    if (Ran < 0 || Ran > 3) FuzzFail("status " + std::to_string(Ran) + " of a run");
    // A script says its error as a JSON line on standard output; the others on standard error.
    if (Ran == 2 && RunErr.str().empty() && RunOut.str().find("\"scriptError\"") == std::string::npos)
        FuzzFail("status 2 of a run without a word on why");
    if (!IsPrintableOutput(RunOut.str()) || !IsPrintableOutput(RunErr.str()))
        FuzzFail("a raw control byte in a run: " + RunErr.str().substr(0, 200));
    return 0;
}
