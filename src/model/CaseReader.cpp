#include "model/CaseReader.h"

#include <array>
#include <limits>

#include "model/TextRules.h"

std::string CaseTooLargeMessage() {
    return "Case file too large: a case file holds at most 16 MiB (" + std::to_string(CaseFileLimit) + " bytes)";
}

namespace {

constexpr std::string_view SizeMessage = "First data line must be the puzzle size 4 to 9, found ";
constexpr std::string_view CellListMessage = "Error in line";
constexpr std::string_view TargetMessage = "Error 2 in line ";

// The fixed words a message starts with, kept as their index; 0 stands for none.
constexpr std::array<std::string_view, 5> FixedWords = {"", CellListMessage, TargetMessage, SizeMessage,
                                                        CaseCountMessage};

void PutCount(std::deque<char>& To, size_t N) {
    while (N >= 0x80) {
        To.push_back(static_cast<char>(0x80 | (N & 0x7f)));
        N >>= 7;
    }
    To.push_back(static_cast<char>(N));
}

size_t GetCount(const std::deque<char>& From, size_t& Pos) {
    size_t N = 0;
    for (int Shift = 0;; Shift += 7) {
        const auto B = static_cast<unsigned char>(From[Pos++]);
        N |= static_cast<size_t>(B & 0x7f) << Shift;
        if (B < 0x80) return N;
    }
}

}  // namespace

void TCaseMessages::push_back(std::string_view Text) {
    size_t Words = 0;
    for (size_t W = 1; W < FixedWords.size(); ++W)
        if (Text.substr(0, FixedWords[W].size()) == FixedWords[W] && FixedWords[W].size() > FixedWords[Words].size())
            Words = W;
    if (Count % MarkEvery == 0) Marks.push_back(Records.size());
    const std::string_view Rest = Text.substr(FixedWords[Words].size());
    Records.push_back(static_cast<char>(Words));
    PutCount(Records, Rest.size());
    Records.insert(Records.end(), Rest.begin(), Rest.end());
    ++Count;
}

size_t TCaseMessages::Decode(size_t Pos, std::string& Text) const {
    const std::string_view Words = FixedWords[static_cast<unsigned char>(Records[Pos++])];
    const size_t Length = GetCount(Records, Pos);
    Text.assign(Words);
    Text.append(Records.begin() + static_cast<std::ptrdiff_t>(Pos),
                Records.begin() + static_cast<std::ptrdiff_t>(Pos + Length));
    return Pos + Length;
}

std::string TCaseMessages::operator[](size_t I) const {
    size_t Pos = Marks[I / MarkEvery];
    std::string Text;
    for (size_t K = I / MarkEvery * MarkEvery; K <= I; ++K) Pos = Decode(Pos, Text);
    return Text;
}

std::vector<std::string> TCaseMessages::ToStrings() const {
    std::vector<std::string> Out;
    Out.reserve(size());
    for (std::string_view M : *this) Out.emplace_back(M);
    return Out;
}

TCaseMessages::const_iterator::const_iterator(const TCaseMessages& AOwner, size_t AIndex)
    : Owner(&AOwner), Index(AIndex), Pos(0) {
    if (Index >= Owner->size()) return;
    Pos = Owner->Marks[Index / MarkEvery];
    for (size_t K = Index / MarkEvery * MarkEvery; K <= Index; ++K) Pos = Owner->Decode(Pos, Text);
}

TCaseMessages::const_iterator& TCaseMessages::const_iterator::operator++() {
    if (++Index < Owner->size())
        Pos = Owner->Decode(Pos, Text);
    else
        Text.clear();
    return *this;
}

std::string_view TTextLines::Next() {
    const size_t Start = Pos;
    while (Pos < Text.size() && Text[Pos] != '\n' && Text[Pos] != '\r') ++Pos;
    const std::string_view Line = Text.substr(Start, Pos - Start);
    if (Pos < Text.size()) {
        if (Text[Pos] == '\r' && Pos + 1 < Text.size() && Text[Pos + 1] == '\n') ++Pos;
        ++Pos;
    }
    return Line;
}

