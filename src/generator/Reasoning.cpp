#include "generator/Reasoning.h"

#include <algorithm>

#include "generator/HumanSolver.h"

namespace zkgen {

namespace {

TDomain Bit(int V) { return static_cast<TDomain>(1u << V); }

void Call(const std::function<void()>& F) {
    if (F) F();
}

struct TCageMemo {
    std::vector<TDomain> Key;  // the candidates of the cage's cells
    bool Any = false;
    std::vector<TDomain> Support;
    bool HasMust = false;
    std::vector<TDomain> Must;  // by wide slot
};

}  // namespace

TCageFit FitCage(const TCageShape& Cage, const TDomain* Domains, const TReasonClock& Clock,
                 const std::function<void(const TDomain*)>& Visit) {
    TCageFit Out;
    const size_t R = Cage.Cells.size();
    ForEachFilling(Cage, Domains, [&](const TDomain* Filling) {
        Call(Clock.Tick);
        Out.Any = true;
        for (size_t J = 0; J < R; ++J) Out.Support[J] |= Filling[J];
        if (Visit) Visit(Filling);
        return true;
    });
    return Out;
}

bool CageLineMust(const TCageShape& Cage, int N, const TDomain* Domains, TDomain* Must,
                  const std::function<void()>& Tick) {
    std::fill(Must, Must + Cage.WideSlots.size(), FullDomain(N));
    bool Any = false;
    ForEachFilling(Cage, Domains, [&](const TDomain* Filling) {
        Call(Tick);
        Any = true;
        TDomain Left = 0;
        for (size_t W = 0; W < Cage.WideSlots.size(); ++W) {
            TDomain Here = 0;
            for (size_t J : Cage.WideSlots[W].second) Here |= Filling[J];
            Left |= Must[W] &= Here;
        }
        // Once nothing is bound to any line, no further filling changes that.
        return Left != 0;
    });
    return Any;
}

struct TReasoner::TMemo {
    std::vector<TCageMemo> Cages;
    std::vector<std::pair<int, int>> Failing;  // assumptions (cell, value) that failed
};

namespace {

// One look for the next step: the state, and what the reasoner remembers between looks.
class TLook {
public:
    TLook(TPuzzleShape& AShape, const TReasonState& AState, const TReasonClock& AClock, std::vector<TCageMemo>& AMemo)
        : S(AShape), W(AState), N(AState.N), Clock(AClock), Memo(AMemo) {}

    bool Open(int Cell) const { return !W.Placed[static_cast<size_t>(Cell)]; }
    TDomain At(int Cell) const { return W.D[static_cast<size_t>(Cell)]; }
    TDomain PlacedIn(int Line) const { return W.PlacedIn(Line); }

    // The memo of cage K, emptied when its cells' candidates changed.
    TCageMemo& MemoOf(size_t K) {
        TCageMemo& M = Memo[K];
        const TCageShape& Cage = S.Cages[K];
        bool Same = M.Key.size() == Cage.Cells.size();
        for (size_t J = 0; J < Cage.Cells.size() && Same; ++J) Same = M.Key[J] == At(Cage.Cells[J]);
        if (!Same) {
            // Fitted before the memo is touched: a look that runs out of time in the middle
            // must not leave a cage remembered as having no filling.
            const TCageFit Now = FitCage(Cage, W.D.data(), Clock);
            M = TCageMemo();
            for (int C : Cage.Cells) M.Key.push_back(At(C));
            M.Any = Now.Any;
            M.Support.assign(Now.Support, Now.Support + Cage.Cells.size());
        }
        return M;
    }

    std::optional<TDeduction> Find() {
        if (auto Step = OnlyValue()) return Step;
        std::optional<TDeduction> Single, Narrowing;
        CageFillings(Single, Narrowing);
        if (Single) return Single;
        if (auto Step = LastPlace()) return Step;
        if (Narrowing) return Narrowing;
        if (auto Step = CageLine()) return Step;
        return Subsets();
    }

    static TDeduction Base(int32_t Level, TDeductionRule Rule) {
        TDeduction Step;
        Step.Level = Level;
        Step.Rule = Rule;
        return Step;
    }
    void Narrow(TDeduction& Step, int Cell, TDomain Keep) const {
        Step.Narrowed.push_back(Cell);
        Step.Kept.push_back(Keep);
    }

