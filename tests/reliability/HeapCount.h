// The heap a piece of work takes, counted by this program's own operator new: the bytes
// live at its highest, above what was live when the count began. A count of bytes is no
// measure of time, so a bound on it holds on any machine. Linked only into the program
// that measures, since it replaces the allocation functions of the whole program.
#pragma once

#include <cstddef>

class THeapPeak {
public:
    THeapPeak();
    // The most bytes live at once since the start, beyond those live at the start.
    size_t Peak() const;

private:
    size_t Start;
};
