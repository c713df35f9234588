/*
 * Turns a stream of bytes into actions on the puzzle window and checks after each one that the
 * window still agrees with itself. A step clears the face's events, picks an action from one byte,
 * snapshots the window, performs the action, then compares a second snapshot with the first under
 * rules chosen by a one-letter action kind. Before a solve is clicked, its cost is estimated from
 * the cages, and one that is too large is skipped and counted. Errors and messages are read from
 * the event list of the headless face, so the list must hold only what the current action caused.
 * The first broken rule ends the checks and becomes the returned text.
 */
#include "SessionDriver.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "combo/UcomboV2.h"

namespace {

// Multiplies two counts, stopping at INT64_MAX. Both must be zero or more; the zero test also
// keeps the division in the next check defined.
int64_t SatMul(int64_t A, int64_t B) {
    if (A == 0 || B == 0) return 0;
    if (A > INT64_MAX / B) return INT64_MAX;
    return A * B;
}

// B must not be negative, or the subtraction in the test would itself overflow.
int64_t SatAdd(int64_t A, int64_t B) { return A > INT64_MAX - B ? INT64_MAX : A + B; }

bool StartsWith(const std::string& S, const char* Prefix) { return S.rfind(Prefix, 0) == 0; }

bool IsReaderMessage(const std::string& T) {
    return StartsWith(T, "First data line must be the puzzle size 4 to 9, found ") || StartsWith(T, "Error in line") ||
           StartsWith(T, "Error 2 in line ") || T == "Error, cages do not define all cells";
}

bool IsCheckerMessage(const std::string& T) {
    for (const char* P : {"Duplicate error in column ", "Duplicate error in row ", "Sum for cage at (",
                          "Product for cage at (", "For cage at (", "Single value at ("})
        if (StartsWith(T, P)) return true;
    return T == "Cells in cages not equal to total cells" || T == "= must be a single cell cage" ||
           T == "You did it!  Congratulations!";
}

bool IsSolverMessage(const std::string& T) {
    return T == "Minus operator with more than two cells?" || T == "Divide operator with more than two cells?" ||
           StartsWith(T, "Too many candidates for cage at (") ||
           T == "Values for N, R, and selected type exceed max values";
}

// Board cells that no cage names, or 0 when every cell belongs to some cage.
int UncoveredCells(const TForm1& F) {
    // A size of 0 gives an empty table and so a result of 0, which is why CheckAfter also asks for
    // N >= 4 before relying on it.
    const int N = F.BoardSize;
    std::vector<bool> Covered(static_cast<size_t>(N * N), false);
    for (const TCagerec& Cage : F.Cages)
        for (const TCellrec& Cell : Cage.Cells)
            if (Cell.Col >= 0 && Cell.Col < N && Cell.Row >= 0 && Cell.Row < N)
                Covered[static_cast<size_t>(Cell.Row * N + Cell.Col)] = true;
    return static_cast<int>(std::count(Covered.begin(), Covered.end(), false));
}

bool CoveredExactlyOnce(const TForm1& F) {
    const int N = F.BoardSize;
    std::vector<int> Times(static_cast<size_t>(N * N), 0);
    for (const TCagerec& Cage : F.Cages)
        for (const TCellrec& Cell : Cage.Cells) {
            // A cell off the board fails the whole test here, whereas UncoveredCells passes over
            // it.
            if (Cell.Col < 0 || Cell.Col >= N || Cell.Row < 0 || Cell.Row >= N) return false;
            ++Times[static_cast<size_t>(Cell.Row * N + Cell.Col)];
        }
    return std::all_of(Times.begin(), Times.end(), [](int T) { return T == 1; });
}

// Some two cells differ in both column and row exactly when the cells neither share one
// column nor one row; tested in one pass, as a cage may list a cell a million times.
bool Spread(const TCagerec& Cage) {
    // An empty cage leaves both flags true, never reads Cells[0] and counts as not spread.
    bool OneCol = true, OneRow = true;
    for (const TCellrec& Cell : Cage.Cells) {
        OneCol &= Cell.Col == Cage.Cells[0].Col;
        OneRow &= Cell.Row == Cage.Cells[0].Row;
    }
    return !OneCol && !OneRow;
}

// Drops the first character, which holds the cell's value, so that the rest of two texts can be
// compared whatever value was entered.
std::string Tail(const std::string& S) { return S.empty() ? S : S.substr(1); }

}  // namespace

