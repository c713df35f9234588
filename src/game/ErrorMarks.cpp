/*
 * Turns the grid's cell texts into plain values and works out which cells repeat a value and which
 * full cages miss their target. ValuesOfGrid takes the snapshot; FindErrorMarks builds fresh marks
 * from it, asking CageMissesTarget about each cage. A blank cell is 0 and counts as no repeat.
 */
#include "game/ErrorMarks.h"

#include <algorithm>

#include "model/CageRules.h"
#include "model/CellText.h"

TBoardValues ValuesOfGrid(const TStringGrid& Grid, int32_t N) {
    TBoardValues V;
    V.N = std::clamp(N, 0, 9);
    V.Cells.assign(static_cast<size_t>(V.N * V.N), 0);
    for (int32_t R = 0; R < V.N; ++R)
        for (int32_t C = 0; C < V.N; ++C) {
            V.Cells[static_cast<size_t>(R * V.N + C)] = CellValue(Grid.Cells(C, R));
        }
    return V;
}

bool TErrorMarks::Any() const {
    // WrongLabel is set only together with WrongCage, so it needs no look of its own.
    return std::find(Repeated.begin(), Repeated.end(), true) != Repeated.end() ||
           std::find(WrongCage.begin(), WrongCage.end(), true) != WrongCage.end();
}

bool CageMissesTarget(const TCagerec& Cage, const TBoardValues& Values) {
    if (Cage.Cells.empty()) return false;
    // The checker tests no cage of another operator, so neither do the marks.
    if (Cage.Op != '+' && Cage.Op != 'x' && Cage.Op != '-' && Cage.Op != '/' && Cage.Op != '=') return false;
    std::vector<int32_t> V;
    for (const TCellrec& Cell : Cage.Cells) {
        // At gives 0 off the board too, so a cage with a cell outside it counts as unfilled and is
        // not marked.
        const int32_t X = Values.At(Cell.Col, Cell.Row);
        if (X <= 0) return false;  // a cage is judged only once it is full
        V.push_back(X);
    }
    return !zkrules::ValuesMeetCage(Cage.Op, Cage.Target, V);
}

TErrorMarks FindErrorMarks(const TBoardValues& Values, const std::vector<TCagerec>& Cages) {
    TErrorMarks M;
    const int32_t N = Values.N;
    M.N = N;
    const size_t Cells = static_cast<size_t>(N * N);
    M.Repeated.assign(Cells, false);
    M.WrongLabel.assign(Cells, false);
    M.WrongCage.assign(Cages.size(), false);
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) {
            const int32_t V = Values.At(C, R);
            if (V <= 0) continue;
            bool Twice = false;
            // K != C and K != R keep a cell from matching itself. With a 3 in columns 0 and 2 of
            // one row, each finds the other on its own turn, so both are marked.
            for (int32_t K = 0; K < N && !Twice; ++K)
                Twice = (K != C && Values.At(K, R) == V) || (K != R && Values.At(C, K) == V);
            M.Repeated[static_cast<size_t>(R * N + C)] = Twice;
        }
    for (size_t K = 0; K < Cages.size(); ++K) {
        if (!CageMissesTarget(Cages[K], Values)) continue;
        M.WrongCage[K] = true;
        // An empty cage never gets this far, so there is a first cell to take.
        const TCellrec& First = Cages[K].Cells[0];
        if (First.Col >= 0 && First.Row >= 0 && First.Col < N && First.Row < N)
            M.WrongLabel[static_cast<size_t>(First.Row * N + First.Col)] = true;
    }
    return M;
}
