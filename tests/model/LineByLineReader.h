// The reader as plainly as it can be written: every line copied whole, normalised and
// lower-cased into copies of its own, every cell kept. Slow and greedy, and a second
// reading of the rules to hold the real reader to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Puzzle.h"

struct TLineByLineReading {
    TPuzzle Puzzle;
    std::vector<std::string> Messages;
    bool SizeGood = false;
    bool LineError = false;
    int32_t CellsRead = 0;
    int32_t StopLine = 0;
    int32_t CageAfterBoardLine = 0;
};

TLineByLineReading ReadLineByLine(std::string_view Text);
