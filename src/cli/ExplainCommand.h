// zelkan-cli explain: the whole path a person takes through a case, one deduction a line,
// as the window's "Explain next step" gives it step by step.
#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace zkcli {

struct TExplainOptions {
    std::string File;
    bool Json = false;
};
int RunExplain(const TExplainOptions& Options, std::ostream& Out, std::ostream& Err);

class TExplainCommand {
public:
    // Adds the command to App.
    explicit TExplainCommand(CLI::App& App);
    bool Parsed() const;
    int Run(std::ostream& Out, std::ostream& Err) const { return RunExplain(Options, Out, Err); }

private:
    CLI::App* Command = nullptr;
    TExplainOptions Options;
};

}  // namespace zkcli
