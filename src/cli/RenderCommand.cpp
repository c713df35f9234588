#include <QFile>
#include <QImage>

#include <ostream>

#include "CliWindow.h"
#include "Commands.h"
#include "GuiApplication.h"
#include "platform/Services.h"
#include "platform/qt/GridPainting.h"

namespace zkcli {

int RunRender(const TRenderOptions& Options, std::ostream&, std::ostream& Err) {
    if (!FileExists(Options.File)) {
        Err << "zelkan-cli: " << Options.File << ": no such case file\n";
        return exBadInput;
    }
    const TGuiApplication App;

    TCliWindow W;
    W.ReportTo(Err, std::string());
    int Status = exOk;
    if (!W.LoadLikeTheWindow(Options.File)) {
        Err << "zelkan-cli: " << Options.File << ": the case did not read cleanly, drawn as the window shows it\n";
        Status = exBadInput;
    } else if (Options.Solution && !SolveLikeTheButton(*W.Form)) {
        Err << "zelkan-cli: " << Options.File << ": not solved, drawn without a solution\n";
        Status = exNegative;
    }

    const QImage Image = RenderGrid(W.Form->BoardGrid);
    if (!Image.save(QFile::decodeName(Options.Output.c_str()), "PNG")) {
        Err << "zelkan-cli: cannot write " << Options.Output << '\n';
        return exBadInput;
    }
    return Status;
}

}  // namespace zkcli
