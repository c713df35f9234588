/*
 * Stands in for the render command in builds without Qt, refusing each request with exBadInput.
 */
#include <ostream>

#include "Commands.h"

namespace zkcli {

bool RenderAvailable() { return false; }

int RunRender(const TRenderOptions&, std::ostream&, std::ostream& Err) {
    Err << "zelkan-cli: render is not available: this build has no Qt face (ZELKAN_BUILD_QT=OFF)\n";
    return exBadInput;
}

}  // namespace zkcli
