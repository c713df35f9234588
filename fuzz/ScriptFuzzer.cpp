// Any bytes as a zelkan-cli script, run against a folder of small cases: the runner must
// end with status 0 or 2 and write nothing but one JSON object a line, each with one of
// its known members, a script error only last.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "cli/ScriptRunner.h"

namespace {

// Scripts name files relative to this folder; a '/' in a script would reach the rest of
// the file system (devices that never end, files of other programs), so such inputs are
// left out.
std::string CaseFolder() {
    char Template[] = "/tmp/zelkan-fuzz-script-XXXXXX";
    if (!mkdtemp(Template)) FuzzFail("mkdtemp failed");
    const std::string Dir = std::string(Template) + "/";
    const auto Put = [&](const char* Name, const char* Text) { std::ofstream(Dir + Name, std::ios::binary) << Text; };
    Put("vazo1.txt",
        "4\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n(1,2),(1,3)\n12 X\n(2,2),(3,2),(2,3)\n6 +\n"
        "(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n(3,4)\n4 =\n");
    Put("a",
        "5\n(1,1),(2,1),(3,1),(4,1),(5,1)\n15 +\n(1,2),(2,2),(3,2),(4,2),(5,2)\n15 +\n"
        "(1,3),(2,3),(3,3),(4,3),(5,3)\n15 +\n(1,4),(2,4),(3,4),(4,4),(5,4)\n15 +\n(1,5),(2,5),(3,5),(4,5),(5,5)\n15 +\n");
    Put("b", "4\n(1,1),(1,1)\n2 +\n(9,9)\n1 =\n(1,2)\n7 -\n");
    Put("c", "6\n(1,1),(2,2),(3,3)\n6 +\n");
    static std::string Made;
    Made = Dir;
    std::atexit([] {
        std::error_code Ignored;
        std::filesystem::remove_all(Made, Ignored);
    });
    return Dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static const std::string Folder = CaseFolder();
    const std::string Script(reinterpret_cast<const char*>(Data), Size);
    if (Script.find('/') != std::string::npos) return 0;
    std::istringstream In(Script);
    std::ostringstream Out;
    const int Status = zkcli::RunScript(In, Folder, Out);
    if (Status != 0 && Status != 2) FuzzFail("status " + std::to_string(Status));

    static const std::set<std::string> Members = {"message", "pause", "cursor",     "open",
                                                  "error",   "state", "scriptError"};
    std::istringstream Lines(Out.str());
    std::string L;
    bool Ended = false;
    while (std::getline(Lines, L)) {
        if (Ended) FuzzFail("output after the script error");
        nlohmann::json J;
        try {
            J = nlohmann::json::parse(L);
        } catch (const std::exception&) {
            FuzzFail("not JSON: " + L.substr(0, 200));
        }
        if (!J.is_object() || J.size() != 1 || !Members.count(J.begin().key()))
            FuzzFail("not a known line: " + L.substr(0, 200));
        if (J.begin().key() == "scriptError") Ended = true;
    }
    if (Ended != (Status == 2))
        FuzzFail("status " + std::to_string(Status) + " with a script error " + (Ended ? "" : "not ") + "written");
    return 0;
}
