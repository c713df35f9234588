// The difficulty levels, easiest first, by the names that the grader's ratings, the
// generator's case files, the command line and the player's dialog all use. Level L
// (1..4) is LevelNames[L - 1]; 0 stands for no level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr std::array<const char*, 4> LevelNames = {"easy", "medium", "hard", "extreme"};

// The name of level 1..4; empty for anything else.
std::string LevelName(int32_t Level);
// The level of a name as LevelName gives it (case matters); 0 for anything else.
int32_t LevelOfName(const std::string& Name);