    // ---- level 1
    std::optional<TDeduction> OnlyValue() {
        for (int C = 0; C < N * N; ++C) {
            if (!Open(C) || PopCount(At(C)) != 1) continue;
            const int V = LowestValue(At(C));
            TDeduction Step = Base(1, TDeductionRule::OnlyValue);
            const TDomain Others = FullDomain(N) & static_cast<TDomain>(~Bit(V));
            Step.ByLines = (PlacedIn(C / N) | PlacedIn(N + C % N)) == Others;
            Step.Cell = C, Step.Value = V;
            return Step;
        }
        return std::nullopt;
    }

    std::optional<TDeduction> LastPlace() {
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
                TDeduction Step = Base(1, TDeductionRule::LastPlace);
                Step.Line = Line;
                Step.Cell = Place, Step.Value = V;
                return Step;
            }
        }
        return std::nullopt;
    }

    void CageFillings(std::optional<TDeduction>& Single, std::optional<TDeduction>& Narrowing) {
        for (size_t K = 0; K < S.Cages.size() && !Single; ++K) {
            const TCageShape& Cage = S.Cages[K];
            const TCageMemo& M = MemoOf(K);
            if (!M.Any) continue;  // a contradiction; the board was checked against the solution
            std::vector<size_t> Narrowed;
            int Decided = -1;
            for (size_t J = 0; J < Cage.Cells.size(); ++J) {
                const int C = Cage.Cells[J];
                if (!Open(C) || M.Support[J] == At(C)) continue;
                Narrowed.push_back(J);
                if (Decided < 0 && PopCount(M.Support[J]) == 1) Decided = static_cast<int>(J);
            }
            if (Narrowed.empty()) continue;
            if (Decided >= 0)
                Single = CageStep(K, M.Support, {static_cast<size_t>(Decided)}, true);
            else if (!Narrowing)
                Narrowing = CageStep(K, M.Support, Narrowed, false);
        }
    }

    TDeduction CageStep(size_t K, const std::vector<TDomain>& Support, const std::vector<size_t>& Targets,
                        bool Decides) const {
        const TCageShape& Cage = S.Cages[K];
        TDeduction Step = Base(1, TDeductionRule::CageFillings);
        Step.Cage = static_cast<int>(K);
        Step.CageTargets = Targets;
        if (Decides) {
            Step.Cell = Cage.Cells[Targets[0]];
            Step.Value = LowestValue(Support[Targets[0]]);
        } else {
            for (size_t J : Targets) Narrow(Step, Cage.Cells[J], Support[J]);
        }
        return Step;
    }

