// Whether a file named on the command line, by the desktop or in Open recent is a case the
// window can play, asked before the window loads it: a file that is missing, a folder, not
// readable or not read cleanly would leave the window over no puzzle, or over a broken one.
// "Load case" does not ask: it keeps its own messages.
#pragma once

#include <QString>

// Empty when the file reads cleanly as a case; else one sentence that names the file and
// says what is wrong with it.
QString ProblemWithCase(const QString& Path);
