// The desktop program: the main window on the Qt face.
//
//   zelkan [CASE]                     the window, until it is closed; with CASE, that case
//                                     is loaded at start in place of the default case
//   zelkan --screenshot FILE [CASE]   shows the window, lets its first activation (and so
//                                     the start case) happen, saves the window's picture,
//                                     ends; never waits for a person (see Screenshot)
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

#include <QBuffer>
#include <cstdlib>
#include <optional>

#include "model/TextRules.h"
#include "platform/FileWriting.h"
#include "platform/Services.h"
#include "platform/qt/QtFace.h"
#include "shell/GameShell.h"
#include "ui/U_Zelkan2.h"

namespace {

const char* const Usage = "usage: zelkan [--screenshot FILE] [CASE]\n       zelkan --help | --version\n";

// Statuses of a run that ends before the window: a bad command line, standard output that
// cannot be written, no display to show the window on.
constexpr int BadUsage = 2;
constexpr int NoOutput = 2;
constexpr int NoDisplay = 1;

// Exit statuses of a screenshot run.
constexpr int ShotWritten = 0;
constexpr int ShotNotWritten = 1;
constexpr int ShotAskedAPerson = 3;  // a dialog came up: answered, reported, picture saved
constexpr int ShotTimedOut = 4;

// However the run goes (a slow load, a long solve, a dialog nobody answers), a screenshot
// run ends within this time.
constexpr auto ShotTimeLimit = std::chrono::seconds(30);

// The real file of the program, links resolved: the default case lies beside it.
std::string ExecutablePath() {
    const QString Path = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (!Path.isEmpty()) return Path.toStdString();
    std::error_code Failed;
    const auto Self = std::filesystem::canonical("/proc/self/exe", Failed);
    return Failed ? std::string() : Self.string();
}

void ProcessEventsFor(int Milliseconds) {
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < Milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Ends the process from a thread of its own when the main thread has not finished in
// time: a timer of the event loop would not fire while a handler holds the loop.
class TWatchdog {
public:
    explicit TWatchdog(std::chrono::seconds Limit)
        : Thread([this, Limit] {
              std::unique_lock<std::mutex> Lock(Guard);
              if (Woken.wait_for(Lock, Limit, [this] { return Done; })) return;
              static const char Message[] = "zelkan: screenshot not taken in time, giving up\n";
              [[maybe_unused]] const ssize_t Written = ::write(2, Message, sizeof Message - 1);
              ::_exit(ShotTimedOut);
          }) {}
    ~TWatchdog() {
        {
            std::lock_guard<std::mutex> Lock(Guard);
            Done = true;
        }
        Woken.notify_one();
        Thread.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

private:
    std::mutex Guard;
    std::condition_variable Woken;
    bool Done = false;
    std::thread Thread;  // last: starts once the members it uses exist
};

// Nobody is there to answer a dialog: a message box is reported on standard error with
// its text and answered with its default button, an open dialog is cancelled. The run
// then ends with its own status, so that a script sees that the window asked for a person.
int AnswerUnattended(QDialog& Dialog, int& Asked) {
    ++Asked;
    if (auto* Box = qobject_cast<QMessageBox*>(&Dialog)) {
        std::fprintf(stderr, "zelkan: message box answered with OK: %s\n",
                     EscapeControls(Box->text().toStdString()).c_str());
        return QMessageBox::Ok;
    }
    if (qobject_cast<QFileDialog*>(&Dialog)) {
        std::fprintf(stderr, "zelkan: open dialog cancelled\n");
        return QDialog::Rejected;
    }
    std::fprintf(stderr, "zelkan: dialog \"%s\" cancelled\n", EscapeControls(Dialog.windowTitle().toStdString()).c_str());
    return QDialog::Rejected;
}

// File is the name as the command line gave it, bytes and all.
int Screenshot(TQtFace& Face, const std::string& File) {
    int Asked = 0;
    Face.Hooks.RunModal = [&Asked](QDialog& D) { return AnswerUnattended(D, Asked); };
    Face.Show();
    QElapsedTimer Clock;
    Clock.start();
    while (!Face.WasActivated() && Clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // A bare X server without a window manager may never give the window the focus;
    // the picture is of the window as the desktop would have shown it.
    if (!Face.WasActivated()) Face.WindowActivated();
    ProcessEventsFor(300);
    // Encoded in memory and written whole: no partial picture is left at FILE.
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    std::string Reason = "the picture could not be encoded";
    if (!Face.Window()->grab().save(&Buffer, "PNG") ||
        !WriteWholeFile(File, std::string(Png.constData(), static_cast<size_t>(Png.size())), Reason)) {
        std::fprintf(stderr, "zelkan: cannot write %s: %s\n", EscapeControls(File).c_str(), Reason.c_str());
        return ShotNotWritten;
    }
    if (Asked > 0) {
        std::fprintf(stderr, "zelkan: the window asked for a person %d time(s); picture saved as %s\n", Asked,
                     EscapeControls(File).c_str());
        return ShotAskedAPerson;
    }
    return ShotWritten;
}

// Writes Text to standard output and makes sure it got there: "zelkan --help > /dev/full"
// is a failure, not a silent success.
int PrintOrSay(const char* Text) {
    if (std::fputs(Text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs("zelkan: cannot write the standard output\n", stderr);
        return NoOutput;
    }
    return 0;
}

// The platforms that need a display server, and whether the environment names one. Qt
// would abort (SIGABRT) on a platform it cannot open.
bool DisplayMissing() {
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    const std::string Asked = Platform ? Platform : "";
    const auto Set = [](const char* Name) {
        const char* V = std::getenv(Name);
        return V && *V;
    };
    const bool NeedsServer = Asked.empty() || Asked.rfind("xcb", 0) == 0 || Asked.rfind("wayland", 0) == 0;
    return NeedsServer && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
}

// A fatal word of Qt (a display that refuses the connection, say) ends the run with a
// status and the word, escaped, instead of an abort.
void EndOnFatal(QtMsgType Type, const QMessageLogContext&, const QString& Text) {
    if (Type == QtDebugMsg || Type == QtInfoMsg) return;
    const std::string Bytes = Text.toStdString();
    for (size_t From = 0; From <= Bytes.size();) {
        const size_t End = std::min(Bytes.find('\n', From), Bytes.size());
        std::fprintf(stderr, "%s\n", EscapeControls(Bytes.substr(From, End - From)).c_str());
        From = End + 1;
    }
    if (Type == QtFatalMsg) {
        std::fflush(stderr);
        ::_exit(NoDisplay);
    }
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // The command line is read as the bytes it is: a file name need not be UTF-8.
    std::string ShotFile;
    std::string StartCase;
    bool Shot = false;
    for (int I = 1; I < argc; ++I) {
        const std::string A = argv[I];
        if (A == "--screenshot" && I + 1 < argc && !Shot) {
            Shot = true;
            ShotFile = argv[++I];
        } else if (A == "--help" || A == "-h") {
            return PrintOrSay(Usage);
        } else if (A == "--version") {
            return PrintOrSay("zelkan " ZELKAN_VERSION "\n");
        } else if (A == "--" && I + 2 == argc && StartCase.empty()) {
            StartCase = argv[++I];
        } else if (!A.empty() && A[0] != '-' && StartCase.empty()) {
            StartCase = A;
        } else {
            std::fputs(Usage, stderr);
            return BadUsage;
        }
    }
    // Before Qt: a display server that never answers holds QApplication's start itself.
    std::optional<TWatchdog> Watchdog;
    if (Shot) Watchdog.emplace(ShotTimeLimit);
    if (DisplayMissing()) {
        std::fputs("zelkan: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n", stderr);
        return NoDisplay;
    }
    qInstallMessageHandler(EndOnFatal);

    QApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelkan"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelkan.Zelkan"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.zelkan.Zelkan")));

    ApplicationExeName() = ExecutablePath();
    TForm1 Window;
    if (!StartCase.empty()) {
        // Relative to where the program was started, as a shell user means it.
        std::error_code Failed;
        const std::filesystem::path Absolute = std::filesystem::absolute(std::filesystem::path(StartCase), Failed);
        Window.StartCase = Failed ? StartCase : Absolute.string();
        if (!FileExists(Window.StartCase))
            std::fprintf(stderr, "zelkan: no case file %s\n", EscapeControls(StartCase).c_str());
    }
    TQtFace Face(Window);
    if (Shot) return Screenshot(Face, ShotFile);
    TGameShell Shell(Window, Face);
    Face.Show();
    Shell.Started();
    const int Status = App.exec();
    Shell.Save();
    return Status;
}
