// Any bytes as the player's settings file, read as the window's start reads it: the
// regular-file-under-1-MiB guard, the recent cases, the folders, the New puzzle choice, the
// window's position and the last game, every value through the checks of src/shell/Settings.
// The first byte plants the file as a regular file, a link to one, a pipe or a file past
// the size bound. Whatever the file holds, every value read must be within its range, a
// file that is not read must leave every default and never be written over, and after a
// change is saved the file must read back with that change and nothing else changed.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "shell/Settings.h"

namespace {

namespace fs = std::filesystem;

// The switches the shell keeps, each read with both defaults.
const char* const Flags[] = {"view/markErrors", "view/timer",     "view/cageFillings", "view/highlight",
                             "view/playerLayout", "edit/clearPeerNotes"};

struct TSnapshot {
    std::vector<int> FlagsRead;  // per flag: 0 false, 1 true, 2 the default (read differently by default)
    QStringList Recent;
    QString Folder, PdfFolder;
    zkshell::TNewPuzzleSettings Choice;
    std::optional<QPoint> Position;
    std::optional<zkshell::TLastGame> Last;
};

bool SameChoice(const zkshell::TNewPuzzleSettings& A, const zkshell::TNewPuzzleSettings& B) {
    return A.Size == B.Size && A.Level == B.Level && A.Seed == B.Seed;
}

bool SameLast(const std::optional<zkshell::TLastGame>& A, const std::optional<zkshell::TLastGame>& B) {
    if (A.has_value() != B.has_value()) return false;
    return !A || (A->Case == B->Case && A->Key == B->Key && A->Size == B->Size && A->Title == B->Title);
}

bool Fits(const QString& Path) { return !Path.isEmpty() && QFile::encodeName(Path).size() < PATH_MAX; }

// Reads every value and checks it against its range.
TSnapshot Read() {
    TSnapshot S;
    for (const char* Key : Flags) {
        const bool WithTrue = zkshell::Flag(QLatin1String(Key), true);
        const bool WithFalse = zkshell::Flag(QLatin1String(Key), false);
        S.FlagsRead.push_back(WithTrue == WithFalse ? int(WithTrue) : 2);
    }
    S.Recent = zkshell::RecentCases();
    if (S.Recent.size() > zkshell::MaxRecentCases) FuzzFail("more recent cases than the cap");
    for (const QString& Path : S.Recent)
        if (!Fits(Path)) FuzzFail("a recent case that is no path");
    S.Folder = zkshell::Folder(QStringLiteral("dialog/folder"));
    S.PdfFolder = zkshell::Folder(QStringLiteral("dialog/pdfFolder"));
    for (const QString* F : {&S.Folder, &S.PdfFolder})
        if (!F->isEmpty() && !Fits(*F)) FuzzFail("a folder that is no path");
    S.Choice = zkshell::NewPuzzleChoice();
    if (S.Choice.Size < 4 || S.Choice.Size > 9 || S.Choice.Level < 1 || S.Choice.Level > 4 || S.Choice.Seed.size() > 20)
        FuzzFail("a New puzzle choice out of its range");
    S.Position = zkshell::WindowPosition();
    if (S.Position) {
        bool OnOne = false;
        for (const QScreen* Screen : QGuiApplication::screens()) OnOne |= Screen->availableGeometry().contains(*S.Position);
        if (!OnOne) FuzzFail("a window position on no screen");
    }
    S.Last = zkshell::LastGame();
    if (S.Last) {
        if (S.Last->Size < 4 || S.Last->Size > 9) FuzzFail("a last game of no board's size");
        if (S.Last->Key.size() != 16 || S.Last->Key.contains(QLatin1Char('/')) || S.Last->Key.contains(QLatin1Char('.')))
            FuzzFail("a last game whose key is no puzzle's");
        if (!Fits(S.Last->Case) || S.Last->Title.size() > zkshell::MaxTitleLength) FuzzFail("a last game out of range");
    }
    return S;
}

bool AllDefaults(const TSnapshot& S) {
    for (const int F : S.FlagsRead)
        if (F != 2) return false;
    return S.Recent.isEmpty() && S.Folder.isEmpty() && S.PdfFolder.isEmpty() &&
           SameChoice(S.Choice, zkshell::TNewPuzzleSettings()) && !S.Position && !S.Last;
}

std::string Base;
uint64_t Count = 0;

// Points the settings at a folder of its own; a folder the store has not read is read afresh.
std::string UseFolder(const std::string& Folder) {
    fs::create_directories(Folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(Folder));
    return Folder + "/zelkan.ini";
}

void Write(const std::string& Path, const uint8_t* Data, size_t Size) {
    const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (Fd < 0) FuzzFail("cannot plant the settings file");
    for (size_t Done = 0; Done < Size;) {
        const ssize_t N = ::write(Fd, Data + Done, Size - Done);
        if (N <= 0) FuzzFail("cannot plant the settings file");
        Done += static_cast<size_t>(N);
    }
    ::close(Fd);
}

struct stat StatOf(const std::string& Path) {
    struct stat St {};
    ::lstat(Path.c_str(), &St);
    return St;
}

// Adds Case to the recent cases and flips the timer's switch (Timer: what it was), as the
// window saves them, then reads the file again through a fresh store.
TSnapshot SaveAndReadAgain(const std::string& Home, const QString& Case, bool& Timer) {
    zkshell::AddRecentCase(Case);
    Timer = zkshell::Flag(QStringLiteral("view/timer"), true);
    zkshell::SetFlag(QStringLiteral("view/timer"), !Timer);
    // The store follows the settings' folder: away to another, then back to a fresh read.
    UseFolder(Home + "/other");
    if (!zkshell::RecentCases().isEmpty()) FuzzFail("a folder without settings has recent cases");
    UseFolder(Home + "/config");
    return Read();
}

// The change of SaveAndReadAgain came back: Case first among the recent cases, once, the
// rest in their order, and the switch flipped.
void CheckChange(const TSnapshot& Before, const TSnapshot& After, const QString& Case, bool Timer) {
    QStringList Recent = Before.Recent;
    Recent.removeAll(Case);
    Recent.prepend(Case);
    if (Recent.size() > zkshell::MaxRecentCases) Recent.resize(zkshell::MaxRecentCases);
    if (After.Recent != Recent) FuzzFail("the recent cases did not read back with the new one first");
    if (After.FlagsRead[1] != int(!Timer)) FuzzFail("the switch did not read back as saved");
}

}  // namespace

