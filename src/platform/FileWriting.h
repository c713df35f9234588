// The one way the program writes a file: whole or not at all.
//
// The bytes go to a new file beside the destination (a name of this process alone,
// created exclusively, never through a link), every write checked, flushed to the disk and
// closed, then renamed over the destination. A reader of the destination sees the old
// content or the new, never a part; a failure keeps the old file and leaves nothing behind.
#pragma once

#include <string>

// Writes Bytes as the whole content of the file at Path. A link at Path is replaced by the
// file, its target untouched. A destination that exists and is no regular file (a pipe, a
// device, a folder) is refused before anything is opened, so nothing blocks. On a failure
// answers false with Reason for a person ("No space left on device", "a pipe, not a
// regular file"); the old file then stays as it was and no temporary file remains.
bool WriteWholeFile(const std::string& Path, const std::string& Bytes, std::string& Reason);

// True when A and B name one existing file, links and other spellings of its folder
// resolved (same device and inode).
bool IsSameFile(const std::string& A, const std::string& B);

// The file size limit then fails a write with EFBIG instead of killing the process; called
// by every program's main and by the writer itself. Idempotent.
void IgnoreFileSizeSignal();
