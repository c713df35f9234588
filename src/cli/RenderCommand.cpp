#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <ostream>

#include "CliWindow.h"
#include "Commands.h"
#include "GuiApplication.h"
#include "platform/FileWriting.h"
#include "platform/Services.h"
#include "platform/qt/GridPainting.h"

namespace zkcli {

int RunRender(const TRenderOptions& Options, std::ostream&, std::ostream& Err) {
    if (const std::string Reason = NoCaseFileReason(Options.File); !Reason.empty()) {
        Err << "zelkan-cli: " << EscapeControls(Options.File) << ": " << Reason << '\n';
        return exBadInput;
    }
    const TGuiApplication App;

    TCliWindow W;
    W.ReportTo(Err, std::string());
    int Status = exOk;
    if (!W.LoadLikeTheWindow(Options.File)) {
        Err << "zelkan-cli: " << EscapeControls(Options.File)
            << ": the case did not read cleanly, drawn as the window shows it\n";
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
