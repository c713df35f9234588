// Saved progress: what goes into the file comes back out, and anything that is not a
// whole file of this version and this puzzle reads as no progress at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "game/ProgressStore.h"
#include "support/TestSupport.h"

namespace {

// A 4 x 4 game with blanks, values, notes and a history in one. The strings join into 16
// characters, row by row, so the 4 is at index 10 and the 3 at index 15, the numbering the notes
// use too.
TProgress Sample() {
    TProgress P;
    P.PuzzleKey = "0123456789abcdef";
    P.N = 4;
    P.Values =
        "12  "
        "    "
        "  4 "
        "   3";
    P.Notes.assign(16, 0);
    P.Notes[5] = NoteBit(1) | NoteBit(3);
    P.Notes[15] = NoteBit(4);
    // Each inner list is one step of the history and may change several cells: the second puts a 2
    // at (1, 0) and takes the note 2 away from (1, 1).
    P.Moves = {{{0, 0, ' ', '1', 0, 0}},
               {{1, 0, ' ', '2', 0, 0}, {1, 1, ' ', ' ', NoteBit(2), 0}},
               {{1, 1, ' ', ' ', 0, NoteBit(1) | NoteBit(3)}},
               {{3, 3, '3', ' ', 0, 0}}};
    // Three of the four steps are in force and the last is undone, which is why the 3 it would
    // erase still stands in the last cell.
    P.Cursor = 3;
    P.ElapsedMs = 125042;
    P.Hints = 2;
    return P;
}

TEST(Progress, WhatIsWrittenReadsBackTheSame) {
    const TProgress P = Sample();
    const std::string Bytes = EncodeProgress(P);
    const auto Back = DecodeProgress(Bytes, P.PuzzleKey, 4);
    ASSERT_TRUE(Back.has_value());
    EXPECT_EQ(*Back, P);
}

TEST(Progress, DamagedForeignOrOtherFilesReadAsNothing) {
    const TProgress P = Sample();
    const std::string Good = EncodeProgress(P);
    // Leaves the check line as it was, so the altered text no longer matches its checksum. A From
    // that is not found fails the test instead of quietly trying the good file.
    auto Replace = [&](const std::string& From, const std::string& To) {
        std::string S = Good;
        const size_t At = S.find(From);
        EXPECT_NE(At, std::string::npos) << From;
        return At == std::string::npos ? S : S.replace(At, From.size(), To);
    };
    // A file rewritten whole, checksum and all, as another program or version could.
    auto Resealed = [](std::string Body) {
        return Body + "check " + [&] {
            // Sixteen hex digits, padded with zeros, and the terminating null.
            char H[17];
            std::snprintf(H, sizeof H, "%016llx", static_cast<unsigned long long>(Fnv1a64(Body)));
            return std::string(H);
        }() + "\n";
    };
    // The checksum covers all that stands before the check line, so the old line is cut off before
    // a new one is added.
    const std::string Body = Good.substr(0, Good.rfind("check "));
    // With a matching checksum, the decoder has to refuse the content itself.
    auto ResealedWith = [&](const std::string& From, const std::string& To) {
        std::string S = Body;
        const size_t At = S.find(From);
        EXPECT_NE(At, std::string::npos) << From;
        if (At != std::string::npos) S.replace(At, From.size(), To);
        return Resealed(S);
    };
    // Notes take three hex digits a cell: 005 is the notes 1 and 3, 010 would be a note 5, which a
    // 4 x 4 board does not have, and 00A is wrong only by its capital.
    const std::vector<std::pair<const char*, std::string>> Cases = {
        {"empty", ""},
        {"truncated", Good.substr(0, Good.size() / 2)},
        {"last byte gone", Good.substr(0, Good.size() - 1)},
        {"a value altered", Replace("values 12", "values 13")},
        {"time altered", Replace("elapsed 125042", "elapsed 125043")},
        {"not text of ours", std::string(300, '\xff')},
        {"another version", ResealedWith("zelkan-progress 1", "zelkan-progress 2")},
        {"a value beyond the board", ResealedWith("values 12", "values 15")},
        {"a note beyond the board", ResealedWith("notes 000", "notes 010")},
        {"notes too short", ResealedWith("notes 000", "notes ")},
        {"cursor past the moves", ResealedWith("history 4 3", "history 4 5")},
        {"a move missing", ResealedWith("history 4 3", "history 5 3")},
        {"a move off the board", ResealedWith("move 00.1", "move 40.1")},
        {"negative time", ResealedWith("elapsed 125042", "elapsed -1")},
        {"hints beyond the cells", ResealedWith("hints 2", "hints 99")},
        {"a number spelt otherwise", ResealedWith("elapsed 125042", "elapsed 0125042")},
        {"capital hex digits", ResealedWith("notes 000000000000000005", "notes 00000000000000000A")},
    };
    // Without this control, a mistake in Resealed would make every resealed case fail on its
    // checksum and the checks on content would pass untested.
    ASSERT_TRUE(DecodeProgress(Resealed(Body), P.PuzzleKey, 4).has_value()) << "the resealing itself is sound";
    for (const auto& [Name, Bytes] : Cases) EXPECT_FALSE(DecodeProgress(Bytes, P.PuzzleKey, 4).has_value()) << Name;
    EXPECT_FALSE(DecodeProgress(Good, "fedcba9876543210", 4).has_value()) << "another puzzle's progress";
    EXPECT_FALSE(DecodeProgress(Good, P.PuzzleKey, 5).has_value()) << "another size";
}

TEST(Progress, TheKeyIsThePuzzlesContent) {
    const std::vector<TCagerec> Cages = {MakeCage({{0, 0}, {1, 0}}, '+', 3), MakeCage({{2, 0}}, '=', 4)};
    std::vector<TCagerec> OtherTarget = Cages;
    OtherTarget[1].Target = 3;
    std::vector<TCagerec> OtherCell = Cages;
    // Moves the second cell from (1, 0) to (1, 1); size, operators and targets stay the same.
    OtherCell[0].Cells[1].Row = 1;
    const std::string Key = PuzzleKey(4, Cages);
    EXPECT_EQ(Key.size(), 16u);
    // The key has to come out the same each time, since the store finds a puzzle's file by it.
    EXPECT_EQ(Key, PuzzleKey(4, Cages));
    EXPECT_NE(Key, PuzzleKey(5, Cages));
    EXPECT_NE(Key, PuzzleKey(4, OtherTarget));
    EXPECT_NE(Key, PuzzleKey(4, OtherCell));
}

TEST(ProgressStore, SavesLoadsAndRemovesOneFilePerPuzzle) {
    TTempDir Temp;
    // The folder lies two levels down and the test makes neither, so the first Save has to.
    const TProgressStore Store((Temp.Path / "data" / "zelkan").string());
    const TProgress P = Sample();
    EXPECT_FALSE(Store.Load(P.PuzzleKey, 4).has_value());
    std::string Error;
    ASSERT_TRUE(Store.Save(P, Error)) << Error;
    EXPECT_EQ(Store.Load(P.PuzzleKey, 4), P);
    // The .part name may not outlive a save that succeeded.
    EXPECT_FALSE(std::filesystem::exists(Store.FileOf(P.PuzzleKey) + ".part"));
    Store.Remove(P.PuzzleKey);
    EXPECT_FALSE(Store.Load(P.PuzzleKey, 4).has_value());
}

TEST(ProgressStore, AFolderThatCannotBeWrittenIsReportedNotThrown) {
    TTempDir Temp;
    // A file where the folder should be: no user's rights get past that.
    const std::string Blocker = Temp.Write("zelkan", "not a folder");
    const TProgressStore Store(Blocker + "/progress");
    std::string Error;
    EXPECT_FALSE(Store.Save(Sample(), Error));
    EXPECT_FALSE(Error.empty());
    EXPECT_FALSE(Store.Load(Sample().PuzzleKey, 4).has_value());

    const TProgressStore Nowhere("");
    EXPECT_FALSE(Nowhere.Save(Sample(), Error));
}

}  // namespace
