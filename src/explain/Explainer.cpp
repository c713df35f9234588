#include "explain/Explainer.h"

#include <algorithm>
#include <map>

#include "budget/WorkBudget.h"
#include "explain/Phrases.h"
#include "generator/CageFillings.h"
#include "generator/HumanSolver.h"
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

TDomain Bit(int V) { return static_cast<TDomain>(1u << V); }
TDomain NotesToDomain(TNotes Notes) { return static_cast<TDomain>(Notes << 1); }
TNotes DomainToNotes(TDomain D) { return static_cast<TNotes>(D >> 1); }

std::string Num(int64_t V) { return std::to_string(V); }

// "A, B and C" (or "or"), with the table's joiners.
std::string JoinList(const std::vector<std::string>& Items, TPhrase Last) {
    if (Items.empty()) return std::string();
    std::string Earlier = Items[0];
    if (Items.size() == 1) return Earlier;
    for (size_t I = 1; I + 1 < Items.size(); ++I) Earlier = Say(TPhrase::ListComma, {Earlier, Items[I]});
    return Say(Last, {Earlier, Items.back()});
}

std::string Values(TDomain D, TPhrase Joiner) {
    std::vector<std::string> Items;
    for (int V = 1; V <= 9; ++V)
        if (D & Bit(V)) Items.push_back(Num(V));
    return JoinList(Items, Joiner);
}

// What an explanation works on: every cell's candidates, and which cells hold a value.
struct TWork {
    int N = 0;
    std::vector<TDomain> D;
    std::vector<char> Placed;
};

struct TCageMemo {
    std::vector<TDomain> Key;  // the candidates of the cage's cells
    bool Any = false;
    std::vector<TDomain> Support;
    bool HasMust = false;
    std::vector<TDomain> Must;  // by wide slot
};

class TSearch {
public:
    TSearch(const zkgen::TPuzzleShape& AShape, TWork& AWork, TWorkBudget& AClock, std::vector<TCageMemo>& AMemo)
        : S(AShape), W(AWork), N(AWork.N), Clock(AClock), Memo(AMemo) {}

    // The memo of cage K, emptied when its cells' candidates changed.
    TCageMemo& MemoOf(size_t K) {
        TCageMemo& M = Memo[K];
        const TCageShape& Cage = S.Cages[K];
        bool Same = M.Key.size() == Cage.Cells.size();
        for (size_t J = 0; J < Cage.Cells.size() && Same; ++J) Same = M.Key[J] == At(Cage.Cells[J]);
        if (!Same) {
            M = TCageMemo();
            for (int C : Cage.Cells) M.Key.push_back(At(C));
            const TFit Now = Fit(Cage, W.D.data(), false);
            M.Any = Now.Any;
            M.Support.assign(Now.Support, Now.Support + Cage.Cells.size());
        }
        return M;
    }

    std::optional<TStep> Find() {
        if (auto Step = OnlyValue()) return Step;
        std::optional<TStep> Single, Narrowing;
        CageFillings(Single, Narrowing);
        if (Single) return Single;
        if (auto Step = LastPlace()) return Step;
        if (Narrowing) return Narrowing;
        if (auto Step = CageLine()) return Step;
        return Subsets();
    }

    // Names and cells, for the steps.
    TSpot SpotOf(int Cell) const { return {Cell % N, Cell / N}; }
    std::string CellName(int Cell) const { return Say(TPhrase::Cell, {Num(Cell % N + 1), Num(Cell / N + 1)}); }
    std::string LineName(int Line) const {
        return Line < N ? Say(TPhrase::Row, {Num(Line + 1)}) : Say(TPhrase::Column, {Num(Line - N + 1)});
    }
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
    TDomain PlacedIn(int Line) const {
        TDomain Out = 0;
        for (int K = 0; K < N; ++K) {
            const int C = LineCell(N, Line, K);
            if (W.Placed[static_cast<size_t>(C)]) Out |= W.D[static_cast<size_t>(C)];
        }
        return Out;
    }
    bool Open(int Cell) const { return !W.Placed[static_cast<size_t>(Cell)]; }
    TDomain At(int Cell) const { return W.D[static_cast<size_t>(Cell)]; }

