// Written case files read back into the puzzle that was written.
#include <gtest/gtest.h>

#include <string>

#include "generator/Generator.h"
#include "model/CaseReader.h"
#include "model/CaseWriter.h"
#include "model/Coverage.h"

namespace {

// Cages and cells are compared by position, so a writer or reader that changed their order fails
// here even if the same cells are covered. The counts are asserted before any indexing, since an
// ASSERT leaves this helper at once and so keeps the loops inside both vectors.
void ExpectSamePuzzle(const TPuzzle& Read, const TPuzzle& Written) {
    ASSERT_EQ(Read.Size, Written.Size);
    ASSERT_EQ(Read.Cages.size(), Written.Cages.size());
    for (size_t K = 0; K < Read.Cages.size(); ++K) {
        const TCagerec& A = Read.Cages[K];
        const TCagerec& B = Written.Cages[K];
        EXPECT_EQ(A.Op, B.Op) << K;
        EXPECT_EQ(A.Target, B.Target) << K;
        ASSERT_EQ(A.Cells.size(), B.Cells.size()) << K;
        for (size_t I = 0; I < A.Cells.size(); ++I) {
            EXPECT_EQ(A.Cells[I].Col, B.Cells[I].Col) << K << ' ' << I;
            EXPECT_EQ(A.Cells[I].Row, B.Cells[I].Row) << K << ' ' << I;
        }
    }
}

TEST(CaseWriter, GeneratedPuzzlesOfEverySizeAndLevelReadBack) {
    for (int32_t N = 4; N <= 9; ++N)
        for (int32_t Level = 1; Level <= 4; ++Level)
            for (uint64_t Seed = 1; Seed <= 3; ++Seed) {
                TGeneratedPuzzle G;
                std::string Error;
                // Not every combination has to yield a puzzle here; a refused one is skipped, so
                // this test judges only the text of those that were made.
                if (!GeneratePuzzle(N, Level, 6, Seed * 101, G, Error)) continue;
                const TPuzzle Written = PuzzleOf(G);
                const std::string Text = CaseFileText(G);
                const TCaseReading R = ReadCase(Text);
                EXPECT_TRUE(R.Clean()) << Text;
                EXPECT_TRUE(R.Messages.empty()) << Text;
                EXPECT_EQ(R.CageAfterBoardLine, 0);
                EXPECT_FALSE(FirstCoverageFault(R.Puzzle)) << Text;
                ExpectSamePuzzle(R.Puzzle, Written);
                // Written again, the text is the same bytes.
                EXPECT_EQ(WriteCase(R.Puzzle), WriteCase(Written));
            }
}

TEST(CaseWriter, ACommentStaysOneLineAndAnyCageOrderReadsBack) {
    TPuzzle P;
    P.Size = 4;
    // Cages in no particular order, cells listed bottom first, every operator.
    const struct {
        // Pairs are column, then row, both counted from 0; the six cages together cover each of
        // the 16 cells once.
        std::vector<std::pair<int, int>> Cells;
        char Op;
        int32_t Target;
    } Cages[] = {{{{3, 3}, {3, 2}}, '/', 2},
                 {{{0, 0}}, '=', 1},
                 {{{1, 0}, {2, 0}, {3, 0}, {3, 1}}, '+', 10},
                 {{{0, 1}, {1, 1}, {2, 1}}, 'x', 24},
                 {{{0, 2}, {0, 3}}, '-', 1},
                 {{{1, 2}, {2, 2}, {1, 3}, {2, 3}}, '+', 10}};
    for (const auto& C : Cages) {
        TCagerec& Cage = P.Cages.emplace_back();
        for (auto [Col, Row] : C.Cells) {
            TCellrec& Cell = Cage.Cells.emplace_back();
            Cell.Col = Col;
            Cell.Row = Row;
        }
        Cage.Op = C.Op;
        Cage.Target = C.Target;
    }
    const std::string Text = WriteCase(P, "two\nlines\r{ and } a brace");
    // The line feed and the carriage return each come out as one space, and the inner braces stay
    // as they are. Cutting at the first line feed shows the whole comment closed on line one.
    EXPECT_EQ(Text.substr(0, Text.find('\n')), "{ two lines { and } a brace }");
    const TCaseReading R = ReadCase(Text);
    EXPECT_TRUE(R.Clean());
    EXPECT_EQ(R.StopLine, 14);
    ExpectSamePuzzle(R.Puzzle, P);
    // Called without a comment, the writer starts straight with the size line.
    EXPECT_EQ(WriteCase(P).substr(0, 2), "4\n");
}

}  // namespace
