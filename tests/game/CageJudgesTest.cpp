// Five parts of the program judge a cage's values: the checker, the error marks, the
// explainer, the solver's candidate lists and the counter's fillings. Put any two values
// into a two-cell cage of a generated puzzle, and they all give the same verdict.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "explain/Explainer.h"
#include "game/ErrorMarks.h"
#include "generator/CageFillings.h"
#include "generator/Generator.h"
#include "support/TestSupport.h"

namespace {

using TPair = std::pair<int, int>;

std::set<TPair> CandidatePairs(TForm1& F, size_t K) {
    TCagerec Cage = F.Cages[K];
    F.BuildCandidates(Cage);
    std::set<TPair> Out;
    for (size_t I = 0; I < Cage.Cells[0].Candidates.size(); ++I)
        Out.insert({Cage.Cells[0].Candidates[I], Cage.Cells[1].Candidates[I]});
    return Out;
}

std::set<TPair> FillingPairs(const zkgen::TPuzzleShape& Shape, size_t K) {
    // Every cell starts with the full domain, so the fillings follow from the cage alone.
    const std::vector<zkgen::TDomain> Full(static_cast<size_t>(Shape.N * Shape.N), zkgen::FullDomain(Shape.N));
    std::set<TPair> Out;
    zkgen::ForEachFilling(Shape.Cages[K], Full.data(), [&](const zkgen::TDomain* Filling) {
        // The pair keeps the order of the cage's cells, as in CandidatePairs; without that the two
        // sets could not be compared.
        Out.insert({zkgen::LowestValue(Filling[0]), zkgen::LowestValue(Filling[1])});
        return true;
    });
    return Out;
}

TEST(CageJudges, GiveOneVerdictOnEveryPairOfValues) {
    // Gathers the operators of the cages actually tried, so the last check fails if the 24 puzzles
    // never gave one of the four.
    std::set<char> Operators;
    for (int32_t N : {4, 6}) {
        for (uint64_t Seed = 1; Seed <= 12; ++Seed) {
            TGeneratedPuzzle P;
            std::string Error;
            ASSERT_TRUE(GeneratePuzzle(N, 2, 6, Seed, P, Error)) << Error;
            SCOPED_TRACE(std::to_string(N) + "x" + std::to_string(N) + " seed " + std::to_string(Seed));
            TWindowFixture W;
            W.LoadText(CaseFileText(P));
            ASSERT_TRUE(W.Messages().empty());
            const zkexp::TExplainer Explainer(N, P.Cages);
            const zkgen::TPuzzleShape Shape = zkgen::BuildShape(N, P.Cages);
            ASSERT_TRUE(Shape.Valid);
            // One index K serves the generated cages, the window's, the shape's and the error
            // marks, so all of them have to keep the cages in the same order.
            for (size_t K = 0; K < P.Cages.size(); ++K) {
                const TCagerec& Cage = W.F().Cages[K];
                if (Cage.Cells.size() != 2) continue;
                Operators.insert(Cage.Op);
                const std::set<TPair> Candidates = CandidatePairs(W.F(), K);
                const std::set<TPair> Fillings = FillingPairs(Shape, K);
                EXPECT_EQ(Candidates, Fillings) << "cage " << K;
                for (int A = 1; A <= N; ++A)
                    for (int B = 1; B <= N; ++B) {
                        // An equal pair would break the line rule as well, and a complaint would
                        // no longer tell what the cage alone makes of it. On a 4 x 4 board 12
                        // ordered pairs remain.
                        if (A == B) continue;  // the two cells share a line
                        SCOPED_TRACE("cage " + std::to_string(K) + " holding " + std::to_string(A) + " and " +
                                     std::to_string(B));
                        const TCellrec &First = Cage.Cells[0], &Second = Cage.Cells[1];
                        W.Type(First.Col, First.Row, static_cast<char>('0' + A));
                        W.Type(Second.Col, Second.Row, static_cast<char>('0' + B));
                        // Drops anything said earlier, so that a message after the click belongs
                        // to the check of this pair.
                        W.Face.Clear();
                        W.F().CheckBtn.Click();
                        const bool Checked = !W.Messages().empty();

                        const TErrorMarks Marks = FindErrorMarks(ValuesOfGrid(W.F().BoardGrid, N), W.F().Cages);

                        zkexp::TBoardState Board = Explainer.EmptyState();
                        BoardAt(Board.Values, First.Col, First.Row) = static_cast<uint8_t>(A);
                        BoardAt(Board.Values, Second.Col, Second.Row) = static_cast<uint8_t>(B);
                        const zkexp::TStep Step = Explainer.Next(Board);
                        // A wrong value counts only when the step names cage cells, since the
                        // verdict wanted is the one on the cage.
                        const bool Explained = Step.Kind == zkexp::TStepKind::WrongValue && !Step.CageCells.empty();

                        const bool Listed = Candidates.count({A, B}) > 0;
                        EXPECT_EQ(Checked, !Listed) << (W.Messages().empty() ? "" : W.Messages()[0]);
                        EXPECT_EQ(Marks.WrongCage[K], !Listed);
                        EXPECT_EQ(Explained, !Listed) << Step.Text;
                        // The next pair would overwrite these, but values left after the last pair
                        // would still be on the board when the next cage is judged.
                        W.Type(First.Col, First.Row, ' ');
                        W.Type(Second.Col, Second.Row, ' ');
                    }
            }
        }
    }
    for (char Op : {'+', 'x', '-', '/'}) EXPECT_TRUE(Operators.count(Op)) << "no two-cell '" << Op << "' cage met";
}

}  // namespace
