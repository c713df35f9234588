// The text of a board cell, the one place that knows its layout:
//   char 0     the value, a digit or ' ' for blank
//   chars 1-4  the edges top, right, bottom, left: '1' cage border, '0' open
//   chars 5..  on the first cell of a cage only: the operator, then the target in decimal
// Texts written by hand in the grid may be shorter; every reader copes with that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t CellEdgesAt = 1;
inline constexpr size_t CellEdgeCount = 4;
inline constexpr size_t CellOpAt = 5;
inline constexpr size_t CellTargetAt = 6;

// The value character; an empty text reads as blank.
inline char CellValueChar(const std::string& Text) { return Text.empty() ? ' ' : Text[0]; }
inline bool CellIsBlank(const std::string& Text) { return CellValueChar(Text) == ' '; }
// The value as a number, 0 when the character is no digit.
inline int32_t CellValue(const std::string& Text) {
    const char V = CellValueChar(Text);
    return V >= '0' && V <= '9' ? V - '0' : 0;
}
// The text with its value character replaced, the rest kept.
inline std::string WithCellValue(const std::string& Text, char Value) {
    std::string New(1, Value);
    if (!Text.empty()) New.append(Text, 1, std::string::npos);
    return New;
}

// The flag of one edge (0 top, 1 right, 2 bottom, 3 left), '\0' when the text is too short.
inline char CellEdgeFlag(const std::string& Text, size_t Side) {
    return Text.size() > CellEdgesAt + Side ? Text[CellEdgesAt + Side] : '\0';
}
inline bool CellEdgeIsBorder(const std::string& Text, size_t Side) { return CellEdgeFlag(Text, Side) == '1'; }

inline bool CellHasLabel(const std::string& Text) { return Text.size() > CellOpAt; }
inline char CellLabelOp(const std::string& Text) { return CellHasLabel(Text) ? Text[CellOpAt] : ' '; }
// The target's digits as written, empty when there are none.
inline std::string CellLabelTarget(const std::string& Text) {
    return Text.size() > CellTargetAt ? Text.substr(CellTargetAt) : std::string();
}

// A cell text from its parts: a plain cell, and the first cell of a cage with its label.
inline std::string MakeCellText(char Value, const std::string& Edges) { return std::string(1, Value) + Edges; }
inline std::string MakeCellText(char Value, const std::string& Edges, char Op, int32_t Target) {
    return MakeCellText(Value, Edges) + Op + std::to_string(Target);
}
