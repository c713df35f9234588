/*
 * Reads a case file from disk into a TCaseFile and checks a clean reading for faults that concern
 * the whole board. ReadCaseFile reports its outcome in the result: a size refusal as a message in
 * Reading, a failed open or read in Missing or Error, otherwise the parsed case. WholeFileFaults
 * takes such a reading, but judges it only when it is clean.
 */
#include "CaseInput.h"

#include <cerrno>
#include <string_view>

#include "CliWindow.h"
#include "model/Coverage.h"
#include "platform/Services.h"
#include "platform/TextFile.h"

namespace zkcli {

TCaseFile ReadCaseFile(const std::string& File) {
    TCaseFile Case;
    std::string Bytes;
    try {
        TTextFile In(File);
        if (In.Size() > CaseFileLimit) {
            Case.Reading.TooLarge = true;
            Case.Reading.Messages.push_back(CaseTooLargeMessage());
            return Case;
        }
        // The file may have grown since it was measured: one byte over the limit is enough
        // to refuse it.
        if (!In.ReadAll(Bytes, CaseFileLimit)) {
            Case.Reading.TooLarge = true;
            Case.Reading.Messages.push_back(CaseTooLargeMessage());
            return Case;
        }
    } catch (const EInOutError& E) {
        // Gone, or something else now, since the caller looked: say what is there instead.
        if (const std::string Reason = NoCaseFileReason(File); !Reason.empty())
            Case.Missing = Reason;
        else
            Case.Error = E.what();
        return Case;
    }
    Case.Reading = ReadCase(Bytes);
    return Case;
}

std::vector<std::string> WholeFileFaults(const TCaseReading& Reading) {
    std::vector<std::string> Faults;
    // An empty list for an unclean reading does not mean a whole puzzle; a caller has to look at
    // Clean() as well.
    if (!Reading.Clean()) return Faults;
    const TCoverageFault Fault = FirstCoverageFault(Reading.Puzzle);
    // Columns, rows and cages count from 0 inside and from 1 in the messages: column 0, row 2
    // reads "cell (1,3)".
    const std::string Cell = "cell (" + std::to_string(Fault.Col + 1) + "," + std::to_string(Fault.Row + 1) + ")";
    // At most one coverage fault is listed, the first found; the line check below can add a second
    // entry.
    switch (Fault.Kind) {
        case TCoverageFault::cfTwice:
            Faults.push_back(Fault.FirstCage == Fault.SecondCage
                                 ? Cell + " is in cage " + std::to_string(Fault.FirstCage + 1) + " twice"
                                 : Cell + " is in cages " + std::to_string(Fault.FirstCage + 1) + " and " +
                                       std::to_string(Fault.SecondCage + 1));
            break;
        case TCoverageFault::cfNoCage:
            Faults.push_back(Cell + " is in no cage");
            break;
        case TCoverageFault::cfOutside:
            Faults.push_back(Cell + " of cage " + std::to_string(Fault.SecondCage + 1) + " is off the board");
            break;
        case TCoverageFault::cfNone:
            break;
    }
    if (Reading.CageAfterBoardLine > 0)
        Faults.push_back("line " + std::to_string(Reading.CageAfterBoardLine) + ": a cage after the board is full");
    return Faults;
}

}  // namespace zkcli
