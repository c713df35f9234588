// The record of games behind Statistics and Continue: what is written reads back, anything
// else reads as nothing, and the figures follow the games.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/GameRecords.h"
#include "game/GameSession.h"
#include "support/TestSupport.h"

namespace {

// The case path is made from the key. Title, Explained and Reveals keep the record's defaults, so
// a test that needs them sets them afterwards.
TGameRecord Game(const std::string& Key, int32_t Size, int32_t Level, bool Finished, int64_t Ms, int32_t Hints = 0,
                 int64_t When = 0) {
    TGameRecord R;
    R.Key = Key;
    R.Size = Size;
    R.Level = Level;
    R.Finished = Finished;
    R.ElapsedMs = Ms;
    R.Hints = Hints;
    R.LastPlayed = When;
    R.Case = "/cases/" + Key + ".txt";
    return R;
}

TEST(GameRecords, WhatIsWrittenReadsBackAndNothingElseDoes) {
    TGameRecord Odd = Game("00ff00ff00ff00ff", 9, 3, true, 123456, 2, 1767000000);
    // A tab, a percent sign, a line feed and a carriage return all have to survive a format that
    // is built of lines.
    Odd.Case = "/home/p\tq/100%\nsure\r.txt";
    Odd.Title = "9x9 hard #12";
    Odd.Explained = 7;
    Odd.Reveals = 1;
    const std::vector<TGameRecord> Records{Odd, Game("k2", 4, 0, false, 5000)};
    const std::string Bytes = EncodeRecords(Records);
    ASSERT_EQ(DecodeRecords(Bytes), Records);
    // No games is still a valid file, and reads back as an empty list; an empty file, the first
    // bad case below, is no list at all.
    EXPECT_EQ(DecodeRecords(EncodeRecords({})), std::vector<TGameRecord>{});

    struct TCase {
        const char* Name;
        std::string Bytes;
    };
    std::string Altered = Bytes;
    // 123456 becomes 923456, still a well-formed number, so its form does not give the change
    // away.
    Altered[Altered.find("123456")] = '9';
    std::string Newer = Bytes;
    Newer.replace(0, std::string("zelkan-records 1").size(), "zelkan-records 2");
    // The cut at a line ends just after a line break: every line left is whole, and only what is
    // missing can tell.
    const TCase Bad[] = {
        {"empty", ""},
        {"truncated", Bytes.substr(0, Bytes.size() - 5)},
        {"cut at a line", Bytes.substr(0, Bytes.find('\n', 30) + 1)},
        {"altered", Altered},
        {"a newer version", Newer},
        {"not ours", "[General]\nx=1\n"},
    };
    for (const TCase& C : Bad) EXPECT_FALSE(DecodeRecords(C.Bytes).has_value()) << C.Name;
}

TEST(GameRecords, AFileMissingDamagedOrUnwritableIsNoRecordAndStopsNothing) {
    TTempDir Temp;
    TGameRecords Missing(Temp.Dir() + "none.txt");
    EXPECT_TRUE(Missing.All().empty());
    std::string Error;
    ASSERT_TRUE(Missing.Put(Game("a", 6, 2, false, 1000), Error)) << Error;
    // A second object on the same path shows that Put wrote the file and did not just keep the
    // game in memory.
    TGameRecords Again(Temp.Dir() + "none.txt");
    ASSERT_EQ(Again.All().size(), 1u);
    EXPECT_EQ(Again.All()[0].Key, "a");

    TGameRecords Damaged(Temp.Write("damaged.txt", "zelkan-records 1\n1\nrubbish\nchecksum 0\n"));
    EXPECT_TRUE(Damaged.All().empty());
    TGameRecords Folder(Temp.Dir());
    EXPECT_TRUE(Folder.All().empty());
    // The path runs through a plain file as if it were a folder, so the write has to fail.
    TGameRecords Unwritable(Temp.Write("a-file", "x") + "/statistics.txt");
    EXPECT_FALSE(Unwritable.Put(Game("b", 6, 2, true, 1000), Error));
    EXPECT_FALSE(Error.empty());
    ASSERT_EQ(Unwritable.All().size(), 1u) << "the game stays counted for this run";
}

TEST(GameRecords, StatisticsPerSizeAndDifficultyCountHelpAndTimeOnlyTheUnaidedSolves) {
    std::vector<TGameRecord> Records{
        Game("a", 9, 3, true, 600000),    Game("b", 9, 3, true, 300000),     Game("c", 9, 3, true, 900000),
        Game("d", 9, 3, true, 60000, 1),  Game("e", 9, 3, false, 120000),    Game("f", 9, 3, true, 420000),
        Game("g", 4, 0, true, 30000),     Game("h", 6, 1, false, 0),         Game("i", 4, 1, true, 40000, 0),
    };
    // Game d trades its hint for twelve explained steps. Its 60 seconds would be the best time of
    // the 9 x 9 games if it counted as unaided.
    Records[3].Hints = 0;
    Records[3].Explained = 12;  // assisted all the same
    const std::vector<TStatisticsRow> Rows = Statistics(Records);
    // Each row gives size, level, games, finished, unaided, assisted, best time and median. Rows
    // go by size and then level, whatever the order of the records, and -1 stands where no unaided
    // solve gives a time.
    const std::vector<TStatisticsRow> Expected{
        {4, 0, 1, 1, 1, 0, 30000, 30000},
        {4, 1, 1, 1, 1, 0, 40000, 40000},
        {6, 1, 1, 0, 0, 0, -1, -1},
        // Four unaided: 300, 420, 600, 900 s; the median is the mean of the middle two.
        {9, 3, 6, 5, 4, 1, 300000, 510000},
    };
    EXPECT_EQ(Rows, Expected);
    EXPECT_TRUE(Statistics({}).empty());
}

// The finished game has the latest time, 900, so it would head the list if it were not left out;
// the others follow at 500, 300 and 100.
TEST(GameRecords, ContinueListsTheUnfinishedGamesNewestFirst) {
    const std::vector<TGameRecord> Records{Game("old", 9, 3, false, 1, 0, 100), Game("done", 9, 3, true, 1, 0, 900),
                                           Game("new", 6, 0, false, 1, 0, 500), Game("mid", 4, 2, false, 1, 0, 300)};
    std::vector<std::string> Keys;
    for (const TGameRecord& R : UnfinishedGames(Records)) Keys.push_back(R.Key);
    EXPECT_EQ(Keys, (std::vector<std::string>{"new", "mid", "old"}));
}

// Solution, row by row: 1234 / 3412 / 4123 / 2341.
const char* const Solution4[] = {"1234", "3412", "4123", "2341"};

// A window with a session whose two clocks the test moves by hand: Now for the time played, Wall
// for the date of the last play. Both clocks capture this, so the fixture has to stay where it was
// built.
struct TRecordFixture : TWindowFixture {
    int64_t Now = 0;
    int64_t Wall = 1767000000;
    std::string Folder = (Temp.Path / "data").string();
    // Declared after the clocks and the folder, so it is destroyed before them and can still use
    // them while it closes.
    std::unique_ptr<TGameSession> Session;
    TRecordFixture() { Start(); }
    void Start() {
        // The old session goes first. A plain assignment would build the new one on the same
        // window and folder while the old one was still alive.
        Session.reset();
        Session = std::make_unique<TGameSession>(F(), [this] { return Now; }, Folder);
        Session->WallClock = [this] { return Wall; };
    }
    // The defaults match no cell, so the whole board is typed. Naming a cell leaves it with the
    // value it has.
    void Solve(int SkipCol = -1, int SkipRow = -1) {
        for (int R = 0; R < 4; ++R)
            for (int C = 0; C < 4; ++C)
                if (C != SkipCol || R != SkipRow) Type(C, R, Solution4[R][C]);
    }
    // Null when the puzzle has no record. Ask again after each action: Start destroys the session
    // that the pointer came from.
    const TGameRecord* Record() const { return Session->Records().Find(Session->PuzzleKey()); }
};

TEST(GameRecords, TheSessionRecordsGamesAsThePlayerPlaysThem) {
    TRecordFixture X;
    X.Session->OpenCase(FixturePath("example4.txt"));
    EXPECT_EQ(X.Record(), nullptr) << "a puzzle only looked at is not played";
    X.Type(0, 0, '1');
    ASSERT_NE(X.Record(), nullptr);
    EXPECT_FALSE(X.Record()->Finished);
    EXPECT_EQ(X.Record()->Level, 0);
    // The clock moves only here, so the finished game must show exactly 65000 ms.
    X.Now += 65000;
    X.Session->Hint();  // the current cell (0, 0) holds its value already: no hint
    X.Select(1, 0);
    X.Session->Hint();
    X.Solve();
    ASSERT_TRUE(X.Record()->Finished);
    EXPECT_EQ(X.Record()->ElapsedMs, 65000);
    // Hint was called twice, but the call on the filled cell gave nothing and is not counted.
    EXPECT_EQ(X.Record()->Hints, 1);
    EXPECT_TRUE(X.Record()->Assisted());

    // Read back by the next run, and a replay that is not finished leaves the finish standing.
    X.Start();
    X.Session->OpenCase(FixturePath("example4.txt"));
    ASSERT_NE(X.Record(), nullptr);
    EXPECT_TRUE(X.Record()->Finished);
    X.Type(0, 0, '1');
    X.Session->SaveProgress();
    EXPECT_TRUE(X.Record()->Finished);
    // The replay used no help, yet the one row still counts the game as assisted.
    EXPECT_EQ(Statistics(X.Session->Records().All()).at(0).Assisted, 1);
}

TEST(GameRecords, SolveItAndAppliedExplanationsCountAsHelpThroughAResume) {
    TRecordFixture X;
    X.Session->OpenCase(FixturePath("example4.txt"));
    X.Type(0, 0, '1');
    X.F().SolveBtn.Click();
    ASSERT_NE(X.Record(), nullptr);
    EXPECT_EQ(X.Record()->Reveals, 1);
    EXPECT_FALSE(X.Record()->Finished) << "the solver's board is not the player's finish";
    // Undo takes the solver's values off the board but not the reveal off the record, which still
    // shows 1 at the end.
    ASSERT_TRUE(X.Session->Undo());
    X.Session->ExplainedStepApplied();
    // Sixty seconds on the wall clock before the save are what LastPlayed shows below: 1767000000
    // + 60.
    X.Wall += 60;
    X.Session->SaveProgress();

    X.Start();
    X.Session->OpenCase(FixturePath("example4.txt"));  // resumed: the fixture answers yes
    EXPECT_EQ(X.Session->ExplainedUsed(), 1);
    // The 1 at (0, 0) comes from the resumed progress, so the board is only full if the resume
    // brought it back.
    X.Solve(0, 0);
    ASSERT_TRUE(X.Record()->Finished);
    EXPECT_EQ(X.Record()->Reveals, 1);
    EXPECT_EQ(X.Record()->Explained, 1);
    EXPECT_EQ(X.Record()->LastPlayed, 1767000060);
    EXPECT_EQ(Statistics(X.Session->Records().All()).at(0).Unaided, 0);
}

}  // namespace
