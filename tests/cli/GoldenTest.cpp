// Recorded sessions: each golden/NAME.script runs and must write golden/NAME.jsonl line
// for line, with @GOLDEN@ standing for the folder of the scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ScriptRunner.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// ZELKAN_CLI_GOLDEN has to be defined by the build as the path of the recordings.
const fs::path GoldenDir = ZELKAN_CLI_GOLDEN;

std::vector<std::string> ScriptNames() {
    std::vector<std::string> Names;
    for (const auto& E : fs::directory_iterator(GoldenDir))
        if (E.path().extension() == ".script") Names.push_back(E.path().stem().string());
    // A directory is listed in no fixed order, so the names are sorted to keep the order of the
    // tests the same everywhere.
    std::sort(Names.begin(), Names.end());
    return Names;
}

std::string ReadAll(const fs::path& P) {
    std::ifstream In(P, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

class GoldenScripts : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenScripts, WriteTheRecordedTranscript) {
    const std::string Expected = ReadAll(GoldenDir / (GetParam() + ".jsonl"));
    if (*ZELKAN_HELP_URL && Expected.find("{\"open\":") != std::string::npos)
        GTEST_SKIP() << "the link strip's address is a build setting here";

    std::istringstream NoInput;
    std::ostringstream Out;
    const int Status = zkcli::RunScriptFile((GoldenDir / (GetParam() + ".script")).string(), NoInput, Out);

    std::string Got = Out.str();
    const std::string Dir = GoldenDir.string() + "/";
    // Recordings must not depend on where the sources lie, so each occurrence of the real folder
    // is replaced. The search starts again from the front until none is left.
    for (size_t At; (At = Got.find(Dir)) != std::string::npos;) Got.replace(At, Dir.size(), "@GOLDEN@/");

    const std::vector<std::string> Want = OutputLines(Expected), Have = OutputLines(Got);
    // Runs to the longer of the two lists, so a missing or an extra line fails as "(no line)"
    // instead of being read past the end.
    for (size_t I = 0; I < std::max(Want.size(), Have.size()); ++I) {
        EXPECT_EQ(I < Have.size() ? Have[I] : "(no line)", I < Want.size() ? Want[I] : "(no line)") << "line " << I + 1;
    }
    // A transcript that ends in a script error is one of status 2.
    const bool EndsInError = !Want.empty() && Want.back().rfind("{\"scriptError\":", 0) == 0;
    EXPECT_EQ(Status, EndsInError ? 2 : 0);
}

// File stems serve directly as test names, so a script may be named only with letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Golden, GoldenScripts, ::testing::ValuesIn(ScriptNames()),
                         [](const auto& Info) { return Info.param; });

}  // namespace
