#include "generator/Levels.h"

std::string LevelName(int32_t Level) {
    if (Level < 1 || static_cast<size_t>(Level) > LevelNames.size()) return "";
    return LevelNames[static_cast<size_t>(Level - 1)];
}

int32_t LevelOfName(const std::string& Name) {
    for (size_t I = 0; I < LevelNames.size(); ++I)
        if (Name == LevelNames[I]) return static_cast<int32_t>(I + 1);
    return 0;
}
