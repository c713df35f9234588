// verify and explain judge a case file whole: cells listed twice or left out, and cages
// after the board is full, are refused with the first such cell or line named; solve says
// the same on standard error and goes on as the window does.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CaseInput.h"
#include "cli/CliWindow.h"
#include "cli/Commands.h"
#include "cli/ExplainCommand.h"
#include "support/TestSupport.h"

namespace {

// The example's seven cages, whose 16 cells cover the 4 x 4 board once each.
const std::string Example =
    "4\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n(1,2),(1,3)\n12 x\n(2,2),(3,2),(2,3)\n6 +\n"
    "(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n(3,4)\n4 =\n";

std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
    const size_t At = Text.find(From);
    EXPECT_NE(At, std::string::npos) << From;
    return Text.replace(At, From.size(), To);
}

struct TWholeCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Faults;  // after "zelkan-cli: FILE: "
};
void PrintTo(const TWholeCase& C, std::ostream* Out) { *Out << C.Name; }

const std::vector<TWholeCase>& WholeCases() {
    static const std::vector<TWholeCase> Cases = {
        // (4,4) moves into the fifth cage's place of (3,2): (3,2) twice, (4,4) in none.
        {"CellInTwoCages", Replaced(Example, "(3,3),(4,3),(4,4)", "(3,3),(4,3),(3,2)"),
         {"cell (3,2) is in cages 4 and 5"}},
        {"CellTwiceInOneCage", Replaced(Example, "(1,2),(1,3)\n", "(1,2),(1,2)\n"), {"cell (1,2) is in cage 3 twice"}},
        // (2,1) goes and (4,4) is listed again: the gap comes first on the board.
        {"CellInNoCage", Replaced(Example, "(1,1),(2,1)", "(1,1),(4,4)"), {"cell (2,1) is in no cage"}},
        // A whole board, then a cage that repeats a covered cell with a value it cannot have.
        {"CageAfterTheFullBoard", Example + "\n{ more }\n(3,4)\n3 =\n", {"line 18: a cage after the board is full"}},
        {"BothKinds", Replaced(Example, "(1,1),(2,1)", "(1,1),(4,4)") + "(2,1)\n1 =\n",
         {"cell (2,1) is in no cage", "line 16: a cage after the board is full"}},
    };
    return Cases;
}

class WholeFiles : public ::testing::TestWithParam<TWholeCase> {};

std::vector<std::string> Expected(const TWholeCase& C, const std::string& Path) {
    std::vector<std::string> Lines;
    for (const std::string& F : C.Faults) Lines.push_back("zelkan-cli: " + Path + ": " + F);
    return Lines;
}

TEST_P(WholeFiles, VerifyAndExplainRefuseThemAndSolveSaysSo) {
    const TWholeCase& C = GetParam();
    TTempDir D;
    const std::string Path = D.Write("case.txt", C.Text);
    {
        std::ostringstream Out, Err;
        EXPECT_EQ(zkcli::RunVerify({{Path}, 2}, Out, Err), zkcli::exBadInput);
        EXPECT_EQ(OutputLines(Err.str()), Expected(C, Path));
        EXPECT_EQ(Out.str(), "");
    }
    {
        std::ostringstream Out, Err;
        EXPECT_EQ(zkcli::RunExplain({Path, false}, Out, Err), zkcli::exBadInput);
        EXPECT_EQ(OutputLines(Err.str()), Expected(C, Path));
        EXPECT_EQ(Out.str(), "");
    }
    {
        // The solve's own outcome is the window's; the faults come first on standard error.
        std::ostringstream Out, Err;
        zkcli::RunSolve({{Path}}, Out, Err);
        const std::vector<std::string> Lines = OutputLines(Err.str());
        const std::vector<std::string> Want = Expected(C, Path);
        ASSERT_GE(Lines.size(), Want.size());
        EXPECT_EQ(std::vector<std::string>(Lines.begin(), Lines.begin() + static_cast<long>(Want.size())), Want);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WholeFiles, ::testing::ValuesIn(WholeCases()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(WholeFiles, AWholeCaseIsJudgedAsBefore) {
    TTempDir D;
    const std::string Path = D.Write("case.txt", Example + "\n{ the end }\n\n");
    std::ostringstream Out, Err;
    EXPECT_EQ(zkcli::RunVerify({{Path}, 2}, Out, Err), zkcli::exOk);
    EXPECT_EQ(Err.str(), "");
    EXPECT_NE(Out.str().find("verdict: unique"), std::string::npos);
    std::ostringstream SolveOut, SolveErr;
    EXPECT_EQ(zkcli::RunSolve({{Path}}, SolveOut, SolveErr), zkcli::exOk);
    EXPECT_EQ(SolveErr.str(), "");
    EXPECT_EQ(OutputLines(SolveOut.str()), (std::vector<std::string>{"1234", "3412", "4123", "2341"}));
}

// A file that is gone by the time it is read is missing, not a puzzle without solutions.
TEST(WholeFiles, AFileGoneBeforeTheReadIsMissing) {
    TTempDir D;
    const std::string Path = D.Write("case.txt", Example);
    std::filesystem::remove(Path);
    const zkcli::TCaseFile Gone = zkcli::ReadCaseFile(Path);
    EXPECT_EQ(Gone.Missing, "no such case file");
    EXPECT_TRUE(Gone.Error.empty());
    std::filesystem::create_directory(Path);
    EXPECT_EQ(zkcli::ReadCaseFile(Path).Missing, "a folder, not a case file");

    // The window shows nothing then, and holds no case of that name.
    zkcli::TCliWindow W;
    EXPECT_TRUE(W.LoadLikeTheWindow(Path));
    EXPECT_FALSE(W.Holds(Path));
    EXPECT_TRUE(W.LoadLikeTheWindow(FixturePath("example4.txt")));
    EXPECT_TRUE(W.Holds(FixturePath("example4.txt")));
}

TEST(WholeFiles, AFileOverTheLimitIsBadInputUnread) {
    TTempDir D;
    const std::string Path = D.Dir() + "big.txt";
    std::filesystem::resize_file(D.Write("big.txt", Example), CaseFileLimit + 1);
    const zkcli::TCaseFile Big = zkcli::ReadCaseFile(Path);
    EXPECT_TRUE(Big.Reading.TooLarge);
    std::ostringstream Out, Err;
    EXPECT_EQ(zkcli::RunVerify({{Path}, 2}, Out, Err), zkcli::exBadInput);
    EXPECT_NE(Out.str().find("message: Case file too large: a case file holds at most 16 MiB"), std::string::npos);
    std::ostringstream EOut, EErr;
    EXPECT_EQ(zkcli::RunExplain({Path, false}, EOut, EErr), zkcli::exBadInput);
    EXPECT_NE(EErr.str().find("16 MiB"), std::string::npos);
}

}  // namespace
