// The one writer of files against what may stand at the destination: pipes, devices,
// folders, links, a file size limit, a second writer of the same file. The old file must
// stay or be replaced whole; nothing blocks, nothing partial or temporary is left, and a
// link's target is never written through.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileWriting.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Directory iteration has no fixed order, so the names pass through a set and come out sorted; two
// listings can then be compared with ==. Only the top level is listed, by bare name.
Strings Entries(const fs::path& Dir) {
    std::set<std::string> Names;
    for (const auto& E : fs::directory_iterator(Dir)) Names.insert(E.path().filename().string());
    return Strings(Names.begin(), Names.end());
}

// lstat looks at the path itself, so a link to a pipe does not count as a pipe; a path that does
// not exist gives false.
bool IsFifo(const std::string& Path) {
    struct stat St {};
    return ::lstat(Path.c_str(), &St) == 0 && S_ISFIFO(St.st_mode);
}

// One row of the table: what stands at the destination, the expected outcome, and what must still
// hold around it afterwards.
struct TDestination {
    const char* Name;
    // Prepares what stands at D/"out" and around it; gives the path to write.
    std::function<std::string(const TTempDir& D)> Plant;
    // Compared with the writer's reason as a whole, not as a part of it.
    const char* Refusal;  // empty: the write succeeds
    // After the write: what must hold of the folder beside the written file.
    std::function<void(const TTempDir& D)> Afterwards;
    // Makes gtest show the row's name in its messages instead of the raw bytes of the struct.
    friend void PrintTo(const TDestination& T, std::ostream* Os) { *Os << T.Name; }
};

class WriteWholeFileAt : public ::testing::TestWithParam<TDestination> {};

