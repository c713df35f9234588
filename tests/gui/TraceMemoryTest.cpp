// A traced solve of a 9 x 9 in the window as a person sees it: the window keeps painting
// while up to a million lines reach the memo, the memo ends with the stop line (past the
// bound) and "Solved", and the process stays within its memory bound. The high-water mark
// is reset before each case, so that the peak is that solve's alone.
#include <QElapsedTimer>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "GuiSupport.h"
#include "support/NineByNineCases.h"

namespace {

// AddressSanitizer's quarantine, redzones and shadow raise the high-water mark by hundreds
// of megabytes; under it the bound only catches gross growth.
#if defined(__SANITIZE_ADDRESS__)
constexpr long SanitizerSlackMb = 512;
#else
constexpr long SanitizerSlackMb = 0;
#endif

// The process's peak resident memory (VmHWM), in megabytes.
long PeakMegabytes() {
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind("VmHWM:", 0) == 0) {
            std::istringstream In(Line.substr(6));
            long Kb = 0;
            In >> Kb;
            return Kb / 1024;
        }
    return -1;
}

// Resets VmHWM to the present resident size (Linux 4.0 and later).
void ResetPeak() {
    std::ofstream ClearRefs("/proc/self/clear_refs");
    ClearRefs << "5";
}

class TTraceMemoryTest : public TGuiTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(TTraceMemoryTest, TracedSolveStaysUnderFourHundredMegabytesAndThePaintingGoesOn) {
    Start();
    Form->LoadCaseFile(GetParam());
    Settle();
    ASSERT_EQ(Form->BoardSize, 9);
    ResetPeak();
    QTest::mouseClick(W(Form->Verbosebox), Qt::LeftButton, {}, QPoint(6, 7));
    ASSERT_TRUE(Form->Verbosebox.Checked());

    // Ticks of the event loop while the handler runs: the memo's appends must leave room
    // for them all through the solve, not only in the playback's pauses after it.
    int Ticks = 0;
    int TicksBeforeFullMemo = 0;
    qint64 LongestGap = 0;
    QElapsedTimer SinceTick;
    SinceTick.start();
    const long PeakBefore = PeakMegabytes();
    QTimer Tick;
    QObject::connect(&Tick, &QTimer::timeout, [&] {
        ++Ticks;
        LongestGap = std::max(LongestGap, SinceTick.restart());
        if (Memo()->blockCount() < Form->Memo2.Lines.Count()) ++TicksBeforeFullMemo;
    });
    Tick.start(10);
    QTest::mouseClick(W(Form->SolveBtn), Qt::LeftButton);
    Tick.stop();
    Settle();

    const auto& Lines = Form->Memo2.Lines;
    ASSERT_GE(Lines.Count(), 2);
    ASSERT_LE(Lines.Count(), 1'000'002);
    EXPECT_EQ(Lines[Lines.Count() - 1], "Solved");
    if (Lines.Count() == 1'000'002) {
        EXPECT_EQ(Lines[1'000'000], "Trace stopped after 1000000 lines");
    }
    EXPECT_EQ(Memo()->blockCount(), Lines.Count());
    // The solution played in: every cell holds a digit.
    for (int R = 0; R < 9; ++R)
        for (int C = 0; C < 9; ++C)
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(Form->BoardGrid.Cells(C, R)[0])));
    EXPECT_GT(Ticks, 0);
    // A long trace goes into the memo share by share, with the event loop running between.
    if (Lines.Count() > 100'000) {
        EXPECT_GT(TicksBeforeFullMemo, 0);
    }
    const long Peak = PeakMegabytes();
    RecordProperty("PeakMegabytes", std::to_string(Peak));
    std::printf(
        "peak resident memory: %ld MB (%ld MB before the solve), event loop ticks %d (%d while the "
        "memo filled), longest gap %lld ms\n",
        Peak, PeakBefore, Ticks, TicksBeforeFullMemo, static_cast<long long>(LongestGap));
    EXPECT_LT(Peak, 400 + SanitizerSlackMb);
}

INSTANTIATE_TEST_SUITE_P(NineByNine, TTraceMemoryTest, ::testing::ValuesIn(NineByNineCases()), CaseTestName);

}  // namespace