namespace {

// A message quotes at most 80 characters of up to four bytes each; the bytes after the
// 80th character's first byte decide whether it is a whole one. So this much of a line's
// start quotes it exactly as the whole line would.
constexpr size_t QuoteBytes = QuotedLineLimit * 4 + 4;

bool IsControlOrBlank(char C) { return static_cast<unsigned char>(C) <= 32; }

// StrToInt32's reading of a line, a byte at a time: optional blanks, an optional sign,
// decimal digits and nothing after them, fitting a 32-bit signed integer.
class TWholeNumber {
public:
    void Take(char C) {
        switch (State) {
            case sBlanks:
                if (C == ' ') return;
                State = sSign;
                [[fallthrough]];
            case sSign:
                State = sDigits;
                if (C == '+' || C == '-') {
                    Negative = C == '-';
                    return;
                }
                [[fallthrough]];
            case sDigits:
                if (C < '0' || C > '9') {
                    State = sBad;
                    return;
                }
                Digits = true;
                if (Value <= 2147483648LL) Value = Value * 10 + (C - '0');
                return;
            case sBad:
                return;
        }
    }
    bool Get(int32_t& Out) const {
        if (State != sDigits || !Digits || Value > 2147483648LL) return false;
        const int64_t V = Negative ? -Value : Value;
        if (V > std::numeric_limits<int32_t>::max()) return false;
        Out = static_cast<int32_t>(V);
        return true;
    }

private:
    enum { sBlanks, sSign, sDigits, sBad } State = sBlanks;
    bool Negative = false;
    bool Digits = false;
    int64_t Value = 0;
};

enum class TSought { Size, CellList, Target, PastBoard };

// One line read as the line sought takes it, piece by piece, keeping no more of it than a
// message can quote: whether it is skipped (blank, empty, a comment), and what it says: the
// size, the cells (handed to the cage as they come) or the target and operator.
class TLineScan final : public TCaseLineSource::TPieces {
public:
    TLineScan() { Quote.reserve(QuoteBytes); }

    void Start(TSought AWhat, int32_t AN, TCellList* ACells) {
        What = AWhat;
        N = AN;
        Cells = ACells;
        Length = 0;
        First = '\0';
        AllBlank = true;
        Quote.clear();
        Number = TWholeNumber();
        Previous = '\0';
        Normalised = 0;
        Pairs = 0;
        Broken = false;
        Column = 0;
        Started = false;
        Trimmed = 0;
        Blank = std::string::npos;
        LastShown = 0;
        Last = '\0';
        if (Cells) {
            Cells->clear();
            Seen.fill(0);
        }
    }

    void Take(std::string_view Piece) override {
        for (size_t I = 0; I < Piece.size(); ++I) {
            const char C = Piece[I];
            if (Length++ == 0) First = C;
            if (First == '{') {
                // A comment, whatever line is sought: nothing more of it counts.
                Length += Piece.size() - I - 1;
                AllBlank = false;
                return;
            }
            if (!IsControlOrBlank(C)) AllBlank = false;
            switch (What) {
                case TSought::Size:
                    Number.Take(C);
                    if (Quote.size() < QuoteBytes) Quote += C;
                    break;
                case TSought::CellList:
                    if (C == ' ') break;
                    if (Previous == ')' && C == '(') Normal(',');
                    Normal(C);
                    Previous = C;
                    break;
                case TSought::Target:
                    TargetByte(C);
                    break;
                case TSought::PastBoard:
                    break;
            }
        }
    }

    // A line the seeking step stops at: neither blank nor a comment (for a cell list, only
    // an empty line counts as blank).
    bool IsData() const {
        if (What == TSought::CellList) return Length > 0 && First != '{';
        return !AllBlank && First != '{';
    }

    // The size line's number, when it is a whole number.
    bool Size(int32_t& Out) const { return Number.Get(Out); }

    // The cell list: how long it is once normalised, how many good pairs lead it.
    size_t NormalisedLength() const { return Normalised; }
    size_t GoodPairs() const { return Pairs; }

    // The target line, lower-cased and trimmed: whether it holds a blank, the number
    // before its first blank and its last character.
    bool HasBlank() const { return Blank != std::string::npos && Blank < TrimmedLength(); }
    bool Target(int32_t& Out) const { return Number.Get(Out); }
    char LastCharacter() const { return Last; }

    // The line as its message quotes it: as read (size), normalised (cell list), or
    // lower-cased and trimmed (target).
    std::string Quoted() const {
        if (What == TSought::Target && TrimmedLength() < Quote.size())
            return QuoteLine(Quote.substr(0, TrimmedLength()));
        return QuoteLine(Quote);
    }

private:
    size_t TrimmedLength() const { return Started ? LastShown + 1 : 0; }

    // One character of the normalised cell list: the pairs start at its second character
    // and every sixth after, column digit, a character, row digit.
    void Normal(char C) {
        if (Quote.size() < QuoteBytes) Quote += C;
        const size_t At = Normalised++ % 6;
        if (Broken || (At != 1 && At != 3)) return;
        const int D = C >= '1' && C <= '9' ? C - '0' : 0;
        if (D == 0 || D > N) {
            Broken = true;
            return;
        }
        if (At == 1) {
            Column = D;
            return;
        }
        ++Pairs;
        AddCell(Column - 1, D - 1);
    }

