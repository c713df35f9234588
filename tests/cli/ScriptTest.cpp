/*
 * Runs scripts of window actions in process through zkcli::RunScript and RunScriptFile, and checks
 * the status and the JSON lines they write. RunText hands over a script held in memory and cuts
 * the output into lines; State takes the state object out of a line that show wrote. An action
 * that fails while it runs gives an error or message line and the script goes on, whereas a line
 * that is no valid action gives a scriptError line, ends the script and makes the status 2. The
 * effect of the actions is read back by a show after them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliWindow.h"
#include "cli/JsonLines.h"
#include "cli/ScriptRunner.h"
#include "support/TestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct TRun {
    int Status;
    Strings Lines;
};

TRun RunText(const std::string& Script, const std::string& BaseDir = std::string()) {
    std::istringstream In(Script);
    std::ostringstream Out;
    const int Status = zkcli::RunScript(In, BaseDir, Out);
    return {Status, OutputLines(Out.str())};
}

nlohmann::json State(const std::string& Line) {
    const auto J = nlohmann::json::parse(Line);
    EXPECT_TRUE(J.contains("state")) << Line;
    return J["state"];
}

const std::string Example = "load " + FixturePath("example4.txt") + "\n";

TEST(ScriptJson, EscapesAreLowerCaseHexAndHighBytesStandForTheirOwnCode) {
    const std::string Bytes = "\x01\b\t\n\f\r\x1f \"\\/\x7f\x80\xe9\xff";
    EXPECT_EQ(zkcli::TextLine("message", Bytes),
              R"({"message":"\u0001\b\t\n\f\r\u001f \"\\/\u007f\u0080\u00e9\u00ff"})");
}

TEST(ScriptState, ExampleLineOfTheFormatAndMembersInOrder) {
    const TRun R = RunText(Example + "select 0 0\nkey 1\nshow\n");
    ASSERT_EQ(R.Status, 0);
    ASSERT_EQ(R.Lines.size(), 1u);
    const std::string& L = R.Lines[0];
    EXPECT_NE(L.find(R"("cells":[["11011/2"," 1110")"), std::string::npos) << L;

    // ordered_json keeps the members as they stand in the text; plain json would sort the keys and
    // hide a wrong order.
    const nlohmann::ordered_json J = nlohmann::ordered_json::parse(L);
    ASSERT_EQ(J.size(), 1u);
    Strings Keys;
    for (const auto& [Key, Value] : J["state"].items()) Keys.push_back(Key);
    EXPECT_EQ(Keys, (Strings{"label1", "errlbl", "boardSize", "cageCount", "filledCount", "userPlaying", "col", "row",
                             "gridCols", "gridRows", "gridWidth", "gridHeight", "cells", "memo"}));
    const auto& S = J["state"];
    EXPECT_EQ(S["label1"], "Current puzzle: example4.txt");
    EXPECT_EQ(S["errlbl"], false);
    EXPECT_EQ(S["boardSize"], 4);
    EXPECT_EQ(S["cageCount"], 7);
    EXPECT_EQ(S["filledCount"], 1);
    EXPECT_EQ(S["userPlaying"], true);
    EXPECT_EQ(S["gridCols"], 4);
    EXPECT_EQ(S["gridRows"], 4);
    // The first index is the row, the second the column. A cell starts with its value or a space,
    // then come four digits and, in some cells, the label of a cage.
    EXPECT_EQ(S["cells"][3], (Strings{" 1011-1", " 1110", " 1111=4", " 0111"}));
    // Not activated: the help text still has its 31 hard-broken lines.
    EXPECT_EQ(S["memo"].size(), 31u);
    EXPECT_EQ(S["memo"][9], "");
}

TEST(ScriptState, MemoLinesAreTheTextSplitAtItsLineBreaks) {
    TWindowFixture W;
    W.F().Memo2.Lines.Clear();
    W.F().Memo2.Lines.Add("one\rtwo");
    W.F().Memo2.Lines.Add("");
    W.F().Memo2.Lines.Add("three\nfour");
    EXPECT_EQ(zkcli::MemoLines(W.F().Memo2), (Strings{"one", "two", "", "three", "four"}));
}

TEST(ScriptActions, KeysInEveryFormReachTheGrid) {
    // '9' and 'a' are ignored by the grid on a 4 x 4 board; \x33 is '3'.
    const TRun R = RunText(Example +
                           "select 1 0\nkey 9\nkey a\nkey \\x33\nselect 2 0\nkey 2\nkey \\X32\n"
                           "select 3 0\nkey 4\nkey space\nshow\n");
    ASSERT_EQ(R.Status, 2);
    ASSERT_EQ(R.Lines.size(), 1u);
    EXPECT_EQ(R.Lines[0], R"({"scriptError":"line 8: key \\X32"})");

    const TRun Ok = RunText(Example +
                            "select 1 0\nkey 9\nkey a\nkey \\x33\nselect 2 0\nkey \\x32\n"
                            "select 3 0\nkey 4\nkey space\nshow\n");
    ASSERT_EQ(Ok.Status, 0);
    const auto S = State(Ok.Lines.at(0));
    // Cell 1 keeps the 3 after the ignored keys, and cell 3 is empty again because the space wipes
    // the 4; that leaves two filled cells.
    EXPECT_EQ(S["cells"][0], (Strings{" 1011/2", "31110", "21011+9", " 1100"}));
    EXPECT_EQ(S["filledCount"], 2);
    EXPECT_EQ(S["col"], 3);
}

TEST(ScriptActions, SelectOutsideTheGridKeepsTheCurrentCell) {
    // Column 4 is one past the last, and 99999999999 does not fit 32 bits. Both are still
    // well-formed numbers, so they give an error line and not a scriptError.
    const TRun R = RunText(Example + "select 2 1\nselect 4 0\nselect 0 -1\nselect 99999999999 0\nshow\n");
    ASSERT_EQ(R.Status, 0);
    ASSERT_EQ(R.Lines.size(), 4u);
    for (size_t I = 0; I < 3; ++I) EXPECT_EQ(R.Lines[I], R"({"error":"Grid index out of range"})");
    const auto S = State(R.Lines[3]);
    EXPECT_EQ(S["col"], 2);
    EXPECT_EQ(S["row"], 1);
}

TEST(ScriptActions, ActivateTakesTheFolderAsTheProgramsOwnOnce) {
    TTempDir Home, Other;
    Home.Write("vazo1.txt",
               "4\n(1,1),(2,1),(3,1),(4,1)\n10 +\n(1,2),(2,2),(3,2),(4,2)\n10 +\n"
               "(1,3),(2,3),(3,3),(4,3)\n10 +\n(1,4),(2,4),(3,4),(4,4)\n10 +\n");
    Other.Write("vazo1.txt", "5\n");
    const TRun R = RunText("activate " + Home.Path.string() + "\nactivate " + Other.Dir() + "\nclick link\nshow\n");
    ASSERT_EQ(R.Status, 0);
    ASSERT_EQ(R.Lines.size(), 2u);
    EXPECT_EQ(R.Lines[0], zkcli::TextLine("open", "file://" + Home.Dir() + "help.html"));
    const auto S = State(R.Lines[1]);
    EXPECT_EQ(S["label1"], "Current puzzle: vazo1.txt");
    // Both folders hold a vazo1.txt, so the label cannot tell them apart; the four cages can, as
    // the file in Other names none.
    EXPECT_EQ(S["cageCount"], 4);
    // The help text is joined into paragraphs.
    ASSERT_GT(S["memo"].size(), 2u);
    EXPECT_EQ(S["memo"][1], "");
    EXPECT_NE(S["memo"][0].get<std::string>().find("math thrown in!"), std::string::npos);
}

TEST(ScriptActions, DialogAnswersQueueUpAndAnEmptyQueueCancels) {
    TTempDir D;
    D.Write("a.txt", "3\n");
    D.Write("b.txt", "10\n");
    const TRun R =
        RunText("dialog a.txt\ndialog cancel\ndialog b.txt\nclick load\nclick load\nclick load\nclick load\n", D.Dir());
    ASSERT_EQ(R.Status, 0);
    // Four clicks meet three answers: a.txt, cancel, b.txt, then an empty queue. Only the two
    // files give a message, with sizes 3 and 10 just outside the range 4 to 9.
    EXPECT_EQ(R.Lines, (Strings{R"({"message":"First data line must be the puzzle size 4 to 9, found 3"})",
                                R"({"message":"First data line must be the puzzle size 4 to 9, found 10"})"}));
}

TEST(ScriptActions, RelativePathsAreTakenFromTheScriptsFolder) {
    TTempDir D;
    D.Write("case.txt", "3\n");
    const std::string Script = D.Write("run.script", "load case.txt\nshow\n");
    std::istringstream NoInput;
    std::ostringstream Out;
    ASSERT_EQ(zkcli::RunScriptFile(Script, NoInput, Out), 0);
    const Strings Lines = OutputLines(Out.str());
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0], R"({"message":"First data line must be the puzzle size 4 to 9, found 3"})");
    // The label takes the file's name even though its size was refused.
    EXPECT_EQ(State(Lines[1])["label1"], "Current puzzle: case.txt");
}

TEST(ScriptActions, AFailedReadReachesTheDefaultHandlerAndAFolderIsNoFile) {
    TTempDir D;
    std::filesystem::create_directories(D.Path / "folder.txt");
    // Reading the process's own memory file from its start fails with an I/O error.
    const TRun R = RunText("load folder.txt\nshow\nload /proc/self/mem\nshow\n", D.Dir());
    ASSERT_EQ(R.Status, 0);
    ASSERT_EQ(R.Lines.size(), 3u);
    // Loading a folder writes no line and leaves the label alone; the failed read below has
    // already changed the label when the error comes.
    EXPECT_EQ(State(R.Lines[0])["label1"], "Current puzzle:  No puzzle loaded");
    EXPECT_EQ(R.Lines[1], R"({"error":"Cannot read file \"/proc/self/mem\". Input/output error"})");
    EXPECT_EQ(State(R.Lines[2])["label1"], "Current puzzle: mem");
}

struct TBadLine {
    std::string Line;
    // GoogleTest finds this by argument-dependent lookup and shows the script line when a case
    // fails.
    friend void PrintTo(const TBadLine& B, std::ostream* Os) { *Os << B.Line; }
};

class ScriptBadLines : public ::testing::TestWithParam<TBadLine> {};

TEST_P(ScriptBadLines, StopTheScriptWithStatusTwo) {
    const std::string Bad = GetParam().Line;
    const TRun R = RunText("# a comment\n\n \t \nshow\n" + Bad + "\nshow\n");
    EXPECT_EQ(R.Status, 2);
    ASSERT_EQ(R.Lines.size(), 2u);
    EXPECT_EQ(R.Lines[0].rfind(R"({"state":)", 0), 0u);
    EXPECT_EQ(R.Lines[1], zkcli::TextLine("scriptError", "line 5: " + Bad));
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptBadLines,
                         ::testing::Values(TBadLine{"frobnicate"}, TBadLine{"Show"}, TBadLine{" show"},
                                           TBadLine{"show "}, TBadLine{"load"}, TBadLine{"load "}, TBadLine{"activate"},
                                           TBadLine{"dialog"}, TBadLine{"click"}, TBadLine{"click Load"},
                                           TBadLine{"click  load"}, TBadLine{"verbose"}, TBadLine{"verbose yes"},
                                           TBadLine{"select 1"}, TBadLine{"select 1  1"}, TBadLine{"select a 1"},
                                           TBadLine{"select 1 1 1"}, TBadLine{"select 1 +1"}, TBadLine{"key"},
                                           TBadLine{"key ab"}, TBadLine{"key \\x4"}, TBadLine{"key \\xg0"},
                                           TBadLine{"key spaces"}, TBadLine{"\tshow"}));

TEST(ScriptReading, CarriageReturnsCommentsAndBlankLines) {
    const TRun R = RunText("# show\r\n\t\r\n\r\nshow\r\n#\n  \nshow");
    ASSERT_EQ(R.Status, 0);
    EXPECT_EQ(R.Lines.size(), 2u);
    // Only one CR is a line end's; a second one belongs to the line.
    const TRun Twice = RunText("show\r\r\n");
    EXPECT_EQ(Twice.Status, 2);
    EXPECT_EQ(Twice.Lines, (Strings{zkcli::TextLine("scriptError", "line 1: show\r")}));
}

TEST(ScriptReading, AScriptThatCannotBeReadIsAScriptError) {
    TTempDir D;
    std::istringstream NoInput;
    for (const std::string& Path : {D.Dir() + "missing.script", D.Path.string()}) {
        std::ostringstream Out;
        EXPECT_EQ(zkcli::RunScriptFile(Path, NoInput, Out), 2);
        const Strings Lines = OutputLines(Out.str());
        ASSERT_EQ(Lines.size(), 1u);
        const auto J = nlohmann::json::parse(Lines[0]);
        ASSERT_TRUE(J.contains("scriptError"));
        // rfind from position 0 is a test for a prefix; the system's reason after the colon is
        // left open.
        EXPECT_EQ(J["scriptError"].get<std::string>().rfind("cannot read " + Path + ": ", 0), 0u);
    }
}

TEST(ScriptReading, StandardInputIsReadForADash) {
    std::istringstream In("select 1 1\nshow\n");
    std::ostringstream Out;
    ASSERT_EQ(zkcli::RunScriptFile("-", In, Out), 0);
    const auto S = State(OutputLines(Out.str()).at(0));
    // With no case loaded the grid still accepts cell 1 1; a refused select would have put an
    // error line first.
    EXPECT_EQ(S["col"], 1);
    EXPECT_EQ(S["boardSize"], 0);
}

}  // namespace
