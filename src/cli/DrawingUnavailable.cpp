/*
 * Answers a drawing command with a message on Err and the bad-input status, drawing nothing and
 * leaving the output stream untouched.
 */
#include <ostream>

#include "DrawingCommands.h"

namespace zkcli {

bool RenderAvailable() { return false; }

int RunDrawingCommand(const TDrawingCommand& Command, std::ostream&, std::ostream& Err) {
    if (Command.Render)
        Err << "zelkan-cli: render is not available: this build has no Qt face (ZELKAN_BUILD_QT=OFF)\n";
    else
        Err << "zelkan-cli: book is not available in this build (it needs the Qt face)\n";
    return exBadInput;
}

}  // namespace zkcli
