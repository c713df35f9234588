#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "CaseInput.h"
#include "CliWindow.h"
#include "Commands.h"
#include "Jobs.h"
#include "platform/Services.h"
#include "solver/SolverText.h"
#include "solver/TraceLog.h"

namespace zkcli {

namespace {

// The listing and the trace, written out as they come; small batches keep the memory
// constant however long the trace.
class TStreamTrace final : public TTraceSink {
public:
    explicit TStreamTrace(std::ostream& AOut) : Out(AOut) {}
    void Take(std::vector<std::string>& Lines) override {
        for (const std::string& L : Lines) Out << L << '\n';
    }
    size_t BatchSize() const override { return 4096; }

private:
    std::ostream& Out;
};

}  // namespace

bool SolveLikeTheButton(TForm1& Form) {
    Form.Memo2.Clear();
    Form.SolveBtn.Click();
    const std::vector<std::string> Lines = MemoLines(Form.Memo2);
    return !Lines.empty() && Lines.back() == "Solved";
}

int RunSolve(const TSolveOptions& Options, std::ostream& ToOut, std::ostream& ToErr) {
    const bool Several = Options.Files.size() > 1;
    // A trace goes out while it is made and may run to a million lines: cases traced are
    // solved one at a time.
    const int Jobs = Options.Trace ? 1 : JobsToUse(Options.Jobs);
    return ForEachCase(
        Options.Files, Jobs, ToOut, ToErr, [&](const std::string& File, std::ostream& Out, std::ostream& Err) -> int {
            TCliWindow W;
            W.ReportTo(Err, Several ? EscapeControls(File) + ": " : std::string());
            if (!W.LoadLikeTheWindow(File)) {
                Err << "zelkan-cli: " << EscapeControls(File) << ": the case did not read cleanly, not solved\n";
                return exBadInput;
            }
            TForm1& F = *W.Form;
            // The window shows nothing for a file that went away after it was looked at;
            // it then holds no case of that name.
            if (!W.Holds(File)) {
                Err << "zelkan-cli: " << EscapeControls(File) << ": no such case file\n";
                return exBadInput;
            }
            // The window reads only up to a full board and takes any cover of it; the author
            // hears of what it passed over, and the solve goes on as the window's does.
            for (const std::string& Fault : WholeFileFaults(ReadCaseFile(File).Reading))
                Err << "zelkan-cli: " << EscapeControls(File) << ": " << Fault << '\n';
            F.Verbosebox.SetChecked(Options.Trace);
            // The listing and the trace go out as they are made; the memo keeps the result.
            F.TraceLog.Limit = Options.TraceLimit;
            TStreamTrace Stream(Out);
            F.TraceOut = &Stream;

            const auto Start = std::chrono::steady_clock::now();
            const bool Solved = SolveLikeTheButton(F);
            const std::chrono::duration<double, std::milli> Took = std::chrono::steady_clock::now() - Start;

            int Status = exOk;
            const std::vector<std::string> Memo = MemoLines(F.Memo2);
            if (Options.Trace)
                for (const std::string& L : Memo) Out << L << '\n';
            if (Solved) {
                for (const std::string& Row : W.BoardRows()) Out << Row << '\n';
            } else {
                Status = exNegative;
                const bool Reported = !Memo.empty() && Memo.back() == NotSolvedLine;
                if (Reported && !Options.Trace) Out << NotSolvedLine << '\n';
                // An error that ended the solve is on standard error already.
                if (!Reported) Err << "zelkan-cli: " << EscapeControls(File) << ": the solve ended without a result\n";
            }
            if (Options.Stats) {
                char Ms[32];
                std::snprintf(Ms, sizeof Ms, "%.3f", Took.count());
                Err << EscapeControls(File) << ": candidates " << F.LastCandidateCount << ", search steps "
                    << F.LastSearchSteps << ", time " << Ms << " ms\n";
            }
            return Status;
        });
}

}  // namespace zkcli