    // The fillings of a cage that fit Domains: what they give each cell and, when they are
    // few, the sets of values they use (as a person names them: "3 and 4").
    struct TFit {
        TDomain Support[zkgen::MaxCells] = {};
        std::vector<std::vector<int>> Sets;
        bool ManySets = false;
        bool Any = false;
    };
    TFit Fit(const TCageShape& Cage, const TDomain* Domains, bool WantSets) {
        TFit Out;
        const size_t R = Cage.Cells.size();
        zkgen::ForEachFilling(Cage, Domains, [&](const TDomain* Filling) {
            if (!Clock.Spend()) throw TOutOfTime{};
            Out.Any = true;
            for (size_t J = 0; J < R; ++J) Out.Support[J] |= Filling[J];
            if (WantSets && !Out.ManySets) {
                std::vector<int> Set;
                for (size_t J = 0; J < R; ++J) Set.push_back(LowestValue(Filling[J]));
                std::sort(Set.begin(), Set.end());
                if (std::find(Out.Sets.begin(), Out.Sets.end(), Set) == Out.Sets.end()) Out.Sets.push_back(Set);
                if (Out.Sets.size() > 3) Out.ManySets = true;
            }
            return true;
        });
        std::sort(Out.Sets.begin(), Out.Sets.end());
        return Out;
    }
    // A filling as its arithmetic reads: "3+5+8", "2x6", "7-2", "8/4".
    static std::string SetsText(const TCageShape& Cage, const std::vector<std::vector<int>>& Sets, bool& One) {
        std::vector<std::string> Items;
        for (const auto& Set : Sets) {
            std::string Item;
            const bool Down = Cage.Op == '-' || Cage.Op == '/';
            for (size_t I = 0; I < Set.size(); ++I) {
                if (I) Item += Cage.Op;
                Item += Num(Down ? Set[Set.size() - 1 - I] : Set[I]);
            }
            Items.push_back(Item);
        }
        One = Sets.size() == 1;
        return JoinList(Items, TPhrase::ListOr);
    }

    // ---- level 1
    std::optional<TStep> OnlyValue() {
        for (int C = 0; C < N * N; ++C) {
            if (!Open(C) || PopCount(At(C)) != 1) continue;
            const int V = LowestValue(At(C));
            const int Row = C / N, Col = N + C % N;
            TStep Step = Base(1, TRule::OnlyValue);
            const TDomain Others = FullDomain(N) & static_cast<TDomain>(~Bit(V));
            if ((PlacedIn(Row) | PlacedIn(Col)) == Others) {
                Step.Text = Say(TPhrase::OnlyValueByLines, {CellName(C), Num(V), LineName(Row), LineName(Col)});
                Step.LineCells = LineSpots(Row);
                for (const TSpot& P : LineSpots(Col))
                    if (!(P == SpotOf(C))) Step.LineCells.push_back(P);
            } else {
                Step.Text = Say(TPhrase::OnlyValueLeft, {CellName(C), Num(V)});
            }
            Decide(Step, C, V);
            return Step;
        }
        return std::nullopt;
    }

    std::optional<TStep> LastPlace() {
        for (int Line = 0; Line < 2 * N; ++Line) {
            const TDomain Placed = PlacedIn(Line);
            for (int V = 1; V <= N; ++V) {
                if (Placed & Bit(V)) continue;
                int Place = -1, Places = 0;
                for (int K = 0; K < N; ++K) {
                    const int C = LineCell(N, Line, K);
                    if (Open(C) && (At(C) & Bit(V))) Place = C, ++Places;
                }
                if (Places != 1) continue;
                TStep Step = Base(1, TRule::LastPlace);
                Step.Text = Say(TPhrase::LastPlaceInLine, {Num(V), LineName(Line), CellName(Place)});
                Step.LineCells = LineSpots(Line);
                Decide(Step, Place, V);
                return Step;
            }
        }
        return std::nullopt;
    }

    void CageFillings(std::optional<TStep>& Single, std::optional<TStep>& Narrowing) {
        for (size_t K = 0; K < S.Cages.size() && !Single; ++K) {
            const TCageShape& Cage = S.Cages[K];
            const TCageMemo& Memo_ = MemoOf(K);
            if (!Memo_.Any) continue;  // a contradiction; the board was checked against the solution
            TFit Now;
            Now.Any = true;
            std::copy(Memo_.Support.begin(), Memo_.Support.end(), Now.Support);
            std::vector<size_t> Narrowed;
            int Decided = -1;
            for (size_t J = 0; J < Cage.Cells.size(); ++J) {
                const int C = Cage.Cells[J];
                if (!Open(C) || Now.Support[J] == At(C)) continue;
                Narrowed.push_back(J);
                if (Decided < 0 && PopCount(Now.Support[J]) == 1) Decided = static_cast<int>(J);
            }
            if (Narrowed.empty()) continue;
            if (Decided >= 0)
                Single = CageStep(K, Now, {static_cast<size_t>(Decided)}, true);
            else if (!Narrowing)
                Narrowing = CageStep(K, Now, Narrowed, false);
        }
    }

