/*
 * Turns a case text into a puzzle, its messages and the line numbers where reading stopped, in a
 * single pass. TPlainLines cuts the text into lines and counts them; ReadLineByLine takes the size
 * line from it, then a cell list and a target line for each cage. It goes on until the listed
 * cells reach the size squared, the text ends or a target line is refused. The line counter is
 * shared by all these steps, so the order in which lines are taken decides the numbers reported.
 */
#include "LineByLineReader.h"

#include "model/CaseReader.h"
#include "model/TextRules.h"

namespace {

class TPlainLines {
public:
    explicit TPlainLines(std::string_view AText) : Text(AText) {}
    bool AtEnd() const { return Pos >= Text.size(); }
    std::string Next() {
        ++LineNo;
        const size_t Start = Pos;
        while (Pos < Text.size() && Text[Pos] != '\n' && Text[Pos] != '\r') ++Pos;
        std::string Line(Text.substr(Start, Pos - Start));
        if (Pos < Text.size()) {
            // A carriage return with a line feed behind it is one line end, while either alone is
            // one too; otherwise the line numbers would run ahead.
            if (Text[Pos] == '\r' && Pos + 1 < Text.size() && Text[Pos + 1] == '\n') ++Pos;
            ++Pos;
        }
        return Line;
    }
    std::string NextData() {
        while (!AtEnd()) {
            std::string Line = Next();
            if (!IsBlankLine(Line) && Line[0] != '{') return Line;
        }
        return std::string();
    }
    int32_t LineNo = 0;

private:
    std::string_view Text;
    size_t Pos = 0;
};

}  // namespace

TLineByLineReading ReadLineByLine(std::string_view Text) {
    TLineByLineReading R;
    TPlainLines Lines(Text);
    const std::string SizeLine = Lines.NextData();
    int32_t N = 0;
    if (!StrToInt32(SizeLine, N) || N < 4 || N > 9) {
        R.StopLine = Lines.LineNo;
        R.Messages.push_back("First data line must be the puzzle size 4 to 9, found " + QuoteLine(SizeLine));
        return R;
    }
    R.SizeGood = true;
    R.Puzzle.Size = N;
    while (R.CellsRead < N * N && !Lines.AtEnd()) {
        std::string Line;
        bool Found = false;
        while (!Lines.AtEnd()) {
            Line = Lines.Next();
            // Unlike NextData, this lets a line of blanks through: it counts as a cell list and
            // ends as an error, where only an empty line is skipped.
            if (!Line.empty() && Line[0] != '{') {
                Found = true;
                break;
            }
        }
        if (!Found) break;
        Line = NormaliseCellList(Line);
        TCagerec& Cage = R.Puzzle.Cages.emplace_back();
        if (Line.size() < 2) {
            R.Messages.push_back("Error in line" + QuoteLine(Line));
            R.LineError = true;
        }
        // A pair takes six characters with its comma: in "(1,1),(2,1)" the columns stand at 1 and
        // 7, the rows at 3 and 9. A break leaves P inside the line, which is what reports the
        // error below.
        size_t P = 1;
        for (; P < Line.size(); P += 6) {
            const int Col = DigitAt(Line, P), Row = DigitAt(Line, P + 2);
            if (Col < 1 || Row < 1 || Col > N || Row > N) break;
            TCellrec& Cell = Cage.Cells.emplace_back();
            Cell.Col = Col - 1;
            Cell.Row = Row - 1;
            R.CellsRead = static_cast<int32_t>(static_cast<uint32_t>(R.CellsRead) + 1u);
        }
        if (P < Line.size()) {
            R.Messages.push_back("Error in line" + QuoteLine(Line));
            R.LineError = true;
        }
        const std::string TargetLine = TrimControls(LowerAscii(Lines.NextData()));
        const size_t Blank = TargetLine.find(' ');
        if (Blank != std::string::npos) {
            int32_t T = 0;
            Cage.Target = StrToInt32(TargetLine.substr(0, Blank), T) ? T : -1;
            // Only the last character decides the operator, so "7 anything -" gives target 7 and
            // '-'.
            const char Last = TargetLine.back();
            if (Last == '+' || Last == '-' || Last == '/' || Last == '=' || Last == 'x') Cage.Op = Last;
        }
        if (Cage.Target < 1 || Cage.Op == ' ') {
            R.Messages.push_back("Error 2 in line " + QuoteLine(TargetLine));
            R.LineError = true;
            break;
        }
    }
    // Taken before the search below, which moves the line counter on.
    R.StopLine = Lines.LineNo;
    if (!R.LineError && R.CellsRead >= N * N) {
        while (!Lines.AtEnd()) {
            const std::string Line = Lines.Next();
            if (!IsBlankLine(Line) && Line[0] != '{') {
                R.CageAfterBoardLine = Lines.LineNo;
                break;
            }
        }
    }
    if (static_cast<int64_t>(N) * N != R.CellsRead) R.Messages.push_back(std::string(CaseCountMessage));
    return R;
}
