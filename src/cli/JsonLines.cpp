#include "JsonLines.h"

namespace zkcli {

std::string BytesToUtf8(const std::string& Bytes) {
    std::string Out;
    Out.reserve(Bytes.size());
    for (const char C : Bytes) {
        const auto B = static_cast<unsigned char>(C);
        if (B < 0x80) {
            Out += C;
        } else {
            Out += static_cast<char>(0xC0 | (B >> 6));
            Out += static_cast<char>(0x80 | (B & 0x3F));
        }
    }
    return Out;
}

TJson Text(const std::string& Bytes) { return TJson(BytesToUtf8(Bytes)); }

std::string Line(const TJson& Object) {
    // ensure_ascii: with every byte turned into its own code point first, this is what
    // writes a byte 0x80..0xff as \u00xx in lower-case hex.
    return Object.dump(-1, ' ', true);
}

std::string TextLine(const char* Key, const std::string& Bytes) {
    TJson J = TJson::object();
    J[Key] = Text(Bytes);
    return Line(J);
}

}  // namespace zkcli
