// zelkan-cli and zelkan-casemaker against what a hostile or unlucky caller gives them:
// output that cannot be written (a full device, a file size limit), numbers out of range,
// words that are no command, scripts that never end, case files that try to drive the
// terminal. Each must end at once with a truthful status and a clear word, keep no
// partial file, and let no control byte of a case file through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "cli/ScriptRunner.h"
#include "platform/Services.h"
#include "support/CliCall.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

std::string Quote(const std::string& S) {
    std::string Q = "'";
    for (const char C : S) Q += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Q + "'";
}

struct TRun {
    int Status;       // exit status, or 128 + the signal
    std::string Err;  // standard error
};

// Runs Program with Args in a shell, standard output to StdoutTo, after the shell lines
// Before (a file size limit, say); standard error is read through a pipe, which no file
// size limit touches. A guard of 60 s stops a hang.
TRun RunProgram(const std::string& Program, const Strings& Args, const std::string& StdoutTo,
                const std::string& Before = std::string()) {
    std::string Line = Before + " exec timeout 60 " + Quote(Program);
    for (const std::string& A : Args) Line += " " + Quote(A);
    Line += " 2>&1 >" + Quote(StdoutTo);
    FILE* P = ::popen(("sh -c " + Quote(Line)).c_str(), "r");
    EXPECT_NE(P, nullptr);
    if (!P) return {-1, ""};
    std::string Err;
    char Buf[4096];
    for (size_t N; (N = std::fread(Buf, 1, sizeof Buf, P)) > 0;) Err.append(Buf, N);
    const int W = ::pclose(P);
    return {WIFEXITED(W) ? WEXITSTATUS(W) : 128 + WTERMSIG(W), Err};
}

TRun Cli(const Strings& Args, const std::string& StdoutTo, const std::string& Before = std::string()) {
    return RunProgram(ZELKAN_CLI, Args, StdoutTo, Before);
}

// Writing more than nothing fails with "File too large", as on a full disk. The signal
// that the limit raises stays at its default, as a user's shell leaves it: the programs
// themselves must keep it from killing them.
const std::string NoRoom = "ulimit -f 0;";

struct TOutputFault {
    const char* Name;
    Strings Args;  // {TMP} stands for a fresh folder
    friend void PrintTo(const TOutputFault& F, std::ostream* Os) { *Os << F.Name; }
};

Strings WithFolder(Strings Args, const std::string& Dir) {
    for (std::string& A : Args)
        if (A == "{TMP}") A = Dir;
    return Args;
}

class StandardOutputFull : public ::testing::TestWithParam<TOutputFault> {};

