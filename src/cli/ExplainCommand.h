// zelkan-cli explain: the whole path a person takes through a case, one deduction a line,
// as the window's "Explain next step" gives it step by step.
#pragma once

#include <iosfwd>
#include <string>

namespace zkcli {

struct TExplainOptions {
    std::string File;
    bool Json = false;
};
int RunExplain(const TExplainOptions& Options, std::ostream& Out, std::ostream& Err);

}  // namespace zkcli