    // Says why the cage's fillings leave its cells what they do: the cage alone, one line
    // it lies in, or everything around it, whichever is the least that tells it.
    TStep CageStep(size_t K, const TFit& Now, const std::vector<size_t>& Targets, bool Decides) {
        const TCageShape& Cage = S.Cages[K];
        TStep Step = Base(1, TRule::CageFillings);
        Step.CageCells = CageSpots(K);
        std::string Effect;
        if (Decides) {
            const int C = Cage.Cells[Targets[0]];
            const int V = LowestValue(Now.Support[Targets[0]]);
            Effect = Say(TPhrase::IsValues, {CellName(C), Num(V)});
            Decide(Step, C, V);
        } else {
            // Cells left the same values are named together.
            std::map<TDomain, std::vector<int>> Groups;
            std::vector<TDomain> Order;
            for (size_t J : Targets) {
                const int C = Cage.Cells[J];
                if (!Groups.count(Now.Support[J])) Order.push_back(Now.Support[J]);
                Groups[Now.Support[J]].push_back(C);
                Step.TargetCells.push_back(SpotOf(C));
                Step.Notes.push_back({SpotOf(C), DomainToNotes(At(C) & static_cast<TDomain>(~Now.Support[J])),
                                      DomainToNotes(Now.Support[J])});
            }
            std::vector<std::string> Clauses;
            for (TDomain Left : Order) {
                const std::vector<int>& List = Groups[Left];
                Clauses.push_back(Say(List.size() == 1 ? TPhrase::IsValues : TPhrase::AreValues,
                                      {Cells(List), Values(Left, TPhrase::ListOr)}));
            }
            Effect = JoinList(Clauses, TPhrase::ListAnd);
        }
        auto Tells = [&](const TFit& Weaker) {
            for (size_t J : Targets)
                if (Weaker.Support[J] != Now.Support[J]) return false;
            return true;
        };
        std::vector<TDomain> Domains(W.D.size());
        auto Around = [&](int Line) {
            for (int C : Cage.Cells) {
                TDomain X = At(C);
                if (Open(C)) {
                    X = FullDomain(N);
                    if (Line >= 0 && (C / N == Line || N + C % N == Line)) X &= static_cast<TDomain>(~PlacedIn(Line));
                }
                Domains[static_cast<size_t>(C)] = X;
            }
            return Fit(Cage, Domains.data(), true);
        };
        bool One = false;
        const TFit Alone = Around(-1);
        if (Tells(Alone)) {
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
        const TFit Everything = Fit(Cage, W.D.data(), true);
        if (Everything.ManySets)
            Step.Text = Say(TPhrase::CageFitsAroundMany, {CageName(K), Effect});
        else
            Step.Text = Say(TPhrase::CageFitsAround, {CageName(K), SetsText(Cage, Everything.Sets, One), Effect});
        return Step;
    }

    // ---- level 2
    std::optional<TStep> CageLine() {
        for (size_t K = 0; K < S.Cages.size(); ++K) {
            const TCageShape& Cage = S.Cages[K];
            if (Cage.WideSlots.empty()) continue;
            TCageMemo& M = MemoOf(K);
            if (!M.Any) continue;
            if (!M.HasMust) {
                M.Must.assign(Cage.WideSlots.size(), FullDomain(N));
                zkgen::ForEachFilling(Cage, W.D.data(), [&](const TDomain* Filling) {
                    if (!Clock.Spend()) throw TOutOfTime{};
                    TDomain Left = 0;
                    for (size_t Q = 0; Q < Cage.WideSlots.size(); ++Q) {
                        TDomain Here = 0;
                        for (size_t J : Cage.WideSlots[Q].second) Here |= Filling[J];
                        Left |= M.Must[Q] &= Here;
                    }
                    return Left != 0;
                });
                M.HasMust = true;
            }
            const std::vector<TDomain>& Must = M.Must;
            for (size_t Q = 0; Q < Cage.WideSlots.size(); ++Q) {
                if (!Must[Q]) continue;
                const size_t Slot = Cage.WideSlots[Q].first;
                TStep Step = Base(2, TRule::CageLine);
                TDomain Gone = 0;
                for (int C : Cage.Outside[Slot]) {
                    const TDomain Hit = Open(C) ? At(C) & Must[Q] : 0;
                    if (!Hit) continue;
                    Gone |= Hit;
                    Step.TargetCells.push_back(SpotOf(C));
                    Step.Notes.push_back(
                        {SpotOf(C), DomainToNotes(Hit), DomainToNotes(At(C) & static_cast<TDomain>(~Hit))});
                }
                if (!Gone) continue;
                const int Line = Cage.SlotLine[Slot];
                Step.CageCells = CageSpots(K);
                Step.LineCells = LineSpots(Line);
                Step.Text = Say(TPhrase::CageBindsLine, {CageName(K), Values(Gone, TPhrase::ListAnd), LineName(Line),
                                                         Values(Gone, TPhrase::ListOr)});
                return Step;
            }
        }
        return std::nullopt;
    }

    // ---- level 3: the smallest subset first, naked before hidden.
    struct TLineTable {
        std::vector<int> Open;       // open cells of the line
        TDomain Union[1 << 9] = {};  // the values of each subset of them
        uint32_t Places[10] = {};    // the open cells each value can go to
        TDomain Values = 0;
    };
    std::optional<TStep> Subsets() {
        std::vector<TLineTable> Tables(static_cast<size_t>(2 * N));
        for (int Line = 0; Line < 2 * N; ++Line) {
            TLineTable& T = Tables[static_cast<size_t>(Line)];
            for (int K = 0; K < N; ++K) {
                const int C = LineCell(N, Line, K);
                if (Open(C) && PopCount(At(C)) > 1) T.Open.push_back(C);
            }
            const uint32_t M = static_cast<uint32_t>(T.Open.size());
            for (uint32_t Pick = 1; Pick < (1u << M); ++Pick)
                T.Union[Pick] = T.Union[Pick & (Pick - 1)] | At(T.Open[static_cast<size_t>(__builtin_ctz(Pick))]);
            T.Values = M ? T.Union[(1u << M) - 1] : 0;
            for (uint32_t I = 0; I < M; ++I)
                for (int V = 1; V <= N; ++V)
                    if (At(T.Open[I]) & Bit(V)) T.Places[V] |= 1u << I;
        }
        for (int Size = 2; Size <= N / 2; ++Size)
            for (int Hidden = 0; Hidden < 2; ++Hidden)
                for (int Line = 0; Line < 2 * N; ++Line)
                    if (auto Step = Subset(Tables[static_cast<size_t>(Line)], Line, Size, Hidden != 0)) return Step;
        return std::nullopt;
    }

    std::optional<TStep> Subset(const TLineTable& T, int Line, int Size, bool Hidden) {
        const int M = static_cast<int>(T.Open.size());
        // As the grader: with three open cells or fewer the singles say it all, and a subset
        // leaves at least two cells outside it.
        if (M < 4 || Size > M - 2) return std::nullopt;
        const uint32_t All = (1u << M) - 1;
        auto CellsOf = [&](uint32_t Pick) {
            std::vector<int> Out;
            for (int I = 0; I < M; ++I)
                if (Pick & (1u << I)) Out.push_back(T.Open[static_cast<size_t>(I)]);
            return Out;
        };
        if (!Hidden) {
            for (uint32_t Pick = 1; Pick < All; ++Pick) {
                if (PopCount(static_cast<TDomain>(Pick)) != Size || PopCount(T.Union[Pick]) != Size) continue;
                const TDomain Union = T.Union[Pick];
                if (!(T.Union[All & ~Pick] & Union)) continue;
                TStep Step = Base(3, TRule::NakedSubset);
                for (int C : CellsOf(All & ~Pick)) {
                    const TDomain Hit = At(C) & Union;
                    if (!Hit) continue;
                    Step.TargetCells.push_back(SpotOf(C));
                    Step.Notes.push_back(
                        {SpotOf(C), DomainToNotes(Hit), DomainToNotes(At(C) & static_cast<TDomain>(~Hit))});
                }
                const std::vector<int> In = CellsOf(Pick);
                Step.LineCells = LineSpots(Line);
                for (int C : In) Step.ReasonCells.push_back(SpotOf(C));
                Step.Text = Say(TPhrase::NakedSubset, {Cells(In), Values(Union, TPhrase::ListAnd), LineName(Line),
                                                       Values(T.Union[All & ~Pick] & Union, TPhrase::ListOr)});
                return Step;
            }
            return std::nullopt;
        }
        for (TDomain Pick = 2; Pick < (1u << 10); Pick = static_cast<TDomain>(Pick + 2)) {
            if ((Pick & T.Values) != Pick || PopCount(Pick) != Size) continue;
            uint32_t Where = 0;
            for (TDomain Rest = Pick; Rest; Rest &= static_cast<TDomain>(Rest - 1))
                Where |= T.Places[LowestValue(Rest)];
            if (PopCount(static_cast<TDomain>(Where)) != Size || !(T.Union[Where] & static_cast<TDomain>(~Pick)))
                continue;
            const std::vector<int> Places = CellsOf(Where);
            TStep Step = Base(3, TRule::HiddenSubset);
            for (int C : Places) {
                const TDomain Hit = At(C) & static_cast<TDomain>(~Pick);
                Step.TargetCells.push_back(SpotOf(C));
                if (Hit) Step.Notes.push_back({SpotOf(C), DomainToNotes(Hit), DomainToNotes(At(C) & Pick)});
            }
            Step.LineCells = LineSpots(Line);
            Step.Text =
                Say(TPhrase::HiddenSubset, {Values(Pick, TPhrase::ListAnd), Cells(Places), LineName(Line),
                                            Say(TPhrase::AreValues, {Cells(Places), Values(Pick, TPhrase::ListOr)})});
            return Step;
        }
        return std::nullopt;
    }

    static TStep Base(int32_t Level, TRule Rule) {
        TStep Step;
        Step.Kind = TStepKind::Deduction;
        Step.Level = Level;
        Step.Rule = Rule;
        return Step;
    }
    void Decide(TStep& Step, int Cell, int Value) const {
        Step.TargetCells.push_back(SpotOf(Cell));
        Step.SetsValue = true;
        Step.Cell = SpotOf(Cell);
        Step.Value = Value;
    }

    const zkgen::TPuzzleShape& S;
    TWork& W;
    int N;
    TWorkBudget& Clock;
    std::vector<TCageMemo>& Memo;
};

// Follows an assumption with the fillings and singles alone, as the grader's trial does,
// and names the first contradiction it meets, with the cells that show it.
struct TContradiction {
    std::string Text;
    std::vector<TSpot> CageCells, LineCells, Cells;
};

// Only the cages whose cells changed are read again: the board the assumption starts from
// has every cage's fillings taken into account already, but for the assumed cell.
std::optional<TContradiction> FollowAssumption(TSearch& Names, const zkgen::TPuzzleShape& S, std::vector<TDomain> D,
                                               int Assumed, TWorkBudget& Clock) {
    const int N = S.N;
    TContradiction Out;
    std::vector<char> Dirty(S.Cages.size(), 0);
    Dirty[static_cast<size_t>(S.CellCage[static_cast<size_t>(Assumed)])] = 1;
    auto Touch = [&](int C) { Dirty[static_cast<size_t>(S.CellCage[static_cast<size_t>(C)])] = 1; };
    auto NoValue = [&](int C) {
        Out.Text = Say(TPhrase::NoValueLeft, {Names.CellName(C)});
        Out.Cells = {Names.SpotOf(C)};
        return Out;
    };
    for (bool Changed = true; Changed;) {
        Changed = false;
        for (size_t K = 0; K < S.Cages.size(); ++K) {
            if (!Dirty[K]) continue;
            Dirty[K] = 0;
            const TCageShape& Cage = S.Cages[K];
            const auto Fit = Names.Fit(Cage, D.data(), false);
            if (!Fit.Any) {
                Out.Text = Say(TPhrase::NoFillingLeft, {Names.CageName(K)});
                Out.CageCells = Names.CageSpots(K);
                return Out;
            }
            for (size_t J = 0; J < Cage.Cells.size(); ++J) {
                TDomain& X = D[static_cast<size_t>(Cage.Cells[J])];
                if ((X & Fit.Support[J]) != X) X &= Fit.Support[J], Changed = true, Touch(Cage.Cells[J]);
            }
        }
        for (int C = 0; C < N * N; ++C) {
            const TDomain X = D[static_cast<size_t>(C)];
            if (PopCount(X) != 1) continue;
            for (int K = 0; K < N; ++K)
                for (int Peer : {(C / N) * N + K, K * N + C % N}) {
                    TDomain& P = D[static_cast<size_t>(Peer)];
                    if (Peer == C || !(P & X)) continue;
                    P &= static_cast<TDomain>(~X);
                    Changed = true;
                    Touch(Peer);
                    if (!P) return NoValue(Peer);
                }
        }
        for (int Line = 0; Line < 2 * N; ++Line) {
            if (!Clock.Spend()) throw TOutOfTime{};
            TDomain Once = 0, Twice = 0;
            for (int K = 0; K < N; ++K) {
                const TDomain X = D[static_cast<size_t>(LineCell(N, Line, K))];
                Twice |= Once & X;
                Once |= X;
            }
            const TDomain Missing = FullDomain(N) & static_cast<TDomain>(~Once);
            if (Missing) {
                Out.Text = Say(TPhrase::NoPlaceInLine, {Num(LowestValue(Missing)), Names.LineName(Line)});
                Out.LineCells = Names.LineSpots(Line);
                return Out;
            }
            for (int K = 0; K < N; ++K) {
                const int C = LineCell(N, Line, K);
                TDomain& X = D[static_cast<size_t>(C)];
                const TDomain Only = X & static_cast<TDomain>(~Twice);
                if (!Only || PopCount(X) == 1) continue;
                if (PopCount(Only) > 1) {
                    const int A = LowestValue(Only);
                    const int B = LowestValue(static_cast<TDomain>(Only & (Only - 1)));
                    Out.Text = Say(TPhrase::CellNeedsTwo, {Names.CellName(C), Num(A), Num(B), Names.LineName(Line)});
                    Out.Cells = {Names.SpotOf(C)};
                    Out.LineCells = Names.LineSpots(Line);
                    return Out;
                }
                X = Only;
                Changed = true;
                Touch(C);
            }
        }
    }
    return std::nullopt;
}

// Level 4: assume a value and follow it with the fillings and singles, as the grader does.
// Cells with the fewest candidates are tried first, as a person tries them. A look over
// every assumption keeps all that failed: with fewer candidates they still fail, so the
// next steps of trial and error try those again first.
TStep TrialStep(zkgen::TPuzzleShape& Shape, const TBoardArray& Solution, const TWork& W, TSearch& Search,
                TWorkBudget& Clock, std::vector<std::pair<int, int>>& Failing) {
    const int N = W.N;
    Shape.Start = W.D;
    zkgen::THumanSolver Root(Shape);
    Root.Solve(zkgen::tqCageFillings);
    auto Outcome = [&](int C, int V) {
        if (!Clock.LookAtClock()) throw TOutOfTime{};
        zkgen::THumanSolver Assumed(Root, C, Bit(V));
        return Assumed.Solve(zkgen::tqCageFillings);
    };
    auto Explain = [&](int C, int V) {
        const TDomain Here = W.D[static_cast<size_t>(C)];
        std::vector<TDomain> D = W.D;
        D[static_cast<size_t>(C)] = Bit(V);
        const auto Why = FollowAssumption(Search, Shape, D, C, Clock);
        TStep Step = TSearch::Base(4, TRule::Trial);
        Step.ReasonCells.push_back(Search.SpotOf(C));
        if (Why) {
            Step.CageCells = Why->CageCells;
            Step.LineCells = Why->LineCells;
            Step.ReasonCells.insert(Step.ReasonCells.end(), Why->Cells.begin(), Why->Cells.end());
        }
        Step.TargetCells.push_back(Search.SpotOf(C));
        Step.Notes.push_back(
            {Search.SpotOf(C), DomainToNotes(Bit(V)), DomainToNotes(Here & static_cast<TDomain>(~Bit(V)))});
        Step.Text =
            Say(TPhrase::TrialFails, {Search.CellName(C), Num(V), Why ? Why->Text : Say(TPhrase::SomeContradiction),
                                      Say(TPhrase::IsNot, {Search.CellName(C), Num(V)})});
        return Step;
    };
    auto Open = [&](int C) { return !W.Placed[static_cast<size_t>(C)] && PopCount(W.D[static_cast<size_t>(C)]) > 1; };
    for (const auto& [C, V] : Failing)
        if (Open(C) && (W.D[static_cast<size_t>(C)] & Bit(V)) && Outcome(C, V) == 0) return Explain(C, V);
    Failing.clear();

    std::vector<int> Cells;
    for (int C = 0; C < N * N; ++C)
        if (Open(C)) Cells.push_back(C);
    std::stable_sort(Cells.begin(), Cells.end(), [&](int A, int B) {
        return PopCount(W.D[static_cast<size_t>(A)]) < PopCount(W.D[static_cast<size_t>(B)]);
    });
    int SolvesCell = -1, SolvesValue = 0;
    for (int C : Cells)
        for (int V = 1; V <= N; ++V) {
            if (!(W.D[static_cast<size_t>(C)] & Bit(V))) continue;
            const int32_t Result = Outcome(C, V);
            if (Result == 0) Failing.emplace_back(C, V);
            if (Result == zkgen::tqCageFillings && SolvesCell < 0) SolvesCell = C, SolvesValue = V;
        }
    if (!Failing.empty()) return Explain(Failing.front().first, Failing.front().second);
    TStep Step;
    int Cell = SolvesCell, Value = SolvesValue;
    if (Cell >= 0) {
        Step = TSearch::Base(4, TRule::Trial);
        Step.Text = Say(TPhrase::TrialSolves, {Search.CellName(Cell), Num(Value)});
    } else {
        // No assumption fails at once: the guess a person finally makes, in the cell with
        // the fewest candidates, and the value that leads on.
        Cell = Cells.front();
        Value = BoardAt(Solution, Cell % N, Cell / N);
        Step = TSearch::Base(4, TRule::Guess);
        Step.Text = Say(TPhrase::TrialGuess, {Search.CellName(Cell), Num(Value)});
    }
    Search.Decide(Step, Cell, Value);
    return Step;
}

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
    return std::string();
}

