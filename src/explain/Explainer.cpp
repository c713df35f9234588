/*
 * Turns a board into the next step a player can take, with its sentence, its cells and its effect.
 * The constructor counts the puzzle's solutions and keeps a unique one, which Next uses to reject
 * wrong values and notes before it reasons. Next then builds the candidates of the cells, asks the
 * reasoning engine for one deduction and hands it to the narrator, which reads the same candidates
 * by reference. One clock stops engine and narrator alike by an exception, after which a value of
 * the solution is given instead. ApplyStep turns the step into the board for the following call.
 */
#include "explain/Explainer.h"

#include <algorithm>
#include <map>

#include "budget/WorkBudget.h"
#include "explain/Phrases.h"
#include "generator/CageFillings.h"
#include "generator/Reasoning.h"
#include "model/CageRules.h"

namespace zkexp {

namespace {

using zkgen::FullDomain;
using zkgen::LineCell;
using zkgen::LowestValue;
using zkgen::PopCount;
using zkgen::TCageShape;
using zkgen::TDomain;

// Thrown from deep inside a search when its time is up.
struct TOutOfTime {};

// Value V sits at bit V of a domain, so bit 0 stays unused; notes start one bit lower, and the two
// helpers below shift between the forms. Notes 0b101 (1 and 3) become the domain 0b1010.
TDomain Bit(int V) { return static_cast<TDomain>(1u << V); }
TDomain NotesToDomain(TNotes Notes) { return static_cast<TDomain>(Notes << 1); }
TNotes DomainToNotes(TDomain D) { return static_cast<TNotes>(D >> 1); }

std::string Num(int64_t V) { return std::to_string(V); }

// "A, B and C" (or "or"), with the table's joiners.
std::string JoinList(const std::vector<std::string>& Items, TPhrase Last) {
    // An empty list gives an empty string and a single item comes back without a joiner. Four
    // items go through ListComma twice, "A, B" and then "A, B, C", before Last joins the D: "A, B,
    // C and D".
    if (Items.empty()) return std::string();
    std::string Earlier = Items[0];
    if (Items.size() == 1) return Earlier;
    for (size_t I = 1; I + 1 < Items.size(); ++I) Earlier = Say(TPhrase::ListComma, {Earlier, Items[I]});
    return Say(Last, {Earlier, Items.back()});
}

// Lists the values in rising order whatever the bit pattern's source; the loop may run to 9 on a
// smaller board because bits above its size are simply not set.
std::string Values(TDomain D, TPhrase Joiner) {
    std::vector<std::string> Items;
    for (int V = 1; V <= 9; ++V)
        if (D & Bit(V)) Items.push_back(Num(V));
    return JoinList(Items, Joiner);
}

using TWork = zkgen::TReasonState;

// Says the engine's steps: the names of cells, lines and cages, and the sentence and the
// cells of each step.
class TNarrator {
public:
    // Shape, state and clock are held by reference, so they must outlive the narrator, and changes
    // made to the state after construction are seen here. N is copied, so the state's N has to be
    // set before.
    TNarrator(const zkgen::TPuzzleShape& AShape, const TWork& AWork, const zkgen::TReasonClock& AClock)
        : S(AShape), W(AWork), N(AWork.N), Clock(AClock) {}

    // Names and cells, for the steps.
    TSpot SpotOf(int Cell) const { return {Cell % N, Cell / N}; }
    // Names give the column first and count from 1, while cells are numbered row by row from 0.
    // With N = 6, cell 8 has column 2 and row 1 and reads "(3,2)".
    std::string CellName(int Cell) const { return Say(TPhrase::Cell, {Num(Cell % N + 1), Num(Cell / N + 1)}); }
    std::string LineName(int Line) const {
        return Line < N ? Say(TPhrase::Row, {Num(Line + 1)}) : Say(TPhrase::Column, {Num(Line - N + 1)});
    }
    // A cage is named by its target, its operator and the first cell in its list, as in "12+ at
    // (3,2)".
    std::string CageName(size_t K) const {
        const TCageShape& Cage = S.Cages[K];
        return Say(TPhrase::Cage, {Num(Cage.Target), std::string(1, Cage.Op), CellName(Cage.Cells[0])});
    }
    std::vector<TSpot> LineSpots(int Line) const {
        std::vector<TSpot> Out;
        for (int K = 0; K < N; ++K) Out.push_back(SpotOf(LineCell(N, Line, K)));
        return Out;
    }
    std::vector<TSpot> CageSpots(size_t K) const {
        std::vector<TSpot> Out;
        for (int C : S.Cages[K].Cells) Out.push_back(SpotOf(C));
        return Out;
    }
    std::string Cells(const std::vector<int>& List) const {
        std::vector<std::string> Items;
        for (int C : List) Items.push_back(CellName(C));
        return JoinList(Items, TPhrase::ListAnd);
    }
    TDomain PlacedIn(int Line) const { return W.PlacedIn(Line); }
    bool Open(int Cell) const { return !W.Placed[static_cast<size_t>(Cell)]; }
    TDomain At(int Cell) const { return W.D[static_cast<size_t>(Cell)]; }