TSolveWork MeasureSolveWork(TForm1& F, THeadlessFace& Face, const TSolveLimits& Limits) {
    // One instance serves every call and is prepared anew for each cage, so two threads must not
    // measure at once.
    static TComboSet Probe;
    // Remembered so that messages shown while candidates are built can be cut off again at the
    // end.
    const size_t Events = Face.Events.size();
    TSolveWork W;
    const int64_t N = F.BoardSize;
    for (const TCagerec& Cage : F.Cages) {
        const size_t R = Cage.Cells.size();
        int64_t T = 0;
        if ((Cage.Op == '+' || Cage.Op == 'x') && N > 0 && R > 0) {
            // The generator itself knows what it refuses or cannot count; those end quickly.
            try {
                // The clamp comes before the narrowing cast: a cage of 65537 cells would otherwise
                // wrap to 1 and look cheap.
                Probe.Prepare(static_cast<uint16_t>(std::min<size_t>(R, 65535)), static_cast<uint16_t>(N),
                              Spread(Cage) ? skOrderedRepeat : skOrderedDistinct);
                T = Probe.SelectionCount();
            } catch (const std::exception&) {
                T = 0;
            }
        } else if ((Cage.Op == '-' || Cage.Op == '/') && R == 2) {
            // Ordered pairs of different values: 30 on a board of 6. Any other operator or cell
            // count adds nothing to the tuples.
            T = N * (N - 1);
        }
        // A negative count is raised to 0, as SatAdd needs.
        W.Tuples = SatAdd(W.Tuples, std::max<int64_t>(T, 0));
    }
    // Building candidates is itself the costly part, so it is tried only once the tuple estimate
    // is within the limit. It works on the form's own cages, not on copies.
    if (W.Tuples <= Limits.Tuples) {
        int64_t Reaching = 1;  // partial assignments that can reach the cage
        try {
            for (TCagerec& Cage : F.Cages) {
                F.BuildCandidates(Cage);
                const int64_t Count = Cage.Cells.empty() ? 0 : static_cast<int64_t>(Cage.Cells[0].Candidates.size());
                W.Candidates += Count;
                // Counts of 3, 2 and 4 give 3 + 6 + 24 = 33 steps. A cage without candidates still
                // costs one step per partial assignment, then makes Reaching 0, so later cages add
                // none: 3, 0, 4 gives 3 + 3 + 0 = 6.
                W.SearchSteps = SatAdd(W.SearchSteps, SatMul(Reaching, std::max<int64_t>(Count, 1)));
                Reaching = SatMul(Reaching, Count);
            }
        } catch (const std::exception&) {
            // The solve ends at the same error, before any search.
        }
    }
    // Shrinks the list to its earlier length; the filler event would be used only if the list had
    // become shorter meanwhile.
    Face.Events.resize(Events, THeadlessEvent{THeadlessEvent::Message, "", 0});
    return W;
}

bool SolveIsBounded(TForm1& F, THeadlessFace& Face, const TSolveLimits& Limits) {
    const TSolveWork W = MeasureSolveWork(F, Face, Limits);
    // Tuples must be tested too, because the other two figures stay 0 when it is out of bound and
    // would pass on their own.
    if (W.Tuples > Limits.Tuples || W.Candidates > Limits.Candidates) return false;
    return !F.Verbosebox.Checked() || W.SearchSteps <= Limits.TracedSearchSteps;
}

TSessionDriver::TSessionDriver(TForm1& AF, THeadlessFace& AFace, std::vector<std::string> ACases)
    : F(AF), Face(AFace), Cases(std::move(ACases)) {}

// Texts are stored row by row, so index 13 on a board of 6 is column 1, row 2. CheckAfter reports
// that index when a text differs.
TSessionDriver::TSnapshot TSessionDriver::Take() const {
    TSnapshot S;
    S.Cols = F.BoardGrid.ColCount();
    S.Rows = F.BoardGrid.RowCount();
    for (int R = 0; R < S.Rows; ++R)
        for (int C = 0; C < S.Cols; ++C) S.Texts.push_back(F.BoardGrid.Cells(C, R));
    S.BoardSize = F.BoardSize;
    S.CageCount = F.CageCount;
    S.FilledCount = F.FilledCount;
    for (const TCagerec& Cage : F.Cages) {
        S.CageCells.emplace_back();
        for (const TCellrec& Cell : Cage.Cells) S.CageCells.back().emplace_back(Cell.Col, Cell.Row);
    }
    S.CaseFileName = F.CaseFileName;
    S.Caption = F.Label1.Caption();
    S.MemoLines = F.Memo2.Lines.Count();
    return S;
}

