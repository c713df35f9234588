#include "GeneratorCommands.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "Commands.h"
#include "NumberOptions.h"

#ifdef ZELKAN_HAS_BOOK
#include "generator/book/Book.h"
#endif

namespace zkcli {

namespace {

const std::vector<std::string> Difficulties = {"easy", "medium", "hard", "extreme"};

// A book is drawn in memory before it is written; a thousand puzzles fill some eighty
// pages.
constexpr uint64_t MaxBookCount = 1000;

}  // namespace

TGeneratorCommands::TGeneratorCommands(CLI::App& App) {
    TGenerateOptions& G = GenerateOptions;
    Generate = App.add_subcommand("generate", "Make new puzzles with exactly one solution as case files.");
    Generate->add_option("--size", G.Size, "Board size N, 4 to 9")->required()->check(WholeNumber(4, 9));
    Generate->add_option("--difficulty", G.Difficulty, "easy, medium, hard or extreme")
        ->capture_default_str()
        ->check(CLI::IsMember(Difficulties));
    Generate->add_option("--seed", G.Seed, "First seed; puzzle i uses S + i (drawn at random when not given)")
        ->check(WholeNumber(0, UINT64_MAX));
    Generate->add_option("--count", G.Count, "Number of puzzles")
        ->capture_default_str()
        ->check(WholeNumber(1, INT32_MAX));
    Generate->add_option("-o,--output", G.OutputDir, "Folder for the case files, made when missing")
        ->capture_default_str();
    Generate->add_option("--max-cage", G.MaxCage, "Largest number of cells in a cage, 2 to 9")
        ->capture_default_str()
        ->check(WholeNumber(2, 9));

    TBookArgs& B = BookArgs;
    Book = App.add_subcommand("book", "Print new puzzles, several a page, with their solutions at the end, as a PDF.");
    Book->add_option("--size", B.Size, "Board size N, 4 to 9")->required()->check(WholeNumber(4, 9));
    Book->add_option("--difficulty", B.Difficulty, "easy, medium, hard or extreme")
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
    Book->add_option("-o,--output", B.OutputFile, "The PDF file to write")->required();
}

// The generator answers 1 for options or files it could not use and 2 when it found no
// puzzle; here bad input is 2 and a negative outcome 1.
static int CliStatus(int GeneratorStatus) {
    switch (GeneratorStatus) {
        case 0: return exOk;
        case 2: return exNegative;
        default: return exBadInput;
    }
}

int TGeneratorCommands::Run(std::ostream& Out, std::ostream& Err) {
    if (Generate->parsed()) {
        GenerateOptions.SeedGiven = Generate->count("--seed") > 0;
        return CliStatus(RunGenerate(GenerateOptions, Out, Err));
    }
    if (Book->parsed()) {
#ifdef ZELKAN_HAS_BOOK
        TBookOptions Options;
        Options.Size = BookArgs.Size;
        Options.Difficulty = BookArgs.Difficulty;
        Options.Count = BookArgs.Count;
        Options.SeedGiven = Book->count("--seed") > 0;
        Options.Seed = BookArgs.Seed;
        Options.MaxCage = BookArgs.MaxCage;
        Options.OutputFile = BookArgs.OutputFile;
        return CliStatus(RunBook(Options, Out, Err));
#else
        Err << "zelkan-cli: book is not available in this build (it needs the Qt face)\n";
        return exBadInput;
#endif
    }
    Err << "zelkan-cli: no command given\n";
    return exBadInput;
}

}  // namespace zkcli
