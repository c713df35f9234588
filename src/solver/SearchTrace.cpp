// The trace entry of one search step, as the plain order writes it.
#include "solver/Solver.h"

// Adds two entries, the heading and the candidate's values, and with the board one more heading
// and a line per row. Nothing here stops on a bad index, so a step can be logged even when its
// cage or candidate does not exist.
void zksolve::TraceStep(TTraceLog& Log, const TPuzzle& Puzzle, std::string_view Message, bool WithBoard,
                        int32_t Cage, int32_t Candidate, const TBoardArray& Board) {
    std::string Head;
    // The fixed texts take 24 characters, which leaves 16 for the two numbers.
    Head.reserve(Message.size() + 40);
    Head += Message;
    Head += " Cage #: ";
    AppendNumber(Head, Cage);
    Head += ", Candidate #: ";
    AppendNumber(Head, Candidate);
    Log.Add(std::move(Head));

    std::string Values = "Candidate: ";
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (Cage >= 0 && static_cast<size_t>(Cage) < Puzzle.Cages.size() && Candidate >= 0) {
        for (const TCellrec& Cell : Puzzle.Cages[static_cast<size_t>(Cage)].Cells) {
            if (static_cast<size_t>(Candidate) >= Cell.Candidates.size()) continue;
            Values += ' ';
            AppendNumber(Values, Cell.Candidates[static_cast<size_t>(Candidate)]);
        }
    }
    Log.Add(std::move(Values));

    if (WithBoard) {
        const int32_t N = Puzzle.Size;
        Log.Add("Board at entry time");
        // The board is stored by column, so rows form the outer loop to make each entry one row.
        for (int32_t R = 0; R < N; ++R) {
            std::string Line;
            Line.reserve(static_cast<size_t>(N));
            for (int32_t C = 0; C < N; ++C) {
                uint8_t V = 0;
                if (static_cast<size_t>(C) < Board.size() &&
                    static_cast<size_t>(R) < Board[static_cast<size_t>(C)].size())
                    V = Board[static_cast<size_t>(C)][static_cast<size_t>(R)];
                AppendNumber(Line, V);
            }
            Log.Add(std::move(Line));
        }
    }
}