    // The fillings of a cage that fit Domains: what they give each cell and, when they are
    // few, the sets of values they use (as a person names them: "3 and 4").
    struct TFit {
        zkgen::TCageFit Cells;
        std::vector<std::vector<int>> Sets;
        bool ManySets = false;
    };
    // Visits the fillings once for two results: FitCage's own summary per cell, and the distinct
    // sets of values gathered in the callback. The clock goes along, so a long listing can end in
    // TOutOfTime even while a step is being put into words.
    TFit Fit(const TCageShape& Cage, const TDomain* Domains) const {
        TFit Out;
        const size_t R = Cage.Cells.size();
        Out.Cells = zkgen::FitCage(Cage, Domains, Clock, [&](const TDomain* Filling) {
            if (Out.ManySets) return;
            std::vector<int> Set;
            for (size_t J = 0; J < R; ++J) Set.push_back(LowestValue(Filling[J]));
            // Sorting makes 3+4 and 4+3 the same set, so the order of the values over the cells
            // does not count as a different filling.
            std::sort(Set.begin(), Set.end());
            if (std::find(Out.Sets.begin(), Out.Sets.end(), Set) == Out.Sets.end()) Out.Sets.push_back(Set);
            // Up to three sets are spelled out in a sentence. The fourth turns ManySets on, after
            // which the callback collects nothing more and Sets is incomplete, so callers must
            // test ManySets before they print Sets.
            if (Out.Sets.size() > 3) Out.ManySets = true;
        });
        std::sort(Out.Sets.begin(), Out.Sets.end());
        return Out;
    }
    // A filling as its arithmetic reads: "3+5+8", "2x6", "7-2", "8/4".
    static std::string SetsText(const TCageShape& Cage, const std::vector<std::vector<int>>& Sets, bool& One) {
        std::vector<std::string> Items;
        for (const auto& Set : Sets) {
            std::string Item;
            // Sets are sorted upwards, but a difference or quotient reads from the larger value:
            // {2, 7} prints as "7-2" and {4, 8} as "8/4".
            const bool Down = Cage.Op == '-' || Cage.Op == '/';
            for (size_t I = 0; I < Set.size(); ++I) {
                if (I) Item += Cage.Op;
                Item += Num(Down ? Set[Set.size() - 1 - I] : Set[I]);
            }
            Items.push_back(Item);
        }
        // Tells the caller whether to write "its only filling is" or "its fillings are".
        One = Sets.size() == 1;
        return JoinList(Items, TPhrase::ListOr);
    }

    static TStep Base(int32_t Level, TRule Rule) {
        TStep Step;
        Step.Kind = TStepKind::Deduction;
        Step.Level = Level;
        Step.Rule = Rule;
        return Step;
    }
    // Marks the cell as the target and records the value to set; text and reasons are left to the
    // caller.
    void Decide(TStep& Step, int Cell, int Value) const {
        Step.TargetCells.push_back(SpotOf(Cell));
        Step.SetsValue = true;
        Step.Cell = SpotOf(Cell);
        Step.Value = Value;
    }
    // The notes a narrowing leaves: the cell as a target, the values it loses and keeps.
    void Narrows(TStep& Step, int Cell, TDomain Keep, bool Target = true) const {
        // Removed is what the cell has now less Keep, Kept is Keep itself. A cell with 2, 4 and 5
        // that keeps 2 and 5 loses the note 4. Target is false where the caller has listed the
        // targets already, so that none appears twice.
        if (Target) Step.TargetCells.push_back(SpotOf(Cell));
        Step.Notes.push_back(
            {SpotOf(Cell), DomainToNotes(At(Cell) & static_cast<TDomain>(~Keep)), DomainToNotes(Keep)});
    }