TBoardState ApplyStep(const TBoardState& Board, const TStep& Step) {
    TBoardState Out = Board;
    if (Step.SetsValue && static_cast<size_t>(Step.Cell.Col) < Out.Values.size() &&
        static_cast<size_t>(Step.Cell.Row) < Out.Values[static_cast<size_t>(Step.Cell.Col)].size())
        BoardAt(Out.Values, Step.Cell.Col, Step.Cell.Row) = static_cast<uint8_t>(Step.Value);
    const size_t N = Out.Values.size();
    for (const TNoteChange& Change : Step.Notes) {
        if (Out.Notes.size() != N * N) Out.Notes.assign(N * N, 0);
        const size_t At = static_cast<size_t>(Change.Cell.Row) * N + static_cast<size_t>(Change.Cell.Col);
        if (At < Out.Notes.size()) Out.Notes[At] = Change.Kept;
    }
    return Out;
}

struct TExplainer::TMemo {
    std::vector<TCageMemo> Cages;
    std::vector<std::pair<int, int>> Failing;  // assumptions (cell, value) that failed
};

namespace {

// With a bound on the count, listing the cages' fillings is bounded too, unless a caller
// bounds the work already: a product cage of a dozen cells and more can wrap past 2^32,
// where its fillings cannot be cut short, and a case of one would hold the window. A
// generated 9 x 9 puzzle lists its cages in well under a million steps.
constexpr int64_t ListingBudget = 20'000'000;

zkgen::TPuzzleShape ListedShape(int32_t N, const std::vector<TCagerec>& Cages, int64_t NodeBudget, bool& Over) {
    TWorkBudget& Meter = zkgen::WorkMeter();
    const TWorkBudget Outer = Meter;
    const bool Bound = NodeBudget > 0 && Outer.Limit() <= 0;
    if (Bound) Meter = TWorkBudget(ListingBudget);
    zkgen::TPuzzleShape Shape = zkgen::BuildShape(N, Cages);
    Over = Bound && Meter.Over();
    if (Bound) Meter = Outer;
    return Shape;
}

}  // namespace

