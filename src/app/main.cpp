// The desktop program: the main window on the Qt face.
//
//   zelkan                     the window, until it is closed
//   zelkan --screenshot FILE   shows the window, lets its first activation (and so the
//                              default case) happen, saves the window's picture, ends
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Services.h"
#include "platform/qt/QtFace.h"
#include "ui/U_Zelkan2.h"

namespace {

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

int Screenshot(TQtFace& Face, const QString& File) {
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
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelkan"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelkan.Zelkan"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.zelkan.Zelkan")));

    QString ShotFile;
    const QStringList Args = QCoreApplication::arguments();
    for (qsizetype I = 1; I < Args.size(); ++I) {
        if (Args[I] == QLatin1String("--screenshot") && I + 1 < Args.size()) {
            ShotFile = Args[++I];
        } else {
            std::fprintf(stderr, "usage: zelkan [--screenshot FILE]\n");
            return 2;
        }
    }

    ApplicationExeName() = ExecutablePath();
    TForm1 Window;
    TQtFace Face(Window);
    if (!ShotFile.isEmpty()) return Screenshot(Face, ShotFile);
    Face.Show();
    return App.exec();
}
