// Case files as they come from anywhere: binary data, giant lines, giant files, every
// byte where an operator belongs, line ends of every kind, files that go away under the
// reader. Each must end in the reader's known messages and states, with memory bounded,
// and leave a window that checks, solves and loads the next case as usual.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Hostile.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct TWindow {
    THookFace Face;
    std::unique_ptr<TForm1> Form = std::make_unique<TForm1>();
    TTempDir Temp;
    TForm1& F() { return *Form; }
    std::vector<std::string> Row(int R) const {
        std::vector<std::string> Out;
        for (int C = 0; C < Form->BoardGrid.ColCount(); ++C) Out.push_back(Form->BoardGrid.Cells(C, R));
        return Out;
    }
};

std::string AllBytes(size_t Repeats) {
    std::string One;
    for (int B = 0; B < 256; ++B) One += static_cast<char>(B);
    return Repeat(One, Repeats);
}

std::string ByteRange(int From, int To) {
    std::string S;
    for (int B = From; B <= To; ++B) S += static_cast<char>(B);
    return S;
}

constexpr size_t TenMb = 10u * 1024 * 1024;
const size_t OneCellPairs = TenMb / 6;  // "(1,1)," is six characters
const size_t ParenRuns = 1u << 20;
const size_t MillionCages = 1u << 20;

struct THostileCase {
    const char* Name;
    // Writes the file; big files are written in pieces and never held whole.
    std::function<void(std::ofstream&)> Write;
    std::function<Strings()> Messages;
    int BoardSize;
    int CageCount;
    bool LaidOut;                                                    // some cell carries flags
    std::vector<std::pair<std::pair<int, int>, std::string>> Cells;  // (col,row) -> text
    long MemoryMb;  // bound on the rise of the memory high-water mark during the load
};

void Text(std::ofstream& Out, const std::string& S) { Out << S; }

