// Any bytes as a case file: the reader must end every load in one of its known states,
// with known messages only, on a fresh window and over an earlier puzzle alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/headless/HeadlessFace.h"
#include "support/SampleCases.h"
#include "ui/U_Zelkan2.h"

namespace {

const char* const Earlier = FiveRowsCase;

std::vector<std::string> Texts(const TForm1& F) {
    std::vector<std::string> Out;
    for (int R = 0; R < F.BoardGrid.RowCount(); ++R)
        for (int C = 0; C < F.BoardGrid.ColCount(); ++C) Out.push_back(F.BoardGrid.Cells(C, R));
    return Out;
}

void CheckEvents(const THeadlessFace& Face) {
    for (const THeadlessEvent& E : Face.Events) {
        if (E.Kind != THeadlessEvent::Message) FuzzFail("a load raised an event other than a message: " + E.Text);
        if (!IsKnownMessage(E.Text)) FuzzFail("unknown message: " + E.Text);
    }
}

bool SizeRefused(const THeadlessFace& Face) {
    return !Face.Events.empty() &&
           Face.Events[0].Text.rfind("First data line must be the puzzle size 4 to 9, found ", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static TFuzzCaseFile File;
    static TFuzzCaseFile EarlierFile;
    static THeadlessFace Face;
    const std::string& Path = File.Write(Data, Size);

    {
        TForm1 F;
        Face.Clear();
        F.LoadCaseFile(Path);
        CheckEvents(Face);
        CheckModel(F);
        if (F.CaseFileName != Path) FuzzFail("CaseFileName not set");
        if (SizeRefused(Face) && (F.BoardSize != 0 || F.CageCount != 0 || Face.Events.size() != 1))
            FuzzFail("a refused size line on a fresh window changed the model or said more");
    }
    {
        // Over an earlier puzzle holding a value: a refused size line must keep all of it.
        TForm1 F;
        const std::string E(Earlier);
        F.LoadCaseFile(EarlierFile.Write(reinterpret_cast<const uint8_t*>(E.data()), E.size()));
        F.BoardGrid.SetCol(2);
        F.BoardGrid.SetRow(3);
        F.BoardGrid.KeyPress('4');
        const auto Before = Texts(F);
        Face.Clear();
        F.LoadCaseFile(File.Path());
        CheckEvents(Face);
        CheckModel(F);
        if (SizeRefused(Face)) {
            if (F.BoardSize != 5 || F.CageCount != 5 || Texts(F) != Before || F.FilledCount != 1)
                FuzzFail("a refused size line changed the earlier puzzle");
        } else if (F.FilledCount != 0 || !F.UserPlaying) {
            FuzzFail("a board reset left FilledCount or UserPlaying");
        }
    }
    return 0;
}
