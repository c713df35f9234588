/*
 * Checks puzzle generation at two levels: through the whole command line, and by calling
 * RunGenerate with options filled in by hand. Generated files are read back by the verify command,
 * by the window's own loader, and by comparison with puzzles made one at a time from the same
 * seeds. The two levels report failure differently: RunGenerate returns 1 where the program ends
 * with status 2. Temporary folders keep the files of each test apart, and the last test feeds
 * verify a hand-built puzzle to check when a rating is printed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "cli/Commands.h"
#include "generator/Generator.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct TCall {
    int Status;
    Strings Out;
    std::string Err;
};

// Splits standard output into lines, since the tests here look at single file names or at the last
// lines of a report; standard error stays one string.
TCall Call(const Strings& Args) {
    std::istringstream In;
    std::ostringstream Out, Err;
    const int Status = zkcli::RunCli(Args, In, Out, Err);
    return {Status, OutputLines(Out.str()), Err.str()};
}

TEST(GenerateCommand, WritesTheAskedPuzzlesWhichVerifyAsUniqueAtTheirLevel) {
    TTempDir D;
    const std::string Dir = D.Dir() + "new";
    const TCall G = Call({"generate", "--size", "4", "--difficulty", "easy", "--seed", "7", "--count", "2", "-o", Dir});
    ASSERT_EQ(G.Status, 0) << G.Err;
    // Seed 7 with a count of 2 gives seeds 7 and 8, and the name of each file holds its size,
    // difficulty and seed. The paths are printed in seed order.
    EXPECT_EQ(G.Out, (Strings{Dir + "/4x4-easy-7.txt", Dir + "/4x4-easy-8.txt"}));
    for (const std::string& File : G.Out) {
        const TCall V = Call({"verify", File});
        EXPECT_EQ(V.Status, 0) << File;
        // size() is unsigned, so with fewer than two lines the index size() - 2 would wrap round
        // to a huge number; the ASSERT stops the test before that.
        ASSERT_GE(V.Out.size(), 2u);
        EXPECT_EQ(V.Out[V.Out.size() - 2], "rating: easy");
        EXPECT_EQ(V.Out.back(), "verdict: unique");
    }
}

TEST(GenerateCommand, KeepsCagesWithinTheLargestSizeAsked) {
    TTempDir D;
    const TCall G = Call({"generate", "--size", "5", "--seed", "3", "--max-cage", "2", "-o", D.Dir()});
    ASSERT_EQ(G.Status, 0) << G.Err;
    ASSERT_EQ(G.Out.size(), 1u);
    // The file is loaded through the window rather than through verify, because the cages
    // themselves have to be counted. An empty message list shows that the loader had no complaint.
    TWindowFixture W;
    W.F().LoadCaseFile(G.Out[0]);
    EXPECT_TRUE(W.Messages().empty());
    EXPECT_EQ(W.F().BoardSize, 5);
    for (const TCagerec& Cage : W.F().Cages) EXPECT_LE(Cage.Cells.size(), 2u);
}

TEST(GenerateCommand, BadOptionsAndAnUnusableFolderAreBadInput) {
    TTempDir D;
    for (const Strings& Args :
         {Strings{"generate"}, Strings{"generate", "--size", "3"},
          Strings{"generate", "--size", "5", "--difficulty", "insane"},
          Strings{"generate", "--size", "5", "--count", "0"}, Strings{"generate", "--size", "5", "--max-cage", "1"}}) {
        const TCall C = Call(Args);
        EXPECT_EQ(C.Status, 2) << Args.back();
        EXPECT_NE(C.Err, "");
    }
    // A folder inside a file cannot be made.
    const std::string File = D.Write("plain.txt", "");
    EXPECT_EQ(Call({"generate", "--size", "4", "--seed", "1", "-o", File + "/sub"}).Status, 2);
}

// The seeds of a run follow one another, so any file of a run can be made again alone.
TEST(Generator, RunWritesOneFilePerSeed) {
    TTempDir First, Second;
    // The two runs get the same options but for the folder, so whatever differs between their
    // files would have to come from something other than the seed.
    zkcli::TGenerateOptions Options;
    Options.Size = 5;
    Options.Difficulty = "medium";
    // Set by hand along with Seed, as the reading of --seed on a command line does; the two fields
    // belong together.
    Options.SeedGiven = true;
    Options.Seed = 500;
    Options.Count = 3;
    for (TTempDir* Dir : {&First, &Second}) {
        Options.Output = (Dir->Path / "new").string();
        std::ostringstream Out, Err;
        ASSERT_EQ(zkcli::RunGenerate(Options, Out, Err), 0) << Err.str();
        EXPECT_EQ(Err.str(), "");
        std::vector<std::string> Listed;
        std::istringstream Lines(Out.str());
        for (std::string Line; std::getline(Lines, Line);) Listed.push_back(Line);
        ASSERT_EQ(Listed.size(), 3u);
        for (uint64_t I = 0; I < 3; ++I) {
            TGeneratedPuzzle Alone;
            std::string Error;
            ASSERT_TRUE(GeneratePuzzle(5, 2, 6, 500 + I, Alone, Error));
            const auto Path = std::filesystem::path(Options.Output) / CaseFileName(Alone);
            EXPECT_EQ(Listed[I], Path.string());
            EXPECT_EQ(FileBytes(Path), CaseFileText(Alone));
        }
    }
    for (const auto& Entry : std::filesystem::directory_iterator(First.Path / "new"))
        EXPECT_EQ(FileBytes(Entry.path()), FileBytes(Second.Path / "new" / Entry.path().filename()));
}

TEST(Generator, RefusesOptionsOutOfRange) {
    struct TBad {
        const char* Name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*Change)(zkcli::TGenerateOptions&);
        const char* Message;
    };
    const TBad Cases[] = {
        {"size 3", [](zkcli::TGenerateOptions& O) { O.Size = 3; }, "--size must be 4 to 9"},
        {"size 10", [](zkcli::TGenerateOptions& O) { O.Size = 10; }, "--size must be 4 to 9"},
        {"difficulty", [](zkcli::TGenerateOptions& O) { O.Difficulty = "tricky"; },
         "--difficulty must be easy, medium, hard or extreme"},
        {"count", [](zkcli::TGenerateOptions& O) { O.Count = 0; }, "--count must be at least 1"},
        {"max cage", [](zkcli::TGenerateOptions& O) { O.MaxCage = 1; }, "--max-cage must be 2 to 9"},
    };
    for (const TBad& Case : Cases) {
        TTempDir Dir;
        zkcli::TGenerateOptions Options;
        // Each case starts from options that are in range and then spoils one field, so the
        // message can only be about that field. Sizes 3 and 10 lie just outside the range 4 to 9.
        Options.Size = 5;
        Options.Output = (Dir.Path / "out").string();
        Case.Change(Options);
        std::ostringstream Out, Err;
        EXPECT_EQ(zkcli::RunGenerate(Options, Out, Err), 1) << Case.Name;
        EXPECT_EQ(Err.str(), std::string("generate: ") + Case.Message + "\n") << Case.Name;
        EXPECT_EQ(Out.str(), "") << Case.Name;
        // The folder does not exist before the call and must not exist after it: the options have
        // to be checked before anything is created.
        EXPECT_FALSE(std::filesystem::exists(Dir.Path / "out")) << Case.Name;
    }
}

TEST(Generator, SaysWhenTheFolderCannotBeMade) {
    TTempDir Dir;
    zkcli::TGenerateOptions Options;
    Options.Size = 4;
    Options.Output = Dir.Write("taken", "a file, not a folder") + "/new";
    std::ostringstream Out, Err;
    EXPECT_EQ(zkcli::RunGenerate(Options, Out, Err), 1);
    // Only the start of the message is compared, since the reason after the second colon may
    // differ from one system to another.
    EXPECT_EQ(Err.str().rfind("generate: cannot create " + Options.Output + ": ", 0), 0u) << Err.str();
    EXPECT_EQ(Out.str(), "");
}

TEST(VerifyRating, OnlyAUniquePuzzleIsRatedAndCellsGivenOutrightAreEasy) {
    TTempDir D;
    const char* Rows[] = {"1234", "3412", "4123", "2341"};
    std::string Case = "4\n";
    // Gives each of the 16 cells a cage of its own with its value. Positions count from 1 with the
    // column first: R = 1, C = 0 writes "(1,2)" and then "3 =", the first digit of the second row.
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C)
            Case += "(" + std::to_string(C + 1) + "," + std::to_string(R + 1) + ")\n" + Rows[R][C] + " =\n";
    const TCall Given = Call({"verify", D.Write("given.txt", Case)});
    EXPECT_EQ(Given.Status, 0);
    ASSERT_GE(Given.Out.size(), 2u);
    EXPECT_EQ(Given.Out[Given.Out.size() - 2], "rating: easy");

    const TCall Several = Call({"verify", FixturePath("cli-several4.txt")});
    // With a start position of 0 the search finds the word only at the beginning of a line, so
    // npos means that the line is not a rating.
    for (const auto& L : Several.Out) EXPECT_EQ(L.rfind("rating:", 0), std::string::npos) << L;
}

}  // namespace
