// Pieces of case files written in tests: the cells of a rectangle as a case lists them.
#pragma once

#include <string>

// "(c,r),(c,r),..." one-based, row by row, of the rectangle whose zero-based top-left cell
// is (Left, Top).
inline std::string RectCells(int Left, int Top, int Width, int Height) {
    std::string S;
    for (int R = Top; R < Top + Height; ++R)
        for (int C = Left; C < Left + Width; ++C)
            S += (S.empty() ? "" : ",") + std::string("(") + std::to_string(C + 1) + "," + std::to_string(R + 1) + ")";
    return S;
}
