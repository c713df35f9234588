/*
 * Checks the solution counter against a slow count that shares none of its search, and against
 * puzzles whose answer is known. Random rounds draw a Latin square, cut it into labelled cages and
 * hand the same cages to both counters; one cage check serves the slow count and the verdict on
 * the solution reported. Boards here are indexed row first, while the counter's solution is
 * indexed column first, so comparisons swap the indices. Fixed cases then cover limits, time
 * budgets, very large cages and malformed input, and a last test goes below the counter to the
 * cage fillings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "generator/CageFillings.h"
#include "generator/SolutionCounter.h"
#include "support/TestSupport.h"

namespace {

using Board = std::vector<std::vector<int>>;  // [row][column]

TCagerec Cage(const std::vector<std::pair<int, int>>& ColRows, int32_t Target, char Op) {
    return MakeCage(ColRows, Op, Target);
}

// Reads the board at each cell of the cage, so all of them must be filled already. Minus and
// divide accept exactly two cells in either order, equals exactly one, and an unknown operator is
// never met.
bool Meets(const TCagerec& C, const Board& B) {
    std::vector<int> V;
    for (const auto& Cell : C.Cells) V.push_back(B[static_cast<size_t>(Cell.Row)][static_cast<size_t>(Cell.Col)]);
    long long Sum = 0, Product = 1;
    for (int X : V) Sum += X, Product *= X;
    switch (C.Op) {
        case '+':
            return Sum == C.Target;
        case 'x':
            return Product == C.Target;
        case '-':
            return V.size() == 2 && std::abs(V[0] - V[1]) == C.Target;
        case '/': {
            if (V.size() != 2) return false;
            const int Hi = std::max(V[0], V[1]), Lo = std::min(V[0], V[1]);
            // Multiplying back avoids a rounded quotient: 4 and 2 meet target 2 because 4 = 2 * 2,
            // while 3 and 2 do not meet target 1 because 3 is not 1 * 2.
            return Hi == C.Target * Lo;
        }
        case '=':
            return V.size() == 1 && V[0] == C.Target;
    }
    return false;
}

// Every Latin square of side N, filled row by row; a cage is checked once its last cell
// is filled. A cell outside the board or in no cage fails the puzzle outright.
int64_t BruteForce(int N, const std::vector<TCagerec>& Cages) {
    Board B(static_cast<size_t>(N), std::vector<int>(static_cast<size_t>(N), 0));
    std::vector<int> RowUsed(static_cast<size_t>(N)), ColUsed(static_cast<size_t>(N));
    // Cells are numbered Row * N + Col, the order in which they are filled, and a cage is filed
    // under its highest number. On a side of 4, a cage of column 0, rows 1 and 2 has cells 4 and 8
    // and is checked at 8. The pointers refer into Cages, which must stay unchanged during the
    // count.
    std::vector<std::vector<const TCagerec*>> EndsAt(static_cast<size_t>(N * N));
    std::vector<int> Covered(static_cast<size_t>(N * N));
    for (const auto& C : Cages) {
        int Last = -1;
        for (const auto& Cell : C.Cells) {
            // This has to come before the cell number is used as an index into Covered.
            if (Cell.Col < 0 || Cell.Col >= N || Cell.Row < 0 || Cell.Row >= N) return 0;
            Last = std::max(Last, Cell.Row * N + Cell.Col);
            ++Covered[static_cast<size_t>(Cell.Row * N + Cell.Col)];
        }
        // Last is still -1 for a cage without cells, which has no cell to be filed under.
        if (Last < 0) return 0;
        EndsAt[static_cast<size_t>(Last)].push_back(&C);
    }
    // Exactly one cover per cell is required, so overlapping cages and a cell listed twice in one
    // cage fail as well as a gap.
    for (int Times : Covered)
        if (Times != 1) return 0;
    int64_t Count = 0;
    // A lambda cannot name itself, so it receives itself as Self in order to recurse.
    auto Fill = [&](auto& Self, int Cell) -> void {
        if (Cell == N * N) {
            ++Count;
            return;
        }
        const size_t R = static_cast<size_t>(Cell / N), Col = static_cast<size_t>(Cell % N);
        for (int V = 1; V <= N; ++V) {
            // Value V owns bit V, so bits 1 to N are in use; one test of the two masks joined
            // tells whether the row or the column already has the value.
            const int Bit = 1 << V;
            if ((RowUsed[R] | ColUsed[Col]) & Bit) continue;
            RowUsed[R] |= Bit, ColUsed[Col] |= Bit, B[R][Col] = V;
            bool Ok = true;
            // The cages filed here have no cell beyond this one, so the check reads only values
            // placed on the current path.
            for (const TCagerec* C : EndsAt[static_cast<size_t>(Cell)]) Ok = Ok && Meets(*C, B);
            if (Ok) Self(Self, Cell + 1);
            // Only the masks need undoing. The old value may stay in B, because a cell is written
            // again before any check reads it.
            RowUsed[R] &= ~Bit, ColUsed[Col] &= ~Bit;
        }
    };
    Fill(Fill, 0);
    return Count;
}

// A Latin square from shuffled rows, columns and symbols of the cyclic one.
Board RandomSquare(int N, std::mt19937& Rng) {
    std::vector<int> Rows(static_cast<size_t>(N)), Cols(static_cast<size_t>(N)), Syms(static_cast<size_t>(N));
    for (int I = 0; I < N; ++I)
        Rows[static_cast<size_t>(I)] = Cols[static_cast<size_t>(I)] = Syms[static_cast<size_t>(I)] = I;
    std::shuffle(Rows.begin(), Rows.end(), Rng);
    std::shuffle(Cols.begin(), Cols.end(), Rng);
    std::shuffle(Syms.begin(), Syms.end(), Rng);
    Board B(static_cast<size_t>(N), std::vector<int>(static_cast<size_t>(N)));
    for (int R = 0; R < N; ++R)
        for (int C = 0; C < N; ++C)
            B[static_cast<size_t>(R)][static_cast<size_t>(C)] =
                Syms[static_cast<size_t>((Rows[static_cast<size_t>(R)] + Cols[static_cast<size_t>(C)]) % N)] + 1;
    return B;
}

// Random connected cages of up to MaxSize cells, labelled from Square with a random
// fitting operator; Noise shifts some targets so that puzzles without solutions occur too.
std::vector<TCagerec> RandomCages(int N, int MaxSize, const Board& Square, std::mt19937& Rng, bool Noise) {
    std::vector<int> Owner(static_cast<size_t>(N * N), -1);
    std::vector<TCagerec> Cages;
    std::vector<int> Order(static_cast<size_t>(N * N));
    for (int I = 0; I < N * N; ++I) Order[static_cast<size_t>(I)] = I;
    std::shuffle(Order.begin(), Order.end(), Rng);
    for (int Start : Order) {
        if (Owner[static_cast<size_t>(Start)] >= 0) continue;
        const int Id = static_cast<int>(Cages.size());
        std::vector<int> Cells{Start};
        Owner[static_cast<size_t>(Start)] = Id;
        // With MaxSize 5 the remainder is 0 to 4, so the wanted size is 1 to 5.
        const int Want = 1 + static_cast<int>(Rng() % static_cast<unsigned>(MaxSize));
        while (static_cast<int>(Cells.size()) < Want) {
            // Rebuilt after each added cell. A free cell that touches the cage on two sides is
            // entered twice, and so is twice as likely to be picked as one entered once.
            std::vector<int> Free;
            for (int C : Cells) {
                const int R = C / N, Col = C % N;
                const int Next[4][2] = {{R - 1, Col}, {R + 1, Col}, {R, Col - 1}, {R, Col + 1}};
                for (auto& P : Next)
                    if (P[0] >= 0 && P[0] < N && P[1] >= 0 && P[1] < N &&
                        Owner[static_cast<size_t>(P[0] * N + P[1])] < 0)
                        Free.push_back(P[0] * N + P[1]);
            }
            // A cage hemmed in by others stays smaller than wanted.
            if (Free.empty()) break;
            const int Pick = Free[Rng() % Free.size()];
            Owner[static_cast<size_t>(Pick)] = Id;
            Cells.push_back(Pick);
        }
        TCagerec C;
        for (int Cell : Cells) {
            TCellrec Rec;
            Rec.Col = Cell % N;
            Rec.Row = Cell / N;
            C.Cells.push_back(Rec);
        }
        std::vector<int> V;
        for (int Cell : Cells) V.push_back(Square[static_cast<size_t>(Cell / N)][static_cast<size_t>(Cell % N)]);
        long long Sum = 0, Product = 1;
        for (int X : V) Sum += X, Product *= X;
        if (V.size() == 1) {
            C.Op = '=';
            C.Target = V[0];
        } else if (V.size() == 2 && Rng() % 3 == 0) {
            const int Hi = std::max(V[0], V[1]), Lo = std::min(V[0], V[1]);
            // Division is offered only when it is exact: 6 and 3 may become '/' 2 or '-' 3, while
            // 5 and 3 can only become '-' 2. The values start at 1, so Lo is never zero.
            C.Op = (Hi % Lo == 0 && Rng() % 2) ? '/' : '-';
            C.Target = C.Op == '/' ? Hi / Lo : Hi - Lo;
        } else if (Rng() % 3 == 0) {
            C.Op = 'x';
            C.Target = static_cast<int32_t>(Product);
        } else {
            C.Op = '+';
            C.Target = static_cast<int32_t>(Sum);
        }
        // One cage in four, on average, is raised by one. The puzzle may then have no solution, or
        // still have some.
        if (Noise && Rng() % 4 == 0) C.Target += 1;
        Cages.push_back(C);
    }
    return Cages;
}

TEST(SolutionCounter, AgreesWithBruteForceOnRandomSmallBoards) {
    // The fixed seed repeats the same draws from run to run. The standard does not fix how
    // std::shuffle uses them, so another library may produce other boards.
    std::mt19937 Rng(20240611);
    for (int N : {4, 5, 6}) {
        // The slow count grows steeply with the side, so larger boards get fewer rounds.
        const int Rounds = N == 4 ? 60 : N == 5 ? 30 : 6;
        for (int Round = 0; Round < Rounds; ++Round) {
            const Board Square = RandomSquare(N, Rng);
            // The largest cage runs through 2, 3, 4 and 5, and every third round has shifted
            // targets; the two cycles differ in length, so each size meets both kinds of round.
            const int MaxSize = 2 + Round % 4;
            const auto Cages = RandomCages(N, MaxSize, Square, Rng, Round % 3 == 2);
            const int64_t Expected = BruteForce(N, Cages);
            // A limit of 0 asks for the full count, as the comparison with the slow count
            // requires.
            const TCountResult Got = CountSolutions(N, Cages, 0);
            ASSERT_EQ(Got.Solutions, Expected) << "N " << N << " round " << Round;
            EXPECT_TRUE(Got.Complete);
            if (Expected > 0) {
                // The reported solution is one: a Latin square meeting every cage.
                Board B(static_cast<size_t>(N), std::vector<int>(static_cast<size_t>(N)));
                for (int R = 0; R < N; ++R)
                    for (int C = 0; C < N; ++C)
                        B[static_cast<size_t>(R)][static_cast<size_t>(C)] =
                            Got.First[static_cast<size_t>(C)][static_cast<size_t>(R)];
                for (const auto& Cg : Cages) EXPECT_TRUE(Meets(Cg, B));
                // Sorted, a proper row or column reads 1 to N, so a repeated or a missing value
                // shows up as a mismatch.
                for (int I = 0; I < N; ++I) {
                    std::vector<int> Row = B[static_cast<size_t>(I)], Col;
                    for (int R = 0; R < N; ++R) Col.push_back(B[static_cast<size_t>(R)][static_cast<size_t>(I)]);
                    std::sort(Row.begin(), Row.end());
                    std::sort(Col.begin(), Col.end());
                    for (int V = 1; V <= N; ++V) {
                        EXPECT_EQ(Row[static_cast<size_t>(V - 1)], V);
                        EXPECT_EQ(Col[static_cast<size_t>(V - 1)], V);
                    }
                }
            } else {
                EXPECT_TRUE(Got.First.empty());
            }
        }
    }
}

TEST(SolutionCounter, SampleCaseHasItsOneSolution) {
    TWindowFixture W;
    W.F().LoadCaseFile(std::string(ZELKAN_CASES) + "/vazo1.txt");
    ASSERT_TRUE(W.Messages().empty());
    // A limit of 2 is enough to tell a single solution from several without counting them all.
    const TCountResult Got = CountSolutions(W.F().BoardSize, W.F().Cages, 2);
    EXPECT_EQ(Got.Solutions, 1);
    EXPECT_TRUE(Got.Complete);
    const std::vector<std::string> Rows{"1234", "3412", "4123", "2341"};
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C)
            EXPECT_EQ(Got.First[static_cast<size_t>(C)][static_cast<size_t>(R)],
                      Rows[static_cast<size_t>(R)][static_cast<size_t>(C)] - '0')
                << "column " << C << " row " << R;
}

// A budget whose time is up answers unknown, whatever steps it allows, and puts the
// caller's budget back; with time ahead the same count answers.
TEST(SolutionCounter, AnswersUnknownOnceTheBudgetsTimeIsUp) {
    TWindowFixture W;
    W.F().LoadCaseFile(std::string(ZELKAN_CASES) + "/hard9x9.txt");
    ASSERT_TRUE(W.Messages().empty());
    const auto Now = TWorkBudget::TClock::now();
    // 77 is merely a recognisable limit: finding it again after the call shows that the caller's
    // budget was put back.
    zkgen::WorkMeter() = TWorkBudget(77);
    const TCountResult Late = CountSolutions(W.F().BoardSize, W.F().Cages, 2,
                                             TWorkBudget::Within(1'000'000'000, Now - std::chrono::seconds(1)));
    EXPECT_TRUE(Late.Unknown);
    // Zero goes together with Unknown here and is no proof that the puzzle has no solution.
    EXPECT_EQ(Late.Solutions, 0);
    EXPECT_EQ(zkgen::WorkMeter().Limit(), 77);
    // The meter outlives this call, so the marked budget is replaced before the count that should
    // succeed.
    zkgen::WorkMeter() = TWorkBudget();
    const TCountResult InTime = CountSolutions(W.F().BoardSize, W.F().Cages, 2,
                                               TWorkBudget::Within(1'000'000'000, Now + std::chrono::hours(1)));
    EXPECT_FALSE(InTime.Unknown);
    EXPECT_EQ(InTime.Solutions, 1);
}

TEST(SolutionCounter, StopsAtTheLimit) {
    // One sum cage over the whole 4 x 4 board leaves every one of the 576 Latin squares.
    std::vector<std::pair<int, int>> All;
    for (int R = 0; R < 4; ++R)
        for (int C = 0; C < 4; ++C) All.emplace_back(C, R);
    // Each of the four rows sums to 1 + 2 + 3 + 4 = 10, so a target of 40 excludes nothing.
    const std::vector<TCagerec> Cages{Cage(All, 40, '+')};
    const TCountResult Every = CountSolutions(4, Cages, 0);
    EXPECT_EQ(Every.Solutions, BruteForce(4, Cages));
    EXPECT_TRUE(Every.Complete);
    const TCountResult Two = CountSolutions(4, Cages, 2);
    EXPECT_EQ(Two.Solutions, 2);
    // Stopping at the limit leaves the count incomplete, yet a solution is still reported, with
    // four columns.
    EXPECT_FALSE(Two.Complete);
    EXPECT_EQ(Two.First.size(), 4u);
    // A limit one above the true count is never reached, so the search runs to its end and must
    // call itself complete.
    const TCountResult Exact = CountSolutions(4, Cages, Every.Solutions + 1);
    EXPECT_EQ(Exact.Solutions, Every.Solutions);
    EXPECT_TRUE(Exact.Complete);
}

TEST(SolutionCounter, CagesOfAnySizeCount) {
    // Seventeen cells under one sum or product (they are all the cells of the top four
    // rows but three), the rest given: as many solutions as Latin squares with those givens.
    std::vector<std::pair<int, int>> Big;
    for (int R = 0; R < 4; ++R)
        for (int C = R == 0 ? 3 : 0; C < 5; ++C) Big.emplace_back(C, R);
    // Four full rows sum to 4 * 15 = 60, and the three givens 1, 2, 3 take 6 of that, leaving 54
    // for the big cage. The Latin rule already forces this sum.
    std::vector<TCagerec> Cages{Cage(Big, 60 - 6, '+'), Cage({{0, 0}}, 1, '='), Cage({{1, 0}}, 2, '='),
                                Cage({{2, 0}}, 3, '=')};
    // The bottom row is given as 3 4 5 1 2, which clashes with none of the givens above it.
    for (int C = 0; C < 5; ++C) Cages.push_back(Cage({{C, 4}}, (C + 2) % 5 + 1, '='));
    const TCountResult Got = CountSolutions(5, Cages, 0);
    EXPECT_EQ(Got.Solutions, BruteForce(5, Cages));
    EXPECT_GT(Got.Solutions, 1);
    Cages[0].Op = 'x';
    // Each full row multiplies to 120 and the givens to 6, so the target is 207360000 / 6 =
    // 34560000, which fits in 32 bits. Like the sum it excludes nothing, so the count must stay
    // the same.
    Cages[0].Target = 120 * 120 * 120 * 120 / 6;
    EXPECT_EQ(CountSolutions(5, Cages, 0).Solutions, Got.Solutions);
}

// The sample's cages with one change each that leaves no solution.
struct TBrokenCase {
    const char* Name;
    int N;
    std::vector<TCagerec> Cages;
};

// Pairs are column, then row. The order matters to the broken cases, which pick cages by position:
// 5 is the minus cage and 6 the single given.
std::vector<TCagerec> SampleCages() {
    return {Cage({{0, 0}, {1, 0}}, 2, '/'),
            Cage({{2, 0}, {3, 0}, {3, 1}}, 9, '+'),
            Cage({{0, 1}, {0, 2}}, 12, 'x'),
            Cage({{1, 1}, {2, 1}, {1, 2}}, 6, '+'),
            Cage({{2, 2}, {3, 2}, {3, 3}}, 6, 'x'),
            Cage({{0, 3}, {1, 3}}, 1, '-'),
            Cage({{2, 3}}, 4, '=')};
}

std::vector<TBrokenCase> BrokenCases() {
    std::vector<TBrokenCase> Out;
    // Each change works on a fresh copy, so the faults never add up, and the side is 4 unless it
    // is altered afterwards.
    auto Add = [&](const char* Name, auto Change) {
        auto C = SampleCages();
        Change(C);
        Out.push_back({Name, 4, C});
    };
    Add("cell left out", [](auto& C) { C.pop_back(); });
    // The given moves from column 2 to column 0 of the bottom row, which the minus cage already
    // holds, so one cell is covered twice and one not at all.
    Add("cells overlap", [](auto& C) { C.back().Cells[0].Col = 0, C.back().Cells[0].Row = 3; });
    Add("cell outside the board", [](auto& C) { C.back().Cells[0].Col = 4; });
    // The given's cell joins the minus cage, so the board is still covered once and only the
    // number of cells is wrong.
    Add("minus of three cells", [](auto& C) {
        C[5].Cells.push_back(C[6].Cells[0]);
        C.pop_back();
    });
    // Here too the cover stays exact. The cell left behind is given its true value 2, so the
    // two-cell equals cage is the only fault.
    Add("equals of two cells", [](auto& C) {
        C[6].Cells.push_back(C[5].Cells[1]);
        C[5].Cells.pop_back();
        C[5].Op = '=';
        C[5].Target = 2;
    });
    Add("unknown operator", [](auto& C) { C[1].Op = '*'; });
    Add("cage without cells", [](auto& C) { C.push_back(TCagerec{{}, 1, '+'}); });
    Add("target no filling meets", [](auto& C) { C[0].Target = 5; });
    // The middle cell shares a row with one neighbour and a column with the other, so the best sum
    // is 4 + 3 + 4 = 11.
    Add("sum out of reach", [](auto& C) { C[1].Target = 12; });
    Add("equals beyond the board", [](auto& C) { C[6].Target = 5; });
    Add("size below the range", [](auto&) {});
    Out.back().N = 0;
    return Out;
}

TEST(SolutionCounter, MalformedOrImpossiblePuzzlesHaveNoSolution) {
    // The unchanged cages have one solution, so each zero below comes from the change made.
    ASSERT_EQ(CountSolutions(4, SampleCages(), 2).Solutions, 1);
    for (const auto& Case : BrokenCases()) {
        const TCountResult Got = CountSolutions(Case.N, Case.Cages, 2);
        EXPECT_EQ(Got.Solutions, 0) << Case.Name;
        EXPECT_TRUE(Got.First.empty()) << Case.Name;
    }
}

}  // namespace

namespace {

// The counter's fillings of a product cage are those whose product, formed in 32 bits as
// the program forms it, is the target: two rows of 1..9 make (9!)^2, which wraps.
TEST(CageFillings, AProductThatPassesTwoToTheThirtyTwoIsTakenAsItWraps) {
    std::vector<std::pair<int, int>> Cells;
    for (int R = 0; R < 2; ++R)
        for (int C = 0; C < 9; ++C) Cells.emplace_back(C, R);
    std::vector<int32_t> Values;
    // The second row is the first moved on by one, so no column holds a value twice.
    for (int R = 0; R < 2; ++R)
        for (int C = 0; C < 9; ++C) Values.push_back(1 + (C + R) % 9);
    // Unsigned multiplication wraps modulo 2^32 by definition. The exact product 131681894400
    // leaves 2832875520, which as a signed 32-bit target reads -1462091776.
    uint32_t Wrapped = 1;
    for (int32_t V : Values) Wrapped *= static_cast<uint32_t>(V);
    const int64_t Exact = int64_t{362880} * 362880;
    ASSERT_NE(static_cast<int64_t>(Wrapped), Exact);

    struct TCase {
        int32_t Target;
        size_t Fillings;
    };
    for (const TCase& Case : {TCase{static_cast<int32_t>(Wrapped), 1}, TCase{static_cast<int32_t>(Wrapped + 2), 0}}) {
        zkgen::TCageShape Shape;
        // The cage has to be accepted even though its wrapped target is negative.
        ASSERT_TRUE(zkgen::BuildCage(9, Cage(Cells, Case.Target, 'x'), Shape));
        // Each cell held to its one value: the walk meets exactly that filling, or none.
        std::vector<zkgen::TDomain> Domains(81, zkgen::FullDomain(9));
        // A domain is a bit set in which bit V stands for value V; a single bit pins the cell.
        for (size_t J = 0; J < Values.size(); ++J)
            Domains[static_cast<size_t>(Shape.Cells[J])] = static_cast<zkgen::TDomain>(1u << Values[J]);
        size_t Found = 0;
        zkgen::ForEachFilling(Shape, Domains.data(), [&](const zkgen::TDomain*) {
            ++Found;
            return true;
        });
        EXPECT_EQ(Found, Case.Fillings) << "target " << Case.Target;
    }
}

}  // namespace
