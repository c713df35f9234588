/*
 * Loads a whole file into memory under a byte limit, using one descriptor from start to end: open,
 * check kind and size, read, then judge the size again by what was really read. The outcome is the
 * return value, with a text in Reason when it is not roRead, and Bytes is left empty for any
 * outcome but roRead. Once the open has succeeded, every branch runs down to the single close at
 * the end.
 */
#include "FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Services.h"

TReadOutcome ReadSmallFile(const std::string& Path, size_t MaxBytes, std::string& Bytes, std::string& Reason) {
    Bytes.clear();
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0) {
        Reason = std::strerror(errno);
        // A plain file used as a folder in the path (ENOTDIR) counts as missing too, not as a
        // failure.
        return errno == ENOENT || errno == ENOTDIR ? TReadOutcome::roMissing : TReadOutcome::roFailed;
    }
    struct stat St {};
    TReadOutcome Outcome = TReadOutcome::roRead;
    if (::fstat(Fd, &St) != 0) {
        Reason = std::strerror(errno);
        Outcome = TReadOutcome::roFailed;
    } else if (!S_ISREG(St.st_mode)) {
        Reason = KindOfNonFile(St.st_mode);
        Outcome = TReadOutcome::roNotRegular;
    } else if (static_cast<unsigned long long>(St.st_size) > MaxBytes) {
        Reason = "larger than " + std::to_string(MaxBytes) + " bytes";
        Outcome = TReadOutcome::roTooLarge;
    } else {
        // The file may grow while it is read: one byte past its size tells, and reading
        // never goes past the limit.
        Bytes.resize(static_cast<size_t>(St.st_size) + 1);
        // With a limit of 10 and a size of 4 the buffer is 5 bytes: end of file after 4 means the
        // size held, a fifth byte means the file grew.
        size_t Got = 0;
        while (Got < Bytes.size()) {
            const ssize_t N = ::read(Fd, Bytes.data() + Got, Bytes.size() - Got);
            if (N < 0 && errno == EINTR) continue;
            if (N < 0) {
                Reason = std::strerror(errno);
                Outcome = TReadOutcome::roFailed;
                break;
            }
            if (N == 0) break;
            Got += static_cast<size_t>(N);
        }
        if (Outcome == TReadOutcome::roRead && Got == Bytes.size() && Got <= MaxBytes) {
            // Grown since the size was taken: read on, still within the limit.
            for (char Chunk[4096]; Got <= MaxBytes;) {
                const ssize_t N = ::read(Fd, Chunk, sizeof Chunk);
                if (N < 0 && errno == EINTR) continue;
                if (N <= 0) break;
                Bytes.append(Chunk, static_cast<size_t>(N));
                Got += static_cast<size_t>(N);
            }
            // One byte over the limit is kept so that the check below still sees the excess: at a
            // limit of 10, 4101 bytes become 11.
            Bytes.resize(std::min(Got, MaxBytes + 1));
            Got = Bytes.size();
        }
        Bytes.resize(Outcome == TReadOutcome::roRead ? Got : 0);
        if (Got > MaxBytes) {
            Bytes.clear();
            Reason = "larger than " + std::to_string(MaxBytes) + " bytes";
            Outcome = TReadOutcome::roTooLarge;
        }
    }
    ::close(Fd);
    return Outcome;
}