// A value in QSettings' @Variant form holds counts that Qt's stream reserves room for before
// it reads an element: a 187-byte file asks for 48 GB at once, another for 13.5 GB. Outside
// the sanitizer that malloc fails, or succeeds and is never touched, and Qt reads the value
// as invalid (19 MB resident in all); here the sanitizer would refuse it, or poison 1.7 GB
// of shadow memory for it. So a malloc past 1 GiB fails here as it may anywhere, and Qt
// goes on as it does. Our own code allocates with new, which still throws, so an
// allocation of ours past the limits is still a finding, and so is memory really used.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=1024"; }

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication App(*Argc, *Argv);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    char Template[] = "/dev/shm/zelkan-fuzz-settings-XXXXXX";
    char Fallback[] = "/tmp/zelkan-fuzz-settings-XXXXXX";
    const char* Made = ::mkdtemp(Template);
    if (!Made) Made = ::mkdtemp(Fallback);
    if (!Made) FuzzFail("cannot make the settings folder");
    Base = Made;
    // The store's private copies go beside it, not into the system's temporary folder.
    ::setenv("TMPDIR", Made, 1);
    std::atexit([] {
        std::error_code Ignored;
        fs::remove_all(Base, Ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    const int Kind = Data[0] % 8;
    ++Data;
    --Size;
    const std::string Home = Base + "/" + std::to_string(++Count);
    const std::string File = UseFolder(Home + "/config");
    const std::string Elsewhere = Home + "/elsewhere.ini";
    bool Refused = false;
    switch (Kind) {
        case 5:  // a link to a file with the bytes
            Write(Elsewhere, Data, Size);
            fs::create_symlink(Elsewhere, File);
            break;
        case 6:  // a pipe, which must not block the start
            if (::mkfifo(File.c_str(), 0600) != 0) FuzzFail("cannot make the pipe");
            Refused = true;
            break;
        case 7:  // past the size bound: the bytes, then a hole up to it
            Write(File, Data, Size);
            ::truncate(File.c_str(), static_cast<off_t>(zkshell::MaxSettingsBytes) + 1 + static_cast<off_t>(Size));
            Refused = true;
            break;
        default:
            Write(File, Data, Size);
    }
    const struct stat Before = StatOf(File);
    const TSnapshot First = Read();
    if (Refused && !AllDefaults(First)) FuzzFail("a file that is not read gave a value");

    // A change, saved as the window saves it, then the file read again by a fresh store.
    bool Timer = false;
    const TSnapshot Again = SaveAndReadAgain(Home, QStringLiteral("/fuzz/new case.txt"), Timer);

    if (Refused) {
        const struct stat After = StatOf(File);
        if ((After.st_mode & S_IFMT) != (Before.st_mode & S_IFMT) || After.st_size != Before.st_size ||
            After.st_ino != Before.st_ino)
            FuzzFail("a file that is not read was written over");
        if (!AllDefaults(Again)) FuzzFail("a file that is not read gave a value the second time");
    } else {
        if (Kind == 5) {
            if (!S_ISREG(StatOf(File).st_mode)) FuzzFail("the link was not replaced");
            const struct stat Target = StatOf(Elsewhere);
            if (static_cast<size_t>(Target.st_size) != Size) FuzzFail("the link's target was written through");
        }
        CheckChange(First, Again, QStringLiteral("/fuzz/new case.txt"), Timer);
        // A file that QSettings has written once reads back whole after the next change. (The
        // first save may settle a file of its own making differently: a key given twice, in
        // two sections of one name, is read as the first before the save and kept as the
        // last by it; either value is within its range.)
        const TSnapshot Third = SaveAndReadAgain(Home, QStringLiteral("/fuzz/other case.txt"), Timer);
        CheckChange(Again, Third, QStringLiteral("/fuzz/other case.txt"), Timer);
        for (size_t F = 0; F < Third.FlagsRead.size(); ++F)
            if (F != 1 && Third.FlagsRead[F] != Again.FlagsRead[F]) FuzzFail("a switch changed");
        if (Third.Folder != Again.Folder || Third.PdfFolder != Again.PdfFolder) FuzzFail("a folder changed");
        if (!SameChoice(Third.Choice, Again.Choice)) FuzzFail("the New puzzle choice changed");
        if (Third.Position != Again.Position) FuzzFail("the window position changed");
        if (!SameLast(Third.Last, Again.Last)) FuzzFail("the last game changed");
    }
    std::error_code Ignored;
    fs::remove_all(Home, Ignored);
    return 0;
}
