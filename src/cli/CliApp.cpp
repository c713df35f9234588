#include "CliApp.h"

#include <CLI/CLI.hpp>

#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string_view>

#include "CliWindow.h"
#include "Commands.h"
#include "DrawingCommands.h"
#include "ExplainCommand.h"
#include "Jobs.h"
#include "NumberOptions.h"
#include "PlainLine.h"
#include "ScriptRunner.h"
#include "generator/Grader.h"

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

// A book is drawn in memory before it is written; a thousand puzzles fill some eighty
// pages.
constexpr uint64_t MaxBookCount = 1000;

// The parser with the commands on it and the options they parse into. Building a
// command's options is most of what the parser costs (a short solve spent more on them
// than on the solve), so a command line that names its command first gets that command
// alone; every other line, and every line the parser has something to say about (help,
// a usage error), is answered by the parser that has them all, in their order.
class TCommandLine {
public:
    // Only: the one command to build; empty for all of them.
    explicit TCommandLine(std::string_view Only);
    TCommandLine(const TCommandLine&) = delete;
    TCommandLine& operator=(const TCommandLine&) = delete;

    bool HasCommands() { return !App.get_subcommands([](CLI::App*) { return true; }).empty(); }
    void Parse(const std::vector<std::string>& Args);
    // True when the command named Name was built and parsed.
    bool Parsed(const char* Name);
    // What the parser says of its error E (help is one), as the program says it.
    int Answer(const CLI::ParseError& E, std::ostream& Out, std::ostream& Err);
    int Run(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err);

private:
    bool Wants(std::string_view Name) const { return Only.empty() || Only == Name; }
    CLI::App* Command(const char* Name);

    const std::string Only;
    CLI::App App{"zelkan-cli: the headless companion of Zelkan, for puzzle authors and scripts.", "zelkan-cli"};
    std::string ScriptFile;
    TSolveOptions Solve;
    TVerifyOptions Verify;
    TRenderOptions Render;
    TGenerateOptions Generate;
    TGenerateOptions Book;
    TExplainOptions Explain;
};