    void AddCell(int Col, int Row) {
        // The count of listings of each cell decides which ones the cage keeps.
        uint32_t& Times = Seen[static_cast<size_t>(Col * 9 + Row)];
        if (Times < 3) ++Times;
        if (Cells->size() >= CageCellsKept && Times > 2) return;
        TCellrec& Cell = Cells->emplace_back();
        Cell.Col = Col;
        Cell.Row = Row;
    }

    void TargetByte(char C) {
        if (!Started) {
            if (IsControlOrBlank(C)) return;
            Started = true;
        }
        const char L = (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
        if (Quote.size() < QuoteBytes) Quote += L;
        if (!IsControlOrBlank(C)) {
            LastShown = Trimmed;
            Last = L;
        }
        if (Blank == std::string::npos) {
            if (C == ' ')
                Blank = Trimmed;
            else
                Number.Take(L);
        }
        ++Trimmed;
    }

    TSought What = TSought::Size;
    int32_t N = 0;
    TCellList* Cells = nullptr;
    size_t Length = 0;
    char First = '\0';
    bool AllBlank = true;
    std::string Quote;  // the start of the line as its message would quote it
    TWholeNumber Number;
    // The cell list.
    char Previous = '\0';
    size_t Normalised = 0;
    size_t Pairs = 0;
    bool Broken = false;
    int Column = 0;
    std::array<uint32_t, 81> Seen{};
    // The target line: bytes from its first shown one, where its first blank and its last
    // shown byte stand among them.
    bool Started = false;
    size_t Trimmed = 0;
    size_t Blank = std::string::npos;
    size_t LastShown = 0;
    char Last = '\0';
};

// The cages as they are read, a byte or two for a cage without cells (its operator and a
// small target in one byte): a file of millions of them must not hold two records of each
// while the list grows. The cells lists of the cages that have cells are few (a board holds
// at most 81) and kept as they will stay.
class TCageStore {
public:
    size_t size() const { return Count; }

    void Add(TCellList&& Cells, int32_t Target, char Op) {
        size_t Code = 0;
        for (; Code < Ops.size() && Ops[Code] != Op; ++Code) {
        }
        const bool HasCells = !Cells.empty();
        const bool Small = Target >= -1 && Target <= 13;
        Records.push_back(
            static_cast<uint8_t>(Code | (HasCells ? 8u : 0u) | static_cast<unsigned>(Small ? Target + 1 : 15) << 4));
        if (!Small) {
            // The target zigzagged, so that a negative one stays short.
            const uint32_t U = static_cast<uint32_t>(Target);
            Put((U << 1) ^ (Target < 0 ? 0xffffffffu : 0u));
        }
        if (HasCells) {
            Put(static_cast<uint32_t>(Lists.size()));
            Cells.shrink_to_fit();
            Lists.push_back(std::move(Cells));
        }
        ++Count;
    }

    // The cages in order, each list exactly as long as it holds; the store is left empty.
    std::vector<TCagerec> Take() {
        std::vector<TCagerec> Cages;
        Cages.reserve(Count);
        size_t Pos = 0;
        while (Pos < Records.size()) {
            const uint8_t B = Records[Pos++];
            TCagerec& Cage = Cages.emplace_back();
            Cage.Op = (B & 7u) < Ops.size() ? Ops[B & 7u] : ' ';
            if ((B >> 4) == 15) {
                const uint32_t Z = Get(Pos);
                Cage.Target = static_cast<int32_t>((Z >> 1) ^ (0u - (Z & 1u)));
            } else {
                Cage.Target = static_cast<int32_t>(B >> 4) - 1;
            }
            if (B & 8u) Cage.Cells = std::move(Lists[Get(Pos)]);
        }
        std::deque<uint8_t>().swap(Records);
        std::vector<TCellList>().swap(Lists);
        Count = 0;
        return Cages;
    }

private:
    static constexpr std::array<char, 6> Ops = {' ', '+', '-', 'x', '/', '='};
    void Put(uint32_t N) {
        while (N >= 0x80) {
            Records.push_back(static_cast<uint8_t>(0x80 | (N & 0x7f)));
            N >>= 7;
        }
        Records.push_back(static_cast<uint8_t>(N));
    }
    uint32_t Get(size_t& Pos) const {
        uint32_t N = 0;
        for (int Shift = 0;; Shift += 7) {
            const uint8_t B = Records[Pos++];
            N |= static_cast<uint32_t>(B & 0x7f) << Shift;
            if (B < 0x80) return N;
        }
    }
    std::deque<uint8_t> Records;
    std::vector<TCellList> Lists;
    size_t Count = 0;
};

class TReader {
public:
    TReader(TCaseLineSource& ALines, const TCaseSteps& ASteps, TCaseReading& AInto)
        : Lines(ALines), Steps(ASteps), R(AInto) {}

