// Any bytes as the saved progress of a puzzle, resumed into a window as the program's start
// does: the first byte picks the puzzle, the rest gets that puzzle's key on its "puzzle"
// line and is sealed with its checksum (so the reader goes through every field), then
// lies in the data folder under the puzzle's name, and the window opens the puzzle and goes
// on where the file says. Whatever the file holds, the board must stay the window's own
// (its filled count agreeing with its cells), every step of the history must undo and redo,
// the clock must stay within its bound, and what the window saves must read back whole.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "game/GameSession.h"
#include "game/ProgressStore.h"
#include "platform/FileWriting.h"
#include "platform/headless/HeadlessFace.h"
#include "ui/U_Zelkan2.h"

namespace {

// The puzzles a file may belong to: a 4 x 4 and a 6 x 6 with cages of every operator.
const char* const Cases[] = {
    "4\n(1,1),(2,1)\n3 +\n(3,1),(4,1)\n2 /\n(1,2),(1,3)\n1 -\n(2,2),(3,2),(4,2)\n24 x\n"
    "(2,3),(3,3)\n5 +\n(4,3),(4,4)\n2 /\n(1,4),(2,4),(3,4)\n8 +\n",
    "6\n(1,1),(2,1),(3,1),(4,1),(5,1),(6,1)\n21 +\n(1,2),(2,2),(3,2),(4,2),(5,2),(6,2)\n720 x\n"
    "(1,3),(2,3),(3,3),(4,3),(5,3),(6,3)\n21 +\n(1,4),(2,4),(3,4),(4,4),(5,4),(6,4)\n21 +\n"
    "(1,5),(2,5),(3,5),(4,5),(5,5),(6,5)\n21 +\n(1,6),(2,6)\n1 -\n(3,6),(4,6)\n2 /\n(5,6)\n4 =\n(6,6)\n5 =\n",
};

int32_t Filled(const TForm1& F) {
    int32_t N = 0;
    for (int32_t R = 0; R < F.BoardSize; ++R)
        for (int32_t C = 0; C < F.BoardSize; ++C) N += F.BoardGrid.Cells(C, R)[0] != ' ';
    return N;
}

void CheckBoard(const TForm1& F, const char* When) {
    CheckModel(F);
    if (F.FilledCount != Filled(F)) FuzzFail(std::string("the filled count disagrees with the board ") + When);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    static const std::string Folder = FolderRemovedAtExit("zelkan-fuzz-resume");
    const int Which = Data[0] % 2;
    const std::string Case = Folder + "/case" + std::to_string(Which) + ".txt";
    const std::string Body(reinterpret_cast<const char*>(Data + 1), Size - 1);

    THeadlessFace Face;
    TForm1 Form;
    std::string Why;
    if (!WriteWholeFile(Case, Cases[Which], Why)) FuzzFail("cannot write the case: " + Why);
    const std::string Data_ = Folder + "/data";
    std::string Key;
    {
        // The puzzle's key, as the window names its file.
        TGameSession Probe(Form, [] { return int64_t{0}; }, std::string());
        Probe.OpenCase(Case);
        Key = Probe.PuzzleKey();
    }
    if (Key.empty()) FuzzFail("the fixed case did not read");
    const TProgressStore Store(Data_);
    std::filesystem::create_directories(Data_);
    // The file names its puzzle; a fuzzer would never guess the key, so it is put in.
    std::string Sealed = Body;
    if (const size_t At = Sealed.find("\npuzzle "); At != std::string::npos) {
        const size_t End = Sealed.find('\n', At + 1);
        Sealed.replace(At + 8, (End == std::string::npos ? Sealed.size() : End) - At - 8, Key);
    }
    char Sum[17];
    std::snprintf(Sum, sizeof Sum, "%016llx", static_cast<unsigned long long>(Fnv1a64(Sealed)));
    if (!WriteWholeFile(Store.FileOf(Key), Sealed + "check " + Sum + "\n", Why)) FuzzFail("cannot write: " + Why);

    int64_t Now = 1000;
    auto Session = std::make_unique<TGameSession>(Form, [&Now] { return Now; }, Data_);
    Session->Ask = [](const std::string&) { return true; };
    Session->OpenCase(Case);
    CheckBoard(Form, "after resuming");
    if (Session->ElapsedMs() < 0 || Session->ElapsedMs() > MaxElapsedMs) FuzzFail("the clock is out of its range");
    Now += 3600000;
    for (int I = 0; I < 64 && Session->Undo(); ++I) CheckBoard(Form, "after an undo");
    for (int I = 0; I < 64 && Session->Redo(); ++I) CheckBoard(Form, "after a redo");
    Session->SaveProgress();
    const auto Saved = Store.Load(Key, Form.BoardSize);
    if (!Session->Solved() && (Form.FilledCount > 0 || Session->CanUndo() || Session->CanRedo()) && !Saved)
        FuzzFail("what the window saved does not read back");
    Session.reset();
    Store.Remove(Key);
    return 0;
}
