#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "model/CaseReader.h"
#include "model/CaseWriter.h"
#include "platform/Services.h"
#include "platform/TextFile.h"
#include "ui/U_Zelkan2.h"

namespace {

// The lines of the open file, read as the reader asks for them: the reading stops where
// the window's always did, and a message box stands between the lines it follows.
class TFileLines : public TCaseLineSource {
public:
    TFileLines(TTextFile& AFile, const std::string& APath) : File(AFile), Path(APath) {}
    bool AtEnd() override { return File.Eof(); }
    std::string NextLine() override {
        std::string Line;
        TJoin Join(Line);
        NextLineInPieces(Join);
        return Line;
    }
    void NextLineInPieces(TPieces& Into) override {
        // Each line takes its bytes and at least one more for its end (or the file's end):
        // a file that grew past the limit after it was measured stops here, within the line.
        File.ReadLine([&](std::string_view Piece) {
            Taken += Piece.size();
            Check(1);
            Into.Take(Piece);
        });
        Check(1);
        Taken += 1;
    }

private:
    struct TJoin final : TPieces {
        explicit TJoin(std::string& ALine) : Line(ALine) {}
        void Take(std::string_view Piece) override { Line.append(Piece); }
        std::string& Line;
    };
    void Check(uint64_t End) const {
        if (Taken + End > CaseFileLimit + 1)
            throw EInOutError("Cannot read file \"" + Path + "\". It grew past the " +
                              std::to_string(CaseFileLimit) + " bytes of a case file");
    }
    TTextFile& File;
    const std::string& Path;
    uint64_t Taken = 0;
};

}  // namespace

namespace {

// Reads the lines into the window as a load does, up to the count message and the label,
// at the moments a load has always reached them. Done is called once the lines are read.
void ReadIntoWindow(TForm1& F, TCaseLineSource& Lines, const std::function<void()>& Done) {
    TCaseReading Reading;
    TCaseSteps Steps;
    Steps.BoardSized = [&F](int32_t N) {
        F.InitBoard(N);
        F.CageCount = 0;
        F.Cages.clear();
    };
    Steps.Message = [](const std::string& Text) { ShowMessage(Text); };
    {
        // A read that fails halfway leaves the window holding the cages read so far, and
        // its count matching them.
        struct TTakeCages {
            TForm1& Form;
            TCaseReading& R;
            ~TTakeCages() {
                if (!R.SizeGood) return;
                Form.Cages = std::move(R.Puzzle.Cages);
                Form.CageCount = static_cast<int32_t>(Form.Cages.size());
            }
        } Take{F, Reading};
        ReadCase(Lines, Steps, Reading);
    }
    if (Reading.SizeGood && !Reading.LineError) F.LayoutCages();
    Done();
    if (static_cast<int64_t>(F.BoardSize) * F.BoardSize != Reading.CellsRead)
        ShowMessage(std::string(CaseCountMessage));
    if (!Reading.LineError) F.ErrLbl.SetVisible(false);
}

// A puzzle that a case file says exactly: its size, and every cage with cells on the board,
// an operator and a target of at least 1. Reading its text back gives it unchanged, with no
// line message.
bool SaidExactly(const TPuzzle& P) {
    if (P.Size < 4 || P.Size > 9) return false;
    for (const TCagerec& Cage : P.Cages) {
        if (Cage.Cells.empty() || Cage.Target < 1) return false;
        if (Cage.Op != '+' && Cage.Op != '-' && Cage.Op != 'x' && Cage.Op != '/' && Cage.Op != '=') return false;
        for (const TCellrec& Cell : Cage.Cells)
            if (Cell.Col < 0 || Cell.Row < 0 || Cell.Col >= P.Size || Cell.Row >= P.Size) return false;
    }
    return true;
}

}  // namespace

void TForm1::LoadCaseFile(const std::string& Path) {
    if (!FileExists(Path)) return;
    CaseFileName = Path;
    Label1.SetCaption("Current puzzle: " + ExtractFileName(Path));

    TTextFile File(Path);
    if (File.Size() > CaseFileLimit) {
        // Nothing is read, so nothing of the window changes beyond the name.
        ShowMessage(CaseTooLargeMessage());
        return;
    }
    TFileLines Lines(File, Path);
    ReadIntoWindow(*this, Lines, [&File] { File.Close(); });
}

void TForm1::LoadPuzzle(const TPuzzle& Made, const std::string& Path) {
    CaseFileName = Path;
    Label1.SetCaption("Current puzzle: " + ExtractFileName(Path));
    if (!SaidExactly(Made)) {
        // What a file would say of it: a load of its text, messages and all.
        const std::string Text = WriteCase(Made);
        TTextLines Lines(Text);
        ReadIntoWindow(*this, Lines, [] {});
        return;
    }
    // Straight in, as the reader would have built it: the cells as read, no more.
    InitBoard(Made.Size);
    Cages.clear();
    Cages.reserve(Made.Cages.size());
    int64_t Cells = 0;
    for (const TCagerec& From : Made.Cages) {
        TCagerec& Cage = Cages.emplace_back();
        Cage.Op = From.Op;
        Cage.Target = From.Target;
        Cage.Cells.reserve(From.Cells.size());
        for (const TCellrec& Cell : From.Cells) {
            TCellrec& To = Cage.Cells.emplace_back();
            To.Col = Cell.Col;
            To.Row = Cell.Row;
        }
        Cells += static_cast<int64_t>(From.Cells.size());
    }
    CageCount = static_cast<int32_t>(Cages.size());
    LayoutCages();
    if (static_cast<int64_t>(BoardSize) * BoardSize != Cells) ShowMessage(std::string(CaseCountMessage));
    ErrLbl.SetVisible(false);
}