TEST_P(WriteWholeFileAt, WritesWholeOrRefusesAndLeavesNoTemporaryFile) {
    const TDestination& T = GetParam();
    TTempDir D;
    const std::string Path = T.Plant(D);
    // Taken after Plant, so that the planted pipe, folder or link belongs to the state a refused
    // write must leave.
    const Strings Before = Entries(D.Path);
    std::string Reason;
    const bool Written = WriteWholeFile(Path, "new content\n", Reason);
    if (std::string(T.Refusal).empty()) {
        EXPECT_TRUE(Written) << Reason;
        EXPECT_EQ(FileBytes(Path), "new content\n");
        struct stat St {};
        // FileBytes alone cannot tell a replaced link from one written through, since reading
        // follows links too; lstat sees the entry itself.
        ASSERT_EQ(::lstat(Path.c_str(), &St), 0);
        EXPECT_TRUE(S_ISREG(St.st_mode)) << "the destination is a regular file now, not a link";
    } else {
        EXPECT_FALSE(Written);
        EXPECT_EQ(Reason, T.Refusal);
        EXPECT_EQ(Entries(D.Path), Before) << "a refused write leaves the folder as it was";
    }
    // Rows with nothing more to check pass nullptr, and calling an empty std::function would
    // throw.
    if (T.Afterwards) T.Afterwards(D);
    // Checked after success as well as refusal: no entry may have ".part" anywhere in its name.
    for (const std::string& Name : Entries(D.Path)) EXPECT_EQ(Name.find(".part"), std::string::npos) << Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WriteWholeFileAt,
    ::testing::Values(
        TDestination{"NothingYet", [](const TTempDir& D) { return D.Dir() + "out"; }, "", nullptr},
        TDestination{"AnOldFileIsReplacedWhole",
                     [](const TTempDir& D) { return D.Write("out", std::string(100000, 'o')); }, "", nullptr},
        TDestination{"ALinkIsReplacedItsTargetUntouched",
                     [](const TTempDir& D) {
                         D.Write("target", "precious");
                         fs::create_symlink(D.Path / "target", D.Path / "out");
                         return D.Dir() + "out";
                     },
                     "", [](const TTempDir& D) { EXPECT_EQ(FileBytes(D.Path / "target"), "precious"); }},
        TDestination{"ALinkToAPipeIsReplacedWithoutOpeningThePipe",
                     [](const TTempDir& D) {
                         EXPECT_EQ(::mkfifo((D.Dir() + "fifo").c_str(), 0600), 0);
                         fs::create_symlink(D.Path / "fifo", D.Path / "out");
                         return D.Dir() + "out";
                     },
                     "", [](const TTempDir& D) { EXPECT_TRUE(IsFifo(D.Dir() + "fifo")); }},
        TDestination{"ALinkToADeviceIsReplaced",
                     [](const TTempDir& D) {
                         fs::create_symlink("/dev/null", D.Path / "out");
                         return D.Dir() + "out";
                     },
                     "",
                     [](const TTempDir&) {
                         // Here stat is enough, as the question is whether the device node is
                         // still a character device and was not replaced by a file.
                         struct stat St {};
                         ASSERT_EQ(::stat("/dev/null", &St), 0);
                         EXPECT_TRUE(S_ISCHR(St.st_mode));
                     }},
        TDestination{"ADanglingLinkIsReplaced",
                     [](const TTempDir& D) {
                         // The target does not exist; a writer that followed the link would create
                         // it, which the check afterwards would notice.
                         fs::create_symlink(D.Path / "nowhere", D.Path / "out");
                         return D.Dir() + "out";
                     },
                     "", [](const TTempDir& D) { EXPECT_FALSE(fs::exists(D.Path / "nowhere")); }},
        TDestination{"APipeIsRefusedAtOnce",
                     [](const TTempDir& D) {
                         EXPECT_EQ(::mkfifo((D.Dir() + "out").c_str(), 0600), 0);
                         return D.Dir() + "out";
                     },
                     "a pipe, not a regular file", [](const TTempDir& D) { EXPECT_TRUE(IsFifo(D.Dir() + "out")); }},
        TDestination{"ADeviceIsRefused", [](const TTempDir&) { return std::string("/dev/null"); },
                     "a device, not a regular file", nullptr},
        TDestination{"AFolderIsRefused",
                     [](const TTempDir& D) {
                         fs::create_directory(D.Path / "out");
                         // With a file inside, the row also shows that the folder's contents
                         // survive the refusal.
                         D.Write("out/inside", "kept");
                         return D.Dir() + "out";
                     },
                     "a folder, not a regular file",
                     [](const TTempDir& D) { EXPECT_EQ(FileBytes(D.Path / "out" / "inside"), "kept"); }},
        TDestination{"AMissingFolder", [](const TTempDir& D) { return D.Dir() + "none/out"; },
                     "No such file or directory", nullptr}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// In a child with the limit's signal at its default, as a program starts: the writer
// must turn the limit into an error, keep the old file and remove its own.
TEST(FileWriting, AFileSizeLimitIsAnErrorAndKeepsTheOldFile) {
    TTempDir D;
    const std::string Path = D.Write("out", "old");
    // The limit and the signal setting belong to a whole process, so they are changed in a child,
    // and the parent can go on writing and checking freely.
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    // The child reports through its exit status alone and leaves by _exit, which runs no
    // destructors; its copy of D therefore cannot touch the folder the parent still examines.
    if (Child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        // 16 bytes, both soft and hard: the 4096 bytes written below must run into it.
        const rlimit Limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &Limit);
        std::string Reason;
        const bool Written = WriteWholeFile(Path, std::string(4096, 'n'), Reason);
        ::_exit(!Written && Reason == "File too large" ? 0 : 1);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    // The exit status means something only after a normal exit; a child killed by SIGXFSZ is
    // reported here with its signal.
    ASSERT_TRUE(WIFEXITED(Status)) << "killed by signal " << WTERMSIG(Status);
    EXPECT_EQ(WEXITSTATUS(Status), 0) << "the write did not fail with \"File too large\"";
    EXPECT_EQ(FileBytes(Path), "old");
    EXPECT_EQ(Entries(D.Path), Strings{"out"});
}

// Two windows saving one puzzle at once: each write is whole, none fails because the
// other took its temporary file away.
TEST(FileWriting, WritersOfOneFileAtOnceEachWriteWhole) {
    TTempDir D;
    const std::string Path = D.Dir() + "progress.txt";
    std::vector<std::thread> Writers;
    // One counter for each thread, so no lock is needed; they are read only after the joins.
    std::vector<int> Failures(6, 0);
    std::vector<std::string> Contents;
    // Each text has its own letter and length, from 20000 times 'a' to 20005 times 'f', so a mixed
    // or cut file equals none of them. All are built before the first thread starts, because
    // growing the vector would move strings being read.
    for (size_t W = 0; W < Failures.size(); ++W) Contents.push_back(std::string(20000 + W, char('a' + W)));
    for (size_t W = 0; W < Failures.size(); ++W)
        Writers.emplace_back([&, W] {
            // Six threads with 40 rounds make 240 writes to one path, giving the replacements many
            // chances to overlap.
            for (int I = 0; I < 40; ++I) {
                std::string Reason;
                if (!WriteWholeFile(Path, Contents[W], Reason)) ++Failures[W];
            }
        });
    for (std::thread& T : Writers) T.join();
    EXPECT_EQ(Failures, std::vector<int>(Failures.size(), 0));
    const std::string Last = FileBytes(Path);
    // Which thread finishes last is open, so any one of the six texts will do, provided it is
    // whole.
    EXPECT_NE(std::find(Contents.begin(), Contents.end(), Last), Contents.end()) << "a mixed or partial file";
    EXPECT_EQ(Entries(D.Path), Strings{"progress.txt"});
}

TEST(FileWriting, OneFileIsKnownThroughALinkedFolder) {
    TTempDir D;
    const std::string Case = D.Write("case.txt", "4\n");
    // The link lies in the folder it points to, so "again/again/case.txt" still leads to case.txt.
    fs::create_directory_symlink(D.Path, D.Path / "again");
    // Same bytes as case.txt: a comparison by content would wrongly call the two one file.
    D.Write("other.txt", "4\n");
    EXPECT_TRUE(IsSameFile(Case, D.Dir() + "again/case.txt"));
    EXPECT_TRUE(IsSameFile(Case, D.Dir() + "./again/again/case.txt"));
    EXPECT_FALSE(IsSameFile(Case, D.Dir() + "other.txt"));
    // A path with no file behind it is the same as nothing, and gives false.
    EXPECT_FALSE(IsSameFile(Case, D.Dir() + "none.txt"));
}

}  // namespace
