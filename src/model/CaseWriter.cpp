/*
 * Appends everything to one string without checking the puzzle; a cage without cells would come
 * out as an empty list line.
 */
#include "model/CaseWriter.h"

std::string WriteCase(const TPuzzle& Puzzle, std::string_view Comment) {
    std::string Text;
    if (!Comment.empty()) {
        Text += "{ ";
        // The cast keeps bytes from 0x80 up, as in UTF-8 letters, from counting as controls where
        // char is signed.
        for (char C : Comment) Text += static_cast<unsigned char>(C) < 32 || C == 127 ? ' ' : C;
        Text += " }\n";
    }
    Text += std::to_string(Puzzle.Size) + "\n";
    for (const TCagerec& Cage : Puzzle.Cages) {
        for (size_t I = 0; I < Cage.Cells.size(); ++I) {
            if (I) Text += ',';
            Text += '(' + std::to_string(Cage.Cells[I].Col + 1) + ',' + std::to_string(Cage.Cells[I].Row + 1) + ')';
        }
        Text += '\n' + std::to_string(Cage.Target) + ' ' + Cage.Op + '\n';
    }
    return Text;
}
