/*
 * Runs the drawing command in this process, taking Render when it is set and Book otherwise.
 */
#include <ostream>

#include "DrawingCommands.h"

namespace zkcli {

bool RenderAvailable() { return true; }

int RunDrawingCommand(const TDrawingCommand& Command, std::ostream& Out, std::ostream& Err) {
    if (Command.Render) return RunRender(*Command.Render, Out, Err);
    return GeneratorExitStatus(RunBook(*Command.Book, Out, Err));
}

}  // namespace zkcli
