// The answers the page reads, as JSON text. Strings from a case file can hold any bytes:
// they are written as valid UTF-8 (a byte that is not part of a well-formed sequence
// becomes U+FFFD) with every control character escaped, so the page's JSON.parse never
// fails and never sees markup it could take for anything but text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "explain/Explainer.h"

class TWebGame;
struct TWebCheck;

// A JSON string literal, quotes included.
std::string JsonString(const std::string& Bytes);
std::string JsonStrings(const std::vector<std::string>& List);
// [[col,row],...], zero-based.
std::string JsonSpots(const std::vector<zkexp::TSpot>& Spots);

// The whole board as the page draws it: size, title, key, cages with labels and cells,
// values and notes row by row, what undo and redo can do, the wrong cells.
std::string JsonState(TWebGame& Game, bool WithWrong);
// A step of the explainer: its sentence, the cells by the part they play, whether it can
// be applied.
std::string JsonStep(const zkexp::TStep& Step);
std::string JsonCheck(const TWebCheck& Check);
