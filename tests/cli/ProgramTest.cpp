// zelkan-cli as a program: which libraries its commands load, and the drawing commands
// handed to the drawing program beside it.
#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

extern char** environ;

namespace {

using Strings = std::vector<std::string>;

struct TRun {
    int Status = -1;
    std::string Out, Err;
};

// Runs the program with Args and the environment of the test plus Extra ("NAME=VALUE").
TRun RunProgram(const std::string& Program, const Strings& Args, const Strings& Extra, const TTempDir& D) {
    Strings Env(Extra);
    for (char** E = environ; *E; ++E) Env.push_back(*E);
    std::vector<char*> Argv{const_cast<char*>(Program.c_str())}, Envp;
    for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    for (const std::string& E : Env) Envp.push_back(const_cast<char*>(E.c_str()));
    Envp.push_back(nullptr);

    const std::string OutFile = D.Dir() + "stdout", ErrFile = D.Dir() + "stderr";
    posix_spawn_file_actions_t Files;
    posix_spawn_file_actions_init(&Files);
    posix_spawn_file_actions_addopen(&Files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Files, 1, OutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&Files, 2, ErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    TRun R;
    pid_t Pid;
    if (posix_spawn(&Pid, Program.c_str(), &Files, nullptr, Argv.data(), Envp.data()) == 0) {
        int WaitStatus = 0;
        if (waitpid(Pid, &WaitStatus, 0) == Pid && WIFEXITED(WaitStatus)) R.Status = WEXITSTATUS(WaitStatus);
    }
    posix_spawn_file_actions_destroy(&Files);
    R.Out = FileBytes(OutFile);
    R.Err = FileBytes(ErrFile);
    return R;
}

const std::string Cli = ZELKAN_CLI_EXE;

// Whether the program names a dynamic loader (a PT_INTERP header) or a library it needs
// (DT_NEEDED), read from its ELF headers.
struct TLinkage {
    bool Readable = false, Interpreter = false, NeedsLibraries = false;
};
TLinkage LinkageOf(const std::string& Program) {
    TLinkage L;
    const std::string Bytes = FileBytes(Program);
    if (Bytes.size() < sizeof(Elf64_Ehdr) || Bytes.compare(0, 4, ELFMAG) != 0 || Bytes[EI_CLASS] != ELFCLASS64)
        return L;
    Elf64_Ehdr H;
    std::memcpy(&H, Bytes.data(), sizeof H);
    for (size_t I = 0; I < H.e_phnum; ++I) {
        const size_t At = H.e_phoff + I * H.e_phentsize;
        if (At + sizeof(Elf64_Phdr) > Bytes.size()) return L;
        Elf64_Phdr P;
        std::memcpy(&P, Bytes.data() + At, sizeof P);
        if (P.p_type == PT_INTERP) L.Interpreter = true;
        if (P.p_type != PT_DYNAMIC) continue;
        for (size_t D = P.p_offset;
             D + sizeof(Elf64_Dyn) <= P.p_offset + P.p_filesz && D + sizeof(Elf64_Dyn) <= Bytes.size();
             D += sizeof(Elf64_Dyn)) {
            Elf64_Dyn E;
            std::memcpy(&E, Bytes.data() + D, sizeof E);
            if (E.d_tag == DT_NULL) break;
            if (E.d_tag == DT_NEEDED) L.NeedsLibraries = true;
        }
    }
    L.Readable = true;
    return L;
}

// The dynamic loader names every library it loads, dlopen'ed ones too. Where zelkan-cli
// is linked whole (static), there is no loader: it names neither one nor a library, and
// the commands run all the same.
TEST(Program, CommandsThatDrawNothingLoadNoQt) {
    const TLinkage Linkage = LinkageOf(Cli);
    ASSERT_TRUE(Linkage.Readable);
    const bool Static = !Linkage.Interpreter;
    if (Static) {
        EXPECT_FALSE(Linkage.NeedsLibraries);
    }
    TTempDir D;
    const std::string Script = D.Write("show.script", "load " + FixturePath("example4.txt") + "\nshow\n");
    const Strings Commands[] = {
        {"solve", FixturePath("example4.txt")},
        {"verify", FixturePath("example4.txt")},
        {"script", Script},
        {"generate", "--size", "4", "--seed", "1", "-o", D.Dir() + "new"},
        {"--version"},
    };
    for (const Strings& Args : Commands) {
        SCOPED_TRACE(Args[0]);
        const TRun R = RunProgram(Cli, Args, {"LD_DEBUG=libs"}, D);
        EXPECT_EQ(R.Status, 0) << R.Err;
        if (Static) {
            EXPECT_EQ(R.Err.find("calling init: /"), std::string::npos);
            continue;
        }
        EXPECT_NE(R.Err.find("calling init: /"), std::string::npos) << "no report of the loader";
        EXPECT_EQ(R.Err.find("libQt"), std::string::npos);
        EXPECT_EQ(R.Err.find("libX11"), std::string::npos);
    }
}

TEST(Program, DrawingCommandsRunInTheDrawingProgram) {
    TTempDir D;
    const TRun Render = RunProgram(Cli, {"render", FixturePath("example4.txt"), "-o", D.Dir() + "board.png"}, {}, D);
    EXPECT_EQ(Render.Status, 0) << Render.Err;
    EXPECT_EQ(FileBytes(D.Dir() + "board.png").substr(1, 3), "PNG");

    const std::string Pdf = D.Dir() + "book.pdf";
    const TRun Book = RunProgram(
        Cli, {"book", "--size", "4", "--difficulty", "easy", "--count", "1", "--seed", "2", "-o", Pdf}, {}, D);
    EXPECT_EQ(Book.Status, 0) << Book.Err;
    EXPECT_EQ(Book.Out, Pdf + "\n");
    EXPECT_EQ(FileBytes(Pdf).substr(0, 5), "%PDF-");

    // Statuses and messages come through as the drawing program gives them.
    const TRun Missing = RunProgram(Cli, {"render", D.Dir() + "none.txt", "-o", D.Dir() + "x.png"}, {}, D);
    EXPECT_EQ(Missing.Status, 2);
    EXPECT_EQ(Missing.Err, "zelkan-cli: " + D.Dir() + "none.txt: no such case file\n");
    const TRun Unsolved =
        RunProgram(Cli, {"render", "--solution", FixturePath("cli-none4.txt"), "-o", D.Dir() + "y.png"}, {}, D);
    EXPECT_EQ(Unsolved.Status, 1);
}

// Found beside the program itself: a drawing program on the search path is never used.
TEST(Program, TheDrawingProgramIsNotLookedUpOnThePath) {
    TTempDir D;
    const std::string Copy = D.Dir() + "zelkan-cli";
    std::filesystem::copy_file(Cli, Copy);
    std::filesystem::permissions(Copy, std::filesystem::perms::owner_all);
    std::filesystem::create_directory(D.Path / "bin");
    const std::string Decoy = D.Write("bin/zelkan-cli-drawing", "#!/bin/sh\necho decoy\n");
    std::filesystem::permissions(Decoy, std::filesystem::perms::owner_all);
    const TRun R = RunProgram(Copy, {"render", FixturePath("example4.txt"), "-o", D.Dir() + "z.png"},
                              {"PATH=" + D.Dir() + "bin"}, D);
    EXPECT_EQ(R.Status, 2);
    EXPECT_EQ(R.Out.find("decoy"), std::string::npos);
    EXPECT_NE(R.Err.find("render needs " + D.Dir() + "zelkan-cli-drawing"), std::string::npos) << R.Err;
}

// The window's link strip, before any start-up, opens the help page beside the program:
// the program's own folder, however it was started (through a link elsewhere too), is
// found when the script comes to ask for it.
TEST(Program, AScriptFindsTheProgramsOwnFolder) {
    TTempDir D;
    std::filesystem::create_directory(D.Path / "real");
    const std::string Copy = D.Dir() + "real/zelkan-cli";
    std::filesystem::copy_file(Cli, Copy);
    std::filesystem::permissions(Copy, std::filesystem::perms::owner_all);
    D.Write("real/help.html", "<p>help</p>\n");
    std::filesystem::create_directory(D.Path / "elsewhere");
    std::filesystem::create_symlink(Copy, D.Path / "elsewhere" / "zelkan-cli");
    const std::string Script = D.Write("link.script", "click link\n");
    for (const std::string& Program : {Copy, D.Dir() + "elsewhere/zelkan-cli"}) {
        SCOPED_TRACE(Program);
        const TRun R = RunProgram(Program, {"script", Script}, {}, D);
        EXPECT_EQ(R.Status, 0) << R.Err;
        EXPECT_EQ(R.Out, "{\"open\":\"file://" + D.Dir() + "real/help.html\"}\n");
    }
}

}  // namespace
