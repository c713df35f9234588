#include "model/CaseReader.h"

#include <limits>

#include "model/TextRules.h"

std::string CaseTooLargeMessage() {
    return "Case file too large: a case file holds at most 16 MiB (" + std::to_string(CaseFileLimit) + " bytes)";
}

void TCaseMessages::push_back(std::string_view Text) {
    Texts.append(Text);
    // A text is far below the 4 GiB that the ends can count: every line it quotes is cut.
    Ends.push_back(static_cast<uint32_t>(Texts.size()));
}

std::vector<std::string> TCaseMessages::ToStrings() const {
    std::vector<std::string> Out;
    Out.reserve(size());
    for (std::string_view M : *this) Out.emplace_back(M);
    return Out;
}

std::string TTextLines::NextLine() {
    const size_t Start = Pos;
    while (Pos < Text.size() && Text[Pos] != '\n' && Text[Pos] != '\r') ++Pos;
    std::string Line(Text.substr(Start, Pos - Start));
    if (Pos < Text.size()) {
        if (Text[Pos] == '\r' && Pos + 1 < Text.size() && Text[Pos + 1] == '\n') ++Pos;
        ++Pos;
    }
    return Line;
}

namespace {

constexpr std::string_view SizeMessage = "First data line must be the puzzle size 4 to 9, found ";

class TReader {
public:
    TReader(TCaseLineSource& ALines, const TCaseSteps& ASteps, TCaseReading& AInto)
        : Lines(ALines), Steps(ASteps), R(AInto) {}

    void Run() {
        const std::string SizeLine = NextDataLine();
        int32_t N = 0;
        if (!StrToInt32(SizeLine, N)) N = 0;
        if (N < 4 || N > 9) {
            R.StopLine = LineNo;
            Say(std::string(SizeMessage) + QuoteLine(SizeLine));
            return;
        }
        R.SizeGood = true;
        R.Puzzle.Size = N;
        R.StopLine = LineNo;
        if (Steps.BoardSized) Steps.BoardSized(N);
        std::vector<TCagerec>& Cages = R.Puzzle.Cages;
        while (R.CellsRead < N * N && !Lines.AtEnd()) {
            // Cell-list line: only truly empty lines and comments are skipped here.
            std::string Line;
            bool Found = false;
            while (!Lines.AtEnd()) {
                Line = Next();
                if (!Line.empty() && Line[0] != '{') {
                    Found = true;
                    break;
                }
            }
            if (!Found) break;
            Line = NormaliseCellList(Line);

            Cages.emplace_back();
            TCagerec& Cage = Cages.back();
            if (Line.size() < 2) {
                // A line that names no cell at all would leave a cage nothing can draw.
                Say("Error in line" + QuoteLine(Line));
                R.LineError = true;
            }
            // Pairs start at characters 2, 8, 14, ... (one-based): "(c,r),". The good pairs
            // are counted first so that the cage holds exactly its cells: a last cage may
            // list millions of them.
            const auto PairIsGood = [&](size_t P) {
                const int ColDigit = DigitAt(Line, P);
                const int RowDigit = DigitAt(Line, P + 2);
                return ColDigit >= 1 && RowDigit >= 1 && ColDigit <= N && RowDigit <= N;
            };
            size_t Good = 0;
            size_t P = 1;
            for (; P < Line.size() && PairIsGood(P); P += 6) ++Good;
            Cage.Cells.reserve(Good);
            for (size_t Q = 1, I = 0; I < Good; Q += 6, ++I) {
                TCellrec& Cell = Cage.Cells.emplace_back();
                Cell.Col = DigitAt(Line, Q) - 1;
                Cell.Row = DigitAt(Line, Q + 2) - 1;
            }
            if (P < Line.size()) {
                Say("Error in line" + QuoteLine(Line));
                R.LineError = true;
            }
            Line = std::string();
            // Wraps like the 32-bit count it is; a single line cannot come near that.
            R.CellsRead = static_cast<int32_t>(static_cast<uint32_t>(R.CellsRead) + static_cast<uint32_t>(Good));

            const std::string TargetLine = TrimControls(LowerAscii(NextDataLine()));
            const size_t Blank = TargetLine.find(' ');
            if (Blank != std::string::npos) {
                int32_t T = 0;
                Cage.Target = StrToInt32(TargetLine.substr(0, Blank), T) ? T : -1;
                const char Last = TargetLine.back();
                if (Last == '+' || Last == '-' || Last == '/' || Last == '=' || Last == 'x') Cage.Op = Last;
            }
            R.StopLine = LineNo;
            if (Cage.Target < 1 || Cage.Op == ' ') {
                Say("Error 2 in line " + QuoteLine(TargetLine));
                R.LineError = true;
                break;
            }
        }
        R.StopLine = LineNo;
        // The window keeps exactly its cages, with no room to spare.
        Cages.shrink_to_fit();
        if (Steps.LookPastBoard && !R.LineError && R.CellsRead >= N * N) {
            while (!Lines.AtEnd()) {
                const std::string Line = Next();
                if (!IsBlankLine(Line) && Line[0] != '{') {
                    R.CageAfterBoardLine = LineNo;
                    break;
                }
            }
        }
    }

private:
    std::string Next() {
        // Line numbers wrap like the window's counts; a case file cannot hold 2^31 lines
        // below its size limit.
        if (LineNo < std::numeric_limits<int32_t>::max()) ++LineNo;
        return Lines.NextLine();
    }
    // Reads on past blank and comment lines; at the end of the file gives an empty line.
    std::string NextDataLine() {
        while (!Lines.AtEnd()) {
            std::string Line = Next();
            if (!IsBlankLine(Line) && Line[0] != '{') return Line;
        }
        return std::string();
    }
    void Say(const std::string& Text) {
        if (Steps.Message) Steps.Message(Text);
    }

    TCaseLineSource& Lines;
    const TCaseSteps& Steps;
    TCaseReading& R;
    int32_t LineNo = 0;
};

}  // namespace

void ReadCase(TCaseLineSource& Lines, const TCaseSteps& Steps, TCaseReading& Into) {
    TReader(Lines, Steps, Into).Run();
}

TCaseReading ReadCase(std::string_view Text) {
    TCaseReading R;
    if (Text.size() > CaseFileLimit) {
        R.TooLarge = true;
        R.Messages.push_back(CaseTooLargeMessage());
        return R;
    }
    TTextLines Lines(Text);
    TCaseSteps Steps;
    Steps.Message = [&R](const std::string& M) { R.Messages.push_back(M); };
    Steps.LookPastBoard = true;
    ReadCase(Lines, Steps, R);
    if (!R.CellsDefineBoard()) R.Messages.push_back(CaseCountMessage);
    return R;
}
