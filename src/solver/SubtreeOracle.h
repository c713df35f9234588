// Whether a part of the search tree holds a solution, answered by the solution counter's
// propagation over the cages' own candidate lists. The counter reasons about cell values,
// lines and cages all at once and proves "nothing here" where the search, which learns
// only by trying, would try for hours; the search asks it and leaves out what holds no
// solution, so it still finds the first solution of its own order, only sooner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "generator/CageFillings.h"
#include "model/Puzzle.h"

// Unknown: the work budget ran out first.
enum class TAnswer { No, Yes, Unknown };

class TSubtreeOracle {
public:
    // A solution of the search is one candidate per cage with no value twice in a row or
    // a column. The counter finds exactly these when every board cell lies in exactly one
    // cage and every candidate value is 1..N (the solution is then a Latin square), the
    // board is at most 9 x 9 and each list short enough to be held as bit sets.
    static bool Applies(const TPuzzle& Puzzle);
    // Null when it does not apply. The cages' candidates must have been built, and stay
    // as they are while the oracle is in use.
    static std::unique_ptr<TSubtreeOracle> For(const TPuzzle& Puzzle);

    // Some solution in which cages 0..C-1 hold the candidates Chosen[0..C-1] and cage C one
    // of its candidates Lo..Hi-1 (C at the cage count: the prefix alone)? On Yes, Witness
    // receives every cage's candidate in one of them. Nodes bounds the counter's nodes
    // (0: no bound).
    TAnswer Holds(int32_t C, const std::vector<int32_t>& Chosen, int32_t Lo, int32_t Hi, std::vector<int32_t>& Witness,
                  int64_t Nodes = 0);

    // The first solution of the search's order (cage by cage, each cage's candidates in
    // list order) as one candidate per cage: one count proves there is none or that there
    // is only one; otherwise each cage in turn is asked for an earlier candidate than the
    // solution at hand, and the first cage without one is settled. Steps grows by one per
    // cage settled, and by one for the question that finds no solution at all. Nodes
    // bounds each count.
    TAnswer FirstSolution(std::vector<int32_t>& Chosen, int64_t& Steps, int64_t Nodes = 0);

    // Writes one candidate per cage onto the board.
    void Place(const std::vector<int32_t>& Chosen, TBoardArray& Board) const;

    // Called every few hundred counter nodes while the oracle works (a window keeps
    // painting by it).
    std::function<void()> EveryFewNodes;

private:
    explicit TSubtreeOracle(const TPuzzle& Puzzle);
    // Counts up to Limit under the domains and allowed fillings set (-1: over the node
    // budget); the first one found goes to Witness as candidates from cage From on.
    int64_t Count(int64_t Limit, int32_t From, std::vector<int32_t>& Witness, int64_t Nodes);
    int32_t IndexOf(int32_t C, const std::vector<int>& Values) const;

    const TPuzzle& Puzzle;
    const int32_t N;
    zkgen::TPuzzleShape Shape;
};

// The window's untraced search from the first cage on an empty board, taking turns with
// the oracle where it applies. Neither is the quicker on every case: the search alone
// finishes most puzzles in a few hundred steps and some boards with many solutions in
// thousands, where the counter branches on weak candidates; the oracle settles in a few
// thousand nodes what takes the search millions of steps. So each runs in turn with a
// budget several times its last, the search started afresh each time, until one of them
// answers; what either answers is the plain order's answer. Search runs the search with a
// step budget (0: none), adds its steps to Steps, and answers Unknown when the budget ran
// out (the board then holds what it left). Steps receives the steps of every turn.
// EveryFewNodes is handed to the oracle.
bool SearchTakingTurns(const TPuzzle& Puzzle, TBoardArray& Board, int64_t& Steps,
                       const std::function<TAnswer(int64_t Budget, int64_t& Steps)>& Search,
                       const std::function<void()>& EveryFewNodes = {});
