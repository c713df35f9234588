#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "budget/WorkBudget.h"

namespace {

using namespace std::chrono_literals;

TEST(WorkBudget, StepsUpToTheLimitPassAndTheNextIsOver) {
    for (const int64_t Limit : {int64_t{1}, int64_t{5}, int64_t{1000}}) {
        TWorkBudget B(Limit);
        EXPECT_TRUE(B.Bounded());
        for (int64_t I = 1; I <= Limit; ++I) ASSERT_TRUE(B.Spend()) << Limit << " step " << I;
        EXPECT_FALSE(B.Over()) << Limit;
        EXPECT_FALSE(B.Spend()) << Limit;
        EXPECT_TRUE(B.Over()) << Limit;
        EXPECT_EQ(B.Used(), Limit + 1);
    }
}

TEST(WorkBudget, ManyStepsAtOnce) {
    TWorkBudget B(100);
    EXPECT_TRUE(B.Spend(60));
    EXPECT_TRUE(B.Spend(40));
    EXPECT_FALSE(B.Spend(1));
    TWorkBudget C(100);
    EXPECT_FALSE(C.Spend(101));
    EXPECT_EQ(C.Used(), 101);
}

// A count kept outside: past the limit it is exceeded; at the limit, a count that takes
// in the step about to be made has used the budget up.
TEST(WorkBudget, CountsKeptElsewhere) {
    const TWorkBudget B(250);
    EXPECT_FALSE(B.Exceeded(250));
    EXPECT_TRUE(B.Exceeded(251));
    EXPECT_FALSE(B.UsedUpBy(249));
    EXPECT_TRUE(B.UsedUpBy(250));
    for (const TWorkBudget& None : {TWorkBudget(), TWorkBudget(0), TWorkBudget(-3)}) {
        EXPECT_FALSE(None.Exceeded(INT64_MAX));
        EXPECT_FALSE(None.UsedUpBy(INT64_MAX));
    }
}

TEST(WorkBudget, NoLimitIsNeverOver) {
    for (TWorkBudget B : {TWorkBudget(), TWorkBudget(0), TWorkBudget(-1)}) {
        EXPECT_FALSE(B.Bounded());
        for (int I = 0; I < 5000; ++I) ASSERT_TRUE(B.Spend(1'000'000));
        EXPECT_FALSE(B.Over());
        EXPECT_TRUE(B.LookAtClock());
    }
}

// The clock is looked at on the first spend, so a deadline already gone stops at once;
// one far ahead lets work go on.
TEST(WorkBudget, Deadlines) {
    TWorkBudget Gone = TWorkBudget::Until(TWorkBudget::TClock::now() - 1s);
    EXPECT_TRUE(Gone.Bounded());
    EXPECT_FALSE(Gone.Spend());
    EXPECT_TRUE(Gone.Over());

    TWorkBudget Looked = TWorkBudget::Until(TWorkBudget::TClock::now() - 1s);
    EXPECT_FALSE(Looked.LookAtClock());
    EXPECT_TRUE(Looked.Over());

    TWorkBudget Ahead = TWorkBudget::Until(TWorkBudget::TClock::now() + 24h);
    for (int I = 0; I < 2000; ++I) ASSERT_TRUE(Ahead.Spend());
    EXPECT_TRUE(Ahead.LookAtClock());
    EXPECT_FALSE(Ahead.Over());
}

// Work that sets a budget of its own keeps the caller's to put back.
TEST(WorkBudget, ACopyPutsTheOuterBudgetBack) {
    TWorkBudget Meter(10);
    Meter.Spend(4);
    const TWorkBudget Outer = Meter;
    Meter = TWorkBudget(2);
    Meter.Spend(3);
    EXPECT_TRUE(Meter.Over());
    Meter = Outer;
    EXPECT_FALSE(Meter.Over());
    EXPECT_EQ(Meter.Used(), 4);
    EXPECT_EQ(Meter.Limit(), 10);
}

}  // namespace

