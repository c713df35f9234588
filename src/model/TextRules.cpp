/*
 * Works on text byte by byte, with no locale involved. Trimming, number parsing and cell list
 * clean-up treat a case file's lines, while QuoteLine and EscapeControls prepare text for display.
 * Those two share Utf8Length, which lets them step over whole characters and fall back to single
 * bytes where it returns 0.
 */
#include "model/TextRules.h"

// Compared as unsigned, so that bytes from 0x80 up are not taken for controls where char is
// signed.
static bool IsControlOrBlank(char C) { return static_cast<unsigned char>(C) <= 32; }

bool IsBlankLine(const std::string& S) {
    for (char C : S)
        if (!IsControlOrBlank(C)) return false;
    return true;
}

std::string TrimControls(const std::string& S) {
    size_t B = 0, E = S.size();
    while (B < E && IsControlOrBlank(S[B])) ++B;
    while (E > B && IsControlOrBlank(S[E - 1])) --E;
    return S.substr(B, E - B);
}

std::string LowerAscii(std::string S) {
    for (char& C : S)
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    return S;
}

bool StrToInt32(const std::string& S, int32_t& Value) {
    size_t I = 0;
    while (I < S.size() && S[I] == ' ') ++I;
    bool Negative = false;
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) {
        Negative = S[I] == '-';
        ++I;
    }
    // Nothing but blanks, or a sign alone, is no number. Value is written only on success.
    if (I == S.size()) return false;
    int64_t V = 0;
    for (; I < S.size(); ++I) {
        if (S[I] < '0' || S[I] > '9') return false;
        V = V * 10 + (S[I] - '0');
        // Leaving here keeps V from overflowing 64 bits, however many digits follow. 2147483648
        // itself must pass, as "-2147483648" fits; without the minus the range test below refuses
        // it.
        if (V > 2147483648LL) return false;
    }
    if (Negative) V = -V;
    if (V > INT32_MAX || V < INT32_MIN) return false;
    Value = static_cast<int32_t>(V);
    return true;
}

std::string NormaliseCellList(const std::string& S) {
    // One pass to size the result, one to write it: a cell list may be megabytes long, and
    // neither a copy without blanks nor a growing string should double that.
    const auto Write = [&S](auto&& Put) {
        char Previous = '\0';
        for (char C : S) {
            if (C == ' ') continue;
            // Previous is the last character that was not a blank, so "(1,1) (2,1)" also becomes
            // "(1,1),(2,1)".
            if (Previous == ')' && C == '(') Put(',');
            Put(C);
            Previous = C;
        }
    };
    size_t Length = 0;
    Write([&Length](char) { ++Length; });
    std::string Out;
    Out.reserve(Length);
    Write([&Out](char C) { Out += C; });
    return Out;
}

// The length of the valid UTF-8 sequence that starts at I, 0 when none does.
static size_t Utf8Length(const std::string& S, size_t I) {
    const auto At = [&S](size_t K) { return static_cast<unsigned char>(S[K]); };
    const unsigned char B = At(I);
    size_t Len = B >= 0xc2 && B <= 0xdf ? 2 : B >= 0xe0 && B <= 0xef ? 3 : B >= 0xf0 && B <= 0xf4 ? 4 : 0;
    // A Len of 0 also ends the loop. The size test stands first so that At never reads past the
    // end.
    for (size_t K = 1; K < Len; ++K)
        if (I + K >= S.size() || (At(I + K) & 0xc0) != 0x80) Len = 0;
    return Len;
}

std::string QuoteLine(const std::string& Line) {
    size_t End = 0;
    for (size_t Characters = 0; End < Line.size() && Characters < QuotedLineLimit; ++Characters) {
        const size_t Len = Utf8Length(Line, End);
        End += Len > 0 ? Len : 1;
    }
    if (End >= Line.size()) return Line;
    return Line.substr(0, End) + "\xe2\x80\xa6";
}

int DigitAt(const std::string& S, size_t Pos) {
    if (Pos >= S.size()) return 0;
    const char C = S[Pos];
    return (C >= '1' && C <= '9') ? C - '0' : 0;
}

std::string EscapeControls(const std::string& S) {
    static const char Hex[] = "0123456789abcdef";
    std::string Out;
    Out.reserve(S.size());
    const auto Escape = [&](unsigned char B) {
        Out += "\\x";
        Out += Hex[B >> 4];
        Out += Hex[B & 15];
    };
    const auto At = [&](size_t I) { return static_cast<unsigned char>(S[I]); };
    for (size_t I = 0; I < S.size();) {
        const unsigned char B = At(I);
        size_t Len = Utf8Length(S, I);
        // U+0080 to U+009F are c2 80 to c2 9f in UTF-8. Both bytes are escaped, so U+009B becomes
        // \xc2\x9b.
        if (Len == 2 && B == 0xc2 && At(I + 1) <= 0x9f) {
            Escape(B);
            Escape(At(I + 1));
        } else if (Len > 0) {
            Out.append(S, I, Len);
        } else {
            // Plain ASCII comes here too, since Utf8Length gives 0 for it.
            Len = 1;
            if (B < 0x20 || B == 0x7f || (B >= 0x80 && B <= 0x9f))
                Escape(B);
            else
                Out += static_cast<char>(B);
        }
        I += Len;
    }
    return Out;
}
