// render and book draw through Qt, and loading Qt costs more than a whole solve. So the
// commands that draw nothing must not load it: zelkan-cli is linked without Qt and hands
// the drawing commands to zelkan-cli-drawing, the same command line linked with Qt, which
// lies next to it. Each program is linked with one of the runners below.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "Commands.h"

namespace zkcli {

struct TDrawingCommand {
    const std::vector<std::string>& Args;    // the whole command line after the program's name
    const TRenderOptions* Render = nullptr;  // exactly one of these two, as parsed from Args
    const TGenerateOptions* Book = nullptr;
};

// DrawingHere.cpp runs the command in this process; DrawingElsewhere.cpp replaces this
// process by the drawing program with the same arguments (it returns only when that
// fails); DrawingUnavailable.cpp, for builds without Qt, only says so.
int RunDrawingCommand(const TDrawingCommand& Command, std::ostream& Out, std::ostream& Err);

}  // namespace zkcli