namespace {

using namespace std::chrono_literals;

// Steps and time together: whichever runs out first ends the work.
TEST(WorkBudget, StepsAndTimeTogetherEndAtTheFirstToRunOut) {
    TWorkBudget Steps = TWorkBudget::Within(5, TWorkBudget::TClock::now() + 24h);
    EXPECT_EQ(Steps.Limit(), 5);
    for (int I = 0; I < 5; ++I) ASSERT_TRUE(Steps.Spend());
    EXPECT_FALSE(Steps.Spend());
    EXPECT_TRUE(Steps.Over());

    TWorkBudget Time = TWorkBudget::Within(1'000'000, TWorkBudget::TClock::now() - 1s);
    EXPECT_TRUE(Time.Bounded());
    EXPECT_FALSE(Time.Spend());
    EXPECT_TRUE(Time.Over());
    EXPECT_LT(Time.Used(), Time.Limit());

    TWorkBudget Neither = TWorkBudget::Within(1'000'000, TWorkBudget::TClock::now() + 24h);
    for (int I = 0; I < 2000; ++I) ASSERT_TRUE(Neither.Spend());
    EXPECT_FALSE(Neither.Over());
}

}  // namespace

namespace {

// A job called off from another thread gives up at its next look at the flag, the very
// first step included, and one never called off runs to its steps.
TEST(WorkBudget, AStoppableJobGivesUpOnceItsFlagIsSet) {
    std::atomic<bool> Stop{false};
    TWorkBudget Job = TWorkBudget::Stoppable(0, &Stop);
    EXPECT_TRUE(Job.Bounded());
    for (int I = 0; I < 5000; ++I) ASSERT_TRUE(Job.Spend());
    Stop = true;
    int More = 0;
    while (Job.Spend() && More < 1000) ++More;
    EXPECT_LT(More, 256) << "the flag is looked at as often as a clock";
    EXPECT_TRUE(Job.Over());

    TWorkBudget Late = TWorkBudget::Stoppable(10, &Stop);
    EXPECT_FALSE(Late.Spend()) << "set before the first step";

    std::atomic<bool> Never{false};
    TWorkBudget Steps = TWorkBudget::Stoppable(3, &Never);
    for (int I = 0; I < 3; ++I) ASSERT_TRUE(Steps.Spend());
    EXPECT_FALSE(Steps.Spend());
}

// A share for one piece of a job ends at its own steps or at the whole job's, whichever
// comes first; taken back, its steps count against the whole.
TEST(WorkBudget, ASharedPieceKeepsToItsShareAndToTheWhole) {
    struct TCase {
        const char* Name;
        int64_t Whole;   // the job's limit (0: none)
        int64_t Before;  // steps spent before the share
        int64_t Share;
        int64_t Allowed;  // steps the piece may take
    };
    const TCase Cases[] = {
        {"a share well within the whole", 100, 10, 20, 20},
        {"a share past what is left", 100, 90, 20, 10},
        {"a whole with no limit", 0, 1000, 7, 7},
        {"a whole already spent", 100, 101, 20, 0},
    };
    for (const TCase& C : Cases) {
        TWorkBudget Whole(C.Whole);
        Whole.Spend(C.Before);
        TWorkBudget Part = Whole.Share(C.Share);
        int64_t Took = 0;
        while (Part.Spend()) ++Took;
        EXPECT_EQ(Took, C.Allowed) << C.Name;
        Whole.Join(Part);
        EXPECT_EQ(Whole.Used(), C.Before + C.Allowed + 1) << C.Name << ": the refused step counts too";
        EXPECT_EQ(Whole.Limit(), C.Whole) << C.Name;
        EXPECT_EQ(Whole.Over(), C.Whole > 0 && C.Before + C.Allowed >= C.Whole) << C.Name;
    }

    std::atomic<bool> Stop{true};
    TWorkBudget Job = TWorkBudget::Stoppable(100, &Stop);
    TWorkBudget Part = Job.Share(10);
    EXPECT_FALSE(Part.Spend()) << "the stop flag goes with the share";
    Job.Join(Part);
    EXPECT_TRUE(Job.Over()) << "and its giving up comes back";
}

}  // namespace
