// The board's picture of a puzzle with no window: laid out as a load lays it out, on a
// grid shaped as the window's board, with a board of values typed in where given. The
// drawing commands and the puzzle book draw from here.
#pragma once

#include "drawing/BoardDrawing.h"
#include "model/Puzzle.h"

// Where the value digit sits in a 48-pixel cell, as the window's board reset measures it:
// the digit "8" in Arial at 12 points, through Measurer (the real fonts), else through
// the headless metric, as on a window with no face.
struct TDigitOffsets {
    int32_t X = 0, Y = 0;
};
TDigitOffsets MeasureDigitOffsets(TCanvasPainter* Measurer);

// The puzzle's picture: N x N cells of the window's size, the cages' edges and labels, and
// the values of Values (indexed [column][row], 0 for none) where it is given. No cell is
// selected; a caller that shows the window's current cell sets it.
TBoardPicture PictureOfPuzzle(const TPuzzle& Puzzle, const TBoardArray* Values, TDigitOffsets Offsets);
