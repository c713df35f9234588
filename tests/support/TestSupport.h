// Shared helpers of the headless tests: a main window on the recording face, and
// case files written on the fly into a private folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/HeadlessFace.h"
#include "ui/U_Zelkan2.h"

#ifndef ZELKAN_FIXTURES
#define ZELKAN_FIXTURES "tests/fixtures"
#endif

inline std::string FixturePath(const std::string& Name) { return std::string(ZELKAN_FIXTURES) + "/" + Name; }

// A program's output split at its line feeds, as a reader of its lines sees it.
inline std::vector<std::string> OutputLines(const std::string& Text) {
    std::vector<std::string> Lines;
    std::istringstream In(Text);
    for (std::string Line; std::getline(In, Line);) Lines.push_back(Line);
    return Lines;
}

// The bytes of a file; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

// A cage from zero-based (column, row) cells.
inline TCagerec MakeCage(const std::vector<std::pair<int, int>>& Cells, char Op, int32_t Target) {
    TCagerec Cage;
    for (const auto& [C, R] : Cells) {
        TCellrec Cell;
        Cell.Col = C;
        Cell.Row = R;
        Cage.Cells.push_back(Cell);
    }
    Cage.Op = Op;
    Cage.Target = Target;
    return Cage;
}

// A folder of its own for each test, removed afterwards.
class TTempDir {
public:
    TTempDir() {
        static int Serial = 0;
        Path = std::filesystem::temp_directory_path() /
               ("zelkan-test-" + std::to_string(::getpid()) + "-" + std::to_string(++Serial));
        std::filesystem::create_directories(Path);
    }
    ~TTempDir() {
        std::error_code Ignored;
        std::filesystem::remove_all(Path, Ignored);
    }
    // Writes the bytes as they are (no line-end translation) and gives the full path.
    std::string Write(const std::string& Name, const std::string& Bytes) const {
        const auto File = Path / Name;
        std::ofstream Out(File, std::ios::binary);
        Out << Bytes;
        return File.string();
    }
    std::string Dir() const { return Path.string() + "/"; }
    std::filesystem::path Path;
};

// The main window with a recording face installed for the test's lifetime.
struct TWindowFixture {
    THeadlessFace Face;
    std::unique_ptr<TForm1> Form = std::make_unique<TForm1>();
    TTempDir Temp;

    TForm1& F() { return *Form; }
    std::vector<std::string> Messages() const { return Face.Messages(); }
    // Loads a case given as text.
    void LoadText(const std::string& Text, const std::string& Name = "case.txt") {
        Form->LoadCaseFile(Temp.Write(Name, Text));
    }
    void Select(int Col, int Row) {
        Form->BoardGrid.SetCol(Col);
        Form->BoardGrid.SetRow(Row);
    }
    // A key typed into the grid, through the grid's own event.
    void Key(char C) { Form->BoardGrid.KeyPress(C); }
    void Type(int Col, int Row, char C) {
        Select(Col, Row);
        Key(C);
    }
    std::vector<std::string> Row(int R) const {
        std::vector<std::string> Out;
        for (int C = 0; C < Form->BoardGrid.ColCount(); ++C) Out.push_back(Form->BoardGrid.Cells(C, R));
        return Out;
    }
};
