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
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "platform/Services.h"
#include "shell/GameShell.h"
#include "platform/qt/QtFace.h"
#include "ui/U_Zelkan2.h"

namespace {

const char* const Usage = "usage: zelkan [--screenshot FILE] [CASE]\n";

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
        std::fprintf(stderr, "zelkan: message box answered with OK: %s\n", qPrintable(Box->text()));
        return QMessageBox::Ok;
    }
    if (qobject_cast<QFileDialog*>(&Dialog)) {
        std::fprintf(stderr, "zelkan: open dialog cancelled\n");
        return QDialog::Rejected;
    }
    std::fprintf(stderr, "zelkan: dialog \"%s\" cancelled\n", qPrintable(Dialog.windowTitle()));
    return QDialog::Rejected;
}

int Screenshot(TQtFace& Face, const QString& File) {
    TWatchdog Watchdog(ShotTimeLimit);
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
    if (!Face.Window()->grab().save(File, "PNG")) {
        std::fprintf(stderr, "zelkan: cannot write %s\n", qPrintable(File));
        return ShotNotWritten;
    }
    if (Asked > 0) {
        std::fprintf(stderr, "zelkan: the window asked for a person %d time(s); picture saved as %s\n", Asked,
                     qPrintable(File));
        return ShotAskedAPerson;
    }
    return ShotWritten;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelkan"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelkan.Zelkan"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.zelkan.Zelkan")));

    QString ShotFile;
    QString StartCase;
    bool Shot = false;
    const QStringList Args = QCoreApplication::arguments();
    for (qsizetype I = 1; I < Args.size(); ++I) {
        if (Args[I] == QLatin1String("--screenshot") && I + 1 < Args.size() && !Shot) {
            Shot = true;
            ShotFile = Args[++I];
        } else if (Args[I] == QLatin1String("--help") || Args[I] == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        } else if (Args[I] == QLatin1String("--") && I + 2 == Args.size() && StartCase.isEmpty()) {
            StartCase = Args[++I];
        } else if (!Args[I].startsWith(QLatin1Char('-')) && !Args[I].isEmpty() && StartCase.isEmpty()) {
            StartCase = Args[I];
        } else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }

    ApplicationExeName() = ExecutablePath();
    TForm1 Window;
    if (!StartCase.isEmpty()) {
        // Relative to where the program was started, as a shell user means it.
        Window.StartCase = QFile::encodeName(QFileInfo(StartCase).absoluteFilePath()).toStdString();
        if (!FileExists(Window.StartCase)) std::fprintf(stderr, "zelkan: no case file %s\n", qPrintable(StartCase));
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