std::string TSessionDriver::Step(const std::function<uint8_t()>& Next) {
    Face.Clear();
    const uint8_t Action = Next() % 16;
    const TSnapshot Before = Take();
    const size_t FirstEvent = 0;
    // The kind selects the rules in CheckAfter: k for keys, l for loading a listed case, n for a
    // load without a file, s for a selection, c for a check, v for a solve, x for a trace toggle
    // or a skipped solve.
    char Kind = 'k';
    switch (Action) {
        case 0:
        case 1: {
            // A case, a path that names nothing, or a cancelled dialog.
            const size_t Pick = Next() % (Cases.size() + 2);
            if (Pick < Cases.size())
                Face.QueueDialogAnswer(Cases[Pick]);
            else if (Pick == Cases.size())
                Face.QueueDialogAnswer(std::string("/nonexistent/zelkan-case.txt"));
            else
                Face.QueueDialogAnswer(std::nullopt);
            // The answer has to be queued before the click, since the click is what asks for it.
            F.LoadBtn.Click();
            Kind = Pick < Cases.size() ? 'l' : 'n';
            ++Loads;
            break;
        }
        case 2:
        case 3:
        case 4: {
            // Column and row run from 0 to 9, so even on a board of 9 some selections fall outside
            // the grid. The column's byte is taken first.
            const int C = Next() % 10, R = Next() % 10;
            F.BoardGrid.SelectCell(C, R);
            Kind = 's';
            ++Selects;
            break;
        }
        case 5:
        case 6:
        case 7:
        case 8: {
            // Gives the digits 0 to 9 and the space, so 0 and digits above the board size are
            // tried as well.
            const int K = Next() % 11;
            F.BoardGrid.KeyPress(K == 10 ? ' ' : static_cast<char>('0' + K));
            ++Keys;
            break;
        }
        case 9:
            F.BoardGrid.KeyPress(static_cast<char>(Next()));
            ++Keys;
            break;
        case 10:
            F.CheckBtn.Click();
            Kind = 'c';
            ++Checks;
            break;
        case 11:
        case 12:
            // Past MaxSolves the estimate is not made either, as the left side is tested first.
            if (Solves < MaxSolves && SolveIsBounded(F, Face, Limits)) {
                F.SolveBtn.Click();
                Kind = 'v';
                ++Solves;
                const int Lines = F.Memo2.Lines.Count();
                if (Lines > 0 && F.Memo2.Lines[Lines - 1] == "Solved") ++Solved;
            } else {
                Kind = 'x';
                ++SolvesSkipped;
            }
            break;
        case 13:
            F.Verbosebox.SetChecked(!F.Verbosebox.Checked());
            Kind = 'x';
            break;
        // Actions 14 and 15 select a cell and type 1 to 9 at once, so that values land in chosen
        // cells more often.
        default: {
            const int C = Next() % 10, R = Next() % 10;
            F.BoardGrid.SelectCell(C, R);
            F.BoardGrid.KeyPress(static_cast<char>('1' + Next() % 9));
            ++Keys;
            break;
        }
    }
    return CheckAfter(Kind, Before, FirstEvent);
}

