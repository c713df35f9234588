#include "FileWriting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

#include "Services.h"

namespace {

std::atomic<unsigned long> TempCounter{0};

std::string FolderOf(const std::string& Path) {
    const size_t Slash = Path.find_last_of('/');
    if (Slash == std::string::npos) return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// Beside the destination, so that the rename stays on one file system. The process id and
// a counter make it unique to this writer: two windows saving the same file at once never
// share one. The destination's name is cut short so that a long one still leaves room.
std::string TempNameFor(const std::string& Path) {
    std::string Name = ExtractFileName(Path).substr(0, 64);
    return ExtractFilePath(Path) + "." + Name + "." + std::to_string(::getpid()) + "." +
           std::to_string(TempCounter.fetch_add(1)) + ".part";
}

bool WriteAll(int Fd, const std::string& Bytes, int& Failed) {
    for (size_t Done = 0; Done < Bytes.size();) {
        const ssize_t N = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) {
            Failed = N < 0 ? errno : ENOSPC;
            return false;
        }
        Done += static_cast<size_t>(N);
    }
    return true;
}

void SyncFolder(const std::string& Path) {
    // The rename itself reaches the disk with the folder; a failure here loses nothing
    // that the file's own flush has not already kept, so it is not reported.
    const int Dir = ::open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir < 0) return;
    ::fsync(Dir);
    ::close(Dir);
}

}  // namespace

void IgnoreFileSizeSignal() {
    static std::once_flag Once;
    std::call_once(Once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

bool WriteWholeFile(const std::string& Path, const std::string& Bytes, std::string& Reason) {
    IgnoreFileSizeSignal();
    if (Path.empty()) {
        Reason = "no file name";
        return false;
    }
    struct stat St {};
    // A link is not looked through: the rename replaces the link itself.
    if (::lstat(Path.c_str(), &St) == 0 && !S_ISREG(St.st_mode) && !S_ISLNK(St.st_mode)) {
        Reason = KindOfNonFile(St.st_mode) + ", not a regular file";
        return false;
    }
    std::string Temp;
    int Fd = -1;
    for (int Attempt = 0; Attempt < 100 && Fd < 0; ++Attempt) {
        Temp = TempNameFor(Path);
        Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (Fd < 0 && errno != EEXIST) break;
    }
    if (Fd < 0) {
        Reason = std::strerror(errno);
        return false;
    }
    int Failed = 0;
    if (WriteAll(Fd, Bytes, Failed) && ::fsync(Fd) != 0) Failed = errno;
    // A full disk can show only at the close, when the last blocks go out.
    if (::close(Fd) != 0 && !Failed) Failed = errno;
    if (!Failed && ::rename(Temp.c_str(), Path.c_str()) != 0) Failed = errno;
    if (Failed) {
        ::unlink(Temp.c_str());
        Reason = std::strerror(Failed);
        return false;
    }
    SyncFolder(Path);
    return true;
}

bool IsSameFile(const std::string& A, const std::string& B) {
    struct stat Sa {}, Sb {};
    return ::stat(A.c_str(), &Sa) == 0 && ::stat(B.c_str(), &Sb) == 0 && Sa.st_dev == Sb.st_dev &&
           Sa.st_ino == Sb.st_ino;
}
