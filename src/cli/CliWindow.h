// A main window of its own on the recording face: what every command drives.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "model/TextRules.h"
#include "platform/headless/HeadlessFace.h"
#include "ui/U_Zelkan2.h"

namespace zkcli {

class TCliWindow {
public:
    TCliWindow();
    ~TCliWindow();
    TCliWindow(const TCliWindow&) = delete;
    TCliWindow& operator=(const TCliWindow&) = delete;

    // Message boxes and errors of the default handler go to Err as they happen, one a
    // line, each after Prefix; errors read "error: TEXT".
    void ReportTo(std::ostream& Err, std::string Prefix);

    // Loads a case as the window does: the "Load case" button, the open dialog answering
    // with Path. True when the load showed nothing at all.
    bool LoadLikeTheWindow(const std::string& Path);

    // Whether the window holds the case at Path: a file gone after it was looked at loads
    // nothing and shows nothing.
    bool Holds(const std::string& Path) const { return Form->CaseFileName == Path; }

    // Message boxes and errors since the window was made.
    int Complaints() const;

    // The value characters of the board, a row a line; a blank cell shows as '.'.
    std::vector<std::string> BoardRows() const;

    THeadlessFace Face;
    std::unique_ptr<TForm1> Form;
};

// Reports on each case of Files in turn: a heading before each when there are several,
// a complaint on Err for a file that does not exist, else Report(File, Out, Err) for its
// status. Answers the worst status of all: bad input over a count left unknown over a
// negative verdict over all good. With more than one job the cases are reported on side by side, each on a window
// of its own and into streams of its own, and what each wrote goes out in the order of
// Files: the same bytes as with one job.
int ForEachCase(const std::vector<std::string>& Files, int Jobs, std::ostream& Out, std::ostream& Err,
                const std::function<int(const std::string& File, std::ostream& Out, std::ostream& Err)>& Report);

// What to say about File when it is no case file to load: "no such case file", or what it
// is instead ("a folder, not a case file"). Empty for a regular file.
std::string NoCaseFileReason(const std::string& File);

// A text for a person's terminal: control bytes escaped (EscapeControls), line by line,
// keeping the line breaks.
std::string EscapeLines(const std::string& Text);

// The last step of every command: standard output flushed and checked. A write that
// failed (a full disk, a closed reader) turns the status into 2, with a word on Err.
int FinishOutput(int Status, std::ostream& Out, std::ostream& Err);

// Memo lines as the text of the memo split at its line breaks (CR LF, LF or a lone CR); a
// text that ends in a line break has no empty last line.
std::vector<std::string> MemoLines(const TMemo& Memo);

}  // namespace zkcli