TExplainer::TExplainer(int32_t Size, const std::vector<TCagerec>& ACages, int64_t NodeBudget)
    : N(Size), Cages(ACages), Memo(std::make_unique<TMemo>()) {
    bool ListingOver = false;
    Shape = std::make_unique<zkgen::TPuzzleShape>(ListedShape(Size, ACages, NodeBudget, ListingOver));
    Memo->Cages.resize(Shape->Cages.size());
    std::vector<std::vector<int>> Kept;
    const int64_t Count =
        ListingOver ? -1 : Shape->Valid && N >= 1 ? zkgen::CountShape(*Shape, 2, 1, &Kept, NodeBudget) : 0;
    if (Count < 0) {
        Verdict = TStepKind::TooHard;
    } else if (Count == 0) {
        Verdict = TStepKind::NoSolution;
    } else if (Count > 1) {
        Verdict = TStepKind::SeveralSolutions;
    } else {
        FSolution = EmptyBoard(N);
        for (int C = 0; C < N * N; ++C)
            BoardAt(FSolution, C % N, C / N) = static_cast<uint8_t>(Kept.front()[static_cast<size_t>(C)]);
    }
}

TExplainer::~TExplainer() = default;

TBoardState TExplainer::EmptyState() const { return {EmptyBoard(N), {}}; }

