#include <ostream>

#include "CaseInput.h"
#include "CliWindow.h"
#include "Commands.h"
#include "Jobs.h"
#include "generator/CageFillings.h"
#include "generator/Grader.h"
#include "generator/SolutionCounter.h"
#include "platform/Services.h"
#include "solver/CandidateCount.h"
#include "solver/SolverLimits.h"

namespace zkcli {

int RunVerify(const TVerifyOptions& Options, std::ostream& ToOut, std::ostream& ToErr) {
    return ForEachCase(
        Options.Files, JobsToUse(Options.Jobs), ToOut, ToErr,
        [&](const std::string& File, std::ostream& Out, std::ostream& Err) -> int {
            // Everything the case takes before its answer keeps to this: the counts of the
            // cages' candidates, the count of solutions and the rating.
            const TWorkBudget::TClock::time_point Deadline = TWorkBudget::TClock::now() + VerifyTimeBudget;
            const TCaseFile Case = ReadCaseFile(File);
            if (!Case.Missing.empty()) {
                Err << "zelkan-cli: " << EscapeControls(File) << ": " << Case.Missing << '\n';
                return exBadInput;
            }
            // The reader's and the candidate builder's messages are what an author looks for,
            // so they belong to the report. A face records the builder's, as the window's would.
            THeadlessFace Face;
            Face.OnEvent = [&Out](const THeadlessEvent& E) {
                if (E.Kind == THeadlessEvent::Message) Out << "message: " << EscapeControls(E.Text) << '\n';
                if (E.Kind == THeadlessEvent::Error) Out << "error: " << EscapeControls(E.Text) << '\n';
            };
            for (std::string_view M : Case.Reading.Messages)
                Out << "message: " << EscapeControls(std::string(M)) << '\n';
            if (!Case.Error.empty()) Out << "error: " << EscapeControls(Case.Error) << '\n';
            const bool Clean = Case.Error.empty() && Case.Reading.Clean();
            // Cages are counted as the window lists them, so the puzzle is a copy the
            // builder may write into.
            TPuzzle P = Case.Reading.Puzzle;
            if (Clean) {
                const std::vector<std::string> Faults = WholeFileFaults(Case.Reading);
                if (!Faults.empty()) {
                    for (const std::string& F : Faults)
                        Err << "zelkan-cli: " << EscapeControls(File) << ": " << F << '\n';
                    return exBadInput;
                }
            }

            TCountResult Count;
            if (P.Size >= 4) {
                TWorkBudget Clock = TWorkBudget::Until(Deadline);
                for (size_t K = 0; K < P.Cages.size(); ++K) {
                    TCagerec& Cage = P.Cages[K];
                    // Counted, not listed: the report needs only how many, and a count takes
                    // a fraction of the time and none of the memory of the lists.
                    int64_t Counted = 0;
                    RunGuarded([&] { Counted = CountCageCandidates(Cage, P.Size, Clock); });
                    Out << "cage " << K + 1 << " at ";
                    if (Cage.Cells.empty())
                        Out << "no cell";
                    else
                        Out << '(' << Cage.Cells[0].Col + 1 << ',' << Cage.Cells[0].Row + 1 << ')';
                    Out << ": " << (Cage.Op == ' ' ? '?' : Cage.Op) << ' ' << Cage.Target << ", ";
                    if (Counted == CandidatesUnknown) {
                        Out << "candidates unknown, work budget spent\n";
                        continue;
                    }
                    const int64_t Candidates = Counted > MaxCageCandidates ? 0 : Counted;
                    Out << Candidates << (Candidates == 1 ? " candidate\n" : " candidates\n");
                }
                RunGuarded([&] {
                    Count =
                        CountSolutions(P.Size, P.Cages, Options.Limit, TWorkBudget::Within(VerifyWorkBudget, Deadline));
                });
            }
            if (Count.Unknown) {
                Out << "solutions: unknown, work budget of " << VerifyWorkBudget << " steps spent\n";
                Out << "verdict: unknown\n";
            } else {
                Out << "solutions: " << Count.Solutions << (Count.Complete ? "" : " or more") << '\n';
                // The grader reasons as a person would, within the same budget. Where the
                // count above is complete, its one solution is what the grader would count
                // again to find, so it is handed over.
                std::optional<std::string> Rating;
                bool RatingOver = false;
                if (Count.Solutions == 1) {
                    TWorkBudget& Meter = zkgen::WorkMeter();
                    Meter = TWorkBudget::Within(VerifyWorkBudget, Deadline);
                    Rating = DifficultyRating(P, Count.Complete ? &Count.First : nullptr);
                    RatingOver = Meter.Over();
                    Meter = TWorkBudget();
                }
                if (RatingOver)
                    Out << "rating: unknown, work budget of " << VerifyWorkBudget << " steps spent\n";
                else if (Rating)
                    Out << "rating: " << *Rating << '\n';
                const char* Verdict = Count.Solutions == 0 ? "none" : Count.Solutions == 1 ? "unique" : "several";
                Out << "verdict: " << Verdict << '\n';
            }
            if (!Clean) {
                Err << "zelkan-cli: " << EscapeControls(File) << ": the case did not read cleanly\n";
                return exBadInput;
            }
            if (Count.Unknown) return exUnknown;
            return Count.Solutions == 1 ? exOk : exNegative;
        });
}

std::optional<std::string> DifficultyRating(const TPuzzle& Puzzle, const TBoardArray* OnlySolution) {
    // The grader rates only puzzles with exactly one solution.
    const int32_t Level = GradeLevel(Puzzle.Size, Puzzle.Cages, OnlySolution);
    if (Level == 0) return std::nullopt;
    return LevelName(Level);
}

}  // namespace zkcli
