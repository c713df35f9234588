// The puzzle as data: its cages and cells, and a board of values. Everything below the
// window (generator, grader, counter, book, search) works on these alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One cell of a cage.
struct TCellrec {
    int32_t Col = 0;                  // zero-based
    int32_t Row = 0;                  // zero-based
    std::string Edges = "1111";       // top, right, bottom, left: '1' cage border, '0' open
    int32_t Value = 0;                // as last read back by the checker, 0 = blank
    std::vector<uint8_t> Candidates;  // this cell's value in each candidate of its cage
};

struct TCagerec {
    std::vector<TCellrec> Cells;  // in file order; Cells[0] carries the label
    int32_t Target = 0;
    char Op = ' ';
};

// A puzzle: its size and its cages (cells, operator, target), with no window around it.
// Every tool that reads, writes, solves, rates, explains or draws a puzzle takes one.
struct TPuzzle {
    int32_t Size = 0;             // 4..9 once read cleanly; 0 for no puzzle
    std::vector<TCagerec> Cages;  // in file order
};

// A board of values, indexed [column][row]; 0 = empty.
using TBoardArray = std::vector<std::vector<uint8_t>>;

// The value at a cell of a board, for callers that count columns and rows in int.
inline uint8_t& BoardAt(TBoardArray& Board, int32_t Col, int32_t Row) {
    return Board[static_cast<size_t>(Col)][static_cast<size_t>(Row)];
}
inline uint8_t BoardAt(const TBoardArray& Board, int32_t Col, int32_t Row) {
    return Board[static_cast<size_t>(Col)][static_cast<size_t>(Row)];
}
// A board of N x N empty cells.
inline TBoardArray EmptyBoard(int32_t N) {
    return TBoardArray(static_cast<size_t>(N), std::vector<uint8_t>(static_cast<size_t>(N)));
}
