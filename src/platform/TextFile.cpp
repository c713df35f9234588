#include "TextFile.h"

#include <cerrno>
#include <cstring>

#include "Services.h"

static std::string Reason(int Err) { return std::strerror(Err); }

TTextFile::TTextFile(const std::string& APath) : Path(APath) {
    F = std::fopen(Path.c_str(), "rb");
    if (!F) throw EInOutError("Cannot open file \"" + Path + "\". " + Reason(errno));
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
            if (Next == EOF && std::ferror(F))
                throw EInOutError("Cannot read file \"" + Path + "\". " + Reason(errno));
            return Line;
        }
        Line.push_back(static_cast<char>(C));
    }
}
