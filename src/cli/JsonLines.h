// The JSON lines that zelkan-cli writes. Texts of the window are bytes, not UTF-8: a byte
// of 0x80 or above stands for the character of the same code, so it is written \u00xx.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zkcli {

using TJson = nlohmann::ordered_json;

// The window's bytes as the characters they stand for (each byte its own code point).
std::string BytesToUtf8(const std::string& Bytes);

// A JSON string value for the window's bytes.
TJson Text(const std::string& Bytes);

// One object on one line: no blanks, lower-case hex escapes, every character above 0x7e
// escaped. No line end.
std::string Line(const TJson& Object);

// {"KEY":"TEXT"}
std::string TextLine(const char* Key, const std::string& Bytes);

}  // namespace zkcli