TCommandLine::TCommandLine(std::string_view AOnly) : Only(AOnly) {
    // Set first: every command takes the footer it finds when it is added.
    App.footer(ExitStatusText);
    App.set_version_flag("--version", VersionText);
    App.require_subcommand(1);

    if (Wants("script")) {
        CLI::App* Script =
            App.add_subcommand("script", "Drive the main window one action a line and write what it shows as JSON lines.");
        Script->add_option("FILE", ScriptFile, "The script, - for standard input")->required();
        Script->footer(
            "Actions: activate DIR, load PATH, dialog PATH, dialog cancel, click load|check|solve|link,\n"
            "verbose on|off, select COL ROW, key C|space|\\xNN, show. See zelkan-cli(1).\n\n" +
            std::string(ExitStatusText));
    }

    if (Wants("solve")) {
        CLI::App* SolveCmd = App.add_subcommand(
            "solve", "Load each case as the window does, solve it as \"Solve it\" does, print the board.");
        SolveCmd->add_option("FILE", Solve.Files, "Case files")->required();
        SolveCmd->add_option("--jobs", Solve.Jobs, JobsHelp)->transform(WholeNumber(1, INT32_MAX));
        SolveCmd->add_flag("--trace", Solve.Trace, "Print the candidate listing and the search trace first");
        SolveCmd
            ->add_option("--trace-limit", Solve.TraceLimit,
                         "The most lines of listing and trace, then the search goes on untraced (0: no bound)")
            ->transform(WholeNumber(0, static_cast<uint64_t>(std::numeric_limits<int64_t>::max())));
        SolveCmd->add_flag("--stats", Solve.Stats,
                           "A line per case on standard error: candidates, search steps, time taken");
    }

    if (Wants("verify")) {
        CLI::App* VerifyCmd =
            App.add_subcommand("verify", "Report how each case reads, its cages and whether its solution is unique.");
        VerifyCmd->add_option("FILE", Verify.Files, "Case files")->required();
        VerifyCmd->add_option("--jobs", Verify.Jobs, JobsHelp)->transform(WholeNumber(1, INT32_MAX));
        VerifyCmd->add_option("--limit", Verify.Limit, "Count solutions up to N (at least 2)")
            ->capture_default_str()
            ->transform(WholeNumber(2, INT64_MAX));
    }

    if (Wants("render")) {
        CLI::App* RenderCmd = App.add_subcommand("render", "Draw the board as the window draws it into a PNG file.");
        RenderCmd->add_option("FILE", Render.File, "Case file")->required();
        RenderCmd->add_option("-o,--output", Render.Output, "The PNG file to write")->required();
        RenderCmd->add_flag("--solution", Render.Solution, "Solve first and draw the solution in");
    }

    const std::vector<std::string> Difficulties(LevelNames.begin(), LevelNames.end());
    if (Wants("generate")) {
        TGenerateOptions& G = Generate;
        CLI::App* GenerateCmd =
            App.add_subcommand("generate", "Make new puzzles with exactly one solution as case files.");
        GenerateCmd->add_option("--size", G.Size, "Board size N, 4 to 9")->required()->transform(WholeNumber(4, 9));
        GenerateCmd->add_option("--difficulty", G.Difficulty, DifficultyNames())
            ->capture_default_str()
            ->check(CLI::IsMember(Difficulties));
        GenerateCmd->add_option("--seed", G.Seed, "First seed; puzzle i uses S + i (drawn at random when not given)")
            ->transform(WholeNumber(0, UINT64_MAX));
        GenerateCmd->add_option("--count", G.Count, "Number of puzzles")
            ->capture_default_str()
            ->transform(WholeNumber(1, INT32_MAX));
        GenerateCmd->add_option("-o,--output", G.Output, "Folder for the case files, made when missing")
            ->capture_default_str();
        GenerateCmd->add_option("--max-cage", G.MaxCage, "Largest number of cells in a cage, 2 to 9")
            ->capture_default_str()
            ->transform(WholeNumber(2, 9));
        GenerateCmd->add_option("--jobs", G.Jobs, JobsHelp)->transform(WholeNumber(1, INT32_MAX));
    }

    if (Wants("book")) {
        TGenerateOptions& B = Book;
        B.Count = 0;
        B.Output.clear();
        CLI::App* BookCmd =
            App.add_subcommand("book", "Print new puzzles, several a page, with their solutions at the end, as a PDF.");
        BookCmd->add_option("--size", B.Size, "Board size N, 4 to 9")->required()->transform(WholeNumber(4, 9));
        BookCmd->add_option("--difficulty", B.Difficulty, DifficultyNames())
            ->capture_default_str()
            ->check(CLI::IsMember(Difficulties));
        BookCmd->add_option("--count", B.Count, "Number of puzzles, at most 1000")
            ->required()
            ->transform(WholeNumber(1, MaxBookCount));
        BookCmd->add_option("--seed", B.Seed, "First seed; puzzle i uses S + i (drawn at random when not given)")
            ->transform(WholeNumber(0, UINT64_MAX));
        BookCmd->add_option("--max-cage", B.MaxCage, "Largest number of cells in a cage, 2 to 9")
            ->capture_default_str()
            ->transform(WholeNumber(2, 9));
        BookCmd->add_option("-o,--output", B.Output, "The PDF file to write")->required();
    }

    if (Wants("explain")) {
        CLI::App* ExplainCmd = App.add_subcommand(
            "explain", "Print the path a person takes through a case, one deduction a line with its level.");
        ExplainCmd->add_option("FILE", Explain.File, "Case file")->required();
        ExplainCmd->add_flag("--json", Explain.Json, "The same as JSON lines");
    }
}

void TCommandLine::Parse(const std::vector<std::string>& Args) {
    std::vector<std::string> Argv{"zelkan-cli"};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    std::vector<const char*> Pointers;
    for (const auto& A : Argv) Pointers.push_back(A.c_str());
    App.parse(static_cast<int>(Pointers.size()), Pointers.data());
}

