// Saved progress against what hurt the start: a history longer than the reader takes, a
// clock that a forged file sends past any sensible time, a pipe or a link where the file
// should be, two windows saving one puzzle. The game must come back (or, for what is no
// progress of ours, not block), and the numbers must stay in range.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "game/GameSession.h"
#include "game/ProgressStore.h"
#include "platform/FileWriting.h"
#include "support/TestSupport.h"

namespace {

TProgress Board(int32_t N) {
    TProgress P;
    P.PuzzleKey = "00000000000000aa";
    P.N = N;
    P.Values.assign(static_cast<size_t>(N * N), ' ');
    P.Values[0] = '1';
    P.Notes.assign(static_cast<size_t>(N * N), 0);
    P.ElapsedMs = 5000;
    return P;
}

// A move that writes V into every cell of the first Cells cells, row by row.
TMove MoveOf(int32_t N, size_t Cells, size_t Serial) {
    TMove M;
    for (size_t I = 0; I < Cells; ++I) {
        const char V = static_cast<char>('1' + (Serial + I) % static_cast<size_t>(N));
        M.push_back({static_cast<int32_t>(I % static_cast<size_t>(N)), static_cast<int32_t>(I / static_cast<size_t>(N)),
                     ' ', V, 0, 0});
    }
    return M;
}

struct THistoryRow {
    const char* Name;
    int32_t N;
    size_t Moves, CellsPerMove, Cursor;
    // Which of the original moves the saved history keeps: [First, First + Kept).
    size_t First, Kept;
    friend void PrintTo(const THistoryRow& R, std::ostream* Os) { *Os << R.Name; }
};

class LongHistories : public ::testing::TestWithParam<THistoryRow> {};

TEST_P(LongHistories, AreSavedWithoutTheOldestStepsAndReadBack) {
    const THistoryRow& R = GetParam();
    TProgress P = Board(R.N);
    for (size_t I = 0; I < R.Moves; ++I) P.Moves.push_back(MoveOf(R.N, R.CellsPerMove, I));
    P.Cursor = R.Cursor;
    TTempDir D;
    const TProgressStore Store(D.Dir() + "data");
    std::string Error;
    ASSERT_TRUE(Store.Save(P, Error)) << Error;
    EXPECT_LE(std::filesystem::file_size(Store.FileOf(P.PuzzleKey)), MaxProgressBytes);
    const std::optional<TProgress> Back = Store.Load(P.PuzzleKey, R.N);
    ASSERT_TRUE(Back.has_value()) << "a saved game was dropped at the next start";
    EXPECT_EQ(Back->Values, P.Values);
    EXPECT_EQ(Back->ElapsedMs, P.ElapsedMs);
    ASSERT_EQ(Back->Moves.size(), R.Kept);
    EXPECT_EQ(Back->Moves.front(), P.Moves[R.First]);
    EXPECT_EQ(Back->Moves.back(), P.Moves[R.First + R.Kept - 1]);
    EXPECT_EQ(Back->Cursor, R.Cursor > R.First ? R.Cursor - R.First : 0);
}

// 81 changes make a move line of 896 bytes: 9,362 of them fill the 8 MiB, less the head.
constexpr size_t WholeBoardMovesThatFit = (MaxProgressBytes - 400) / 896;

INSTANTIATE_TEST_SUITE_P(
    Table, LongHistories,
    ::testing::Values(
        THistoryRow{"WithinTheBounds", 4, 1000, 1, 700, 0, 1000},
        THistoryRow{"PastTheMoveBound", 4, MaxSavedMoves + 5000, 1, MaxSavedMoves + 5000, 5000, MaxSavedMoves},
        THistoryRow{"PastTheMoveBoundWithStepsToRedo", 4, MaxSavedMoves + 5000, 1, 9000, 5000, MaxSavedMoves},
        THistoryRow{"OnlyStepsToRedoPastTheBound", 4, MaxSavedMoves + 5000, 1, 0, 0, MaxSavedMoves},
        THistoryRow{"PastTheByteBound", 9, 12000, 81, 12000, 12000 - WholeBoardMovesThatFit,
                    WholeBoardMovesThatFit}),
    [](const auto& Info) { return std::string(Info.param.Name); });

std::string Resealed(const std::string& Body) {
    char Hex[17];
    std::snprintf(Hex, sizeof Hex, "%016llx", static_cast<unsigned long long>(Fnv1a64(Body)));
    return Body + "check " + Hex + "\n";
}

struct TResumed : TWindowFixture {
    int64_t Now = 1000;
    std::string Folder = (Temp.Path / "data").string();
    std::unique_ptr<TGameSession> Session;
    void Start() {
        Session.reset();
        Session = std::make_unique<TGameSession>(F(), [this] { return Now; }, Folder);
        Session->Ask = [](const std::string&) { return true; };
        Session->OpenCase(FixturePath("example4.txt"));
    }
    std::string ProgressFile() const { return TProgressStore(Folder).FileOf(Session->PuzzleKey()); }
};

// A valid checksum over "elapsed 9223372036854775000" overflowed the clock: it showed 0:00
// and the next start dropped the game.
TEST(ProgressFaults, ATimePastTheBoundResumesAtTheBoundAndKeepsRunning) {
    TResumed X;
    X.Start();
    X.Type(0, 0, '1');
    X.Session->SaveProgress();
    std::string Bytes = FileBytes(X.ProgressFile());
    std::string Body = Bytes.substr(0, Bytes.rfind("check "));
    const size_t At = Body.find("elapsed ");
    ASSERT_NE(At, std::string::npos);
    Body.replace(At, Body.find('\n', At) - At, "elapsed 9223372036854775000");
    std::string Why;
    ASSERT_TRUE(WriteWholeFile(X.ProgressFile(), Resealed(Body), Why)) << Why;

    TResumed Y;
    Y.Folder = X.Folder;
    Y.Start();
    EXPECT_EQ(Y.F().FilledCount, 1) << "the game came back";
    EXPECT_EQ(Y.Session->ElapsedMs(), MaxElapsedMs);
    Y.Now += 60000;
    EXPECT_EQ(Y.Session->ElapsedMs(), MaxElapsedMs + 60000);
    Y.Session->SaveProgress();
    const std::optional<TProgress> Saved = TProgressStore(Y.Folder).Load(Y.Session->PuzzleKey(), 4);
    ASSERT_TRUE(Saved.has_value());
    EXPECT_EQ(Saved->ElapsedMs, MaxElapsedMs);
}

struct TPlanted {
    const char* Name;
    std::function<void(const std::string& File, const TTempDir& D)> Plant;
    std::function<void(const std::string& File, const TTempDir& D)> Afterwards;
};

// What stands at the progress file's name when the window starts and when it saves.
TEST(ProgressFaults, APipeOrALinkAtTheFileNeitherBlocksNorIsWrittenThrough) {
    const TPlanted Rows[] = {
        {"a pipe", [](const std::string& File, const TTempDir&) { ASSERT_EQ(::mkfifo(File.c_str(), 0600), 0); },
         [](const std::string& File, const TTempDir&) {
             struct stat St {};
             ASSERT_EQ(::lstat(File.c_str(), &St), 0);
             EXPECT_TRUE(S_ISFIFO(St.st_mode)) << "refused, left alone";
         }},
        {"a link to a file",
         [](const std::string& File, const TTempDir& D) {
             std::filesystem::create_symlink(D.Write("precious", "keep me"), File);
         },
         [](const std::string& File, const TTempDir& D) {
             EXPECT_EQ(FileBytes(D.Path / "precious"), "keep me");
             EXPECT_FALSE(std::filesystem::is_symlink(File));
         }},
    };
    for (const TPlanted& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        TResumed X;
        X.Start();
        const std::string File = X.ProgressFile();
        X.Session.reset();
        std::filesystem::create_directories(X.Folder);
        Row.Plant(File, X.Temp);
        X.Start();  // would block here on a pipe opened for reading
        EXPECT_EQ(X.F().FilledCount, 0);
        X.Type(0, 0, '2');
        X.Session->SaveProgress();
        Row.Afterwards(File, X.Temp);
    }
}

TEST(ProgressFaults, TwoWindowsSavingOnePuzzleAtOnceBothSucceed) {
    TTempDir D;
    const TProgressStore Store(D.Dir() + "data");
    TProgress P = Board(4);
    for (size_t I = 0; I < 2000; ++I) P.Moves.push_back(MoveOf(4, 3, I));
    P.Cursor = P.Moves.size();
    std::vector<std::string> Errors(4);
    std::vector<std::thread> Windows;
    for (size_t W = 0; W < Errors.size(); ++W)
        Windows.emplace_back([&, W] {
            for (int I = 0; I < 25 && Errors[W].empty(); ++I) Store.Save(P, Errors[W]);
        });
    for (std::thread& T : Windows) T.join();
    EXPECT_EQ(Errors, std::vector<std::string>(Errors.size()));
    EXPECT_EQ(Store.Load(P.PuzzleKey, 4), P);
}

}  // namespace
