/*
 * Exercises the batch runner, which works on items in several threads but hands the results over
 * one by one in item order. Each test passes a work function and a commit function, and the
 * commit's return value decides whether the batch goes on. The tests cover order, early stop,
 * exceptions and the separation of the faces that threads show messages on. The rest checks the
 * captured output of a job, which keeps the order of its writes across two streams, and how a
 * requested number of jobs is fitted to the machine.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/Jobs.h"
#include "platform/Services.h"
#include "platform/headless/HeadlessFace.h"

namespace {

using zkcli::RunInOrder;

// Later items finish first: item I sleeps longer the smaller I is, so a runner that
// committed in finishing order would be caught.
std::string SlowFirst(size_t I, size_t Count) {
    // With 40 items, item 0 sleeps 200 * 40 = 8000 microseconds and item 39 only 200.
    std::this_thread::sleep_for(std::chrono::microseconds(200 * (Count - I)));
    return "item " + std::to_string(I);
}

TEST(Jobs, CommitsEveryResultInItemOrderWhateverTheNumberOfJobs) {
    constexpr size_t Count = 40;
    for (int Jobs : {1, 2, 3, 16}) {
        SCOPED_TRACE("jobs " + std::to_string(Jobs));
        std::vector<std::string> Committed;
        std::vector<size_t> Indices;
        // The vectors filled by the commit function have no lock, so the test relies on commits
        // not overlapping.
        const bool Done = RunInOrder<std::string>(
            Count, Jobs, [](size_t I) { return SlowFirst(I, Count); },
            [&](size_t I, std::string& R) {
                Indices.push_back(I);
                Committed.push_back(R);
                return true;
            });
        EXPECT_TRUE(Done);
        ASSERT_EQ(Committed.size(), Count);
        for (size_t I = 0; I < Count; ++I) {
            EXPECT_EQ(Indices[I], I);
            EXPECT_EQ(Committed[I], "item " + std::to_string(I));
        }
    }
}

TEST(Jobs, AStopCommitsNothingAfterItAndTakesNoMoreWorkThanTheLookAhead) {
    constexpr size_t Count = 10000;
    for (int Jobs : {1, 4}) {
        SCOPED_TRACE("jobs " + std::to_string(Jobs));
        // Atomic because the work function runs in several threads at once when Jobs is 4.
        std::atomic<size_t> Worked{0};
        std::vector<size_t> Committed;
        const bool Done = RunInOrder<size_t>(
            Count, Jobs,
            [&](size_t I) {
                ++Worked;
                return I;
            },
            [&](size_t I, size_t& R) {
                Committed.push_back(R);
                // The item that returns false has itself been committed, so the list ends with 5
                // and not with 4.
                return I < 5;
            });
        EXPECT_FALSE(Done);
        EXPECT_EQ(Committed, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
        // Workers may run ahead of the commits, but only by a bounded amount: far fewer than the
        // 10000 items may have been started when the stop comes.
        EXPECT_LT(Worked.load(), size_t{200});
    }
}

TEST(Jobs, AnErrorOfAnItemComesOutInItsTurnAfterTheResultsBeforeIt) {
    for (int Jobs : {1, 4}) {
        SCOPED_TRACE("jobs " + std::to_string(Jobs));
        std::vector<size_t> Committed;
        try {
            RunInOrder<size_t>(
                50, Jobs,
                [](size_t I) {
                    // With 4 jobs, later items may be finished before this error is due, yet only
                    // 0 to 6 may be committed: the error takes the turn of item 7 and nothing
                    // follows it.
                    if (I == 7) throw std::runtime_error("item 7 failed");
                    return I;
                },
                [&](size_t, size_t& R) {
                    Committed.push_back(R);
                    return true;
                });
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& E) {
            EXPECT_STREQ(E.what(), "item 7 failed");
        }
        EXPECT_EQ(Committed, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6}));
    }
}

// Each job's window records on a face of its own: what one job shows never reaches
// another job's face, nor the face of the thread that runs the batch.
TEST(Jobs, EachThreadHasAFaceOfItsOwn) {
    THeadlessFace Main;
    std::vector<std::vector<std::string>> Seen;
    RunInOrder<std::vector<std::string>>(
        24, 6,
        [](size_t I) {
            THeadlessFace Own;
            for (size_t K = 0; K <= I % 3; ++K) {
                ShowMessage("job " + std::to_string(I));
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            return Own.Messages();
        },
        [&](size_t, std::vector<std::string>& R) {
            Seen.push_back(R);
            return true;
        });
    ASSERT_EQ(Seen.size(), 24u);
    for (size_t I = 0; I < Seen.size(); ++I)
        EXPECT_EQ(Seen[I], std::vector<std::string>(I % 3 + 1, "job " + std::to_string(I)));
    EXPECT_TRUE(Main.Messages().empty());
}

TEST(Jobs, CapturedOutputIsWrittenToEachStreamInTheOrderItCame) {
    zkcli::TCapturedOutput C;
    C.Out() << "one\n";
    C.Err() << "two\n";
    C.Err() << "three " << 3 << '\n';
    C.Out() << 'f' << "our\n";
    std::ostringstream Out, Err, Both;
    C.WriteTo(Out, Err);
    EXPECT_EQ(Out.str(), "one\nfour\n");
    EXPECT_EQ(Err.str(), "two\nthree 3\n");
    // With one stream for both, the order of the writes must survive, so "four" comes last
    // although it was written to Out. This second call also shows that WriteTo leaves the captured
    // text in place.
    C.WriteTo(Both, Both);
    EXPECT_EQ(Both.str(), "one\ntwo\nthree 3\nfour\n");
}

TEST(Jobs, MoreJobsThanCoresAreTheCoresAndNoneAskedIsEveryCore) {
    // The number of cores depends on the machine, so the expected values are worked out from it.
    // On 8 cores, asking for 9 or for 1 << 30 gives 8, and so does 0, which stands for no number
    // asked.
    const int Cores = zkcli::CoreCount();
    ASSERT_GE(Cores, 1);
    struct TCase {
        int Asked;
        int Jobs;
    };
    for (const TCase& C :
         {TCase{1, 1}, TCase{Cores, Cores}, TCase{Cores + 1, Cores}, TCase{1 << 30, Cores}, TCase{0, Cores}}) {
        SCOPED_TRACE("asked " + std::to_string(C.Asked));
        EXPECT_EQ(zkcli::JobsToUse(C.Asked), C.Jobs);
    }
}

}  // namespace
