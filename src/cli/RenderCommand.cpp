#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "CliWindow.h"
#include "Commands.h"
#include "platform/Services.h"
#include "platform/qt/GridPainting.h"

namespace zkcli {

bool RenderAvailable() { return true; }

int RunRender(const TRenderOptions& Options, std::ostream&, std::ostream& Err) {
    if (const std::string Reason = NoCaseFileReason(Options.File); !Reason.empty()) {
        Err << "zelkan-cli: " << EscapeControls(Options.File) << ": " << Reason << '\n';
        return exBadInput;
    }
    // Fonts and painting need an application, not a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt's notes about the desktop it does not have (no runtime folder and the like) say
    // nothing about the picture.
    struct TQuietQt {
        QtMessageHandler Previous = qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Msg) {
            if (Type == QtCriticalMsg || Type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(Msg));
        });
        ~TQuietQt() { qInstallMessageHandler(Previous); }
    } Quiet;
    static int Argc = 1;
    static char Name[] = "zelkan-cli";
    static char* Argv[] = {Name, nullptr};
    std::unique_ptr<QGuiApplication> App;
    if (!QCoreApplication::instance()) App = std::make_unique<QGuiApplication>(Argc, Argv);

    TCliWindow W;
    W.ReportTo(Err, std::string());
    int Status = exOk;
    if (!W.LoadLikeTheWindow(Options.File)) {
        Err << "zelkan-cli: " << EscapeControls(Options.File) << ": the case did not read cleanly, drawn as the window shows it\n";
        Status = exBadInput;
    } else if (Options.Solution && !SolveLikeTheButton(*W.Form)) {
        Err << "zelkan-cli: " << EscapeControls(Options.File) << ": not solved, drawn without a solution\n";
        Status = exNegative;
    }

    // Encoded in memory and written in one checked step: the image writer does not see
    // a disk that fills up under it, and a partial picture must not be left behind.
    const QImage Image = RenderGrid(W.Form->BoardGrid);
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    std::string Reason = "the picture could not be encoded";
    if (!Image.save(&Buffer, "PNG") ||
        !WriteWholeFile(Options.Output, std::string(Png.constData(), static_cast<size_t>(Png.size())), Reason)) {
        Err << "zelkan-cli: cannot write " << EscapeControls(Options.Output) << ": " << Reason << ", nothing kept\n";
        return exBadInput;
    }
    return Status;
}

}  // namespace zkcli
