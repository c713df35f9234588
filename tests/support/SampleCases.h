// Case texts shared by the tests and the fuzzers.
#pragma once

// A 5 x 5 case whose cages are its rows, each adding up to 15; it loads cleanly.
inline constexpr const char* FiveRowsCase =
    "5\n(1,1),(2,1),(3,1),(4,1),(5,1)\n15 +\n(1,2),(2,2),(3,2),(4,2),(5,2)\n15 +\n"
    "(1,3),(2,3),(3,3),(4,3),(5,3)\n15 +\n(1,4),(2,4),(3,4),(4,4),(5,4)\n15 +\n"
    "(1,5),(2,5),(3,5),(4,5),(5,5)\n15 +\n";