TStep TExplainer::Next(const TBoardState& Board, std::optional<TTime> Until, std::optional<TSpot> Focus) const {
    TStep Step;
    if (FSolution.empty()) {
        Step.Kind = Verdict;
        Step.Text = Say(Verdict == TStepKind::SeveralSolutions ? TPhrase::SeveralSolutions
                        : Verdict == TStepKind::TooHard        ? TPhrase::TooHardToCount
                                                               : TPhrase::NoSolution);
        return Step;
    }
    TWork W;
    W.N = N;
    const size_t Cells = static_cast<size_t>(N * N);
    W.D.assign(Cells, FullDomain(N));
    W.Placed.assign(Cells, 0);
    std::vector<int> Value(Cells, 0);
    for (int C = 0; C < N * N; ++C) {
        const size_t Col = static_cast<size_t>(C % N), Row = static_cast<size_t>(C / N);
        if (Col < Board.Values.size() && Row < Board.Values[Col].size())
            Value[static_cast<size_t>(C)] = Board.Values[Col][Row];
    }
    TWorkBudget Clock = Until ? TWorkBudget::Until(*Until) : TWorkBudget();
    TSearch Search(*Shape, W, Clock, Memo->Cages);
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
    for (size_t K = 0; K < Shape->Cages.size(); ++K) {
        const TCageShape& Cage = Shape->Cages[K];
        std::vector<int> Held;
        int FirstWrong = -1;
        for (int C : Cage.Cells) {
            if (Value[static_cast<size_t>(C)]) Held.push_back(Value[static_cast<size_t>(C)]);
            if (!Right(C) && (FirstWrong < 0 || C < FirstWrong)) FirstWrong = C;
        }
        if (Held.size() != Cage.Cells.size() || zkrules::ValuesMeetCage(Cage.Op, Cage.Target, Held) || FirstWrong < 0) continue;
        if (CageWrong < 0 || FirstWrong < CageWrong) CageWrong = FirstWrong, WrongCage = K;
    }
    if (CageWrong >= 0) {
        Wrong(CageWrong, TPhrase::CageMissesTarget,
              {Search.CellName(CageWrong), Search.CageName(WrongCage), Num(Value[static_cast<size_t>(CageWrong)])});
        Step.CageCells = Search.CageSpots(WrongCage);
        return Step;
    }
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
        const TNotes Notes = U < Board.Notes.size() ? Board.Notes[U] : TNotes{0};
        const TDomain Noted = NotesToDomain(Notes) & FullDomain(N);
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
    if (Full) {
        Step.Kind = TStepKind::Solved;
        Step.Text = Say(TPhrase::Solved);
        return Step;
    }
    for (int C = 0; C < N * N; ++C)
        if (W.Placed[static_cast<size_t>(C)])
            for (int K = 0; K < N; ++K)
                for (int Peer : {(C / N) * N + K, K * N + C % N})
                    if (Peer != C && !W.Placed[static_cast<size_t>(Peer)])
                        W.D[static_cast<size_t>(Peer)] &= static_cast<TDomain>(~W.D[static_cast<size_t>(C)]);

    try {
        if (!Clock.LookAtClock()) throw TOutOfTime{};
        if (auto Found = Search.Find()) return *Found;
        return TrialStep(*Shape, FSolution, W, Search, Clock, Memo->Failing);
    } catch (const TOutOfTime&) {
        int Cell = -1;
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
