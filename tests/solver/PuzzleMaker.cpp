/*
 * Makes cage puzzles backwards from an answer: a Latin square is filled first, connected cages are
 * grown over it, and each target is computed from the values beneath. Every puzzle thus has at
 * least one solution, but nothing here checks that it is the only one. All draws come from the
 * caller's Rng in sequence, so adding or reordering one changes everything drawn after it. While
 * cages grow, a cell is the single number Col * N + Row; coordinates count from 0 until CaseText
 * writes them from 1.
 */
#include "PuzzleMaker.h"

#include <algorithm>
#include <numeric>

namespace {
// Cells, rows and symbols are counted in int; the vectors are indexed by size_t.
size_t Ix(int V) { return static_cast<size_t>(V); }
}  // namespace

TBoardArray RandomLatinSquare(int N, std::mt19937_64& Rng) {
    std::vector<int> Rows(Ix(N)), Cols(Ix(N)), Syms(Ix(N));
    std::iota(Rows.begin(), Rows.end(), 0);
    std::iota(Cols.begin(), Cols.end(), 0);
    std::iota(Syms.begin(), Syms.end(), 1);
    std::shuffle(Rows.begin(), Rows.end(), Rng);
    std::shuffle(Cols.begin(), Cols.end(), Rng);
    std::shuffle(Syms.begin(), Syms.end(), Rng);
    TBoardArray S = EmptyBoard(N);
    // (C + R) % N meets each symbol once along every row and column, and permuting lines or
    // symbols keeps that. With N = 4, C = 3 and R = 2 take Syms[1].
    for (int C = 0; C < N; ++C)
        for (int R = 0; R < N; ++R) BoardAt(S, Cols[Ix(C)], Rows[Ix(R)]) = static_cast<uint8_t>(Syms[Ix((C + R) % N)]);
    // Intercalates: two rows and two columns holding a, b / b, a can swap them.
    std::uniform_int_distribution<int> Pick(0, N - 1);
    // These are attempts, not swaps: draws that repeat a line or find no matching square change
    // nothing.
    for (int Round = 0; Round < 40 * N; ++Round) {
        const int C1 = Pick(Rng), C2 = Pick(Rng), R1 = Pick(Rng), R2 = Pick(Rng);
        if (C1 == C2 || R1 == R2) continue;
        if (BoardAt(S, C1, R1) == BoardAt(S, C2, R2) && BoardAt(S, C1, R2) == BoardAt(S, C2, R1)) {
            // Both columns must be swapped. Each row and column then keeps its set of symbols,
            // whereas one swap alone would put a symbol twice in a row.
            std::swap(BoardAt(S, C1, R1), BoardAt(S, C1, R2));
            std::swap(BoardAt(S, C2, R1), BoardAt(S, C2, R2));
        }
    }
    return S;
}

// '-' and '/' read the first two cells and the default reads the first, so the cage must have that
// many.
int32_t TargetOf(char Op, const TCagerec& Cage, const TBoardArray& Square) {
    auto V = [&](size_t J) { return static_cast<int32_t>(BoardAt(Square, Cage.Cells[J].Col, Cage.Cells[J].Row)); };
    switch (Op) {
        case '+': {
            int32_t S = 0;
            for (size_t J = 0; J < Cage.Cells.size(); ++J) S += V(J);
            return S;
        }
        case 'x': {
            int32_t P = 1;
            for (size_t J = 0; J < Cage.Cells.size(); ++J) P *= V(J);
            return P;
        }
        case '-':
            return std::abs(V(0) - V(1));
        case '/':
            // Integer division is exact here because MakePuzzle chooses '/' only for multiples: 6
            // and 2 give 3, while 6 and 4 would be cut to 1.
            return std::max(V(0), V(1)) / std::min(V(0), V(1));
        default:
            return V(0);
    }
}