    // Each rule of the engine maps to a level from 1 to 4, a sentence and the cells by their part.
    // The state must still be the one the deduction was made from, since the removed notes are
    // worked out against the current candidates.
    TStep Narrate(const zkgen::TDeduction& D) const {
        using zkgen::TDeductionRule;
        switch (D.Rule) {
            case TDeductionRule::OnlyValue:
                return OnlyValue(D);
            case TDeductionRule::LastPlace: {
                TStep Step = Base(1, TRule::LastPlace);
                Step.Text = Say(TPhrase::LastPlaceInLine, {Num(D.Value), LineName(D.Line), CellName(D.Cell)});
                Step.LineCells = LineSpots(D.Line);
                Decide(Step, D.Cell, D.Value);
                return Step;
            }
            case TDeductionRule::CageFillings:
                return CageStep(D);
            case TDeductionRule::CageLine: {
                TStep Step = Base(2, TRule::CageLine);
                // Narrowed and Kept run in parallel: Kept[I] is what cell Narrowed[I] is left
                // with.
                for (size_t I = 0; I < D.Narrowed.size(); ++I) Narrows(Step, D.Narrowed[I], D.Kept[I]);
                const size_t K = static_cast<size_t>(D.Cage);
                Step.CageCells = CageSpots(K);
                Step.LineCells = LineSpots(D.Line);
                // The same values are named twice with different joiners: the fillings put "3 and
                // 4" in the line, so no other cell holds "3 or 4".
                Step.Text = Say(TPhrase::CageBindsLine, {CageName(K), Values(D.Values, TPhrase::ListAnd),
                                                         LineName(D.Line), Values(D.Values, TPhrase::ListOr)});
                return Step;
            }
            case TDeductionRule::NakedSubset: {
                TStep Step = Base(3, TRule::NakedSubset);
                for (size_t I = 0; I < D.Narrowed.size(); ++I) Narrows(Step, D.Narrowed[I], D.Kept[I]);
                Step.LineCells = LineSpots(D.Line);
                // The subset's own cells are the reason here and the narrowed cells the targets;
                // in a hidden subset the subset's cells are themselves the targets.
                for (int C : D.Subset) Step.ReasonCells.push_back(SpotOf(C));
                Step.Text = Say(TPhrase::NakedSubset, {Cells(D.Subset), Values(D.Values, TPhrase::ListAnd),
                                                       LineName(D.Line), Values(D.Taken, TPhrase::ListOr)});
                return Step;
            }
            case TDeductionRule::HiddenSubset: {
                TStep Step = Base(3, TRule::HiddenSubset);
                // The whole subset is shown as target, including a cell that loses nothing. The
                // narrowing below therefore adds notes without adding targets.
                for (int C : D.Subset) Step.TargetCells.push_back(SpotOf(C));
                for (size_t I = 0; I < D.Narrowed.size(); ++I) Narrows(Step, D.Narrowed[I], D.Kept[I], false);
                Step.LineCells = LineSpots(D.Line);
                Step.Text = Say(TPhrase::HiddenSubset,
                                {Values(D.Values, TPhrase::ListAnd), Cells(D.Subset), LineName(D.Line),
                                 Say(TPhrase::AreValues, {Cells(D.Subset), Values(D.Values, TPhrase::ListOr)})});
                return Step;
            }
            case TDeductionRule::Trial:
                return TrialFails(D);
            case TDeductionRule::TrialSolves: {
                TStep Step = Base(4, TRule::Trial);
                Step.Text = Say(TPhrase::TrialSolves, {CellName(D.Cell), Num(D.Value)});
                Decide(Step, D.Cell, D.Value);
                return Step;
            }
            case TDeductionRule::Guess: {
                TStep Step = Base(4, TRule::Guess);
                Step.Text = Say(TPhrase::TrialGuess, {CellName(D.Cell), Num(D.Value)});
                Decide(Step, D.Cell, D.Value);
                return Step;
            }
        }
        // A rule without a case above would come out as a default step, whose kind is Solved, so a
        // new rule of the engine needs its own case.
        return TStep();
    }

    TStep OnlyValue(const zkgen::TDeduction& D) const {
        const int C = D.Cell, V = D.Value;
        const int Row = C / N, Col = N + C % N;
        TStep Step = Base(1, TRule::OnlyValue);
        // When the placed values of the row and column alone rule out the rest, both lines are
        // named and shown. Otherwise the notes had a share in it, and the sentence just says that
        // one value is left.
        if (D.ByLines) {
            Step.Text = Say(TPhrase::OnlyValueByLines, {CellName(C), Num(V), LineName(Row), LineName(Col)});
            Step.LineCells = LineSpots(Row);
            // The cell lies in both lines and came in with the row, so the column skips it.
            for (const TSpot& P : LineSpots(Col))
                if (!(P == SpotOf(C))) Step.LineCells.push_back(P);
        } else {
            Step.Text = Say(TPhrase::OnlyValueLeft, {CellName(C), Num(V)});
        }
        Decide(Step, C, V);
        return Step;
    }

