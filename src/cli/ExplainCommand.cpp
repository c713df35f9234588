/*
 * Explains how a case is solved, one deduction after another, as numbered text or as one JSON
 * object a line. The case is read and refused unless it is clean, then the explainer is asked for
 * the next step, the step is printed and applied to the board, and the new board goes back in
 * until it is solved. A rating and the hardest step close the report. All the work is charged to a
 * shared meter, which is refilled before each stage while the deadline stays fixed.
 */
#include "ExplainCommand.h"

#include <ostream>
#include <string>

#include "CaseInput.h"
#include "CliWindow.h"
#include "Commands.h"
#include "JsonLines.h"
#include "explain/Explainer.h"
#include "generator/CageFillings.h"
#include "generator/Grader.h"

namespace zkcli {

namespace {

// Positions are counted from 0 inside and from 1 in the output, column first: column 0, row 2 is
// written as [1,3].
TJson Spots(const std::vector<zkexp::TSpot>& List) {
    TJson Out = TJson::array();
    for (const zkexp::TSpot& S : List) Out.push_back({S.Col + 1, S.Row + 1});
    return Out;
}

TJson StepJson(size_t Number, const zkexp::TStep& Step) {
    TJson J;
    J["step"] = Number;
    J["level"] = Step.Level;
    J["rule"] = zkexp::RuleName(Step.Rule);
    J["text"] = Text(Step.Text);
    J["cage"] = Spots(Step.CageCells);
    J["line"] = Spots(Step.LineCells);
    J["reason"] = Spots(Step.ReasonCells);
    J["target"] = Spots(Step.TargetCells);
    // "set" and "remove" are present only when the step does that, while the lists above are
    // written even when empty.
    if (Step.SetsValue) J["set"] = {{"cell", {Step.Cell.Col + 1, Step.Cell.Row + 1}}, {"value", Step.Value}};
    if (!Step.Notes.empty()) {
        TJson Removed = TJson::array();
        for (const zkexp::TNoteChange& Change : Step.Notes) {
            TJson Values = TJson::array();
            // Bit D - 1 stands for the digit D, so a Removed of 20 (bits 2 and 4) gives the values
            // 3 and 5.
            for (int D = 1; D <= 9; ++D)
                if (Change.Removed & (1u << (D - 1))) Values.push_back(D);
            Removed.push_back({{"cell", {Change.Cell.Col + 1, Change.Cell.Row + 1}}, {"values", Values}});
        }
        J["remove"] = Removed;
    }
    return J;
}

const char* VerdictName(zkexp::TStepKind Kind) {
    switch (Kind) {
        case zkexp::TStepKind::NoSolution:
            return "none";
        case zkexp::TStepKind::SeveralSolutions:
            return "several";
        case zkexp::TStepKind::TooHard:
            return "unknown";
        default:
            return "unique";
    }
}

// What a path that ran out of its work budget says, in place of the rest of the path.
int BudgetSpent(bool Json, std::ostream& Out) {
    const std::string Text = "unknown: work budget of " + std::to_string(VerifyWorkBudget) + " steps spent";
    if (Json) {
        TJson J;
        J["verdict"] = "unknown";
        J["text"] = Text;
        Out << Line(J) << '\n';
    } else {
        Out << Text << '\n';
    }
    return exUnknown;
}

// The count and every step get verify's work budget each, and all of them together
// verify's time from the start of the case, its reading included, so that a hostile case
// (one cage over the whole board) is answered within a second, as verify answers it.
class TBudgetedWork {
public:
    // The meter in force is saved before Restart overwrites it, and the destructor puts it back on
    // every way out of ExplainPath.
    explicit TBudgetedWork(TWorkBudget::TClock::time_point ADeadline) : Outer(zkgen::WorkMeter()), Deadline(ADeadline) {
        Restart();
    }
    ~TBudgetedWork() { zkgen::WorkMeter() = Outer; }
    TBudgetedWork(const TBudgetedWork&) = delete;
    TBudgetedWork& operator=(const TBudgetedWork&) = delete;
    // Only the steps are renewed. The deadline is a fixed point in time, so many cheap steps
    // cannot stretch the whole run.
    void Restart() { zkgen::WorkMeter() = TWorkBudget::Within(VerifyWorkBudget, Deadline); }
    bool Spent() const { return zkgen::WorkMeter().Over(); }

private:
    const TWorkBudget Outer;
    const TWorkBudget::TClock::time_point Deadline;
};

int ExplainPath(const TPuzzle& P, const std::string& File, bool Json, TWorkBudget::TClock::time_point Deadline,
                std::ostream& Out, std::ostream& Err) {
    TBudgetedWork Work(Deadline);
    // The constructor already counts solutions, so the budget must be in place before it, and its
    // result is used only if the budget held.
    const zkexp::TExplainer Explainer(P.Size, P.Cages, VerifyWorkBudget);
    if (Work.Spent()) return BudgetSpent(Json, Out);
    zkexp::TBoardState Board = Explainer.EmptyState();
    size_t Number = 0, Hardest = 0;
    zkexp::TStep HardestStep;
    // Every step sets a value or takes a candidate away, so this many are always enough.
    const size_t Enough = static_cast<size_t>(P.Size * P.Size * 10 + 1);
    for (;;) {
        Work.Restart();
        const zkexp::TStep Step = Explainer.Next(Board);
        // Checked before the step is looked at: a search cut short may have given an answer that
        // does not hold.
        if (Work.Spent()) return BudgetSpent(Json, Out);
        const bool Moves = Step.Kind == zkexp::TStepKind::Deduction || Step.Kind == zkexp::TStepKind::PlainHint;
        if (!Moves) {
            if (Step.Kind == zkexp::TStepKind::Solved) break;
            if (Json) {
                TJson J;
                J["verdict"] = VerdictName(Step.Kind);
                J["text"] = Text(Step.Text);
                Out << Line(J) << '\n';
            } else {
                Out << EscapeControls(Step.Text) << '\n';
            }
            return exNegative;
        }
        ++Number;
        if (Json)
            Out << Line(StepJson(Number, Step)) << '\n';
        else
            Out << Number << ". level " << Step.Level << " (" << zkexp::RuleName(Step.Rule)
                << "): " << EscapeControls(Step.Text) << '\n';
        // Only a higher level replaces the hardest step, so the first of equals stays: levels 1,
        // 3, 3 name step 2.
        if (Step.Level > HardestStep.Level) Hardest = Number, HardestStep = Step;
        Board = zkexp::ApplyStep(Board, Step);
        // On a 9 by 9 board the bound is 81 * 10 + 1 = 811 steps. A step without effect leaves the
        // board as it was, and asking again would bring nothing new.
        if (Number >= Enough || !Step.HasEffect()) {
            Err << "zelkan-cli: " << EscapeControls(File) << ": the explanation stopped short\n";
            return exNegative;
        }
    }
    // The rating gets a full allowance of steps too, but only the time that the path has left
    // over.
    Work.Restart();
    // The explainer's count has already found the one solution the rating starts from.
    const auto Rating = DifficultyRating(P, Explainer.Solution().empty() ? nullptr : &Explainer.Solution());
    if (Work.Spent()) return BudgetSpent(Json, Out);
    if (Json) {
        TJson J;
        // A missing rating is an empty string in JSON and the word "none" in plain text.
        J["rating"] = Rating ? *Rating : std::string();
        J["steps"] = Number;
        J["hardest"] = Hardest;
        J["level"] = HardestStep.Level;
        Out << Line(J) << '\n';
    } else {
        Out << "rating: " << (Rating ? *Rating : std::string("none")) << '\n';
        // Hardest is still 0 when no step was recorded, and then there is no step to name.
        if (Hardest)
            Out << "hardest step: " << Hardest << ", level " << HardestStep.Level << " ("
                << LevelName(HardestStep.Level) << "): " << EscapeControls(HardestStep.Text) << '\n';
    }
    return exOk;
}

}  // namespace

// With a single file ForEachCase writes no heading and goes straight to the streams.
int RunExplain(const TExplainOptions& Options, std::ostream& ToOut, std::ostream& ToErr) {
    const int Status = ForEachCase(
        {Options.File}, 1, ToOut, ToErr, [&](const std::string& File, std::ostream& Out, std::ostream& Err) -> int {
            // Must stay ahead of the reading so that its time counts: a file that takes 100 ms to
            // read leaves 800 of the 900 ms.
            const TWorkBudget::TClock::time_point Deadline = TWorkBudget::TClock::now() + VerifyTimeBudget;
            const TCaseFile Case = ReadCaseFile(File);
            if (!Case.Missing.empty()) {
                Err << "zelkan-cli: " << EscapeControls(File) << ": " << Case.Missing << '\n';
                return exBadInput;
            }
            for (std::string_view M : Case.Reading.Messages)
                Err << "zelkan-cli: " << EscapeControls(std::string(M)) << '\n';
            if (!Case.Error.empty()) Err << "zelkan-cli: error: " << EscapeControls(Case.Error) << '\n';
            // Whatever the reader had to say is already printed, so this line only adds the
            // refusal. No path is explained for a case that was read in part.
            if (!Case.Error.empty() || !Case.Reading.Clean()) {
                Err << "zelkan-cli: " << EscapeControls(File) << ": the case did not read cleanly\n";
                return exBadInput;
            }
            // Looked at only once the reading is clean, and every fault is listed before the case
            // is refused.
            if (const std::vector<std::string> Faults = WholeFileFaults(Case.Reading); !Faults.empty()) {
                for (const std::string& F : Faults) Err << "zelkan-cli: " << EscapeControls(File) << ": " << F << '\n';
                return exBadInput;
            }
            return ExplainPath(Case.Reading.Puzzle, File, Options.Json, Deadline, Out, Err);
        });
    return FinishOutput(Status, ToOut, ToErr);
}

}  // namespace zkcli
