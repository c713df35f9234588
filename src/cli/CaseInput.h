// A case file read with no window, for the commands that judge the puzzle itself (verify,
// explain, render) and for the whole-file checks that solve adds to the window's reading.
#pragma once

#include <string>
#include <vector>

#include "model/CaseReader.h"

namespace zkcli {

struct TCaseFile {
    // Non-empty when there was no file to read: "no such case file", or what the path
    // is instead ("a folder, not a case file"), also when it went away after being looked at.
    std::string Missing;
    // Non-empty when opening or reading failed otherwise: the platform's words, as the
    // window's default handler shows them.
    std::string Error;
    TCaseReading Reading;  // what was read; empty when Missing or Error is set
};

// Opens File without waiting (a pipe swapped in after a check cannot block), tests the
// open descriptor, refuses more than CaseFileLimit bytes unread, and reads the rest whole.
TCaseFile ReadCaseFile(const std::string& File);

// Why a case that read cleanly is still not one whole puzzle, one line each: the first cell
// its cages list twice or leave out, as (column,row) counted from 1, and the line of a cage
// after the board is full ("line 41: a cage after the board is full"). Empty when whole.
std::vector<std::string> WholeFileFaults(const TCaseReading& Reading);

}  // namespace zkcli