    // Says why the cage's fillings leave its cells what they do: the cage alone, one line
    // it lies in, or everything around it, whichever is the least that tells it.
    TStep CageStep(const zkgen::TDeduction& D) const {
        const size_t K = static_cast<size_t>(D.Cage);
        const TCageShape& Cage = S.Cages[K];
        // Targets are positions within the cage's cell list, not cell numbers on the board; Left
        // and Support use the same positions.
        const std::vector<size_t>& Targets = D.CageTargets;
        const bool Decides = D.Cell >= 0;
        // What the engine's step leaves each target cell.
        std::vector<TDomain> Left(Cage.Cells.size(), 0);
        // A deciding step has one target and a value; a narrowing step has a list of domains
        // parallel to its targets. Both are brought into Left so that the tests below need not
        // tell them apart.
        if (Decides)
            Left[Targets[0]] = Bit(D.Value);
        else
            for (size_t I = 0; I < Targets.size(); ++I) Left[Targets[I]] = D.Kept[I];
        TStep Step = Base(1, TRule::CageFillings);
        Step.CageCells = CageSpots(K);
        std::string Effect;
        if (Decides) {
            Effect = Say(TPhrase::IsValues, {CellName(D.Cell), Num(D.Value)});
            Decide(Step, D.Cell, D.Value);
        } else {
            // Cells left the same values are named together.
            std::map<TDomain, std::vector<int>> Groups;
            // The map would run through the groups by bit pattern, so Order keeps them as they
            // first appear in the cage. Cells left {1,2}, {5} and {1,2} give "(1,1) and (3,1) are
            // 1 or 2 and (2,1) is 5".
            std::vector<TDomain> Order;
            for (size_t J : Targets) {
                const int C = Cage.Cells[J];
                if (!Groups.count(Left[J])) Order.push_back(Left[J]);
                Groups[Left[J]].push_back(C);
                Narrows(Step, C, Left[J]);
            }
            std::vector<std::string> Clauses;
            for (TDomain Keep : Order) {
                const std::vector<int>& List = Groups[Keep];
                Clauses.push_back(Say(List.size() == 1 ? TPhrase::IsValues : TPhrase::AreValues,
                                      {Cells(List), Values(Keep, TPhrase::ListOr)}));
            }
            Effect = JoinList(Clauses, TPhrase::ListAnd);
        }
        // An explanation tells the step only if its fillings leave each target exactly what the
        // engine left it. A wider result would make the sentence claim more than its reason shows.
        // Cells that are not targets are not compared.
        auto Tells = [&](const TFit& Weaker) {
            for (size_t J : Targets)
                if (Weaker.Cells.Support[J] != Left[J]) return false;
            return true;
        };
        // Sized for the whole board because Fit looks domains up by cell number, as it does with
        // W.D. Each try overwrites the entries of the same cage cells, so nothing carries over
        // from the try before.
        std::vector<TDomain> Domains(W.D.size());
        // Builds weaker candidates than the real ones: notes are ignored, and an open cell may
        // hold any value of the board's size. With a line given, the values placed in it are taken
        // from the cage's open cells in that line. With -1 no line counts, though values already
        // placed in the cage itself still do.
        auto Around = [&](int Line) {
            for (int C : Cage.Cells) {
                TDomain X = At(C);
                // A placed cell keeps its one value. It is itself among the values placed in its
                // line, so taking those away would leave it with nothing and the cage without a
                // filling.
                if (Open(C)) {
                    X = FullDomain(N);
                    if (Line >= 0 && (C / N == Line || N + C % N == Line)) X &= static_cast<TDomain>(~PlacedIn(Line));
                }
                Domains[static_cast<size_t>(C)] = X;
            }
            return Fit(Cage, Domains.data());
        };
        bool One = false;
        // The tries go from the least context to the most and stop at the first that tells the
        // step. On a 4 x 4 board a two-cell cage 5+ in row 1 has 1+4 and 2+3. If the row already
        // holds a 4, the cage alone leaves 1 to 4 and does not tell {2,3}; with row 1 the filling
        // 2+3 remains, and it does.
        const TFit Alone = Around(-1);
        if (Tells(Alone)) {
            // A given cell has no arithmetic to list, so it gets its own sentence before the
            // fillings are considered.
            if (Cage.Op == '=') {
                Step.Text = Say(TPhrase::CageGiven, {CageName(K), Num(Cage.Target), Effect});
            } else if (Alone.ManySets) {
                Step.Text = Say(TPhrase::CageAloneMany, {CageName(K), Effect});
            } else {
                const std::string Sets = SetsText(Cage, Alone.Sets, One);
                Step.Text = Say(TPhrase::CageAlone,
                                {CageName(K), Say(One ? TPhrase::OneFilling : TPhrase::FillingsList, {Sets}), Effect});
            }
            return Step;
        }
        // The first line that suffices by itself is the one named, even if another would do as
        // well.
        for (int Line : Cage.SlotLine) {
            const TFit InLine = Around(Line);
            if (!Tells(InLine)) continue;
            Step.LineCells = LineSpots(Line);
            if (InLine.ManySets)
                Step.Text = Say(TPhrase::CageFitsLineMany, {CageName(K), LineName(Line), Effect});
            else
                Step.Text =
                    Say(TPhrase::CageFitsLine, {CageName(K), SetsText(Cage, InLine.Sets, One), LineName(Line), Effect});
            return Step;
        }
        // The last resort uses the real candidates, notes included, and is not put to the test:
        // neither the cage alone nor one line was enough, so the sentence points to everything
        // around the cage.
        const TFit Everything = Fit(Cage, W.D.data());
        if (Everything.ManySets)
            Step.Text = Say(TPhrase::CageFitsAroundMany, {CageName(K), Effect});
        else
            Step.Text = Say(TPhrase::CageFitsAround, {CageName(K), SetsText(Cage, Everything.Sets, One), Effect});
        return Step;
    }

