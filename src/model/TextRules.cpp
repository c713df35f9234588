#include "model/TextRules.h"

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
    if (I == S.size()) return false;
    int64_t V = 0;
    for (; I < S.size(); ++I) {
        if (S[I] < '0' || S[I] > '9') return false;
        V = V * 10 + (S[I] - '0');
        if (V > 2147483648LL) return false;
    }
    if (Negative) V = -V;
    if (V > INT32_MAX || V < INT32_MIN) return false;
    Value = static_cast<int32_t>(V);
    return true;
}

std::string NormaliseCellList(const std::string& S) {
    std::string NoBlanks;
    NoBlanks.reserve(S.size());
    for (char C : S)
        if (C != ' ') NoBlanks += C;
    std::string Out;
    Out.reserve(NoBlanks.size() + NoBlanks.size() / 4);
    for (size_t I = 0; I < NoBlanks.size(); ++I) {
        Out += NoBlanks[I];
        if (NoBlanks[I] == ')' && I + 1 < NoBlanks.size() && NoBlanks[I + 1] == '(') Out += ',';
    }
    return Out;
}

int DigitAt(const std::string& S, size_t Pos) {
    if (Pos >= S.size()) return 0;
    const char C = S[Pos];
    return (C >= '1' && C <= '9') ? C - '0' : 0;
}
