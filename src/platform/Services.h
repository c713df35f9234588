// Services of the platform layer: message boxes, the screen cursor, pauses, the shell,
// the file system and the default handler for errors nobody catches.
//
// Every service goes through the installed face (Face.h): the Qt face shows real
// dialogs, the headless face records what a person would have seen.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Plain modal message box with one OK button; returns when it is closed.
void ShowMessage(const std::string& Text);

enum class TCursor : int8_t { crDefault = 0, crHourGlass = -11, crHandPoint = -21 };

// The screen cursor (the whole application's cursor), one per thread as the face is.
struct TScreen {
    void SetCursor(TCursor C);
    TCursor Cursor() const { return Current; }
    TCursor Current = TCursor::crDefault;
};
extern thread_local TScreen Screen;

// A pause. The Qt face keeps painting while it waits but takes no input.
void Sleep(uint32_t Milliseconds);

// Lets the face paint and answer the desktop in the middle of a long piece of work, taking
// no input (what arrives meanwhile is dropped); the headless face does nothing.
void ProcessMessages();

// The desktop shell's "open" action on a web address or file; the result is not reported.
void ShellOpen(const std::string& Url);

// True only for an existing regular file: not a folder, a device or a pipe.
bool FileExists(const std::string& Path);

// Why Path is no case file, for a person: "no such file", "a folder", "a pipe", "a
// device", "a socket", or the system's reason when it cannot be looked at. Empty for a
// regular file.
std::string WhyNoFile(const std::string& Path);
// The same words for a file mode (st_mode) that is not a regular file's.
std::string KindOfNonFile(unsigned Mode);

// The file name part of a path: what follows the last '/'.
std::string ExtractFileName(const std::string& Path);

// The folder part of a path including its trailing '/'.
std::string ExtractFilePath(const std::string& Path);

// Full path of the running program, set by main() (empty in tests unless set). Kept per
// thread, like the face: a window on another thread starts from an empty one.
std::string& ApplicationExeName();

// Has ApplicationExeName() of the calling thread filled in from the system the first time
// it is asked for (the running program's own path, else Fallback), not at once: most runs
// of a command never ask, and the system's answer costs a look into /proc at every start.
void FindApplicationExeNameWhenAsked(std::string Fallback);

// An error of the platform's file routines: opening or reading failed.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The default handler: shows the error's message in a message box; the program goes on.
void HandleException(const std::exception& E);
void HandleUnknownException();

// Runs an event handler the way the platform's message loop does: any error that leaves
// it reaches the default handler instead of ending the program.
template <class F>
void RunGuarded(F&& Handler) {
    try {
        Handler();
    } catch (const std::exception& E) {
        HandleException(E);
    } catch (...) {
        HandleUnknownException();
    }
}