CLI::App* TCommandLine::Command(const char* Name) {
    for (CLI::App* C : App.get_subcommands([](CLI::App*) { return true; }))
        if (C->get_name() == Name) return C;
    return nullptr;
}

bool TCommandLine::Parsed(const char* Name) {
    const CLI::App* C = Command(Name);
    return C != nullptr && C->parsed();
}

int TCommandLine::Answer(const CLI::ParseError& E, std::ostream& Out, std::ostream& Err) {
    // The messages quote the arguments, which may hold anything.
    std::ostringstream Help, Said;
    const int Code = App.exit(E, Help, Said);
    Out << EscapeLines(Help.str());
    Err << EscapeLines(Said.str());
    return Code == 0 ? exOk : exBadInput;
}

int TCommandLine::Run(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err) {
    if (Parsed("script")) return RunScriptFile(ScriptFile, In, Out);
    if (Parsed("solve")) return RunSolve(Solve, Out, Err);
    if (Parsed("verify")) return RunVerify(Verify, Out, Err);
    if (Parsed("explain")) return RunExplain(Explain, Out, Err);
    if (Parsed("render")) return RunDrawingCommand({Args, &Render, nullptr}, Out, Err);
    if (Parsed("generate")) {
        Generate.SeedGiven = Command("generate")->count("--seed") > 0;
        return GeneratorExitStatus(RunGenerate(Generate, Out, Err));
    }
    if (Parsed("book")) {
        Book.SeedGiven = Command("book")->count("--seed") > 0;
        return RunDrawingCommand({Args, nullptr, &Book}, Out, Err);
    }
    Err << "zelkan-cli: no command given\n";
    return exBadInput;
}

int RunCommandLine(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err,
                   TCommandBuild Build) {
    // The version alone is asked for by scripts before anything else, so it is answered
    // before the whole command line is built; the parser's own answer, which it gives by
    // throwing, is the same text.
    if (Args.size() == 1 && Args[0] == "--version") {
        Out << VersionText << '\n';
        return exOk;
    }
    if (Build == TCommandBuild::NamedOnly) {
        TPlainLine Plain;
        if (ReadPlainLine(Args, Plain)) {
            switch (Plain.Command) {
                case TPlainLine::Solve:
                    return RunSolve(Plain.SolveOptions, Out, Err);
                case TPlainLine::Verify:
                    return RunVerify(Plain.VerifyOptions, Out, Err);
                case TPlainLine::Generate:
                    return GeneratorExitStatus(RunGenerate(Plain.GenerateOptions, Out, Err));
                case TPlainLine::None:
                    break;
            }
        }
    }
    const bool Named = !Args.empty() && !Args[0].empty() && Args[0][0] != '-';
    if (Named) {
        // Once the first word has entered its command, the parser looks at no other command
        // (only one may be given), so that command alone parses the line as all of them would.
        TCommandLine Alone(Args[0]);
        // A word that names no command would otherwise be reported as a missing command.
        if (!Alone.HasCommands()) {
            Err << "zelkan-cli: unknown command " << EscapeControls(Args[0])
                << "\nRun with --help for more information.\n";
            return exBadInput;
        }
        if (Build == TCommandBuild::NamedOnly) {
            bool Taken = false;
            try {
                Alone.Parse(Args);
                Taken = Alone.Parsed(Args[0].c_str());
            } catch (const CLI::ParseError&) {
                // Said below by the parser with every command, whose words these are.
            }
            if (Taken) return Alone.Run(Args, In, Out, Err);
        }
    }
    TCommandLine Every({});
    try {
        Every.Parse(Args);
    } catch (const CLI::ParseError& E) {
        return Every.Answer(E, Out, Err);
    }
    return Every.Run(Args, In, Out, Err);
}

}  // namespace

int RunCli(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err,
           TCommandBuild Build) {
    return FinishOutput(RunCommandLine(Args, In, Out, Err, Build), Out, Err);
}

}  // namespace zkcli