    void Run() {
        try {
            ReadCages();
        } catch (...) {
            // A source that fails leaves the cages read up to then.
            KeepCages();
            throw;
        }
        KeepCages();
        if (Steps.LookPastBoard && R.SizeGood && !R.LineError && R.CellsRead >= R.Puzzle.Size * R.Puzzle.Size) {
            while (!Lines.AtEnd()) {
                Read(TSought::PastBoard);
                if (Scan.IsData()) {
                    R.CageAfterBoardLine = LineNo;
                    break;
                }
            }
        }
    }

private:
    void ReadCages() {
        const bool Sized = Seek(TSought::Size);
        int32_t N = 0;
        if (!Sized || !Scan.Size(N)) N = 0;
        if (N < 4 || N > 9) {
            R.StopLine = LineNo;
            Say(std::string(SizeMessage) + (Sized ? Scan.Quoted() : std::string()));
            return;
        }
        R.SizeGood = true;
        R.Puzzle.Size = N;
        R.StopLine = LineNo;
        if (Steps.BoardSized) Steps.BoardSized(N);
        while (R.CellsRead < N * N && !Lines.AtEnd()) {
            // Cell-list line: only truly empty lines and comments are skipped here.
            if (!Seek(TSought::CellList, &Cells)) break;
            Pending = true;
            const size_t Length = Scan.NormalisedLength();
            const size_t Good = Scan.GoodPairs();
            // A line that names no cell at all would leave a cage nothing can draw. Pairs
            // start at characters 2, 8, 14, ... (one-based) of the normalised line, and
            // they end at the first bad one.
            if (Length < 2 || 1 + 6 * Good < Length) {
                Say(std::string(CellListMessage) + Scan.Quoted());
                R.LineError = true;
            }
            // Wraps like the 32-bit count it is; a single line cannot come near that.
            R.CellsRead = static_cast<int32_t>(static_cast<uint32_t>(R.CellsRead) + static_cast<uint32_t>(Good));

            int32_t Target = 0;
            char Op = ' ';
            const bool Targeted = Seek(TSought::Target);
            if (Targeted && Scan.HasBlank()) {
                int32_t T = 0;
                Target = Scan.Target(T) ? T : -1;
                const char Last = Scan.LastCharacter();
                if (Last == '+' || Last == '-' || Last == '/' || Last == '=' || Last == 'x') Op = Last;
            }
            R.StopLine = LineNo;
            Store.Add(std::move(Cells), Target, Op);
            Pending = false;
            if (Target < 1 || Op == ' ') {
                Say(std::string(TargetMessage) + (Targeted ? Scan.Quoted() : std::string()));
                R.LineError = true;
                break;
            }
        }
        R.StopLine = LineNo;
    }

    // The window keeps exactly its cages, with no room to spare; a cage whose target line
    // was never reached is kept as it stood, without target or operator.
    void KeepCages() {
        if (Pending) Store.Add(std::move(Cells), 0, ' ');
        Pending = false;
        if (Store.size() > 0 || R.SizeGood) R.Puzzle.Cages = Store.Take();
    }

    void Read(TSought What, TCellList* Into = nullptr) {
        // Line numbers wrap like the window's counts; a case file cannot hold 2^31 lines
        // below its size limit.
        if (LineNo < std::numeric_limits<int32_t>::max()) ++LineNo;
        Scan.Start(What, R.Puzzle.Size, Into);
        Lines.NextLineInPieces(Scan);
    }
    // Reads on past the lines the step skips; false at the end of the file.
    bool Seek(TSought What, TCellList* Into = nullptr) {
        while (!Lines.AtEnd()) {
            Read(What, Into);
            if (Scan.IsData()) return true;
        }
        return false;
    }
    void Say(const std::string& Text) {
        if (Steps.Message) Steps.Message(Text);
    }

    TCaseLineSource& Lines;
    const TCaseSteps& Steps;
    TCaseReading& R;
    int32_t LineNo = 0;
    TLineScan Scan;
    TCageStore Store;
    TCellList Cells;  // the cage whose lines are being read
    bool Pending = false;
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
