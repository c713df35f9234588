/*
 * Encodes one sample entry, decodes it again, and then tries damaged or mismatched variants that
 * must be refused. Decoding takes the expected key and size beside the text, so an intact entry
 * can still be the wrong one. The last test checks that the puzzle key changes with a target, a
 * cell or the size.
 */
#include <gtest/gtest.h>

#include "web/WebProgress.h"

namespace {

TWebProgress Sample() {
    TWebProgress P;
    P.Key = "0123456789abcdef";
    P.N = 4;
    P.Values = {1, 0, 0, 4, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3};
    P.Notes.assign(16, 0);
    P.Notes[5] = 0b1010;
    // Each change gives column, row, value before and after, notes before and after. The second
    // move has two: 4 goes in at (3, 0) and leaves the notes at (3, 1). The moves need not add up
    // to the board, whose 2 and 3 come from none of them.
    P.Moves = {{{0, 0, 0, 1, 0, 0}}, {{3, 0, 0, 4, 0, 0}, {3, 1, 0, 0, 0b1000, 0}}, {{1, 1, 0, 0, 0, 0b1010}}};
    P.Cursor = 2;
    P.ElapsedMs = 123456;
    P.Hints = 2;
    return P;
}

TEST(WebProgress, ComesBackAsItWasSaved) {
    const TWebProgress P = Sample();
    const std::optional<TWebProgress> Back = DecodeWebProgress(EncodeWebProgress(P), P.Key, P.N);
    ASSERT_TRUE(Back);
    EXPECT_EQ(*Back, P);
}

TEST(WebProgress, AnythingButAWholeEntryOfThisPuzzleIsNoProgress) {
    const TWebProgress P = Sample();
    const std::string Good = EncodeWebProgress(P);
    // An entry altered and given a checksum that fits again: only the content checks can refuse it.
    auto Resealed = [](std::string Text, const std::string& From, const std::string& To) {
        Text = Text.substr(0, Text.rfind("check "));
        // From must occur in the text: replace throws when find gives npos.
        Text.replace(Text.find(From), From.size(), To);
        // Sealed as the encoder seals: FNV-1a over everything before the check line.
        uint64_t Hash = 14695981039346656037ull;
        for (char B : Text) {
            Hash ^= static_cast<unsigned char>(B);
            Hash *= 1099511628211ull;
        }
        std::string Hex(16, '0');
        // Fills from the right, lowest four bits first, so small hashes keep their leading zeros.
        for (int I = 15; I >= 0; --I, Hash >>= 4) Hex[static_cast<size_t>(I)] = "0123456789abcdef"[Hash & 15];
        return Text + "check " + Hex + "\n";
    };
    // Without this, a mistake in the resealing would make the cases below pass on the checksum
    // alone.
    ASSERT_TRUE(DecodeWebProgress(Resealed(Good, "hints 2", "hints 3"), P.Key, 4)) << "the resealing itself works";
    // Notes take three hex digits a cell, so the altered run gives the fifth cell 0x010, bit 4,
    // which is digit 5 on a board of 4. "history 3 2" is three moves with the cursor after the
    // second.
    struct {
        const char* What;
        std::string Text;
        std::string Key;
        int32_t N;
    } const Cases[] = {
        {"empty", "", P.Key, 4},
        {"cut short", Good.substr(0, Good.size() - 5), P.Key, 4},
        {"without its last line end", Good.substr(0, Good.size() - 1), P.Key, 4},
        {"one byte changed", std::string(Good).replace(Good.find("values ") + 7, 1, "2"), P.Key, 4},
        {"another puzzle", Good, "fedcba9876543210", 4},
        {"another size", Good, P.Key, 5},
        {"another version", Resealed(Good, "zelkan-web-progress 1", "zelkan-web-progress 2"), P.Key, 4},
        {"a value above N", Resealed(Good, "values 1..4", "values 1..5"), P.Key, 4},
        {"a note above N", Resealed(Good, "notes 000000000000000", "notes 000000000000010"), P.Key, 4},
        {"a change off the board", Resealed(Good, "move 00.1000000", "move 40.1000000"), P.Key, 4},
        {"the cursor past the moves", Resealed(Good, "history 3 2", "history 3 4"), P.Key, 4},
        {"a move missing", Resealed(Good, "history 3 2", "history 4 2"), P.Key, 4},
        {"a negative time", Resealed(Good, "elapsed 123456", "elapsed -1"), P.Key, 4},
        {"a JSON text", "{\"values\":\"1..4\"}\n", P.Key, 4},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        EXPECT_FALSE(DecodeWebProgress(C.Text, C.Key, C.N));
    }
}

TEST(WebProgress, TheKeyNamesTheCagesNotTheFile) {
    TPuzzle A;
    A.Size = 4;
    A.Cages.resize(2);
    A.Cages[0].Op = '+';
    A.Cages[0].Target = 3;
    A.Cages[0].Cells.resize(1);
    TPuzzle B = A;
    EXPECT_EQ(PuzzleKeyOf(A), PuzzleKeyOf(B));
    EXPECT_EQ(PuzzleKeyOf(A).size(), 16u);
    B.Cages[0].Target = 4;
    EXPECT_NE(PuzzleKeyOf(A), PuzzleKeyOf(B));
    // Starting from A again keeps each comparison down to one changed field.
    B = A;
    B.Cages[0].Cells[0].Col = 1;
    EXPECT_NE(PuzzleKeyOf(A), PuzzleKeyOf(B));
    B = A;
    B.Size = 5;
    EXPECT_NE(PuzzleKeyOf(A), PuzzleKeyOf(B));
}

}  // namespace
