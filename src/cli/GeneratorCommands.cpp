/*
 * Declares the options of generate and book on a CLI11 parser and runs whichever command was
 * parsed. The constructor ties each option to a field of GenerateOptions or BookOptions, and
 * parsing writes the values straight into those fields. The object must therefore exist before the
 * parse and stay at the same address until it is over. Run comes after that and hands the filled
 * options to RunGenerate or RunDrawingCommand.
 */
#include "GeneratorCommands.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "DrawingCommands.h"
#include "Jobs.h"
#include "NumberOptions.h"
#include "generator/Grader.h"

namespace zkcli {

namespace {

// A book is drawn in memory before it is written; a thousand puzzles fill some eighty
// pages.
constexpr uint64_t MaxBookCount = 1000;

}  // namespace

TGeneratorCommands::TGeneratorCommands(CLI::App& App) {
    const std::vector<std::string> Difficulties(LevelNames.begin(), LevelNames.end());
    TGenerateOptions& G = GenerateOptions;
    Generate = App.add_subcommand("generate", "Make new puzzles with exactly one solution as case files.");
    Generate->add_option("--size", G.Size, "Board size N, 4 to 9")->required()->check(WholeNumber(4, 9));
    Generate->add_option("--difficulty", G.Difficulty, DifficultyNames())
        ->capture_default_str()
        ->check(CLI::IsMember(Difficulties));
    // Puzzles count from 0, so --seed 7 --count 3 uses the seeds 7, 8 and 9.
    Generate->add_option("--seed", G.Seed, "First seed; puzzle i uses S + i (drawn at random when not given)")
        ->check(WholeNumber(0, UINT64_MAX));
    Generate->add_option("--count", G.Count, "Number of puzzles")
        ->capture_default_str()
        ->check(WholeNumber(1, INT32_MAX));
    Generate->add_option("-o,--output", G.Output, "Folder for the case files, made when missing")
        ->capture_default_str();
    Generate->add_option("--max-cage", G.MaxCage, "Largest number of cells in a cage, 2 to 9")
        ->capture_default_str()
        ->check(WholeNumber(2, 9));
    Generate->add_option("--jobs", G.Jobs, JobsHelp)->check(WholeNumber(1, INT32_MAX));

    TGenerateOptions& B = BookOptions;
    // A book takes neither value from the defaults the options start with: a count of 0 and an
    // empty output are both refused by CheckGenerateOptions.
    B.Count = 0;
    B.Output.clear();
    Book = App.add_subcommand("book", "Print new puzzles, several a page, with their solutions at the end, as a PDF.");
    Book->add_option("--size", B.Size, "Board size N, 4 to 9")->required()->check(WholeNumber(4, 9));
    Book->add_option("--difficulty", B.Difficulty, DifficultyNames())
        ->capture_default_str()
        ->check(CLI::IsMember(Difficulties));
    Book->add_option("--count", B.Count, "Number of puzzles, at most 1000")
        ->required()
        ->check(WholeNumber(1, MaxBookCount));
    Book->add_option("--seed", B.Seed, "First seed; puzzle i uses S + i (drawn at random when not given)")
        ->check(WholeNumber(0, UINT64_MAX));
    Book->add_option("--max-cage", B.MaxCage, "Largest number of cells in a cage, 2 to 9")
        ->capture_default_str()
        ->check(WholeNumber(2, 9));
    Book->add_option("-o,--output", B.Output, "The PDF file to write")->required();
}

int TGeneratorCommands::Run(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
    if (Generate->parsed()) {
        // 0 is a seed like any other, so only the option's presence tells a given seed from one
        // still to be drawn.
        GenerateOptions.SeedGiven = Generate->count("--seed") > 0;
        // RunGenerate's 2, no puzzle made, leaves here as exNegative and its 1 as exBadInput.
        return GeneratorExitStatus(RunGenerate(GenerateOptions, Out, Err));
    }
    if (Book->parsed()) {
        BookOptions.SeedGiven = Book->count("--seed") > 0;
        return RunDrawingCommand({Args, nullptr, &BookOptions}, Out, Err);
    }
    Err << "zelkan-cli: no command given\n";
    return exBadInput;
}

}  // namespace zkcli
