// The board's picture as a function of what it shows: each cell's text, where the value
// digit sits, and which cell is selected. The window's grid, `zelkan-cli render` and the
// puzzle book all draw through here; nothing in it needs a window or Qt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Controls.h"

// Everything one cell's picture follows from. New things a cell shows come in as new
// fields, so that every caller keeps compiling and draws as before.
struct TCellDrawing {
    TRect Rect;        // the cell in the grid's pixels; Right and Bottom on the next line
    std::string Text;  // the cell text (model/CellText.h): value, edge flags, the cage's label
    bool Selected = false;
    int32_t TextOffsetX = 0;  // the value digit's top-left corner, relative to the cell's
    int32_t TextOffsetY = 0;
    int GridWidth = 0;  // the whole grid's size: edges on its outer border are drawn twice
    int GridHeight = 0;
    // The player's aids. Inks for the label and the value other than the canvas's font
    // colour (Mark errors); and note digits, drawn small in a 3 x 3 block under the label
    // of a cell that holds no value (bit d - 1: digit d).
    std::optional<TColor> LabelInk, ValueInk;
    uint16_t Notes = 0;
    TColor NoteInk = clBlack;
    // A fill other than white for a cell that is not selected (an explained step's marks).
    std::optional<TColor> Fill;
    // The cell of a board shown large (the player layout): the label clear of the cage
    // lines and never wider than the cell, the value centred in the room under the label,
    // where a long label ("1120x") cannot reach it, and the notes in that same room. The
    // cage edges, the fill and the inks are those of the window's own cell.
    bool Roomy = false;
};

// Paints the cell on Canvas: the fill, the cage label, the value and the thick cage edges.
// Sets every canvas property it relies on except the font's name and colour.
void DrawBoardCell(TCanvas& Canvas, const TCellDrawing& Cell);

// A whole board as drawn: the grid's geometry, the cell texts and the selection, taken
// from the grid that shows them so that the picture can be drawn anywhere, later.
struct TBoardPicture {
    int Cols = 0, Rows = 0;
    int Width = 0, Height = 0;  // the grid's size in pixels
    int LineWidth = 1;          // the thin lines between the cells
    TColor Color = clWhite;     // what shows where no cell is
    struct TCell {
        TRect Rect;
        std::string Text;
        uint16_t Notes = 0;  // drawn where the cell holds no value, as TCellDrawing's
    };
    std::vector<TCell> Cells;  // row by row
    int32_t TextOffsetX = 0, TextOffsetY = 0;
    int SelectedCol = -1, SelectedRow = -1;  // -1: no cell is selected
    TColor NoteInk = clBlack;

    const TCell& At(int Col, int Row) const { return Cells[static_cast<size_t>(Row * Cols + Col)]; }
    TCellDrawing Drawing(int Col, int Row) const;
};

// The grid's picture with its current cell selected.
TBoardPicture PictureOfGrid(const TStringGrid& Grid, int32_t TextOffsetX, int32_t TextOffsetY);