const std::vector<THostileCase>& HostileCases() {
    static const std::vector<THostileCase> Cases = {
        // First, before any other row has raised the high-water mark: it must stay flat.
        {"HundredMegabytesOfComments",
         // Over the 16 MiB of a case file: refused before a line is read.
         [](std::ofstream& O) {
             const std::string Comment = "{" + std::string(98, 'c') + "\n";
             for (size_t Written = 0; Written < 100u * 1024 * 1024; Written += Comment.size()) O << Comment;
             O << "4\n" << FourRowCages();
         },
         [] { return Strings{TooLargeMsg}; },
         0,
         0,
         false,
         {},
         16},
        {"FifteenMegabytesOfComments",
         [](std::ofstream& O) {
             const std::string Comment = "{" + std::string(98, 'c') + "\n";
             for (size_t Written = 0; Written < 15u * 1024 * 1024; Written += Comment.size()) O << Comment;
             O << "4\n" << FourRowCages();
         },
         [] { return Strings{}; },
         4,
         4,
         true,
         {{{0, 0}, " 1011+10"}, {{3, 3}, " 1110"}},
         16},
        {"SeventeenMegabyteLineOfOneCell",
         [](std::ofstream& O) { Text(O, "4\n" + Repeat("(1,1),", 17u * 1024 * 1024 / 6) + "\n5 +\n"); },
         [] { return Strings{TooLargeMsg}; },
         0,
         0,
         false,
         {},
         16},
        {"TenMegabyteTargetLineInError",
         // Quoted by its first 80 characters, not echoed whole.
         [](std::ofstream& O) { Text(O, "4\n(1,1)\n1" + std::string(TenMb, '0') + " ?\n"); },
         [] { return Strings{"Error 2 in line 1" + std::string(79, '0') + Ellipsis, CountMsg}; },
         4,
         1,
         false,
         {},
         64},
        {"BinaryDataAsSizeLine",
         [](std::ofstream& O) { Text(O, AllBytes(64)); },
         // Bytes 0-9 and 11-12 make blank lines; the first line that is not blank runs
         // from byte 14 over the end of the block to the next LF.
         // It is quoted by its first 80 characters.
         [] { return Strings{SizeMsg + ByteRange(14, 93) + Ellipsis}; },
         0,
         0,
         false,
         {},
         16},
        {"BinaryDataAfterTheSizeLine",
         [](std::ofstream& O) { Text(O, "4\n" + AllBytes(64)); },
         [] {
             std::string Target = ByteRange(33, 112);
             for (char& C : Target)
                 if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
             return Strings{"Error in line" + ByteRange(0, 9), "Error 2 in line " + Target + Ellipsis, CountMsg};
         },
         4,
         1,
         false,
         {{{0, 0}, " "}},
         16},
        {"OnlyNulBytes",
         [](std::ofstream& O) { Text(O, std::string(4096, '\0')); },
         [] { return Strings{SizeMsg}; },
         0,
         0,
         false,
         {},
         16},
        {"NulAfterTheSize",
         [](std::ofstream& O) { Text(O, std::string("4\0\n", 3) + FourRowCages()); },
         [] { return Strings{SizeMsg + std::string("4\0", 2)}; },
         0,
         0,
         false,
         {},
         16},
        {"NulsBetweenTargetAndOperator",
         [](std::ofstream& O) { Text(O, "4\n" + FourRowCages(std::string("10 \0\0+", 6))); },
         [] { return Strings{}; },
         4,
         4,
         true,
         {{{0, 0}, " 1011+10"}, {{3, 3}, " 1110"}},
         16},
        {"TenMegabyteSizeLine",
         [](std::ofstream& O) { Text(O, "4" + std::string(TenMb, '0') + "\n"); },
         [] { return Strings{SizeMsg + "4" + std::string(79, '0') + Ellipsis}; },
         0,
         0,
         false,
         {},
         64},
        {"TenMegabyteTargetLine",
         [](std::ofstream& O) { Text(O, "4\n" + FourRowCages("10" + std::string(TenMb, ' ') + "+")); },
         [] { return Strings{}; },
         4,
         4,
         true,
         {{{0, 0}, " 1011+10"}},
         64},
        {"TenMegabyteLineOfOneCell",
         // A cage of 1.7 million cells, all of them (1,1): read whole, as the last cage
         // is, laid out, and then short of the board.
         [](std::ofstream& O) { Text(O, "4\n" + Repeat("(1,1),", OneCellPairs) + "\n5 +\n(2,1)\n1 =\n"); },
         [] { return Strings{CountMsg}; },
         4,
         1,
         true,
         {{{0, 0}, " 1111"}, {{1, 0}, " "}},
         400},
        {"DeepRunsOfParentheses",
         // Each ")(" becomes "),(": after (1,1) the next pair starts with '('.
         [](std::ofstream& O) {
             Text(O, "4\n(1,1)" + Repeat(")(", ParenRuns) + "\n1 =\n" + Repeat(")(", ParenRuns) + "\n2 =\n");
         },
         [] {
             return Strings{"Error in line(1,1)" + Repeat("),(", 25) + Ellipsis,
                            "Error in line" + Repeat("),(", 26) + ")," + Ellipsis, CountMsg};
         },
         4,
         2,
         false,
         {{{0, 0}, " "}},
         64},
        {"ThousandsOfCagesWithoutCells",
         [](std::ofstream& O) {
             Text(O, "4\n" + Repeat("x\n1 =\n", 5000));
             for (int R = 1; R <= 4; ++R)
                 for (int C = 1; C <= 4; ++C) O << "(" << C << "," << R << ")\n1 =\n";
         },
         [] { return Strings(5000, "Error in linex"); },
         4,
         5016,
         false,
         {{{0, 0}, " "}},
         32},
        {"MillionCagesWithoutCells",
         // A line of one blank is a cell list without cells: each such cage is an
         // "Error in line" and must cost no more than its few bytes of file.
         [](std::ofstream& O) { Text(O, "4\n" + Repeat(" \n1 +\n", MillionCages)); },
         [] {
             Strings M(MillionCages, "Error in line");
             M.push_back(CountMsg);
             return M;
         },
         4,
         static_cast<int>(MillionCages),
         false,
         {{{0, 0}, " "}},
         192},
        {"CellListedTwiceInACage",
         // The repeat is written after the first cell and takes its label away.
         [](std::ofstream& O) {
             const std::string Rows = FourRowCages();
             Text(O, "4\n(1,1),(2,1),(3,1),(4,1),(1,1)" + Rows.substr(Rows.find('\n')));
         },
         [] { return Strings{CountMsg}; },
         4,
         4,
         true,
         {{{0, 0}, " 1011"}, {{1, 0}, " 1010"}, {{3, 0}, " 1110"}, {{0, 1}, " 1011+10"}},
         16},
        {"CellInTwoCages",
         // The later cage's text is the one that stays.
         [](std::ofstream& O) {
             const std::string Rows = FourRowCages();
             Text(O, "4\n" + Rows.substr(0, Rows.find("(1,4)")) + "(1,3),(1,4),(2,4),(3,4),(4,4)\n11 +\n");
         },
         [] { return Strings{CountMsg}; },
         4,
         4,
         true,
         {{{0, 2}, " 1101+11"}, {{0, 3}, " 0011"}, {{1, 2}, " 1010"}},
         16},
        {"EveryCoordinateAsACage",
         // Row by row, columns 5 to 9 of the first three rows are refused; the sixteenth
         // cell on the board ends the reading before (5,4).
         [](std::ofstream& O) {
             O << "4\n";
             for (int R = 1; R <= 9; ++R)
                 for (int C = 1; C <= 9; ++C) O << "(" << C << "," << R << ")\n1 =\n";
         },
         [] {
             Strings M;
             for (int R = 1; R <= 3; ++R)
                 for (int C = 5; C <= 9; ++C)
                     M.push_back("Error in line(" + std::to_string(C) + "," + std::to_string(R) + ")");
             return M;
         },
         4,
         31,
         false,
         {{{3, 3}, " "}},
         16},
        {"EveryCoordinateInOneLine",
         [](std::ofstream& O) {
             std::string L;
             for (int R = 1; R <= 9; ++R)
                 for (int C = 1; C <= 9; ++C)
                     L += (L.empty() ? "(" : ",(") + std::to_string(C) + "," + std::to_string(R) + ")";
             Text(O, "4\n" + L + "\n10 +\n");
         },
         [] {
             std::string L;
             for (int R = 1; R <= 9; ++R)
                 for (int C = 1; C <= 9; ++C)
                     L += (L.empty() ? "(" : ",(") + std::to_string(C) + "," + std::to_string(R) + ")";
             return Strings{"Error in line" + L.substr(0, 80) + Ellipsis, CountMsg};
         },
         4,
         1,
         false,
         {},
         16},
        {"TargetOfInt32Max",
         [](std::ofstream& O) { Text(O, "4\n" + FourRowCages("2147483647 +")); },
         [] { return Strings{}; },
         4,
         4,
         true,
         {{{0, 0}, " 1011+2147483647"}},
         16},
        {"TargetWithLeadingZeros",
         [](std::ofstream& O) { Text(O, "4\n" + FourRowCages("0002147483647 x")); },
         [] { return Strings{}; },
         4,
         4,
         true,
         {{{0, 0}, " 1011x2147483647"}},
         16},
        {"TargetOfInt32Min",
         [](std::ofstream& O) { Text(O, "4\n" + FourRowCages("-2147483648 +")); },
         [] {
             return Strings{"Error 2 in line -2147483648 +", CountMsg};
         },
         4,
         1,
         false,
         {},
         16},
        {"TargetBelowInt32Min",
         [](std::ofstream& O) { Text(O, "4\n" + FourRowCages("-2147483649 +")); },
         [] {
             return Strings{"Error 2 in line -2147483649 +", CountMsg};
         },
         4,
         1,
         false,
         {},
         16},
        {"TargetOfThirtyDigits",
         [](std::ofstream& O) { Text(O, "4\n" + FourRowCages("1" + std::string(29, '0') + " =")); },
         [] {
             return Strings{"Error 2 in line 1" + std::string(29, '0') + " =", CountMsg};
         },
         4,
         1,
         false,
         {},
         16},
        {"MixedLineEnds",
         // LF CR and CR CR LF each leave an empty line between two lines.
         [](std::ofstream& O) {
             Text(O,
                  "4\r\n(1,1),(2,1),(3,1),(4,1)\r10 +\n\r(1,2),(2,2),(3,2),(4,2)\n10 +\r\r\n"
                  "(1,3),(2,3),(3,3),(4,3)\r\n\n10 +\n(1,4),(2,4),(3,4),(4,4)\r10 +");
         },
         [] { return Strings{}; },
         4,
         4,
         true,
         {{{0, 0}, " 1011+10"}, {{0, 3}, " 1011+10"}, {{3, 3}, " 1110"}},
         16},
        {"LoneCrsAroundABlank",
         // CR blank CR is a line of one blank: a cell list without cells. The next line,
         // sought as the target, is the following cell list.
         [](std::ofstream& O) { Text(O, "4\r(1,1),(2,1),(3,1),(4,1)\r10 +\r \r(1,2),(2,2),(3,2),(4,2)\r10 +\r"); },
         [] {
             return Strings{"Error in line", "Error 2 in line (1,2),(2,2),(3,2),(4,2)", CountMsg};
         },
         4,
         2,
         false,
         {},
         16},
    };
    return Cases;
}

