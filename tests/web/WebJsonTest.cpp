/*
 * Feeds the JSON writers raw bytes, a loaded game and a hand-made step, then reads their output
 * with an independent parser. Comparing parsed values leaves spacing and member order free, while
 * broken escaping makes the parse throw. Cells appear as zero-based [column, row] pairs, and
 * per-cell lists run row by row.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "web/WebGame.h"
#include "web/WebJson.h"

namespace {

using nlohmann::json;

TEST(WebJson, StringsAreValidJsonWithTheirTextKept) {
    // Malformed UTF-8 gives one U+FFFD for each bad byte, not one for each sequence: the cut pair
    // gives two, the surrogate three. The string with a zero byte carries its length, or it would
    // end there.
    struct {
        const char* What;
        std::string Bytes;
        std::string Parsed;
    } const Cases[] = {
        {"plain", "12 x", "12 x"},
        {"markup stays text", "<script>alert(1)</script>", "<script>alert(1)</script>"},
        {"quotes and backslashes", "a\"b\\c", "a\"b\\c"},
        {"control characters", std::string("a\0b\tc\x1f\x7f", 7), std::string("a\0b\tc\x1f\x7f", 7)},
        {"well-formed UTF-8", "F\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x98\x80", "F\xC3\xBCr \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a stray byte", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"a cut sequence at the end", "x\xE2\x82", "x\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        const std::string Text = JsonString(C.Bytes);
        // JSON forbids raw bytes below 0x20 inside strings. The cast matters where char is signed,
        // since UTF-8 bytes would otherwise compare as negative.
        for (char Ch : Text) EXPECT_GE(static_cast<unsigned char>(Ch), 0x20) << "raw control byte in " << Text;
        json Parsed;
        ASSERT_NO_THROW(Parsed = json::parse(Text));
        EXPECT_EQ(Parsed.get<std::string>(), C.Parsed);
    }
}

TEST(WebJson, TheStateDescribesTheBoardThePageDraws) {
    TWebGame Game;
    ASSERT_TRUE(Game.LoadCase("{ <b>bold</b> }\n4\n(1,1),(2,1)\n2 /\n(3,1),(4,1),(4,2)\n9 +\n(1,2),(1,3)\n12 X\n"
                              "(2,2),(3,2),(2,3)\n6 +\n(3,3),(4,3),(4,4)\n6 x\n(1,4),(2,4)\n1 -\n(3,4)\n4 =\n",
                              "<img src=x>.txt")
                    .empty());
    Game.SetValue(1, 0, 3);  // wrong: the solution has 2 there
    Game.ToggleNote(2, 2, 1);
    Game.ToggleNote(2, 2, 3);
    const json S = json::parse(JsonState(Game, true));
    EXPECT_EQ(S["size"], 4);
    EXPECT_EQ(S["title"], "<img src=x>.txt");
    EXPECT_EQ(S["key"], Game.Key());
    ASSERT_EQ(S["cages"].size(), 7u);
    EXPECT_EQ(S["cages"][2]["label"], "12x");
    EXPECT_EQ(S["cages"][2]["cells"], json::parse("[[0,1],[0,2]]"));
    // Column 3, row 1 is entry 1 * 4 + 3 = 7 and belongs to cage 1.
    EXPECT_EQ(S["cageOf"], json::parse("[0,0,1,1, 2,3,3,1, 2,3,4,4, 5,5,6,4]"));
    EXPECT_EQ(S["values"], ".3..............");
    // Entry 10 is column 2, row 2. Notes 1 and 3 are bits 0 and 2, so 1 + 4 = 5.
    EXPECT_EQ(S["notes"][10], 5);
    EXPECT_EQ(S["canUndo"], true);
    EXPECT_EQ(S["canRedo"], false);
    EXPECT_EQ(S["full"], false);
    EXPECT_EQ(S["wrong"], json::parse("[[1,0]]"));
    // The same wrong value is still on the board: the flag decides whether the page is told.
    EXPECT_EQ(json::parse(JsonState(Game, false))["wrong"], json::array());
}

TEST(WebJson, AStepNamesItsCellsByTheirPart) {
    zkexp::TStep Step;
    Step.Text = "Cell (1,1) is 2 \"because\".";
    Step.Level = 1;
    Step.Rule = zkexp::TRule::OnlyValue;
    Step.CageCells = {{0, 0}, {1, 0}};
    Step.TargetCells = {{0, 0}};
    Step.SetsValue = true;
    const json J = json::parse(JsonStep(Step));
    EXPECT_EQ(J["text"], Step.Text);
    EXPECT_EQ(J["level"], 1);
    EXPECT_EQ(J["rule"], zkexp::RuleName(zkexp::TRule::OnlyValue));
    EXPECT_EQ(J["cage"], json::parse("[[0,0],[1,0]]"));
    // No line cells were set, and the member is still there as an empty list.
    EXPECT_EQ(J["line"], json::array());
    EXPECT_EQ(J["target"], json::parse("[[0,0]]"));
    EXPECT_EQ(J["applies"], true);
    // Setting the value was all this step did, so without it there is nothing to apply.
    Step.SetsValue = false;
    EXPECT_EQ(json::parse(JsonStep(Step))["applies"], false);
}

}  // namespace