    // An assumption that ends in a contradiction, with the contradiction it runs into.
    TStep TrialFails(const zkgen::TDeduction& D) const {
        const int C = D.AssumedCell, V = D.AssumedValue;
        const zkgen::TContradiction& Why = D.Why;
        TStep Step = Base(4, TRule::Trial);
        Step.ReasonCells.push_back(SpotOf(C));
        std::string Reason;
        switch (Why.Kind) {
            case zkgen::TContradiction::NoValueLeft:
                Reason = Say(TPhrase::NoValueLeft, {CellName(Why.Cell)});
                Step.ReasonCells.push_back(SpotOf(Why.Cell));
                break;
            case zkgen::TContradiction::NoPlaceInLine:
                Reason = Say(TPhrase::NoPlaceInLine, {Num(Why.ValueA), LineName(Why.Line)});
                Step.LineCells = LineSpots(Why.Line);
                break;
            case zkgen::TContradiction::NoFillingLeft:
                Reason = Say(TPhrase::NoFillingLeft, {CageName(static_cast<size_t>(Why.Cage))});
                Step.CageCells = CageSpots(static_cast<size_t>(Why.Cage));
                break;
            case zkgen::TContradiction::CellNeedsTwo:
                // The arguments follow the numbers in the pattern, which reads "{2} and {3} would
                // both have only {1} left in {4}": the cell comes first here although the two
                // values are spoken first.
                Reason = Say(TPhrase::CellNeedsTwo,
                             {CellName(Why.Cell), Num(Why.ValueA), Num(Why.ValueB), LineName(Why.Line)});
                Step.LineCells = LineSpots(Why.Line);
                Step.ReasonCells.push_back(SpotOf(Why.Cell));
                break;
            case zkgen::TContradiction::None:
                // No particular cell, line or cage is known, so the sentence stays general and
                // nothing more is highlighted.
                Reason = Say(TPhrase::SomeContradiction);
                break;
        }
        Step.TargetCells.push_back(SpotOf(C));
        // Removed holds just the refuted value, and Kept what the engine leaves the cell.
        Step.Notes.push_back({SpotOf(C), DomainToNotes(Bit(V)), DomainToNotes(D.Kept.front())});
        Step.Text = Say(TPhrase::TrialFails, {CellName(C), Num(V), Reason, Say(TPhrase::IsNot, {CellName(C), Num(V)})});
        return Step;
    }

private:
    const zkgen::TPuzzleShape& S;
    const TWork& W;
    int N;
    const zkgen::TReasonClock& Clock;
};

}  // namespace

std::string RuleName(TRule Rule) {
    switch (Rule) {
        case TRule::WrongValue:
            return Say(TPhrase::RuleWrongValue);
        case TRule::WrongNotes:
            return Say(TPhrase::RuleWrongNotes);
        case TRule::OnlyValue:
            return Say(TPhrase::RuleOnlyValue);
        case TRule::LastPlace:
            return Say(TPhrase::RuleLastPlace);
        case TRule::CageFillings:
            return Say(TPhrase::RuleCageFillings);
        case TRule::CageLine:
            return Say(TPhrase::RuleCageLine);
        case TRule::NakedSubset:
            return Say(TPhrase::RuleNakedSubset);
        case TRule::HiddenSubset:
            return Say(TPhrase::RuleHiddenSubset);
        case TRule::Trial:
            return Say(TPhrase::RuleTrial);
        case TRule::Guess:
            return Say(TPhrase::RuleGuess);
        case TRule::PlainHint:
            return Say(TPhrase::RulePlainHint);
        case TRule::None:
            break;
    }
    // TRule::None has no name and gives an empty string.
    return std::string();
}

TBoardState ApplyStep(const TBoardState& Board, const TStep& Step) {
    TBoardState Out = Board;
    // The casts turn a negative column or row into a huge number, so one comparison rejects both
    // ends of the range. A Value of 0 empties the cell. Its notes stay as they are, since Next
    // does not read the notes of a filled cell.
    if (Step.SetsValue && static_cast<size_t>(Step.Cell.Col) < Out.Values.size() &&
        static_cast<size_t>(Step.Cell.Row) < Out.Values[static_cast<size_t>(Step.Cell.Col)].size())
        BoardAt(Out.Values, Step.Cell.Col, Step.Cell.Row) = static_cast<uint8_t>(Step.Value);
    const size_t N = Out.Values.size();
    for (const TNoteChange& Change : Step.Notes) {
        // Notes are made only when a step changes some, so a player without notes gets none from a
        // step that sets a value. A list of the wrong size is replaced by an empty one for the
        // whole board.
        if (Out.Notes.size() != N * N) Out.Notes.assign(N * N, 0);
        // Notes go row by row while Values is indexed by column first: with N = 4, column 2 in row
        // 1 is note entry 6.
        const size_t At = static_cast<size_t>(Change.Cell.Row) * N + static_cast<size_t>(Change.Cell.Col);
        if (At < Out.Notes.size()) Out.Notes[At] = Change.Kept;
    }
    return Out;
}

namespace {

// With a bound on the count, listing the cages' fillings is bounded too, unless a caller
// bounds the work already: a product cage of a dozen cells and more can wrap past 2^32,
// where its fillings cannot be cut short, and a case of one would hold the window. A
// generated 9 x 9 puzzle lists its cages in well under a million steps.
constexpr int64_t ListingBudget = 20'000'000;

zkgen::TPuzzleShape ListedShape(int32_t N, const std::vector<TCagerec>& Cages, int64_t NodeBudget, bool& Over) {
    // The meter is shared with the caller, so its state is copied first and put back at the end.
    // It is replaced only when a NodeBudget asks for a bound and the caller has set no limit of
    // its own.
    TWorkBudget& Meter = zkgen::WorkMeter();
    const TWorkBudget Outer = Meter;
    const bool Bound = NodeBudget > 0 && Outer.Limit() <= 0;
    if (Bound) Meter = TWorkBudget(ListingBudget);
    zkgen::TPuzzleShape Shape = zkgen::BuildShape(N, Cages);
    // Must be read before the outer meter is restored, or it would answer for the caller's work
    // instead of this listing.
    Over = Bound && Meter.Over();
    if (Bound) Meter = Outer;
    return Shape;
}

}  // namespace

TExplainer::TExplainer(int32_t Size, const std::vector<TCagerec>& ACages, int64_t NodeBudget)
    : N(Size), Cages(ACages) {
    bool ListingOver = false;
    zkgen::TPuzzleShape Shape = ListedShape(Size, ACages, NodeBudget, ListingOver);
    std::vector<std::vector<int>> Kept;
    // A listing that ran over counts as -1, like a count that was cut short, and an invalid shape
    // or a size below 1 as 0. Counting to two is enough, as two solutions already prove that the
    // puzzle is not unique.
    const int64_t Count =
        ListingOver ? -1 : Shape.Valid && N >= 1 ? zkgen::CountShape(Shape, 2, 1, &Kept, NodeBudget) : 0;
    if (Count < 0) {
        Verdict = TStepKind::TooHard;
    } else if (Count == 0) {
        Verdict = TStepKind::NoSolution;
    } else if (Count > 1) {
        Verdict = TStepKind::SeveralSolutions;
    } else {
        // FSolution is filled in this branch alone, so an empty one is how Next knows to answer
        // with Verdict. The kept solution runs row by row and is turned into [column][row] here.
        FSolution = EmptyBoard(N);
        for (int C = 0; C < N * N; ++C)
            BoardAt(FSolution, C % N, C / N) = static_cast<uint8_t>(Kept.front()[static_cast<size_t>(C)]);
    }
    // The shape is moved away, so this has to come after the count. From here on it is reached
    // through the engine.
    Reasoner = std::make_unique<zkgen::TReasoner>(std::move(Shape), Kept.empty() ? std::vector<int>() : Kept.front());
}

// Defined here because the header only declares TReasoner, and destroying the unique_ptr needs the
// complete type.
TExplainer::~TExplainer() = default;

TBoardState TExplainer::EmptyState() const { return {EmptyBoard(N), {}}; }

TStep TExplainer::Next(const TBoardState& Board, std::optional<TTime> Until, std::optional<TSpot> Focus) const {
    TStep Step;
    // Without a unique solution there is nothing to check the board against, so the same verdict
    // is given for every board.
    if (FSolution.empty()) {
        Step.Kind = Verdict;
        Step.Text = Say(Verdict == TStepKind::SeveralSolutions ? TPhrase::SeveralSolutions
                        : Verdict == TStepKind::TooHard        ? TPhrase::TooHardToCount
                                                               : TPhrase::NoSolution);
        return Step;
    }
    TWork W;
    // Set before the narrator is built below, as the narrator copies N at that moment.
    W.N = N;
    const size_t Cells = static_cast<size_t>(N * N);
    W.D.assign(Cells, FullDomain(N));
    W.Placed.assign(Cells, 0);
    std::vector<int> Value(Cells, 0);
    for (int C = 0; C < N * N; ++C) {
        const size_t Col = static_cast<size_t>(C % N), Row = static_cast<size_t>(C / N);
        // Columns or rows the board lacks are read as empty cells.
        if (Col < Board.Values.size() && Row < Board.Values[Col].size())
            Value[static_cast<size_t>(C)] = Board.Values[Col][Row];
    }
    TWorkBudget Clock = Until ? TWorkBudget::Until(*Until) : TWorkBudget();
    const zkgen::TPuzzleShape& Shape = Reasoner->Shape();
    // Both callbacks throw when the budget is spent, which unwinds from any depth of the search to
    // the catch at the end of this method. They refer to the local Clock and so must not outlive
    // this call.
    const zkgen::TReasonClock Ticks{[&Clock] {
                                        if (!Clock.Spend()) throw TOutOfTime{};
                                    },
                                    [&Clock] {
                                        if (!Clock.LookAtClock()) throw TOutOfTime{};
                                    }};
    const TNarrator Search(Shape, W, Ticks);
    // Fills the shared Step and also returns it, so a caller can either return the result at once
    // or go on to add lines and reasons to Step. The Value 0 makes applying the step clear the
    // cell.
    auto Wrong = [&](int C, TPhrase Phrase, std::vector<std::string> Args) {
        Step.Kind = TStepKind::WrongValue;
        Step.Rule = TRule::WrongValue;
        Step.Text = Say(Phrase, Args);
        Step.TargetCells.push_back(Search.SpotOf(C));
        Step.SetsValue = true;
        Step.Cell = Search.SpotOf(C);
        Step.Value = 0;
        return Step;
    };
    // An empty cell is not right either, since 0 is not a value of the solution; where that
    // matters the callers test for a value as well.
    auto Right = [&](int C) { return Value[static_cast<size_t>(C)] == BoardAt(FSolution, C % N, C / N); };

    // A wrong value is named before anything is reasoned from it: first what contradicts the
    // rules on its face, then what only the solution tells.
    for (int C = 0; C < N * N; ++C)
        if (Value[static_cast<size_t>(C)] > N)
            return Wrong(C, TPhrase::ValueOutOfRange, {Search.CellName(C), Num(Value[static_cast<size_t>(C)]), Num(N)});
    for (int C = 0; C < N * N; ++C) {
        const int V = Value[static_cast<size_t>(C)];
        if (!V) continue;
        for (int Line : {C / N, N + C % N})
            for (int K = 0; K < N; ++K) {
                const int Other = LineCell(N, Line, K);
                if (Other == C || Value[static_cast<size_t>(Other)] != V) continue;
                // Of the two, the one the solution does not have; the later when neither.
                const int Named = Right(C) ? Other : (Right(Other) || Other < C) ? C : Other;
                const int Clash = Named == C ? Other : C;
                Wrong(Named, TPhrase::ValueRepeated, {Search.CellName(Named), Num(V), Search.LineName(Line)});
                Step.LineCells = Search.LineSpots(Line);
                Step.ReasonCells.push_back(Search.SpotOf(Clash));
                return Step;
            }
    }
    // Of the full cages that miss their target, the wrong value that comes first row by row.
    int CageWrong = -1;
    size_t WrongCage = 0;
    for (size_t K = 0; K < Shape.Cages.size(); ++K) {
        const TCageShape& Cage = Shape.Cages[K];
        std::vector<int> Held;
        int FirstWrong = -1;
        for (int C : Cage.Cells) {
            if (Value[static_cast<size_t>(C)]) Held.push_back(Value[static_cast<size_t>(C)]);
            if (!Right(C) && (FirstWrong < 0 || C < FirstWrong)) FirstWrong = C;
        }
        // A cage with an empty cell is passed over: it may still come out right. The arithmetic is
        // tested on the values held, and a cage without a wrong cell has nothing to name.
        if (Held.size() != Cage.Cells.size() || zkrules::ValuesMeetCage(Cage.Op, Cage.Target, Held) || FirstWrong < 0) continue;
        if (CageWrong < 0 || FirstWrong < CageWrong) CageWrong = FirstWrong, WrongCage = K;
    }
    if (CageWrong >= 0) {
        Wrong(CageWrong, TPhrase::CageMissesTarget,
              {Search.CellName(CageWrong), Search.CageName(WrongCage), Num(Value[static_cast<size_t>(CageWrong)])});
        Step.CageCells = Search.CageSpots(WrongCage);
        return Step;
    }
    // What is left breaks no rule visibly and is wrong only by the solution. Past this loop each
    // placed value is the solution's, which the deductions rely on.
    for (int C = 0; C < N * N; ++C)
        if (Value[static_cast<size_t>(C)] && !Right(C))
            return Wrong(C, TPhrase::ValueAgainstSolution, {Search.CellName(C), Num(Value[static_cast<size_t>(C)])});

    bool Full = true;
    for (int C = 0; C < N * N; ++C) {
        const size_t U = static_cast<size_t>(C);
        if (Value[U]) {
            W.D[U] = Bit(Value[U]);
            W.Placed[U] = 1;
            continue;
        }
        Full = false;
        // Missing notes count as none, and a cell without notes keeps the full domain it was given
        // above.
        const TNotes Notes = U < Board.Notes.size() ? Board.Notes[U] : TNotes{0};
        // Notes above the board's size are dropped: with N = 4, notes 1 and 5 leave just 1.
        const TDomain Noted = NotesToDomain(Notes) & FullDomain(N);
        // Reasoning from notes without the true value could reach a false deduction. The step
        // wipes the cell's notes, and on the next call an unnoted cell has every value open again.
        if (Noted && !(Noted & Bit(BoardAt(FSolution, C % N, C / N)))) {
            Step.Kind = TStepKind::WrongNotes;
            Step.Rule = TRule::WrongNotes;
            Step.Text = Say(TPhrase::NotesLeaveOut, {Search.CellName(C)});
            Step.TargetCells.push_back(Search.SpotOf(C));
            Step.Notes.push_back({Search.SpotOf(C), Notes, 0});
            return Step;
        }
        if (Noted) W.D[U] = Noted;
    }
    // No further check is needed, as each value has been compared with the solution. Returning
    // here also ensures that an empty cell exists for the engine and for the plain hint.
    if (Full) {
        Step.Kind = TStepKind::Solved;
        Step.Text = Say(TPhrase::Solved);
        return Step;
    }
    // Runs after the loop above, once Placed is known for the whole board. A placed cell's domain
    // is its single bit, which is taken from the open cells of its row and column. The true value
    // of an open cell survives this, because the solution repeats nothing in a line.
    for (int C = 0; C < N * N; ++C)
        if (W.Placed[static_cast<size_t>(C)])
            for (int K = 0; K < N; ++K)
                for (int Peer : {(C / N) * N + K, K * N + C % N})
                    if (Peer != C && !W.Placed[static_cast<size_t>(Peer)])
                        W.D[static_cast<size_t>(Peer)] &= static_cast<TDomain>(~W.D[static_cast<size_t>(C)]);

    // The narration is inside the try as well, because explaining a cage lists fillings under the
    // same clock.
    try {
        // Every cell holds a value only once the board is full, which is answered above.
        return Search.Narrate(*Reasoner->Next(W, Ticks));
    } catch (const TOutOfTime&) {
        int Cell = -1;
        // Focus is used only if it lies on the board and is still empty; otherwise the first empty
        // cell row by row is taken. The board is not full here, so the loop finds one.
        if (Focus && Focus->Col >= 0 && Focus->Row >= 0 && Focus->Col < N && Focus->Row < N &&
            !W.Placed[static_cast<size_t>(Focus->Row * N + Focus->Col)])
            Cell = Focus->Row * N + Focus->Col;
        for (int C = 0; C < N * N && Cell < 0; ++C)
            if (!W.Placed[static_cast<size_t>(C)]) Cell = C;
        Step = TStep();
        Step.Kind = TStepKind::PlainHint;
        Step.Rule = TRule::PlainHint;
        const int V = BoardAt(FSolution, Cell % N, Cell / N);
        Step.Text = Say(TPhrase::PlainHint, {Search.CellName(Cell), Num(V)});
        Step.TargetCells.push_back(Search.SpotOf(Cell));
        Step.SetsValue = true;
        Step.Cell = Search.SpotOf(Cell);
        Step.Value = V;
        return Step;
    }
}

}  // namespace zkexp