void PrintTo(const THostileCase& C, std::ostream* Out) { *Out << C.Name; }

class HostileFiles : public ::testing::TestWithParam<THostileCase> {};

// What the window must still do after any load: check, solve, and load the next case.
void ExpectUsable(TWindow& W) {
    W.Face.Clear();
    W.F().CheckBtn.Click();
    W.F().SolveBtn.Click();
    EXPECT_TRUE(W.Face.Errors().empty()) << W.Face.Errors().front();
    EXPECT_EQ(Screen.Cursor(), TCursor::crDefault);
    EXPECT_TRUE(W.F().UserPlaying);
    ASSERT_GT(W.F().Memo2.Lines.Count(), 0);
    const std::string Result = W.F().Memo2.Lines[W.F().Memo2.Lines.Count() - 1];
    EXPECT_TRUE(Result == "Solved" || Result == "Not solved, check puzzle definition") << Result;
    W.Face.Clear();
    W.F().LoadCaseFile(FixturePath("example4.txt"));
    EXPECT_TRUE(W.Face.Events.empty());
    EXPECT_EQ(W.F().CageCount, 7);
    EXPECT_EQ(W.F().BoardGrid.Cells(0, 0), " 1011/2");
}

TEST_P(HostileFiles, KnownMessagesKnownStateBoundedMemory) {
    const THostileCase& C = GetParam();
    TWindow W;
    W.F().ErrLbl.SetVisible(true);
    const std::string Path = W.Temp.Dir() + "hostile.txt";
    {
        std::ofstream Out(Path, std::ios::binary);
        C.Write(Out);
    }
    const long Before = PeakRssMb();
    W.F().LoadCaseFile(Path);
    const long Rise = PeakRssMb() - Before;
    RecordProperty("MemoryRiseMb", static_cast<int>(Rise));
    EXPECT_LE(Rise, C.MemoryMb + SanitizerSlackMb) << "MiB above the earlier high-water mark";

    const Strings Expected = C.Messages();
    const Strings Got = W.Face.Messages();
    EXPECT_EQ(Got.size(), Expected.size());
    // Compared one by one: a mismatch in a 10 MB text is better shown by its index.
    for (size_t I = 0; I < std::min(Got.size(), Expected.size()); ++I)
        EXPECT_TRUE(Got[I] == Expected[I])
            << "message " << I << " of length " << Got[I].size() << " starts " << Got[I].substr(0, 60);
    EXPECT_TRUE(W.Face.Errors().empty());
    EXPECT_EQ(W.F().BoardSize, C.BoardSize);
    EXPECT_EQ(W.F().CageCount, C.CageCount);
    EXPECT_EQ(W.F().Cages.size(), static_cast<size_t>(C.CageCount));
    EXPECT_EQ(W.F().Label1.Caption(), "Current puzzle: hostile.txt");
    bool Flags = false;
    for (int R = 0; R < W.F().BoardSize; ++R)
        for (const std::string& T : W.Row(R)) Flags |= T.size() > 1;
    EXPECT_EQ(Flags, C.LaidOut);
    for (const auto& [Cell, Text] : C.Cells) EXPECT_EQ(W.F().BoardGrid.Cells(Cell.first, Cell.second), Text);
    // The label stays after a line error, and after a file too large to read at all.
    bool Kept = false;
    for (const auto& M : Got)
        Kept |= M.rfind("Error in line", 0) == 0 || M.rfind("Error 2 in line", 0) == 0 || M == TooLargeMsg;
    EXPECT_EQ(W.F().ErrLbl.Visible(), Kept);
    ExpectUsable(W);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFiles, ::testing::ValuesIn(HostileCases()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(HostileFiles, OperatorOfEveryByteValue) {
    TWindow W;
    for (int B = 0; B < 256; ++B) {
        const char Op = static_cast<char>(B);
        W.Face.Clear();
        W.F().LoadCaseFile(W.Temp.Write("op.txt", "4\n" + FourRowCages(std::string("3 ") + Op)));
        const std::string Accepted = "+-/=x";
        const char Lower = (Op >= 'A' && Op <= 'Z') ? static_cast<char>(Op - 'A' + 'a') : Op;
        if (Accepted.find(Lower) != std::string::npos) {
            EXPECT_TRUE(W.Face.Events.empty()) << B;
            EXPECT_EQ(W.F().Cages[0].Op, Lower) << B;
            EXPECT_EQ(W.F().BoardGrid.Cells(0, 0), std::string(" 1011") + Lower + "3") << B;
        } else {
            // A control character or blank is trimmed away with the blank before it.
            const std::string Line = B <= 32 ? "3" : std::string("3 ") + Lower;
            EXPECT_EQ(W.Face.Messages(), (Strings{"Error 2 in line " + Line, CountMsg})) << B;
            EXPECT_EQ(W.F().CageCount, 1) << B;
            EXPECT_EQ(W.F().BoardGrid.Cells(0, 0), " ") << B;
        }
    }
}

// A device never ends and a pipe without a writer never opens: neither counts as a file,
// like a folder.
TEST(HostileFiles, DevicesAndPipesAreNoFiles) {
    TWindow W;
    W.F().LoadCaseFile(FixturePath("example4.txt"));
    W.Face.Clear();
    const std::string Pipe = W.Temp.Dir() + "pipe.txt";
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
    for (const std::string& P : {std::string("/dev/zero"), Pipe}) {
        // Checked first, so that a regression fails here instead of reading for ever.
        ASSERT_FALSE(FileExists(P)) << P;
        W.F().LoadCaseFile(P);
        EXPECT_TRUE(W.Face.Events.empty()) << P;
        EXPECT_EQ(W.F().CaseFileName, FixturePath("example4.txt"));
        EXPECT_EQ(W.F().Label1.Caption(), "Current puzzle: example4.txt");
        EXPECT_EQ(W.F().CageCount, 7);
    }
}

// The reader tests that the file exists, names it in Label1, and only then opens it; the
// face is told of the caption, which is the moment to pull the file away. After the open
// the board reset is the moment to break the reading itself.
enum class TSabotage { Vanish, BecomeFolder, BecomePipe, BecomeDevice, FailReading };

struct TSabotageCase;
void PrintTo(const TSabotageCase& C, std::ostream* Out);

struct TSabotageCase {
    const char* Name;
    TSabotage How;
    std::string ErrorStart;  // the default handler's text, up to the path
    std::string ErrorEnd;    // after the path
    bool Reset;              // the board was reset before the failure
};

void PrintTo(const TSabotageCase& C, std::ostream* Out) { *Out << C.Name; }

class FilePulledAway : public ::testing::TestWithParam<TSabotageCase> {};

// The descriptor that this process holds open on Path.
int OpenDescriptorOf(const std::string& Path) {
    const auto Wanted = std::filesystem::weakly_canonical(Path);
    for (const auto& Entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code Ec;
        const auto Target = std::filesystem::read_symlink(Entry.path(), Ec);
        if (!Ec && Target == Wanted) return std::stoi(Entry.path().filename().string());
    }
    return -1;
}

TEST_P(FilePulledAway, OneErrorBoxAndTheModelStaysConsistent) {
    const TSabotageCase& C = GetParam();
    TWindow W;
    W.F().LoadCaseFile(FixturePath("example4.txt"));
    W.F().BoardGrid.SelectCell(0, 3);
    W.F().BoardGrid.KeyPress('2');
    const auto Before = W.Row(3);
    // Larger than any stdio buffer, so the reading goes back to the file after the reset.
    const std::string Path =
        W.Temp.Write("going.txt", "4\n" + Repeat("{" + std::string(1023, '.') + "\n", 1024) + FourRowCages());
    bool Done = false;
    W.Face.OnChange = [&](TControl& Control) {
        if (Done) return;
        if (C.How != TSabotage::FailReading && &Control == &W.F().Label1) {
            Done = true;
            std::filesystem::remove(Path);
            if (C.How == TSabotage::BecomeFolder) std::filesystem::create_directory(Path);
            // A pipe without a writer would block the open for good; a device never ends.
            if (C.How == TSabotage::BecomePipe) {
                ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0);
            }
            if (C.How == TSabotage::BecomeDevice) std::filesystem::create_symlink("/dev/null", Path);
        } else if (C.How == TSabotage::FailReading && &Control == &W.F().BoardGrid) {
            Done = true;
            // The open file now reads from a folder, which every read refuses.
            const int Fd = OpenDescriptorOf(Path);
            ASSERT_GE(Fd, 0);
            const int Folder = ::open(W.Temp.Dir().c_str(), O_RDONLY | O_DIRECTORY);
            ASSERT_GE(Folder, 0);
            ASSERT_EQ(::dup2(Folder, Fd), Fd);
            ::close(Folder);
        }
    };
    W.Face.Clear();
    // As the "Load case" button runs it: the error reaches the default handler.
    W.Face.QueueDialogAnswer(Path);
    W.F().LoadBtn.Click();
    W.Face.OnChange = nullptr;
    ASSERT_TRUE(Done);

    EXPECT_TRUE(W.Face.Messages().empty());
    EXPECT_EQ(W.Face.Errors(), (Strings{C.ErrorStart + Path + C.ErrorEnd}));
    EXPECT_EQ(W.F().CaseFileName, Path);
    EXPECT_EQ(W.F().Label1.Caption(), "Current puzzle: going.txt");
    EXPECT_EQ(W.F().Cages.size(), static_cast<size_t>(W.F().CageCount));
    if (C.Reset) {
        EXPECT_EQ(W.F().BoardSize, 4);
        EXPECT_EQ(W.F().CageCount, 0);
        EXPECT_EQ(W.F().FilledCount, 0);
        for (int R = 0; R < 4; ++R) EXPECT_EQ(W.Row(R), Strings(4, " "));
    } else {
        EXPECT_EQ(W.F().CageCount, 7);
        EXPECT_EQ(W.F().FilledCount, 1);
        EXPECT_EQ(W.Row(3), Before);
    }
    ExpectUsable(W);
}

INSTANTIATE_TEST_SUITE_P(Table, FilePulledAway,
                         ::testing::Values(TSabotageCase{"Vanishes", TSabotage::Vanish, "Cannot open file \"",
                                                         "\". No such file or directory", false},
                                           TSabotageCase{"BecomesAFolder", TSabotage::BecomeFolder,
                                                         "Cannot read file \"", "\". Is a directory", false},
                                           TSabotageCase{"BecomesAPipe", TSabotage::BecomePipe, "Cannot open file \"",
                                                         "\". Not a regular file", false},
                                           TSabotageCase{"BecomesADevice", TSabotage::BecomeDevice,
                                                         "Cannot open file \"", "\". Not a regular file", false},
                                           TSabotageCase{"FailsWhileBeingRead", TSabotage::FailReading,
                                                         "Cannot read file \"", "\". Is a directory", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
