#include "PlainLine.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>

#include "generator/Levels.h"

namespace zkcli {

namespace {

// A whole number as the parser takes it: decimal digits within the range. One with a
// leading 0 the parser writes afresh before it converts it; such rare lines are left to it.
bool Number(const std::string& S, uint64_t Min, uint64_t Max, uint64_t& Value) {
    if (S.empty() || S.size() > 20 || S.find_first_not_of("0123456789") != std::string::npos) return false;
    if (S.size() > 1 && S[0] == '0') return false;
    errno = 0;
    const unsigned long long V = std::strtoull(S.c_str(), nullptr, 10);
    if (errno == ERANGE || V < Min || V > Max) return false;
    Value = V;
    return true;
}

// A word the parser takes as a file or as an option's value whatever comes before it:
// no option (a leading '-'), no end of the command ("++" and the like), not empty.
bool PlainWord(const std::string& S) { return !S.empty() && S[0] != '-' && S[0] != '+'; }

class TReader {
public:
    explicit TReader(const std::vector<std::string>& AArgs) : Args(AArgs) {}

    bool AtEnd() const { return At >= Args.size(); }
    const std::string& Word() const { return Args[At]; }
    void Skip() { ++At; }

    // The option named Word() with its value, once only.
    bool Value(std::string& Into) {
        if (!Seen.insert(Word()).second || At + 1 >= Args.size() || !PlainWord(Args[At + 1])) return false;
        Into = Args[At + 1];
        At += 2;
        return true;
    }
    template <class TInt>
    bool Value(uint64_t Min, uint64_t Max, TInt& Into) {
        std::string S;
        uint64_t V = 0;
        if (!Value(S) || !Number(S, Min, Max, V)) return false;
        Into = static_cast<TInt>(V);
        return true;
    }
    bool Flag(bool& Into) {
        if (!Seen.insert(Word()).second) return false;
        Into = true;
        ++At;
        return true;
    }

private:
    const std::vector<std::string>& Args;
    size_t At = 1;
    std::set<std::string> Seen;
};

constexpr uint64_t MaxInt32 = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
constexpr uint64_t MaxInt64 = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

bool ReadSolve(TReader& R, TSolveOptions& O) {
    while (!R.AtEnd()) {
        const std::string& W = R.Word();
        bool Taken = false;
        if (PlainWord(W)) {
            O.Files.push_back(W);
            R.Skip();
            Taken = true;
        } else if (W == "--jobs") {
            Taken = R.Value(1, MaxInt32, O.Jobs);
        } else if (W == "--trace-limit") {
            Taken = R.Value(0, MaxInt64, O.TraceLimit);
        } else if (W == "--trace") {
            Taken = R.Flag(O.Trace);
        } else if (W == "--stats") {
            Taken = R.Flag(O.Stats);
        }
        if (!Taken) return false;
    }
    return !O.Files.empty();
}

bool ReadVerify(TReader& R, TVerifyOptions& O) {
    while (!R.AtEnd()) {
        const std::string& W = R.Word();
        bool Taken = false;
        if (PlainWord(W)) {
            O.Files.push_back(W);
            R.Skip();
            Taken = true;
        } else if (W == "--jobs") {
            Taken = R.Value(1, MaxInt32, O.Jobs);
        } else if (W == "--limit") {
            Taken = R.Value(2, MaxInt64, O.Limit);
        }
        if (!Taken) return false;
    }
    return !O.Files.empty();
}

bool ReadGenerate(TReader& R, TGenerateOptions& O) {
    bool Sized = false;
    while (!R.AtEnd()) {
        const std::string W = R.Word();
        bool Taken = false;
        if (W == "--size") {
            Taken = Sized = R.Value(4, 9, O.Size);
        } else if (W == "--difficulty") {
            Taken = R.Value(O.Difficulty);
            bool Known = false;
            for (const char* Name : LevelNames) Known |= O.Difficulty == Name;
            Taken = Taken && Known;
        } else if (W == "--seed") {
            Taken = O.SeedGiven = R.Value(0, std::numeric_limits<uint64_t>::max(), O.Seed);
        } else if (W == "--count") {
            Taken = R.Value(1, MaxInt32, O.Count);
        } else if (W == "-o") {
            // Only the short name: the two names are one option, which the parser has
            // its own way with when it is given by both.
            Taken = R.Value(O.Output);
        } else if (W == "--max-cage") {
            Taken = R.Value(2, 9, O.MaxCage);
        } else if (W == "--jobs") {
            Taken = R.Value(1, MaxInt32, O.Jobs);
        }
        if (!Taken) return false;
    }
    return Sized;
}

}  // namespace

bool ReadPlainLine(const std::vector<std::string>& Args, TPlainLine& Line) {
    Line = TPlainLine();
    if (Args.empty()) return false;
    TReader R(Args);
    if (Args[0] == "solve" && ReadSolve(R, Line.SolveOptions)) {
        Line.Command = TPlainLine::Solve;
    } else if (Args[0] == "verify" && ReadVerify(R, Line.VerifyOptions)) {
        Line.Command = TPlainLine::Verify;
    } else if (Args[0] == "generate" && ReadGenerate(R, Line.GenerateOptions)) {
        Line.Command = TPlainLine::Generate;
    } else {
        Line = TPlainLine();
        return false;
    }
    return true;
}

}  // namespace zkcli
