/*
 * Runs the book command inside the test process through RunCli and checks its exit status, its
 * error text and the page count of the PDF it writes. The count comes from the external pdfinfo
 * tool, so that must be installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliApp.h"
#include "support/TestSupport.h"

namespace {

// Err is replaced on each call, so it holds only the latest run's messages; standard output is
// dropped.
int Call(const std::vector<std::string>& Args, std::string& Err) {
    std::istringstream In;
    std::ostringstream Out, E;
    const int Status = zkcli::RunCli(Args, In, Out, E);
    Err = E.str();
    return Status;
}

// Gives -1 when the pipe cannot be opened or no "Pages:" line comes, so a missing pdfinfo fails
// the page comparison.
int PdfPages(const std::string& Path) {
    std::FILE* P = ::popen(("pdfinfo '" + Path + "' 2>/dev/null").c_str(), "r");
    if (!P) return -1;
    char Line[512];
    int Pages = -1;
    while (std::fgets(Line, sizeof Line, P))
        if (std::sscanf(Line, "Pages: %d", &Pages) == 1) break;
    ::pclose(P);
    return Pages;
}

TEST(BookCommand, WritesASheetOfPuzzlesWithTheirSolutions) {
    TTempDir D;
    const std::string Pdf = D.Dir() + "sheet.pdf";
    std::string Err;
    ASSERT_EQ(Call({"book", "--size", "6", "--difficulty", "medium", "--count", "12", "--seed", "3", "-o", Pdf}, Err),
              0)
        << Err;
    // Six 6 x 6 puzzles a page, then the solutions small on one page.
    EXPECT_EQ(PdfPages(Pdf), 3);
}

TEST(BookCommand, MissingOptionsAndAnUnwritableFileAreBadInput) {
    TTempDir D;
    std::string Err;
    EXPECT_EQ(Call({"book", "--size", "6", "--difficulty", "easy", "-o", D.Dir() + "x.pdf"}, Err), 2);
    EXPECT_NE(Err.find("--count"), std::string::npos);
    // A folder that cannot exist: its parent is a plain file.
    const std::string Blocker = D.Write("plain", "x");
    // All options are given this time, so the status 2 comes from the path.
    EXPECT_EQ(Call({"book", "--size", "6", "--difficulty", "easy", "--count", "1", "-o", Blocker + "/x.pdf"}, Err), 2);
    EXPECT_FALSE(Err.empty());
}

}  // namespace