    // ---- level 2
    std::optional<TDeduction> CageLine() {
        for (size_t K = 0; K < S.Cages.size(); ++K) {
            const TCageShape& Cage = S.Cages[K];
            if (Cage.WideSlots.empty()) continue;
            TCageMemo& M = MemoOf(K);
            if (!M.Any) continue;
            if (!M.HasMust) {
                M.Must.assign(Cage.WideSlots.size(), 0);
                CageLineMust(Cage, N, W.D.data(), M.Must.data(), Clock.Tick);
                M.HasMust = true;
            }
            for (size_t Q = 0; Q < Cage.WideSlots.size(); ++Q) {
                if (!M.Must[Q]) continue;
                const size_t Slot = Cage.WideSlots[Q].first;
                TDeduction Step = Base(2, TDeductionRule::CageLine);
                TDomain Gone = 0;
                for (int C : Cage.Outside[Slot]) {
                    const TDomain Hit = Open(C) ? At(C) & M.Must[Q] : 0;
                    if (!Hit) continue;
                    Gone |= Hit;
                    Narrow(Step, C, At(C) & static_cast<TDomain>(~Hit));
                }
                if (!Gone) continue;
                Step.Cage = static_cast<int>(K);
                Step.Line = Cage.SlotLine[Slot];
                Step.Values = Gone;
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
    std::optional<TDeduction> Subsets() {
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

    std::optional<TDeduction> Subset(const TLineTable& T, int Line, int Size, bool Hidden) const {
        const int M = static_cast<int>(T.Open.size());
        // As the batch form: with three open cells or fewer the singles say it all, and a
        // subset leaves at least two cells outside it.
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
                TDeduction Step = Base(3, TDeductionRule::NakedSubset);
                for (int C : CellsOf(All & ~Pick)) {
                    const TDomain Hit = At(C) & Union;
                    if (Hit) Narrow(Step, C, At(C) & static_cast<TDomain>(~Hit));
                }
                Step.Subset = CellsOf(Pick);
                Step.Line = Line;
                Step.Values = Union;
                Step.Taken = T.Union[All & ~Pick] & Union;
                return Step;
            }
            return std::nullopt;
        }
        for (TDomain Pick = 2; Pick < (1u << 10); Pick = static_cast<TDomain>(Pick + 2)) {
            if ((Pick & T.Values) != Pick || PopCount(Pick) != Size) continue;
            uint32_t Where = 0;
            for (TDomain Rest = Pick; Rest; Rest &= static_cast<TDomain>(Rest - 1)) Where |= T.Places[LowestValue(Rest)];
            if (PopCount(static_cast<TDomain>(Where)) != Size || !(T.Union[Where] & static_cast<TDomain>(~Pick)))
                continue;
            TDeduction Step = Base(3, TDeductionRule::HiddenSubset);
            Step.Subset = CellsOf(Where);
            for (int C : Step.Subset)
                if (At(C) & static_cast<TDomain>(~Pick)) Narrow(Step, C, At(C) & Pick);
            Step.Line = Line;
            Step.Values = Pick;
            return Step;
        }
        return std::nullopt;
    }

    TPuzzleShape& S;
    const TReasonState& W;
    int N;
    const TReasonClock& Clock;
    std::vector<TCageMemo>& Memo;
};

// Follows an assumption with the fillings and singles alone, as a trial's outcome does, and
// names the first contradiction it meets. Only the cages whose cells changed are read
// again: the state the assumption starts from has every cage's fillings taken into account
// already, but for the assumed cell.
TContradiction FollowAssumption(const TPuzzleShape& S, std::vector<TDomain> D, int Assumed,
                                const TReasonClock& Clock) {
    const int N = S.N;
    TContradiction Out;
    std::vector<char> Dirty(S.Cages.size(), 0);
    Dirty[static_cast<size_t>(S.CellCage[static_cast<size_t>(Assumed)])] = 1;
    auto Touch = [&](int C) { Dirty[static_cast<size_t>(S.CellCage[static_cast<size_t>(C)])] = 1; };
    for (bool Changed = true; Changed;) {
        Changed = false;
        for (size_t K = 0; K < S.Cages.size(); ++K) {
            if (!Dirty[K]) continue;
            Dirty[K] = 0;
            const TCageShape& Cage = S.Cages[K];
            const TCageFit Fit = FitCage(Cage, D.data(), Clock);
            if (!Fit.Any) {
                Out.Kind = TContradiction::NoFillingLeft;
                Out.Cage = static_cast<int>(K);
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
                    if (!P) {
                        Out.Kind = TContradiction::NoValueLeft;
                        Out.Cell = Peer;
                        return Out;
                    }
                }
        }
        for (int Line = 0; Line < 2 * N; ++Line) {
            Call(Clock.Tick);
            TDomain Once = 0, Twice = 0;
            for (int K = 0; K < N; ++K) {
                const TDomain X = D[static_cast<size_t>(LineCell(N, Line, K))];
                Twice |= Once & X;
                Once |= X;
            }
            const TDomain Missing = FullDomain(N) & static_cast<TDomain>(~Once);
            if (Missing) {
                Out.Kind = TContradiction::NoPlaceInLine;
                Out.ValueA = LowestValue(Missing);
                Out.Line = Line;
                return Out;
            }
            for (int K = 0; K < N; ++K) {
                const int C = LineCell(N, Line, K);
                TDomain& X = D[static_cast<size_t>(C)];
                const TDomain Only = X & static_cast<TDomain>(~Twice);
                if (!Only || PopCount(X) == 1) continue;
                if (PopCount(Only) > 1) {
                    Out.Kind = TContradiction::CellNeedsTwo;
                    Out.Cell = C;
                    Out.ValueA = LowestValue(Only);
                    Out.ValueB = LowestValue(static_cast<TDomain>(Only & (Only - 1)));
                    Out.Line = Line;
                    return Out;
                }
                X = Only;
                Changed = true;
                Touch(C);
            }
        }
    }
    return Out;
}

// Level 4: assume a value and follow it with the fillings and singles. Cells with the
// fewest candidates are tried first, as a person tries them. A look over every assumption
// keeps all that failed: with fewer candidates they still fail, so the next steps of trial
// and error try those again first.
TDeduction TrialStep(TPuzzleShape& Shape, const std::vector<int>& Solution, const TReasonState& W,
                     const TReasonClock& Clock, std::vector<std::pair<int, int>>& Failing) {
    const int N = W.N;
    Shape.Start = W.D;
    THumanSolver Root(Shape);
    Root.Solve(tqCageFillings);
    auto Outcome = [&](int C, int V) {
        Call(Clock.Now);
        THumanSolver Assumed(Root, C, Bit(V));
        return Assumed.Solve(tqCageFillings);
    };
    auto Fails = [&](int C, int V) {
        std::vector<TDomain> D = W.D;
        D[static_cast<size_t>(C)] = Bit(V);
        TDeduction Step = TLook::Base(4, TDeductionRule::Trial);
        Step.AssumedCell = C, Step.AssumedValue = V;
        Step.Why = FollowAssumption(Shape, D, C, Clock);
        Step.Narrowed.push_back(C);
        Step.Kept.push_back(W.D[static_cast<size_t>(C)] & static_cast<TDomain>(~Bit(V)));
        return Step;
    };
    auto Open = [&](int C) { return !W.Placed[static_cast<size_t>(C)] && PopCount(W.D[static_cast<size_t>(C)]) > 1; };
    for (const auto& [C, V] : Failing)
        if (Open(C) && (W.D[static_cast<size_t>(C)] & Bit(V)) && Outcome(C, V) == 0) return Fails(C, V);
    Failing.clear();

    std::vector<int> Cells;
    for (int C = 0; C < N * N; ++C)
        if (Open(C)) Cells.push_back(C);
    std::stable_sort(Cells.begin(), Cells.end(), [&](int A, int B) {
        return PopCount(W.D[static_cast<size_t>(A)]) < PopCount(W.D[static_cast<size_t>(B)]);
    });
    // A state no step is left for (past a work budget, whose answer is thrown away) still
    // gets a cell to guess.
    if (Cells.empty())
        for (int C = 0; C < N * N && Cells.empty(); ++C)
            if (!W.Placed[static_cast<size_t>(C)]) Cells.push_back(C);
    int SolvesCell = -1, SolvesValue = 0;
    for (int C : Cells)
        for (int V = 1; V <= N; ++V) {
            if (!(W.D[static_cast<size_t>(C)] & Bit(V))) continue;
            const int32_t Result = Outcome(C, V);
            if (Result == 0) Failing.emplace_back(C, V);
            if (Result == tqCageFillings && SolvesCell < 0) SolvesCell = C, SolvesValue = V;
        }
    if (!Failing.empty()) return Fails(Failing.front().first, Failing.front().second);
    TDeduction Step;
    if (SolvesCell >= 0) {
        Step = TLook::Base(4, TDeductionRule::TrialSolves);
        Step.Cell = SolvesCell, Step.Value = SolvesValue;
    } else {
        // No assumption fails at once: the guess a person finally makes, in the cell with
        // the fewest candidates, and the value that leads on.
        Step = TLook::Base(4, TDeductionRule::Guess);
        Step.Cell = Cells.front();
        Step.Value = Solution[static_cast<size_t>(Step.Cell)];
    }
    return Step;
}

}  // namespace

TReasoner::TReasoner(TPuzzleShape Shape, std::vector<int> ASolution)
    : S(std::move(Shape)), Solution(std::move(ASolution)), Memo(std::make_unique<TMemo>()) {
    Memo->Cages.resize(S.Cages.size());
}

TReasoner::~TReasoner() = default;

std::optional<TDeduction> TReasoner::Next(const TReasonState& State, const TReasonClock& Clock) {
    if (std::all_of(State.Placed.begin(), State.Placed.end(), [](char P) { return P != 0; })) return std::nullopt;
    Call(Clock.Now);
    TLook Look(S, State, Clock, Memo->Cages);
    if (auto Found = Look.Find()) return Found;
    return TrialStep(S, Solution, State, Clock, Memo->Failing);
}

void TReasoner::Apply(TReasonState& State, const TDeduction& Step) {
    const int N = State.N;
    if (Step.Cell >= 0) {
        const size_t U = static_cast<size_t>(Step.Cell);
        State.Placed[U] = 1;
        State.D[U] = Bit(Step.Value);
        for (int K = 0; K < N; ++K)
            for (int Peer : {(Step.Cell / N) * N + K, K * N + Step.Cell % N})
                if (Peer != Step.Cell && !State.Placed[static_cast<size_t>(Peer)])
                    State.D[static_cast<size_t>(Peer)] &= static_cast<TDomain>(~State.D[U]);
    }
    for (size_t I = 0; I < Step.Narrowed.size(); ++I) State.D[static_cast<size_t>(Step.Narrowed[I])] = Step.Kept[I];
}

}  // namespace zkgen