TMadePuzzle MakePuzzle(const TPuzzleShape& Shape, std::mt19937_64& Rng) {
    const int N = Shape.N;
    TMadePuzzle P;
    P.N = N;
    P.Square = RandomLatinSquare(N, Rng);
    // -1 marks a free cell; otherwise the entry is the index of its group.
    std::vector<int> Owner(Ix(N * N), -1);
    std::vector<int> Order(Ix(N * N));
    std::iota(Order.begin(), Order.end(), 0);
    std::shuffle(Order.begin(), Order.end(), Rng);
    // Sizes outside MinCage..MaxCage get weight 0 in a copy and are not drawn. The index drawn
    // counts from 0, hence the + 1 when Want is set.
    std::vector<int> Weights(Shape.SizeWeights);
    for (int S = 1; S <= static_cast<int>(Weights.size()); ++S)
        if (S < Shape.MinCage || S > Shape.MaxCage) Weights[Ix(S - 1)] = 0;
    std::discrete_distribution<int> SizeOf(Weights.begin(), Weights.end());
    std::vector<std::vector<int>> Groups;
    for (int Start : Order) {
        if (Owner[Ix(Start)] >= 0) continue;
        const int Want = SizeOf(Rng) + 1;
        std::vector<int> Group = {Start};
        // The group is appended only once grown, so the current size is already the index it will
        // get.
        Owner[Ix(Start)] = static_cast<int>(Groups.size());
        while (static_cast<int>(Group.size()) < Want) {
            // A free cell is listed once for each group cell it touches, so one touching two is
            // twice as likely to be picked, which favours compact cages.
            std::vector<int> Free;
            for (int Cell : Group) {
                const int C = Cell / N, R = Cell % N;
                const int Next[4][2] = {{C + 1, R}, {C - 1, R}, {C, R + 1}, {C, R - 1}};
                for (const auto& X : Next)
                    if (X[0] >= 0 && X[0] < N && X[1] >= 0 && X[1] < N && Owner[Ix(X[0] * N + X[1])] < 0)
                        Free.push_back(X[0] * N + X[1]);
            }
            // A hemmed-in group stays smaller than Want, possibly below MinCage, so that every
            // cell still ends up in a cage.
            if (Free.empty()) break;
            const int Cell = Free[std::uniform_int_distribution<size_t>(0, Free.size() - 1)(Rng)];
            Owner[Ix(Cell)] = static_cast<int>(Groups.size());
            Group.push_back(Cell);
        }
        Groups.push_back(Group);
    }
    for (auto& Group : Groups) {
        if (Shape.Shuffle) std::shuffle(Group.begin(), Group.end(), Rng);
        TCagerec Cage;
        for (int Cell : Group) {
            TCellrec R;
            R.Col = Cell / N;
            R.Row = Cell % N;
            Cage.Cells.push_back(R);
        }
        const size_t Size = Cage.Cells.size();
        std::uniform_int_distribution<int> Coin(0, 99);
        if (Size == 1) {
            const int Roll = Coin(Rng);
            // For a single cell all three operators give the same target, its value.
            Cage.Op = Roll < 80 ? '=' : Roll < 90 ? '+' : 'x';
        } else if (Size == 2 && Shape.UseMinusDivide) {
            const int32_t A = BoardAt(P.Square, Cage.Cells[0].Col, Cage.Cells[0].Row);
            const int32_t B = BoardAt(P.Square, Cage.Cells[1].Col, Cage.Cells[1].Row);
            // Symbols start at 1, so the remainder has no zero divisor.
            const bool Divides = std::max(A, B) % std::min(A, B) == 0;
            const int Roll = Coin(Rng);
            // Shares are 40 '-', 25 '/', 20 '+' and 15 'x' in a hundred. When the values do not
            // divide, rolls 40 to 64 fall through to '+', making it 45. The two cells are adjacent
            // in a Latin square, so a difference is at least 1.
            Cage.Op = Roll < 40 ? '-' : Roll < 65 && Divides ? '/' : Roll < 85 ? '+' : 'x';
        } else {
            Cage.Op = Coin(Rng) < 55 ? '+' : 'x';
        }
        Cage.Target = TargetOf(Cage.Op, Cage, P.Square);
        P.Cages.push_back(Cage);
    }
    if (Shape.Shuffle) std::shuffle(P.Cages.begin(), P.Cages.end(), Rng);
    return P;
}

// Each cage takes two lines, cells with the column first, then target and operator: columns 0 and
// 1 of row 0 with '-' 3 become "(1,1),(2,1)" and "3 -".
std::string CaseText(const TMadePuzzle& P, const std::string& Comment) {
    std::string Out;
    if (!Comment.empty()) Out += "{ " + Comment + " }\n";
    Out += std::to_string(P.N) + "\n";
    for (const TCagerec& Cage : P.Cages) {
        for (size_t J = 0; J < Cage.Cells.size(); ++J) {
            if (J) Out += ',';
            Out += '(';
            Out += std::to_string(Cage.Cells[J].Col + 1);
            Out += ',';
            Out += std::to_string(Cage.Cells[J].Row + 1);
            Out += ')';
        }
        Out += '\n';
        Out += std::to_string(Cage.Target);
        Out += ' ';
        Out += Cage.Op;
        Out += '\n';
    }
    return Out;
}
