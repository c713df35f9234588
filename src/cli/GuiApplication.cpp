#include "GuiApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace zkcli {

struct TGuiApplication::TQuiet {
    QtMessageHandler Previous =
        qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Msg) {
            if (Type == QtCriticalMsg || Type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(Msg));
        });
    ~TQuiet() { qInstallMessageHandler(Previous); }
};

TGuiApplication::TGuiApplication() : Quiet(std::make_unique<TQuiet>()) {
    if (QCoreApplication::instance()) return;
    // The pictures are drawn off any screen, whatever the caller's environment names: a
    // platform without its display (wayland, xcb) would abort the program.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int Argc = 1;
    static char Name[] = "zelkan-cli";
    static char* Argv[] = {Name, nullptr};
    Own = std::make_unique<QGuiApplication>(Argc, Argv);
}

// The application goes before the message handler is put back.
TGuiApplication::~TGuiApplication() { Own.reset(); }

}  // namespace zkcli
