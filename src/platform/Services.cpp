/*
 * Passes user-facing services to the face installed on the calling thread, and answers file and
 * path questions straight from the system. The face, Screen and the program's name are
 * thread-local, so a thread sees nothing that another one installed or set. Without a face,
 * messages and errors go to standard error, while pauses, painting and shell requests return at
 * once with no effect.
 */
#include "Services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "Face.h"

namespace {
thread_local TFace* Installed = nullptr;
}

TFace* CurrentFace() { return Installed; }

TFace* InstallFace(TFace* Face) {
    // Ownership does not move: the old face is only handed back, so the caller can reinstall it
    // later.
    TFace* Old = Installed;
    Installed = Face;
    return Old;
}

thread_local TScreen Screen;

void ShowMessage(const std::string& Text) {
    if (TFace* F = CurrentFace())
        F->ShowMessage(Text);
    else
        std::cerr << Text << '\n';
}

void TScreen::SetCursor(TCursor C) {
    // Stored before the face is told, so Cursor() already gives the new value inside
    // CursorChanged, and works with no face too.
    Current = C;
    if (TFace* F = CurrentFace()) F->CursorChanged(C);
}

void Sleep(uint32_t Milliseconds) {
    if (TFace* F = CurrentFace()) F->Sleep(Milliseconds);
}

void ProcessMessages() {
    if (TFace* F = CurrentFace()) F->ProcessMessages();
}

void ShellOpen(const std::string& Url) {
    if (TFace* F = CurrentFace()) F->ShellOpen(Url);
}

bool FileExists(const std::string& Path) {
    struct stat St {};
    // Devices and pipes are no case files: /dev/zero is one endless line, and a pipe
    // without a writer blocks the open for good.
    return !Path.empty() && ::stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

std::string WhyNoFile(const std::string& Path) {
    struct stat St {};
    if (Path.empty()) return "no such file";
    if (::stat(Path.c_str(), &St) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "no such file" : std::strerror(errno);
    if (S_ISREG(St.st_mode)) return std::string();
    return KindOfNonFile(St.st_mode);
}

std::string KindOfNonFile(unsigned Mode) {
    if (S_ISDIR(Mode)) return "a folder";
    if (S_ISFIFO(Mode)) return "a pipe";
    if (S_ISCHR(Mode) || S_ISBLK(Mode)) return "a device";
    if (S_ISSOCK(Mode)) return "a socket";
    return "not a regular file";
}

std::string ExtractFileName(const std::string& Path) {
    size_t Slash = Path.find_last_of('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// Together with ExtractFileName it splits without loss: "/a/b.txt" gives "/a/" and "b.txt", while
// a bare "b.txt" gives an empty folder part.
std::string ExtractFilePath(const std::string& Path) {
    size_t Slash = Path.find_last_of('/');
    return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

namespace {

// Set by FindApplicationExeNameWhenAsked for the thread that called it, until it is asked.
thread_local bool ExeNamePending = false;
thread_local std::string ExeNameFallback;

std::string RunningProgramPath() {
    char Buffer[4096];
    const ssize_t Length = ::readlink("/proc/self/exe", Buffer, sizeof Buffer);
    // A path that fills the buffer may have been cut short.
    if (Length <= 0 || static_cast<size_t>(Length) >= sizeof Buffer) return std::string();
    // readlink adds no terminating zero, so the length must bound the string.
    return std::string(Buffer, static_cast<size_t>(Length));
}

}  // namespace

std::string& ApplicationExeName() {
    static thread_local std::string Name;
    // Resolved once per request: a name assigned through the returned reference then stays until
    // FindApplicationExeNameWhenAsked is called again on this thread.
    if (ExeNamePending) {
        ExeNamePending = false;
        Name = RunningProgramPath();
        if (Name.empty()) Name = std::move(ExeNameFallback);
        ExeNameFallback.clear();
    }
    return Name;
}

void FindApplicationExeNameWhenAsked(std::string Fallback) {
    ExeNamePending = true;
    ExeNameFallback = std::move(Fallback);
}

void HandleException(const std::exception& E) {
    if (TFace* F = CurrentFace())
        F->ShowError(E.what());
    else
        std::cerr << E.what() << '\n';
}

// Wrapped as a standard exception so that both handlers share one way out.
void HandleUnknownException() { HandleException(std::runtime_error("Unknown error")); }