// /dev/full takes the open and refuses every write with "No space left on device".
TEST_P(StandardOutputFull, GivesStatusTwoAndSaysSo) {
    TTempDir D;
    const TRun R = Cli(WithFolder(GetParam().Args, D.Dir()), "/dev/full");
    EXPECT_EQ(R.Status, 2) << R.Err;
    EXPECT_NE(R.Err.find("zelkan-cli: cannot write the standard output\n"), std::string::npos) << R.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StandardOutputFull,
    ::testing::Values(TOutputFault{"Solve", {"solve", FixturePath("example4.txt")}},
                      TOutputFault{"SolveTrace", {"solve", "--trace", FixturePath("example4.txt")}},
                      TOutputFault{"Verify", {"verify", FixturePath("example4.txt")}},
                      TOutputFault{"Script", {"script", FixturePath("../cli/golden/play.script")}},
                      TOutputFault{"GenerateNames", {"generate", "--size", "4", "--seed", "1", "-o", "{TMP}"}},
                      TOutputFault{"Help", {"--help"}}, TOutputFault{"CommandHelp", {"verify", "--help"}},
                      TOutputFault{"Version", {"--version"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TFileFault {
    const char* Name;
    Strings Args;      // {OUT} stands for the file the command writes
    bool ViaStdout;    // the file is standard output, made by the shell
    const char* Says;  // on standard error
    friend void PrintTo(const TFileFault& F, std::ostream* Os) { *Os << F.Name; }
};

class NoRoomForTheFile : public ::testing::TestWithParam<TFileFault> {};

TEST_P(NoRoomForTheFile, GivesStatusTwoSaysSoAndKeepsNoPartialFile) {
    const TFileFault& F = GetParam();
    TTempDir D;
    const std::string Out = D.Dir() + "out";
    Strings Args = F.Args;
    for (std::string& A : Args)
        if (A == "{OUT}")
            A = Out;
        else if (A == "{TMP}")
            A = D.Dir();
    const TRun R = Cli(Args, F.ViaStdout ? Out : "/dev/null", NoRoom);
    EXPECT_EQ(R.Status, 2) << R.Err;
    EXPECT_NE(R.Err.find(F.Says), std::string::npos) << R.Err;
    if (!F.ViaStdout) {
        Strings Left;
        for (const auto& E : std::filesystem::directory_iterator(D.Path)) Left.push_back(E.path().string());
        EXPECT_EQ(Left, Strings{}) << "a partial file is left";
    }
}

std::vector<TFileFault> FileFaults() {
    std::vector<TFileFault> Rows = {{"SolveToAFile",
                                     {"solve", FixturePath("example4.txt")},
                                     true,
                                     "zelkan-cli: cannot write the standard output\n"},
                                    {"VerifyToAFile",
                                     {"verify", FixturePath("example4.txt")},
                                     true,
                                     "zelkan-cli: cannot write the standard output\n"},
                                    {"GeneratedCase",
                                     {"generate", "--size", "4", "--seed", "1", "-o", "{TMP}"},
                                     false,
                                     "File too large, nothing kept"}};
#ifdef ZELKAN_HAS_QT
    Rows.push_back({"RenderedPicture",
                    {"render", FixturePath("example4.txt"), "-o", "{OUT}"},
                    false,
                    "File too large, nothing kept"});
    Rows.push_back({"Book",
                    {"book", "--size", "4", "--count", "1", "--seed", "1", "-o", "{OUT}"},
                    false,
                    "File too large, nothing kept"});
#endif
    return Rows;
}

INSTANTIATE_TEST_SUITE_P(Table, NoRoomForTheFile, ::testing::ValuesIn(FileFaults()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// What may stand where a command writes its file: a pipe (which blocked the command for
// ever), a link (whose target was overwritten), an old file under a size limit (which was
// removed). {OUT} is the file, {DIR} the folder it is in.
struct TWrittenFile {
    const char* Name;
    Strings Args;
    std::string FileName;  // of the file written in {DIR}
};

std::vector<TWrittenFile> WrittenFiles() {
    std::vector<TWrittenFile> Rows;
    // generate names its files itself; a first run in a folder of its own finds the name.
    TTempDir Probe;
    const Strings Generate = {"generate", "--size", "4", "--seed", "1", "-o"};
    Strings First = Generate;
    First.push_back(Probe.Dir());
    const TCall Made = Call(First);
    Rows.push_back({"Generate", Generate, std::filesystem::path(OutputLines(Made.Out).at(0)).filename().string()});
#ifdef ZELKAN_HAS_QT
    Rows.push_back({"Render", {"render", FixturePath("example4.txt"), "-o"}, "out.png"});
    Rows.push_back({"Book", {"book", "--size", "4", "--count", "1", "--seed", "1", "-o"}, "out.pdf"});
#endif
    return Rows;
}

Strings ArgsFor(const TWrittenFile& W, const TTempDir& D) {
    Strings Args = W.Args;
    Args.push_back(W.Args[0] == "generate" ? D.Dir() : D.Dir() + W.FileName);
    return Args;
}

class WrittenFileDestinations : public ::testing::TestWithParam<TWrittenFile> {};

TEST_P(WrittenFileDestinations, APipeThereIsRefusedAtOnceAndLeftAlone) {
    TTempDir D;
    const std::string Out = D.Dir() + GetParam().FileName;
    ASSERT_EQ(::mkfifo(Out.c_str(), 0600), 0);
    const TRun R = Cli(ArgsFor(GetParam(), D), "/dev/null");
    EXPECT_EQ(R.Status, 2) << R.Err;
    EXPECT_NE(R.Err.find("a pipe, not a regular file"), std::string::npos) << R.Err;
    struct stat St {};
    ASSERT_EQ(::lstat(Out.c_str(), &St), 0);
    EXPECT_TRUE(S_ISFIFO(St.st_mode));
}

TEST_P(WrittenFileDestinations, ALinkThereIsReplacedAndItsTargetKept) {
    TTempDir D;
    const std::string Out = D.Dir() + GetParam().FileName;
    const std::string Target = D.Write("target", "precious");
    std::filesystem::create_symlink(Target, Out);
    const TRun R = Cli(ArgsFor(GetParam(), D), "/dev/null");
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(FileBytes(Target), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(Out));
    EXPECT_GT(std::filesystem::file_size(Out), 0u);
}

TEST_P(WrittenFileDestinations, AnOldFileOutlivesAFileSizeLimit) {
    TTempDir D;
    const std::string Out = D.Write(GetParam().FileName, "old");
    const TRun R = Cli(ArgsFor(GetParam(), D), "/dev/null", NoRoom);
    EXPECT_EQ(R.Status, 2) << R.Err;
    EXPECT_NE(R.Err.find("File too large, nothing kept"), std::string::npos) << R.Err;
    EXPECT_EQ(FileBytes(Out), "old");
    Strings Left;
    for (const auto& E : std::filesystem::directory_iterator(D.Path)) Left.push_back(E.path().filename().string());
    EXPECT_EQ(Left, Strings{GetParam().FileName});
}

INSTANTIATE_TEST_SUITE_P(Table, WrittenFileDestinations, ::testing::ValuesIn(WrittenFiles()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

#ifdef ZELKAN_HAS_QT
// The window's program and the drawing helper against the environment they start in: no
// display, a display that refuses, a platform that cannot open, standard output that is
// full, a case name that is not UTF-8, a picture's name that is a pipe or holds ESC.
struct TEnvironmentRow {
    const char* Name;
    std::string Before;  // shell lines: the environment
    std::function<Strings(const TTempDir&)> Args;
    std::string Program = ZELKAN_EXE;
    std::string StdoutTo = "/dev/null";
    int Status = 0;
    const char* Says = "";  // on standard error; empty: nothing at all
    friend void PrintTo(const TEnvironmentRow& R, std::ostream* Os) { *Os << R.Name; }
};

const std::string NoDisplay = "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM;";
const std::string Offscreen = "export QT_QPA_PLATFORM=offscreen;";
const std::string BadCaseText = "4\n(1,1),(9,9)\n1 =\n";

class ProgramEnvironments : public ::testing::TestWithParam<TEnvironmentRow> {};

TEST_P(ProgramEnvironments, EndWithAStatusAndAWordNeverAnAbort) {
    const TEnvironmentRow& R = GetParam();
    TTempDir D;
    const TRun Run = RunProgram(R.Program, R.Args(D), R.StdoutTo, R.Before);
    EXPECT_EQ(Run.Status, R.Status) << Run.Err;
    if (std::string(R.Says).empty())
        EXPECT_EQ(Run.Err.find("zelkan"), std::string::npos) << Run.Err;
    else
        EXPECT_NE(Run.Err.find(R.Says), std::string::npos) << Run.Err;
    for (const char B : Run.Err) EXPECT_TRUE(B == '\n' || static_cast<unsigned char>(B) >= 0x20) << int(B);
}

Strings Shot(const TTempDir& D) { return {"--screenshot", D.Dir() + "shot.png"}; }

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramEnvironments,
    ::testing::Values(
        TEnvironmentRow{"HelpWithoutADisplay", NoDisplay, [](const TTempDir&) { return Strings{"--help"}; }},
        TEnvironmentRow{"VersionWithoutADisplay", NoDisplay, [](const TTempDir&) { return Strings{"--version"}; }},
        TEnvironmentRow{"HelpOntoAFullDevice", NoDisplay, [](const TTempDir&) { return Strings{"--help"}; },
                        ZELKAN_EXE, "/dev/full", 2, "zelkan: cannot write the standard output"},
        TEnvironmentRow{"VersionOntoAFullDevice", NoDisplay, [](const TTempDir&) { return Strings{"--version"}; },
                        ZELKAN_EXE, "/dev/full", 2, "zelkan: cannot write the standard output"},
        TEnvironmentRow{"ScreenshotWithoutADisplay", NoDisplay, Shot, ZELKAN_EXE, "/dev/null", 1,
                        "zelkan: no display to show the window on"},
        TEnvironmentRow{"ScreenshotOnADisplayThatRefuses",
                        NoDisplay + "export QT_QPA_PLATFORM=xcb DISPLAY=:7391;", Shot, ZELKAN_EXE, "/dev/null", 1,
                        "could not connect to display"},
        TEnvironmentRow{"ScreenshotOfACaseNamedInLatin1",
                        Offscreen,
                        [](const TTempDir& D) {
                            return Strings{"--screenshot", D.Dir() + "shot.png", D.Write("caf\xe9.txt", BadCaseText)};
                        },
                        ZELKAN_EXE, "/dev/null", 3, "message box answered with OK: Error in line(1,1),(9,9)"},
        TEnvironmentRow{"ScreenshotOntoAPipe", Offscreen,
                        [](const TTempDir& D) {
                            const std::string Pipe = D.Dir() + "pipe\x1b[2J.png";
                            EXPECT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
                            return Strings{"--screenshot", Pipe};
                        },
                        ZELKAN_EXE, "/dev/null", 1, "pipe\\x1b[2J.png: a pipe, not a regular file"},
        TEnvironmentRow{"RenderUnderAPlatformWithoutItsDisplay", NoDisplay + "export QT_QPA_PLATFORM=wayland;",
                        [](const TTempDir& D) {
                            return Strings{"render", FixturePath("example4.txt"), "-o", D.Dir() + "out.png"};
                        },
                        ZELKAN_CLI}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A file size limit with its signal at the default killed the picture half-written.
TEST(ProgramFaults, AScreenshotPastAFileSizeLimitKeepsTheOldPicture) {
    TTempDir D;
    const std::string Out = D.Write("shot.png", "old");
    const TRun R = RunProgram(ZELKAN_EXE, {"--screenshot", Out}, "/dev/null", Offscreen + NoRoom);
    EXPECT_EQ(R.Status, 1) << R.Err;
    EXPECT_NE(R.Err.find("File too large"), std::string::npos) << R.Err;
    EXPECT_EQ(FileBytes(Out), "old");
}
#endif

// The names of the files made are told as given, but never with a control byte.
TEST(CommandLineFaults, TheNamesOfMadeFilesReachNoTerminalRaw) {
    TTempDir D;
    const std::string Folder = D.Dir() + "out\x1b]0;owned\x07";
    const TCall Generate = Call({"generate", "--size", "4", "--seed", "1", "-o", Folder});
    EXPECT_EQ(Generate.Status, 0) << Generate.Err;
    EXPECT_EQ(Generate.Out.rfind(D.Dir() + "out\\x1b]0;owned\\x07/", 0), 0u) << Generate.Out;
#ifdef ZELKAN_HAS_QT
    const TCall Book = Call({"book", "--size", "4", "--count", "1", "--seed", "1", "-o", Folder + ".pdf"});
    EXPECT_EQ(Book.Status, 0) << Book.Err;
    EXPECT_EQ(Book.Out, D.Dir() + "out\\x1b]0;owned\\x07.pdf\n");
    for (const char B : Book.Out + Book.Err) EXPECT_TRUE(B == '\n' || static_cast<unsigned char>(B) >= 0x20);
#endif
    for (const char B : Generate.Out + Generate.Err) EXPECT_TRUE(B == '\n' || static_cast<unsigned char>(B) >= 0x20);
}

struct TBadNumber {
    const char* Name;
    Strings Args;
    const char* Says;  // the whole first line on standard error
    friend void PrintTo(const TBadNumber& B, std::ostream* Os) { *Os << B.Name; }
};

class NumbersOutOfRange : public ::testing::TestWithParam<TBadNumber> {};

// Refused as written, before anything is made or allocated: no clamping to the largest
// value, no range of doubles in the message.
TEST_P(NumbersOutOfRange, AreRefusedWithStatusTwoAndTheirRange) {
    const TCall C = Call(GetParam().Args);
    EXPECT_EQ(C.Status, 2);
    EXPECT_EQ(C.Out, "");
    EXPECT_EQ(C.Err.substr(0, C.Err.find('\n')), GetParam().Says);
}

const std::string Example = FixturePath("example4.txt");

INSTANTIATE_TEST_SUITE_P(
    Table, NumbersOutOfRange,
    ::testing::Values(
        TBadNumber{"NegativeSeed",
                   {"generate", "--size", "4", "--seed", "-1"},
                   "--seed: -1 is not a whole number from 0 to 18446744073709551615"},
        TBadNumber{"SeedPastSixtyFourBits",
                   {"generate", "--size", "4", "--seed", "18446744073709551616"},
                   "--seed: 18446744073709551616 is not a whole number from 0 to 18446744073709551615"},
        TBadNumber{"BookSeedPastSixtyFourBits",
                   {"book", "--size", "4", "--count", "1", "--seed", "18446744073709551616", "-o", "x.pdf"},
                   "--seed: 18446744073709551616 is not a whole number from 0 to 18446744073709551615"},
        TBadNumber{"LimitPastSixtyFourBits",
                   {"verify", "--limit", "99999999999999999999", Example},
                   "--limit: 99999999999999999999 is not a whole number from 2 to 9223372036854775807"},
        TBadNumber{"TraceLimitPastSixtyFourBits",
                   {"solve", "--trace", "--trace-limit", "99999999999999999999", Example},
                   "--trace-limit: 99999999999999999999 is not a whole number from 0 to 9223372036854775807"},
        TBadNumber{"CountZero",
                   {"generate", "--size", "4", "--count", "0"},
                   "--count: 0 is not a whole number from 1 to 2147483647"},
        TBadNumber{"BookOfABillion",
                   {"book", "--size", "4", "--difficulty", "easy", "--count", "1000000000", "-o", "x.pdf"},
                   "--count: 1000000000 is not a whole number from 1 to 1000"},
        TBadNumber{"SizeWithAFraction", {"generate", "--size", "4.0"}, "--size: 4.0 is not a whole number from 4 to 9"},
        TBadNumber{"MaxCageInHex",
                   {"generate", "--size", "4", "--max-cage", "0x5"},
                   "--max-cage: 0x5 is not a whole number from 2 to 9"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CommandLineFaults, AnUnknownCommandNamesItself) {
    const TCall C = Call({"play", Example});
    EXPECT_EQ(C.Status, 2);
    EXPECT_EQ(C.Err, "zelkan-cli: unknown command play\nRun with --help for more information.\n");
    // Even a word that tries to drive the terminal is named harmlessly.
    const TCall Hostile = Call({"\x1b]0;owned\x07"});
    EXPECT_EQ(Hostile.Err.substr(0, Hostile.Err.find('\n')), "zelkan-cli: unknown command \\x1b]0;owned\\x07");
}

TEST(CommandLineFaults, BookTakesTheDifficultyOfGenerateByDefault) {
    const TCall Book = Call({"book", "--help"});
    const TCall Generate = Call({"generate", "--help"});
    EXPECT_NE(Book.Out.find("--difficulty TEXT:{easy,medium,hard,extreme}=medium"), std::string::npos) << Book.Out;
    EXPECT_NE(Generate.Out.find("--difficulty TEXT:{easy,medium,hard,extreme}=medium"), std::string::npos);
}

// A stream of NUL bytes without a line end, as /dev/zero gives on standard input; it
// stops at 64 MiB so that a reader without a bound fails here instead of eating memory.
class TNulStream : public std::streambuf {
public:
    explicit TNulStream(size_t Bytes) : Left(Bytes) {}

protected:
    int_type underflow() override {
        if (Left == 0) return traits_type::eof();
        const size_t N = std::min(Left, sizeof Block);
        Left -= N;
        setg(Block, Block, Block + N);
        return traits_type::to_int_type(Block[0]);
    }

private:
    char Block[65536] = {};
    size_t Left;
};

TEST(ScriptFaults, ALineWithoutEndStopsAtTheLongestLine) {
    TNulStream Nuls(64u << 20);
    std::istream In(&Nuls);
    std::ostringstream Out;
    EXPECT_EQ(zkcli::RunScriptFile("-", In, Out), 2);
    EXPECT_EQ(Out.str(), "{\"scriptError\":\"line 1: longer than 65536 bytes\"}\n");
}

TEST(ScriptFaults, TheLongestLineIsReadAndOneMoreByteIsNot) {
    const std::string Longest(zkcli::MaxScriptLine, 'x');
    std::istringstream At(Longest + "\n"), Past(Longest + "x\n");
    std::ostringstream AtOut, PastOut;
    EXPECT_EQ(zkcli::RunScript(At, "", AtOut), 2);
    // The line is read whole and is no action.
    EXPECT_EQ(AtOut.str().rfind("{\"scriptError\":\"line 1: xxx", 0), 0u);
    EXPECT_EQ(AtOut.str().size(), Longest.size() + 27);
    EXPECT_EQ(zkcli::RunScript(Past, "", PastOut), 2);
    EXPECT_EQ(PastOut.str(), "{\"scriptError\":\"line 1: longer than 65536 bytes\"}\n");
}

TEST(ScriptFaults, OnlyRegularFilesAreReadAsScripts) {
    TTempDir D;
    const std::string Pipe = D.Dir() + "pipe.script";
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    const struct {
        std::string Path, Says;
    } Rows[] = {{"/dev/zero", "a device, not a regular file"},
                {Pipe, "a pipe, not a regular file"},
                {D.Dir(), "Is a directory"},
                {D.Dir() + "none.script", "No such file or directory"}};
    for (const auto& Row : Rows) {
        std::istringstream In;
        std::ostringstream Out;
        EXPECT_EQ(zkcli::RunScriptFile(Row.Path, In, Out), 2) << Row.Path;
        EXPECT_EQ(Out.str(), "{\"scriptError\":\"cannot read " + Row.Path + ": " + Row.Says + "\"}\n");
    }
}

// A case whose bad lines hold an OSC title sequence, a CSI screen clear, a C1 CSI as a
// byte and in UTF-8, and a file name holding a newline.
TEST(CommandLineFaults, NoControlByteOfACaseReachesTheTerminal) {
    TTempDir D;
    const std::string Hostile =
        "4\n(1,1)\x1b]0;owned\x07\n1 =\n(2,1)\x1b[2J\x9b"
        "2J\xc2\x9b"
        "2J\xc3\xa9\n1 =\n";
    const std::string Named = D.Write("new\nline.txt", Hostile);
    const std::string Plain = D.Write("plain.txt", Hostile);
    const Strings Messages = {"Error in line(1,1)\\x1b]0;owned\\x07",
                              "Error in line(2,1)\\x1b[2J\\x9b2J\\xc2\\x9b2J\xc3\xa9",
                              "Error, cages do not define all cells"};
    const TCall Verify = Call({"verify", Named, Plain});
    const std::string Header = D.Dir() + "new\\x0aline.txt:";
    EXPECT_EQ(Verify.Out.substr(0, Verify.Out.find('\n')), Header);
    EXPECT_NE(Verify.Out.find("message: " + Messages[0] + "\nmessage: " + Messages[1] + "\n"), std::string::npos)
        << Verify.Out;
    EXPECT_NE(Verify.Err.find("zelkan-cli: " + D.Dir() + "new\\x0aline.txt: the case did not read cleanly"),
              std::string::npos);

    const TCall Solve = Call({"solve", Plain});
    EXPECT_EQ(Solve.Err, Messages[0] + "\n" + Messages[1] + "\n" + Messages[2] + "\nzelkan-cli: " + Plain +
                             ": the case did not read cleanly, not solved\n");
    const TCall Several = Call({"solve", Named, Plain});
    EXPECT_EQ(Several.Err.substr(0, Several.Err.find('\n')), D.Dir() + "new\\x0aline.txt: " + Messages[0]);
#ifdef ZELKAN_HAS_QT
    const TCall Render = Call({"render", Plain, "-o", D.Dir() + "p.png"});
    EXPECT_EQ(Render.Err.substr(0, Render.Err.find('\n')), Messages[0]);
#endif
    for (const TCall* C : {&Verify, &Solve, &Several})
        for (const char B : C->Out + C->Err)
            EXPECT_TRUE(B == '\n' || static_cast<unsigned char>(B) >= 0x20) << static_cast<int>(B);
}

TEST(CommandLineFaults, ThingsThatAreNoCaseFileAreNamed) {
    TTempDir D;
    const std::string Pipe = D.Dir() + "pipe.txt";
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    const struct {
        std::string Path, Says;
    } Rows[] = {{D.Dir(), "a folder, not a case file"},
                {Pipe, "a pipe, not a case file"},
                {"/dev/null", "a device, not a case file"},
                {D.Dir() + "none.txt", "no such case file"}};
    for (const auto& Row : Rows)
        for (const char* Command : {"solve", "verify"}) {
            const TCall C = Call({Command, Row.Path});
            EXPECT_EQ(C.Status, 2);
            EXPECT_EQ(C.Err, "zelkan-cli: " + Row.Path + ": " + Row.Says + "\n") << Command;
        }
}

struct TCaseMakerCall {
    const char* Name;
    Strings Args;
    const char* Says;
    friend void PrintTo(const TCaseMakerCall& C, std::ostream* Os) { *Os << C.Name; }
};

class CaseMakerArguments : public ::testing::TestWithParam<TCaseMakerCall> {};

// N = -1 used to abort and N = 100 to loop for ever.
TEST_P(CaseMakerArguments, AreCheckedBeforeAnyWork) {
    const TRun R = RunProgram(ZELKAN_CASEMAKER, GetParam().Args, "/dev/null");
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Err.substr(0, R.Err.find('\n')), GetParam().Says);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaseMakerArguments,
    ::testing::Values(
        TCaseMakerCall{"NegativeSize", {"-1", "3"}, "zelkan-casemaker: N -1 is not a size from 4 to 9"},
        TCaseMakerCall{"HugeSize", {"100", "3"}, "zelkan-casemaker: N 100 is not a size from 4 to 9"},
        TCaseMakerCall{"NoTries", {"4", "0"}, "zelkan-casemaker: TRIES 0 is not a whole number from 1 to 1000000000"},
        TCaseMakerCall{
            "CageTooLarge", {"4", "3", "1", "10"}, "zelkan-casemaker: MAXCAGE 10 is not a whole number from 1 to 9"},
        TCaseMakerCall{"NegativeBudget",
                       {"4", "3", "1", "4", "-5"},
                       "zelkan-casemaker: BUDGET -5 is not a whole number of at least 1"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace

namespace {

// Before any activation the case folder is empty, and the link strip opened
// "file://help.html", which is no address. It opens the page beside the program, else
// the one the install put in place, or says that there is none.
TEST(ScriptFaults, TheLinkBeforeActivationOpensTheInstalledHelpPageOrSaysThereIsNone) {
    if (std::string(ZELKAN_HELP_URL) != "") GTEST_SKIP() << "this build's link strip opens " << ZELKAN_HELP_URL;
    TTempDir D;
    const std::string Saved = ApplicationExeName();
    ApplicationExeName() = D.Dir() + "zelkan-cli";
    const auto Click = [] {
        std::istringstream In("click link\n");
        std::ostringstream Out;
        EXPECT_EQ(zkcli::RunScript(In, "", Out), 0);
        return Out.str();
    };
    // The page the install put in place, when this machine has one, is the second choice.
    if (FileExists(ZELKAN_INSTALLED_HELP))
        EXPECT_EQ(Click(), "{\"open\":\"file://" ZELKAN_INSTALLED_HELP "\"}\n");
    else
        EXPECT_EQ(Click(), "{\"message\":\"No help page is installed\"}\n");
    D.Write("help.html", "<html></html>");
    EXPECT_EQ(Click(), "{\"open\":\"file://" + D.Dir() + "help.html\"}\n");
    ApplicationExeName() = Saved;
}

}  // namespace
