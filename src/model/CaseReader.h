// Reading a case file into a puzzle, with no window around it: the text (or a source of
// its lines) goes in; the puzzle, every message a window shows for it, and how the reading
// ended come out. The window's "Load case", the command-line tools and the web build all
// read through here, so a file means the same thing everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Puzzle.h"

// The largest case file read at all. Real cases are a few hundred bytes; the bound keeps a
// hostile file from taking the machine's memory (reading takes at most four bytes per byte).
inline constexpr size_t CaseFileLimit = 16u * 1024 * 1024;

// The message for a file over the limit; the reader says nothing else then.
std::string CaseTooLargeMessage();
// The message when the cages do not add up to N x N cells.
inline constexpr std::string_view CaseCountMessage = "Error, cages do not define all cells";

// The messages of one reading, kept small: a file of a million bad lines means a million
// messages, and each is kept as what it quotes after its fixed words (a byte naming them,
// the quote's length and its bytes), so that a line of two bytes costs about as much here
// as in the file. A message comes back as a string; iterating gives views that hold until
// the iterator moves on.
class TCaseMessages {
public:
    size_t size() const { return Count; }
    bool empty() const { return Count == 0; }
    std::string operator[](size_t I) const;
    void push_back(std::string_view Text);
    std::vector<std::string> ToStrings() const;

    class const_iterator {
    public:
        const_iterator(const TCaseMessages& AOwner, size_t AIndex);
        std::string_view operator*() const { return Text; }
        const_iterator& operator++();
        bool operator==(const const_iterator& Other) const { return Index == Other.Index; }
        bool operator!=(const const_iterator& Other) const { return Index != Other.Index; }

    private:
        const TCaseMessages* Owner;
        size_t Index;
        size_t Pos;  // where the next message's record starts
        std::string Text;
    };
    const_iterator begin() const { return const_iterator(*this, 0); }
    const_iterator end() const { return const_iterator(*this, size()); }

private:
    // Decodes the record at Pos into Text and gives where the next one starts.
    size_t Decode(size_t Pos, std::string& Text) const;
    std::deque<char> Records;   // grows without ever moving what it holds
    std::vector<size_t> Marks;  // where every MarkEvery-th record starts
    size_t Count = 0;
    static constexpr size_t MarkEvery = 64;
};

// A cage lists more cells than the board has only by listing cells over and over, and only
// the last cage read can. Past 601 cells a cage never has a candidate: the combination set
// refuses one spread over lines, and a line takes at most N cells. The layout and the cover
// of the board look at which cells it lists, its first cell and whether that one comes
// again; the checker at its count, past the board's either way. So a cage keeps its first
// CageCellsKept cells and, of the rest, only the first two listings of each cell; the count
// of cells read still counts every listing.
inline constexpr size_t CageCellsKept = 602;

// What one reading found.
struct TCaseReading {
    // Size is the size line's N when it was good, else 0; Cages are the cages read, those
    // in error included, exactly as the window keeps them.
    TPuzzle Puzzle;
    // Each message box, in the order the window shows them, as on a window that holds no
    // earlier puzzle (over an earlier puzzle a refused size line is followed by the count
    // message too, which only the window can know). Filled by the text readers only; the
    // window's load shows each one as it comes instead.
    TCaseMessages Messages;
    bool TooLarge = false;   // over CaseFileLimit: nothing was read
    bool SizeGood = false;   // the size line was a whole number 4..9
    bool LineError = false;  // a cell-list or target line was in error
    int32_t CellsRead = 0;   // cells of all cages read, repeats included (and those not kept)
    int32_t StopLine = 0;    // one-based number of the last line the reader took, 0 for none
    // One-based number of the first line after a full board that is neither blank nor a
    // comment: the start of a cage the window never reads. 0 when there is none or the
    // reading did not look (it looks only when asked, and only after a clean full board).
    int32_t CageAfterBoardLine = 0;

    // True when the cages add up to exactly N x N cells on a good size line.
    bool CellsDefineBoard() const {
        return static_cast<int64_t>(Puzzle.Size) * Puzzle.Size == CellsRead;
    }
    // Read cleanly: a good size, no line error and a board of exactly N x N cells (which
    // still says nothing of cells listed twice or left out: see Coverage.h).
    bool Clean() const { return !TooLarge && SizeGood && !LineError && CellsDefineBoard(); }
};

// Where the reader takes its lines from: LF, CR LF and a lone CR each end a line, a last
// line without a line end is a line, and bytes stay as they are.
class TCaseLineSource {
public:
    // Takes a line in pieces, in order; the pieces joined are the line.
    class TPieces {
    public:
        virtual void Take(std::string_view Piece) = 0;

    protected:
        ~TPieces() = default;
    };
    virtual ~TCaseLineSource() = default;
    virtual bool AtEnd() = 0;
    // The next line without its line end; "" at the end.
    virtual std::string NextLine() = 0;
    // The next line handed over in pieces, so that a line of megabytes is never held whole
    // where the source need not hold it. By default NextLine's line as one piece.
    virtual void NextLineInPieces(TPieces& Into) { Into.Take(NextLine()); }
};

// The lines of a text in memory, each handed over as a view of the text.
class TTextLines : public TCaseLineSource {
public:
    explicit TTextLines(std::string_view AText) : Text(AText) {}
    bool AtEnd() override { return Pos >= Text.size(); }
    std::string NextLine() override { return std::string(Next()); }
    void NextLineInPieces(TPieces& Into) override { Into.Take(Next()); }

private:
    std::string_view Next();
    std::string_view Text;
    size_t Pos = 0;
};

// What the reader tells while it reads, for a caller that acts at the same moments as the
// window: the board reset comes before the first cage message, and every message box
// holds the reading still until it is closed.
struct TCaseSteps {
    std::function<void(int32_t N)> BoardSized;            // a good size line was read
    std::function<void(const std::string& Text)> Message;  // a size or cage line message
    bool LookPastBoard = false;  // after a full board, read on to find a cage beyond it
};

// Reads a case from Lines into Into (which should start empty), telling Steps as it goes.
// The count message is not told: the window shows it after the layout, and decides it by
// its own board size. If a source throws, Into keeps what was read up to then.
void ReadCase(TCaseLineSource& Lines, const TCaseSteps& Steps, TCaseReading& Into);

// Reads the whole text of a case file, messages (the count message included) kept in
// order, and looks past a full board for a cage beyond it. A text over CaseFileLimit is
// refused whole with CaseTooLargeMessage.
TCaseReading ReadCase(std::string_view Text);
