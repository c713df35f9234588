#include "CliApp.h"

#include <CLI/CLI.hpp>

#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "Commands.h"
#include "CliWindow.h"
#include "DrawingCommands.h"
#include "ExplainCommand.h"
#include "GeneratorCommands.h"
#include "Jobs.h"
#include "NumberOptions.h"
#include "ScriptRunner.h"

#ifndef ZELKAN_VERSION
#define ZELKAN_VERSION "2.1"
#endif

namespace zkcli {

namespace {

const char* const ExitStatusText =
    "Exit status: 0 all good; 1 a negative verdict (a case not solved, a puzzle without\n"
    "exactly one solution); 2 bad input (a case that does not read cleanly, a file that\n"
    "cannot be read, a bad script line, a bad command line).";

const char* const VersionText = "zelkan-cli " ZELKAN_VERSION;

int RunCommandLine(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err);

}  // namespace

int RunCli(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err) {
    return FinishOutput(RunCommandLine(Args, In, Out, Err), Out, Err);
}

namespace {

int RunCommandLine(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err) {
    // The version alone is asked for by scripts before anything else, so it is answered
    // before the whole command line is built; the parser's own answer, which it gives by
    // throwing, is the same text.
    if (Args.size() == 1 && Args[0] == "--version") {
        Out << VersionText << '\n';
        return exOk;
    }
    CLI::App App("zelkan-cli: the headless companion of Zelkan, for puzzle authors and scripts.", "zelkan-cli");
    // Set first: every command takes the footer it finds when it is added.
    App.footer(ExitStatusText);
    App.set_version_flag("--version", VersionText);
    App.require_subcommand(1);

    std::string ScriptFile;
    CLI::App* Script =
        App.add_subcommand("script", "Drive the main window one action a line and write what it shows as JSON lines.");
    Script->add_option("FILE", ScriptFile, "The script, - for standard input")->required();
    Script->footer(
        "Actions: activate DIR, load PATH, dialog PATH, dialog cancel, click load|check|solve|link,\n"
        "verbose on|off, select COL ROW, key C|space|\\xNN, show. See zelkan-cli(1).\n\n" +
        std::string(ExitStatusText));

    TSolveOptions Solve;
    CLI::App* SolveCmd = App.add_subcommand(
        "solve", "Load each case as the window does, solve it as \"Solve it\" does, print the board.");
    SolveCmd->add_option("FILE", Solve.Files, "Case files")->required();
    SolveCmd->add_option("--jobs", Solve.Jobs, JobsHelp)->check(WholeNumber(1, INT32_MAX));
    SolveCmd->add_flag("--trace", Solve.Trace, "Print the candidate listing and the search trace first");
    SolveCmd
        ->add_option("--trace-limit", Solve.TraceLimit,
                     "The most lines of listing and trace, then the search goes on untraced (0: no bound)")
        ->check(WholeNumber(0, static_cast<uint64_t>(std::numeric_limits<int64_t>::max())));
    SolveCmd->add_flag("--stats", Solve.Stats,
                       "A line per case on standard error: candidates, search steps, time taken");

    TVerifyOptions Verify;
    CLI::App* VerifyCmd =
        App.add_subcommand("verify", "Report how each case reads, its cages and whether its solution is unique.");
    VerifyCmd->add_option("FILE", Verify.Files, "Case files")->required();
    VerifyCmd->add_option("--jobs", Verify.Jobs, JobsHelp)->check(WholeNumber(1, INT32_MAX));
    VerifyCmd->add_option("--limit", Verify.Limit, "Count solutions up to N (at least 2)")
        ->capture_default_str()
        ->check(WholeNumber(2, INT64_MAX));

    TRenderOptions Render;
    CLI::App* RenderCmd = App.add_subcommand("render", "Draw the board as the window draws it into a PNG file.");
    RenderCmd->add_option("FILE", Render.File, "Case file")->required();
    RenderCmd->add_option("-o,--output", Render.Output, "The PNG file to write")->required();
    RenderCmd->add_flag("--solution", Render.Solution, "Solve first and draw the solution in");

    TGeneratorCommands Generators(App);
    TExplainCommand Explain(App);

    std::vector<std::string> Argv{"zelkan-cli"};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    std::vector<const char*> Pointers;
    for (const auto& A : Argv) Pointers.push_back(A.c_str());
    // A word that names no command would otherwise be reported as a missing command.
    if (!Args.empty() && !Args[0].empty() && Args[0][0] != '-') {
        bool Known = false;
        for (const CLI::App* Command : App.get_subcommands([](CLI::App*) { return true; }))
            Known |= Command->get_name() == Args[0];
        if (!Known) {
            Err << "zelkan-cli: unknown command " << EscapeControls(Args[0])
                << "\nRun with --help for more information.\n";
            return exBadInput;
        }
    }
    try {
        App.parse(static_cast<int>(Pointers.size()), Pointers.data());
    } catch (const CLI::ParseError& E) {
        // The messages quote the arguments, which may hold anything.
        std::ostringstream Help, Said;
        const int Code = App.exit(E, Help, Said);
        Out << EscapeLines(Help.str());
        Err << EscapeLines(Said.str());
        return Code == 0 ? exOk : exBadInput;
    }

    if (Script->parsed()) return RunScriptFile(ScriptFile, In, Out);
    if (SolveCmd->parsed()) return RunSolve(Solve, Out, Err);
    if (VerifyCmd->parsed()) return RunVerify(Verify, Out, Err);
    if (Explain.Parsed()) return Explain.Run(Out, Err);
    if (RenderCmd->parsed()) return RunDrawingCommand({Args, &Render, nullptr}, Out, Err);
    return Generators.Run(Args, Out, Err);
}

}  // namespace

}  // namespace zkcli
