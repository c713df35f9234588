// The small text rules of case files, shared by the reader and the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A blank line has nothing left once blanks and control characters (bytes up to 32)
// are removed from both ends.
bool IsBlankLine(const std::string& S);

// Removes blanks and control characters (bytes up to 32) from both ends.
std::string TrimControls(const std::string& S);

// Lower-cases 'A'..'Z' only.
std::string LowerAscii(std::string S);

// Optional blanks, an optional sign, decimal digits and nothing after them, fitting a
// 32-bit signed integer.
bool StrToInt32(const std::string& S, int32_t& Value);

// A line as a message quotes it: at most QuotedLineLimit characters (a valid UTF-8
// sequence is one character, any other byte one character too), then "…" when there was
// more. A file's line can be megabytes long, and a message box or a terminal is no place
// for all of it.
inline constexpr size_t QuotedLineLimit = 80;
std::string QuoteLine(const std::string& Line);

// Removes every blank, then writes every ")(" as "),(".
std::string NormaliseCellList(const std::string& S);

// The digit 1..9 at a zero-based position, 0 when the position holds none.
int DigitAt(const std::string& S, size_t Pos);

// A text of the window (bytes) made safe for a terminal: every control byte (below 0x20,
// LF included, and 0x7f) and every C1 control, as a lone byte 0x80..0x9f or written in
// UTF-8, becomes \xNN in lower-case hex, so that a case file cannot set a title or clear
// the screen. Everything else, UTF-8 and lone bytes of 0xa0 and above, stays as it is.
std::string EscapeControls(const std::string& S);
