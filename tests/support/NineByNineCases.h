// The 9 x 9 cases that time and memory are measured on: the hard sample and the bench
// cases. The including target defines ZELKAN_CASES and ZELKAN_BENCH_CASES.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

inline std::vector<std::string> NineByNineCases() {
    std::vector<std::string> Files = {ZELKAN_CASES "/hard9x9.txt", ZELKAN_BENCH_CASES "/generated9x9-1.txt",
                                      ZELKAN_BENCH_CASES "/generated9x9-2.txt"};
    for (int I = 1; I <= 8; ++I) Files.push_back(ZELKAN_BENCH_CASES "/public9x9-" + std::to_string(I) + ".txt");
    return Files;
}

// A test's name from its case file's name: "public9x9-3.txt" gives "public9x9_3".
inline std::string CaseTestName(const ::testing::TestParamInfo<std::string>& Info) {
    std::string Name = Info.param.substr(Info.param.find_last_of('/') + 1);
    Name = Name.substr(0, Name.find('.'));
    for (char& C : Name)
        if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
    return Name;
}