std::string TSessionDriver::CheckAfter(char Kind, const TSnapshot& Before, size_t FirstEvent) const {
    // Tested before the second snapshot and the other rules, which walk Cages.
    if (F.CageCount < 0 || F.Cages.size() != static_cast<size_t>(F.CageCount))
        return "Cages holds " + std::to_string(F.Cages.size()) + " for CageCount " + std::to_string(F.CageCount);
    const TSnapshot After = Take();

    bool SizeRefused = false, Error = false;
    for (size_t I = FirstEvent; I < Face.Events.size(); ++I) {
        const THeadlessEvent& E = Face.Events[I];
        if (E.Kind == THeadlessEvent::Error) {
            // The generator's overflow ends a solve; nothing else may reach the default handler.
            if (Kind != 'v' || E.Text.find("overflow") == std::string::npos) return "error: " + E.Text;
            Error = true;
        }
        // Other kinds of event are passed over here, but after a load without a file any event at
        // all is reported further down.
        if (E.Kind != THeadlessEvent::Message) continue;
        // Kinds s, n and x have no accepted messages, so any message after them is a failure.
        const bool Known = (Kind == 'l' && IsReaderMessage(E.Text)) ||
                           ((Kind == 'c' || Kind == 'k') && IsCheckerMessage(E.Text)) ||
                           (Kind == 'v' && IsSolverMessage(E.Text));
        if (!Known) return std::string("message after action '") + Kind + "': " + E.Text;
        if (Kind == 'k' && E.Text != "You did it!  Congratulations!") return "a key showed: " + E.Text;
        // A refused size must leave the previous puzzle in place. Loads that show any other reader
        // message are held to the rules of a board reset instead.
        if (I == FirstEvent && StartsWith(E.Text, "First data line must be")) SizeRefused = true;
    }

    const int N = F.BoardSize;
    // Size 0 is accepted too; the grid is then not compared with it.
    if (N != 0 && (N < 4 || N > 9)) return "BoardSize " + std::to_string(N);
    if (N > 0 && (After.Cols != N || After.Rows != N)) return "grid differs from BoardSize";
    for (const std::string& T : After.Texts) {
        if (T.empty()) continue;
        // On a board of 6, '6' passes and '7' does not; on size 0 only a blank passes.
        const bool Ok = T[0] == ' ' || (T[0] >= '1' && T[0] - '0' <= N);
        if (!Ok) return "value character '" + std::string(1, T[0]) + "' on a board of " + std::to_string(N);
    }

    const bool Unchanged = Kind == 'n' || (Kind == 'l' && SizeRefused);
    if (Kind == 'n' && Face.Events.size() != FirstEvent) return "a load of no file showed something";
    if (Kind == 'n' && (After.CaseFileName != Before.CaseFileName || After.Caption != Before.Caption))
        return "a load of no file renamed the puzzle";
    if (Unchanged || (Kind != 'l')) {
        // Equal column and row counts also make both text lists equally long, which the index loop
        // below depends on.
        if (After.Cols != Before.Cols || After.Rows != Before.Rows || After.BoardSize != Before.BoardSize ||
            After.CageCells != Before.CageCells)
            return std::string("the puzzle changed outside a load, action '") + Kind + "'";
        for (size_t I = 0; I < After.Texts.size(); ++I) {
            // Outside a load only the value may change: ' 7+' may become '37+' but not '38+'. A
            // load that must change nothing is held to the whole text.
            if (Unchanged ? After.Texts[I] != Before.Texts[I] : Tail(After.Texts[I]) != Tail(Before.Texts[I]))
                return "cell text " + std::to_string(I) + " went from '" + Before.Texts[I] + "' to '" + After.Texts[I] +
                       "'";
        }
        if (Unchanged && After.FilledCount != Before.FilledCount) return "FilledCount changed by a load that failed";
    } else {
        if (F.FilledCount != 0 || !F.UserPlaying) return "a board reset left FilledCount or UserPlaying";
        for (const std::string& T : After.Texts)
            if (T.empty() || T[0] != ' ') return "a value survived a board reset";
    }

    // The count is compared only when every cell belongs to a cage.
    if (N >= 4 && UncoveredCells(F) == 0) {
        int Filled = 0;
        for (const std::string& T : After.Texts) Filled += !T.empty() && T[0] != ' ';
        if (Filled != F.FilledCount)
            return "FilledCount " + std::to_string(F.FilledCount) + " for " + std::to_string(Filled) + " filled cells";
    }

    if (Kind == 'v') {
        // The cursor and UserPlaying must be restored even when the solve ended in an overflow
        // error, so both are tested ahead of the rules that an error excuses.
        if (Screen.Cursor() != TCursor::crDefault) return "the cursor stayed busy after a solve";
        if (!F.UserPlaying) return "UserPlaying stayed false after a solve";
        if (!Error) {
            const int Lines = F.Memo2.Lines.Count();
            if (Lines == 0) return "a solve left an empty memo";
            const std::string& Last = F.Memo2.Lines[Lines - 1];
            const bool SolvedNow = Last == "Solved";
            if (!SolvedNow && Last != "Not solved, check puzzle definition")
                return "a solve ended the memo with: " + Last;
            // The memo keeps its earlier lines, so an untraced solve must add exactly one, its
            // verdict.
            if (!F.Verbosebox.Checked() && Lines != Before.MemoLines + 1)
                return "an untraced solve added " + std::to_string(Lines - Before.MemoLines) + " lines";
            for (const TCagerec& Cage : F.Cages)
                for (const TCellrec& Cell : Cage.Cells) {
                    // After "Solved" no cage cell may be blank; after a failed solve every one
                    // must be. Cells outside the cages are not looked at.
                    const char V = F.BoardGrid.Cells(Cell.Col, Cell.Row)[0];
                    if (SolvedNow ? V == ' ' : V != ' ')
                        return SolvedNow ? "a solved cage cell is blank" : "a failed solve left a value";
                }
            // Asked only when the cages cover each cell exactly once; overlaps, gaps and cells off
            // the board exempt the puzzle.
            if (SolvedNow && CoveredExactlyOnce(F) && F.ErrLbl.Visible()) return "a solution was marked as wrong";
        }
    }
    return std::string();
}
