// Reading a text file line by line, as the case reader does. LF, CR LF and a lone CR
// each end a line; a last line without a line end is still a line. Bytes are kept as
// they are. Failures to open or read raise EInOutError naming the file and the reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

class TTextFile {
public:
    explicit TTextFile(const std::string& Path);
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    // The file's size in bytes when it was opened.
    uint64_t Size() const { return Bytes; }
    bool Eof();
    // Reads the next line without its line end; at the end of the file gives "".
    std::string ReadLine();
    // Reads the next line without its line end, handing it to Take in pieces of a few
    // kilobytes as they are read: a line of megabytes is never held whole.
    void ReadLine(const std::function<void(std::string_view Piece)>& Take);
    // Reads the rest of the file into Out, at most Limit bytes: false when there is more.
    bool ReadAll(std::string& Out, size_t Limit);
    void Close();

private:
    int Peek();
    std::string Path;
    std::FILE* F = nullptr;
    uint64_t Bytes = 0;
};
