// Any bytes as a case file, loaded and then solved untraced, again untraced, and traced,
// when the work of a solve is in bound (see TSolveLimits). The traced solve follows the
// plain order and the untraced one leaves out what cannot succeed: both must find the
// same solution, and a second solve the same one again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/headless/HeadlessFace.h"
#include "reliability/SessionDriver.h"
#include "ui/U_Zelkan2.h"

namespace {

std::vector<std::string> Values(const TForm1& F) {
    std::vector<std::string> Out;
    for (int R = 0; R < F.BoardGrid.RowCount(); ++R) {
        std::string Row;
        for (int C = 0; C < F.BoardGrid.ColCount(); ++C) {
            const std::string& T = F.BoardGrid.Cells(C, R);
            Row += T.empty() ? '.' : T[0];
        }
        Out.push_back(Row);
    }
    return Out;
}

std::string LastLine(const TForm1& F) {
    const int N = F.Memo2.Lines.Count();
    return N ? F.Memo2.Lines[N - 1] : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static TFuzzCaseFile File;
    static THeadlessFace Face;
    File.Write(Data, Size);
    TForm1 F;
    TSessionDriver Driver(F, Face, {File.Path()});
    ApplyFuzzLimits(Driver.Limits);
    // Scripted actions: load the case, solve, solve again, trace on, solve.
    const std::vector<uint8_t> Load = {0, 0}, Solve = {11}, Trace = {13};
    auto Run = [&](const std::vector<uint8_t>& Bytes) {
        size_t At = 0;
        const std::string Broken = Driver.Step([&] { return At < Bytes.size() ? Bytes[At++] : uint8_t{0}; });
        if (!Broken.empty()) FuzzFail(Broken);
        CheckModel(F);
    };
    Run(Load);
    if (F.BoardSize == 0) return 0;
    Run(Solve);
    if (Driver.Solves == 0) return 0;
    const std::string Untraced = LastLine(F);
    const auto Board = Values(F);
    Run(Solve);
    if (LastLine(F) != Untraced || Values(F) != Board) FuzzFail("a second solve gave another answer");
    Run(Trace);
    Run(Solve);
    if (Driver.Solves == 3 && !Face.Errors().size() && (LastLine(F) != Untraced || Values(F) != Board))
        FuzzFail("the traced solve found " + LastLine(F) + ", the untraced one " + Untraced);
    return 0;
}
