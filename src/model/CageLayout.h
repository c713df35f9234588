// What the board shows of a puzzle's cages: each cell's edges (a border where the cell
// across is not of the same cage) and the cell texts (model/CellText.h) with the label on
// each cage's first cell. The window's layout, the drawing commands and the book all lay
// a puzzle out through here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/Puzzle.h"

// Opens the edges of the cage's cells towards the cells of the same cage beside, above or
// below them; edges are only ever opened. Cells off a 9 x 9 board take no part.
void OpenCageEdges(TCagerec& Cage);

// The text the layout gives cell I of the cage: no value, its edges, and on the first cell
// the operator and the target.
std::string LaidOutCellText(const TCagerec& Cage, size_t I);

// Cell texts by [column][row], as the window's grid holds them.
using TCellTexts = std::vector<std::vector<std::string>>;

// Lays out the whole puzzle: opens the edges of every cage and gives the texts of the N x N
// board, " " for a cell in no cage; where cages share a cell the later one's text stays.
TCellTexts LayOutPuzzle(TPuzzle& Puzzle);
