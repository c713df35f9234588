// The book runs on Qt's offscreen platform unless a platform is asked for; test discovery
// runs this binary at build time, where there may be no display.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "cli/Commands.h"
#include "generator/Generator.h"
#include "support/TestSupport.h"

namespace {

// Runs a command of poppler-utils and gives what it printed.
std::string Capture(const std::string& Command) {
    std::string Out;
    std::unique_ptr<FILE, int (*)(FILE*)> Pipe(popen(Command.c_str(), "r"), pclose);
    if (!Pipe) return Out;
    std::array<char, 4096> Buffer;
    while (size_t Got = fread(Buffer.data(), 1, Buffer.size(), Pipe.get())) Out.append(Buffer.data(), Got);
    return Out;
}

// -1 when pdfinfo gave no answer.
int PageCount(const std::string& Pdf) {
    const std::string Info = Capture("pdfinfo '" + Pdf + "' 2>/dev/null");
    const size_t At = Info.find("Pages:");
    return At == std::string::npos ? -1 : std::atoi(Info.c_str() + At + 6);
}

zkcli::TGenerateOptions Options(int32_t Size, int32_t Count, const std::string& File) {
    zkcli::TGenerateOptions O;
    O.Size = Size;
    O.Difficulty = "medium";
    O.Count = Count;
    O.SeedGiven = true;
    O.Seed = 500;
    O.Output = File;
    return O;
}

struct TPagesCase {
    int32_t Size, Count, Pages;
};

// Six large boards or twelve small ones to a page, and twenty or thirty solutions.
TEST(Book, PuzzlesThenSolutionsOnTheirPages) {
    for (const TPagesCase& Case :
         {TPagesCase{6, 12, 3}, TPagesCase{4, 13, 3}, TPagesCase{9, 1, 2}, TPagesCase{8, 7, 3}}) {
        TTempDir Dir;
        const std::string Pdf = (Dir.Path / "sheets" / "book.pdf").string();
        std::ostringstream Out, Err;
        ASSERT_EQ(zkcli::RunBook(Options(Case.Size, Case.Count, Pdf), Out, Err), 0) << Err.str();
        EXPECT_EQ(Out.str(), Pdf + "\n");
        EXPECT_EQ(PageCount(Pdf), Case.Pages) << "size " << Case.Size << ", " << Case.Count << " puzzles";
    }
}

// The first page, rendered, shows red cage outlines and dark labels on white paper, and no
// cell in the green of the window's current cell.
TEST(Book, FirstPageShowsTheBoards) {
    TTempDir Dir;
    const std::string Pdf = (Dir.Path / "book.pdf").string();
    std::ostringstream Out, Err;
    ASSERT_EQ(zkcli::RunBook(Options(6, 12, Pdf), Out, Err), 0) << Err.str();
    const std::string Png = (Dir.Path / "page").string();
    Capture("pdftoppm -r 60 -f 1 -l 1 -png -singlefile '" + Pdf + "' '" + Png + "' 2>&1");
    QImage Page(QString::fromStdString(Png + ".png"));
    ASSERT_FALSE(Page.isNull()) << "pdftoppm (poppler-utils) did not render the page";
    int64_t Red = 0, Dark = 0, Green = 0, White = 0;
    for (int Y = 0; Y < Page.height(); ++Y)
        for (int X = 0; X < Page.width(); ++X) {
            const QColor C = Page.pixelColor(X, Y);
            if (C.red() > 200 && C.green() < 90 && C.blue() < 90) ++Red;
            if (C.red() < 90 && C.green() < 90 && C.blue() < 90) ++Dark;
            if (std::abs(C.red() - 192) < 10 && std::abs(C.green() - 220) < 10 && std::abs(C.blue() - 192) < 10)
                ++Green;
            if (C.red() > 245 && C.green() > 245 && C.blue() > 245) ++White;
        }
    const int64_t All = static_cast<int64_t>(Page.width()) * Page.height();
    EXPECT_GT(Red, All / 100);
    EXPECT_GT(Dark, All / 1000);
    EXPECT_GT(White, All / 2);
    EXPECT_EQ(Green, 0);

    // The text layer: the title, the numbers and seeds, and the first puzzle's labels.
    const std::string Text = Capture("pdftotext -f 1 -l 1 '" + Pdf + "' - 2>/dev/null");
    EXPECT_NE(Text.find("Zelkan 6 x 6, medium, seeds 500 to 511"), std::string::npos) << Text;
    EXPECT_NE(Text.find("seed 505"), std::string::npos);
    TGeneratedPuzzle First;
    std::string Error;
    ASSERT_TRUE(GeneratePuzzle(6, 2, 6, 500, First, Error));
    for (const TCagerec& Cage : First.Cages)
        EXPECT_NE(Text.find(std::to_string(Cage.Target) + Cage.Op), std::string::npos) << Cage.Target << Cage.Op;
    const std::string Last = Capture("pdftotext -f 3 -l 3 '" + Pdf + "' - 2>/dev/null");
    EXPECT_NE(Last.find("solutions"), std::string::npos);
}

TEST(Book, RefusesWhatItCannotWrite) {
    TTempDir Dir;
    const std::string Blocker = Dir.Write("file", "x");
    struct TBad {
        zkcli::TGenerateOptions Options;
        int Status;
        std::string Message;
    };
    zkcli::TGenerateOptions NoFile = Options(6, 2, "");
    zkcli::TGenerateOptions NoCount = Options(6, 0, (Dir.Path / "a.pdf").string());
    zkcli::TGenerateOptions Blocked = Options(5, 1, Blocker + "/a.pdf");
    for (const TBad& Case :
         {TBad{NoFile, 1, "book: -o needs a file name\n"}, TBad{NoCount, 1, "book: --count must be at least 1\n"},
          TBad{Blocked, 1, "book: cannot create " + Blocker + ": "}}) {
        std::ostringstream Out, Err;
        EXPECT_EQ(zkcli::RunBook(Case.Options, Out, Err), Case.Status);
        EXPECT_EQ(Err.str().substr(0, Case.Message.size()), Case.Message);
        EXPECT_EQ(Out.str(), "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication App(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
