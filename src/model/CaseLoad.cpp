#include <cstdint>
#include <string>
#include <utility>

#include "model/CaseReader.h"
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
        std::string Line = File.ReadLine();
        // Each line took its bytes and at least one more for its end (or the file's end):
        // a file that grew past the limit after it was measured stops here.
        Taken += Line.size() + 1;
        if (Taken > CaseFileLimit + 1)
            throw EInOutError("Cannot read file \"" + Path + "\". It grew past the " +
                              std::to_string(CaseFileLimit) + " bytes of a case file");
        return Line;
    }

private:
    TTextFile& File;
    const std::string& Path;
    uint64_t Taken = 0;
};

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
    TCaseReading Reading;
    TCaseSteps Steps;
    Steps.BoardSized = [this](int32_t N) {
        InitBoard(N);
        CageCount = 0;
        Cages.clear();
    };
    Steps.Message = [](const std::string& Text) { ShowMessage(Text); };
    {
        // A read that fails halfway leaves the window holding the cages read so far, and
        // its count matching them.
        struct TTakeCages {
            TForm1& F;
            TCaseReading& R;
            ~TTakeCages() {
                if (!R.SizeGood) return;
                F.Cages = std::move(R.Puzzle.Cages);
                F.CageCount = static_cast<int32_t>(F.Cages.size());
            }
        } Take{*this, Reading};
        ReadCase(Lines, Steps, Reading);
    }
    if (Reading.SizeGood && !Reading.LineError) LayoutCages();
    File.Close();
    if (static_cast<int64_t>(BoardSize) * BoardSize != Reading.CellsRead) ShowMessage(std::string(CaseCountMessage));
    if (!Reading.LineError) ErrLbl.SetVisible(false);
}
