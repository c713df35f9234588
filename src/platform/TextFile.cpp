#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Services.h"

static std::string Reason(int Err) { return std::strerror(Err); }

TTextFile::TTextFile(const std::string& APath) : Path(APath) {
    // The path was tested before, but it may have changed since: a pipe without a writer
    // would block a plain open for good, and a device would never end. So the open does
    // not wait, and the descriptor itself is what is tested.
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0) throw EInOutError("Cannot open file \"" + Path + "\". " + Reason(errno));
    struct stat St {};
    const int StatErr = ::fstat(Fd, &St) == 0 ? 0 : errno;
    if (StatErr != 0 || !S_ISREG(St.st_mode)) {
        ::close(Fd);
        if (StatErr != 0) throw EInOutError("Cannot open file \"" + Path + "\". " + Reason(StatErr));
        // A folder reads as it always did: its first read fails.
        if (S_ISDIR(St.st_mode)) throw EInOutError("Cannot read file \"" + Path + "\". " + Reason(EISDIR));
        throw EInOutError("Cannot open file \"" + Path + "\". Not a regular file");
    }
    Bytes = static_cast<uint64_t>(St.st_size);
    // Reading a regular file never waits anyway; the flag is dropped to leave no doubt.
    const int Flags = ::fcntl(Fd, F_GETFL);
    if (Flags >= 0) ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK);
    F = ::fdopen(Fd, "rb");
    if (!F) {
        const int Err = errno;
        ::close(Fd);
        throw EInOutError("Cannot open file \"" + Path + "\". " + Reason(Err));
    }
}

TTextFile::~TTextFile() { Close(); }

void TTextFile::Close() {
    if (F) std::fclose(F);
    F = nullptr;
}

int TTextFile::Peek() {
    if (!F) throw EInOutError("File not open: \"" + Path + "\"");
    int C = std::fgetc(F);
    if (C == EOF) {
        if (std::ferror(F)) throw EInOutError("Cannot read file \"" + Path + "\". " + Reason(errno));
        return EOF;
    }
    std::ungetc(C, F);
    return C;
}

bool TTextFile::Eof() { return Peek() == EOF; }

std::string TTextFile::ReadLine() {
    std::string Line;
    if (!F) throw EInOutError("File not open: \"" + Path + "\"");
    for (;;) {
        int C = getc_unlocked(F);
        if (C == EOF) {
            if (std::ferror(F)) throw EInOutError("Cannot read file \"" + Path + "\". " + Reason(errno));
            return Line;
        }
        if (C == '\n') return Line;
        if (C == '\r') {
            int Next = getc_unlocked(F);
            if (Next != '\n' && Next != EOF) std::ungetc(Next, F);
            if (Next == EOF && std::ferror(F)) throw EInOutError("Cannot read file \"" + Path + "\". " + Reason(errno));
            return Line;
        }
        Line.push_back(static_cast<char>(C));
    }
}

void TTextFile::ReadLine(const std::function<void(std::string_view Piece)>& Take) {
    if (!F) throw EInOutError("File not open: \"" + Path + "\"");
    char Piece[4096];
    size_t Held = 0;
    const auto Hand = [&] {
        if (Held > 0) Take(std::string_view(Piece, Held));
        Held = 0;
    };
    for (;;) {
        int C = getc_unlocked(F);
        if (C == EOF) {
            if (std::ferror(F)) throw EInOutError("Cannot read file \"" + Path + "\". " + Reason(errno));
            return Hand();
        }
        if (C == '\n') return Hand();
        if (C == '\r') {
            int Next = getc_unlocked(F);
            if (Next != '\n' && Next != EOF) std::ungetc(Next, F);
            if (Next == EOF && std::ferror(F)) throw EInOutError("Cannot read file \"" + Path + "\". " + Reason(errno));
            return Hand();
        }
        Piece[Held++] = static_cast<char>(C);
        if (Held == sizeof Piece) Hand();
    }
}

bool TTextFile::ReadAll(std::string& Out, size_t Limit) {
    if (!F) throw EInOutError("File not open: \"" + Path + "\"");
    Out.clear();
    // Sized by what the file held when opened, and never beyond the limit.
    Out.reserve(static_cast<size_t>(std::min<uint64_t>(Bytes, Limit)));
    char Buffer[65536];
    for (;;) {
        const size_t Got = std::fread(Buffer, 1, sizeof Buffer, F);
        if (Got > 0) {
            if (Out.size() + Got > Limit) return false;
            Out.append(Buffer, Got);
        }
        if (Got < sizeof Buffer) {
            if (std::ferror(F)) throw EInOutError("Cannot read file \"" + Path + "\". " + Reason(errno));
            return true;
        }
    }
}
