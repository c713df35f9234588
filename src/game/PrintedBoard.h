// What a printed page or an exported PDF shows of the puzzle on the board: the puzzle
// alone (its cages and targets, to solve on paper), the board as played (the values and
// the notes), or its solution. The face asks which and draws the picture made here; the
// solution is the solver's, the board "Solve it" plays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "drawing/BoardDrawing.h"
#include "game/BoardNotes.h"
#include "game/BoundedWork.h"
#include "model/Puzzle.h"

enum class TPrintContent { pcBlank, pcPlayed, pcSolution };

// The name a choice is kept under ("blank", "played", "solution"), and the choice of a
// name; any other name is no choice at all.
std::string_view PrintContentName(TPrintContent What);
std::optional<TPrintContent> PrintContentNamed(std::string_view Name);

struct TPrintSolution {
    enum TState { psFound, psNone, psCannotTell };
    TState State = psCannotTell;
    TBoardArray Board;  // [column][row], when found
};

// The puzzle's solution, found by the solver on a thread of its own under the aids' work
// budget (RunBounded), while the calling thread lets the face paint. A board smaller than
// 4 x 4 is no puzzle and has none.
TPrintSolution SolutionToPrint(const TPuzzle& Puzzle, int64_t Budget = AidWorkBudget);

// What the player is told instead of a page when no solution can be printed.
std::string NoSolutionToPrint(TPrintSolution::TState State);

// The page's board, from the board as the window draws it (its cell texts, which hold the
// cages and their labels): blank, no value and no note; as played, the values as they are
// and the notes of the cells that hold none; the solution, every cell its value from
// Solution and no note. No cell is selected on paper.
TBoardPicture PictureToPrint(TBoardPicture Board, TPrintContent What, const TBoardNotes& Notes,
                             const TBoardArray& Solution);
