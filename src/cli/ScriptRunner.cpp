/*
 * Plays a text script against one headless window and writes what happens as JSON lines.
 * RunScriptFile opens and vets the file, or passes standard input on, and RunScript reads it line
 * by line into a single TScriptSession. The session turns each line into a call on the form, while
 * events the form raises come back through the face's handler and reach the same output in the
 * order they occur. The first line refused or read failure ends the run with status 2, after the
 * output of the earlier lines is already written.
 */
#include "ScriptRunner.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>

#include "CliWindow.h"
#include "JsonLines.h"
#include "platform/Services.h"

namespace zkcli {

namespace {

int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// An optional minus and decimal digits. Values beyond int are kept beyond the grid:
// they must still reach the grid, which refuses them.
std::optional<int> ParseIndex(const std::string& S) {
    // A lone "-" or an empty string has no digits and is refused. V stops growing once it reaches
    // INT_MAX, so it can't overflow, but the remaining characters are still checked: "99999999999"
    // stops at 9999999999 and is then clamped to 2147483647.
    size_t I = 0;
    const bool Negative = !S.empty() && S[0] == '-';
    if (Negative) ++I;
    if (I == S.size()) return std::nullopt;
    long long V = 0;
    for (; I < S.size(); ++I) {
        if (S[I] < '0' || S[I] > '9') return std::nullopt;
        if (V < INT_MAX) V = V * 10 + (S[I] - '0');
    }
    if (V > INT_MAX) V = INT_MAX;
    return static_cast<int>(Negative ? -V : V);
}

bool IsBlankScriptLine(const std::string& S) {
    for (const char C : S)
        if (C != ' ' && C != '\t') return false;
    return true;
}

// Cells come out row by row, so cells[r][c] in the JSON is G.Cells(c, r), which takes the column
// first.
std::string StateLine(TForm1& F) {
    const TStringGrid& G = F.BoardGrid;
    TJson State = TJson::object();
    State["label1"] = Text(F.Label1.Caption());
    State["errlbl"] = F.ErrLbl.Visible();
    State["boardSize"] = F.BoardSize;
    State["cageCount"] = F.CageCount;
    State["filledCount"] = F.FilledCount;
    State["userPlaying"] = F.UserPlaying;
    State["col"] = G.Col();
    State["row"] = G.Row();
    State["gridCols"] = G.ColCount();
    State["gridRows"] = G.RowCount();
    State["gridWidth"] = G.Width();
    State["gridHeight"] = G.Height();
    TJson Cells = TJson::array();
    for (int R = 0; R < G.RowCount(); ++R) {
        TJson Row = TJson::array();
        for (int C = 0; C < G.ColCount(); ++C) Row.push_back(Text(G.Cells(C, R)));
        Cells.push_back(std::move(Row));
    }
    State["cells"] = std::move(Cells);
    TJson Memo = TJson::array();
    for (const std::string& L : MemoLines(F.Memo2)) Memo.push_back(Text(L));
    State["memo"] = std::move(Memo);
    TJson Out = TJson::object();
    Out["state"] = std::move(State);
    return Line(Out);
}

// All lines of a script share this one window, so each action starts from the state the previous
// ones left. The event handler holds this, so a session must stay where it was built.
class TScriptSession {
public:
    TScriptSession(const std::string& Folder, std::ostream& Output) : BaseDir(Folder), Out(Output) {
        W.Face.OnEvent = [this](const THeadlessEvent& E) { Write(EventLine(E)); };
    }

    // Runs one line; false when it is not an action.
    bool Run(const std::string& L) {
        // The split is at the first space only, so paths may contain spaces. "show " with a
        // trailing space has an argument, though an empty one, and is refused.
        const size_t Blank = L.find(' ');
        const std::string Word = L.substr(0, Blank);
        const bool HasArg = Blank != std::string::npos;
        const std::string Arg = HasArg ? L.substr(Blank + 1) : std::string();
        TForm1& F = *W.Form;

        if (Word == "show" && !HasArg) {
            Write(StateLine(F));
        } else if (!HasArg) {
            return false;
        } else if (Word == "activate" || Word == "load" || Word == "dialog") {
            // An empty argument is refused before Dir.back() below needs a last character, and a
            // NUL because it would cut the path short wherever it is passed as a C string.
            if (Arg.empty() || Arg.find('\0') != std::string::npos) return false;
            if (Word == "dialog") {
                // The answer is queued, so this line must come before the action that opens the
                // dialog. A file really named cancel can be given as "./cancel".
                W.Face.QueueDialogAnswer(Arg == "cancel" ? std::nullopt : std::optional(Resolve(Arg)));
            } else if (Word == "load") {
                const std::string Path = Resolve(Arg);
                RunGuarded([&] { F.LoadCaseFile(Path); });
            } else {
                std::string Dir = Resolve(Arg);
                if (Dir.back() != '/') Dir += '/';
                // The name has to be in place before Activate runs. With BaseDir "/t/", "activate
                // cases" gives "/t/cases/zelkan-cli".
                ApplicationExeName() = Dir + "zelkan-cli";
                F.Activate();
            }
        } else if (Word == "click") {
            if (Arg == "load")
                F.LoadBtn.Click();
            else if (Arg == "check")
                F.CheckBtn.Click();
            else if (Arg == "solve")
                F.SolveBtn.Click();
            else if (Arg == "link")
                F.StaticText1.Click();
            else
                return false;
        } else if (Word == "verbose") {
            if (Arg != "on" && Arg != "off") return false;
            F.Verbosebox.SetChecked(Arg == "on");
        } else if (Word == "select") {
            const size_t Sep = Arg.find(' ');
            if (Sep == std::string::npos) return false;
            const auto Col = ParseIndex(Arg.substr(0, Sep));
            const auto Row = ParseIndex(Arg.substr(Sep + 1));
            if (!Col || !Row) return false;
            TStringGrid& G = F.BoardGrid;
            // Column and row are set separately, so a good column with a bad row would leave the
            // selection half moved. From column 0, "select 2 99" on a smaller grid sets column 2,
            // fails on the row and goes back to 0.
            const int OldCol = G.Col();
            RunGuarded([&] {
                try {
                    G.SetCol(*Col);
                    G.SetRow(*Row);
                } catch (...) {
                    // A cell outside the grid leaves the current cell where it was.
                    G.SetCol(OldCol);
                    throw;
                }
            });
        } else if (Word == "key") {
            // One byte stands for itself, and \xHH gives any byte by its code: "\x41" is 4 * 16 +
            // 1 = 65, the letter A. A character of several bytes is refused.
            char Key;
            if (Arg.size() == 1)
                Key = Arg[0];
            else if (Arg == "space")
                Key = ' ';
            else if (Arg.size() == 4 && Arg[0] == '\\' && Arg[1] == 'x' && HexDigit(Arg[2]) >= 0 &&
                     HexDigit(Arg[3]) >= 0)
                Key = static_cast<char>(HexDigit(Arg[2]) * 16 + HexDigit(Arg[3]));
            else
                return false;
            F.BoardGrid.KeyPress(Key);
        } else {
            return false;
        }
        // The face keeps its own log too; the lines are already out.
        W.Face.Clear();
        // Flushed after each action, so a program driving the script through a pipe sees the
        // result before it sends the next line.
        Out.flush();
        return true;
    }

private:
    std::string Resolve(const std::string& Path) const { return Path[0] == '/' ? Path : BaseDir + Path; }

    static std::string EventLine(const THeadlessEvent& E) {
        switch (E.Kind) {
            case THeadlessEvent::Message:
                return TextLine("message", E.Text);
            case THeadlessEvent::Pause: {
                TJson J = TJson::object();
                J["pause"] = E.Ms;
                return Line(J);
            }
            case THeadlessEvent::Cursor:
                return TextLine("cursor", E.Text);
            case THeadlessEvent::Open:
                return TextLine("open", E.Text);
            case THeadlessEvent::Error:
                return TextLine("error", E.Text);
        }
        return std::string();
    }

    void Write(const std::string& S) { Out << S << '\n'; }

    // "activate DIR" takes DIR as the program's folder for this script alone.
    struct TKeptExeName {
        const std::string Name = ApplicationExeName();
        ~TKeptExeName() { ApplicationExeName() = Name; }
    };

    std::string BaseDir;
    std::ostream& Out;
    // Declared before W, so the name is saved before the window is built and restored only after
    // the window is destroyed.
    const TKeptExeName KeptExeName;
    TCliWindow W;
};

enum class TLineRead { Line, End, TooLong };

// One line without its LF, read byte by byte so that a line without end (a device, a
// stream of NULs on standard input) stops at the limit instead of filling memory.
TLineRead ReadScriptLine(std::istream& In, std::string& L) {
    L.clear();
    bool Any = false;
    for (;;) {
        const int C = In.get();
        // A last line without LF still counts as a line; End is given only when no byte was read.
        // A read failure looks the same here, and RunScript tells the two apart.
        if (C == std::char_traits<char>::eof()) return Any ? TLineRead::Line : TLineRead::End;
        Any = true;
        if (C == '\n') return TLineRead::Line;
        // Tested after the LF check, so a line of exactly MaxScriptLine bytes passes and one more
        // byte fails. A CR before the LF counts towards the limit.
        if (L.size() == MaxScriptLine) return TLineRead::TooLong;
        L.push_back(static_cast<char>(C));
    }
}

int ScriptError(std::ostream& Out, const std::string& Text) {
    Out << TextLine("scriptError", Text) << '\n';
    Out.flush();
    return 2;
}

}  // namespace

int RunScript(std::istream& Script, const std::string& BaseDir, std::ostream& Out) {
    TScriptSession Session(BaseDir, Out);
    std::string L;
    long LineNo = 0;
    for (;;) {
        const TLineRead Read = ReadScriptLine(Script, L);
        if (Read == TLineRead::End) break;
        ++LineNo;
        if (Read == TLineRead::TooLong)
            return ScriptError(
                Out, "line " + std::to_string(LineNo) + ": longer than " + std::to_string(MaxScriptLine) + " bytes");
        // Drops the CR of a CRLF ending, which would otherwise become part of the argument.
        if (!L.empty() && L.back() == '\r') L.pop_back();
        // Skipped lines are still counted, so error messages give the line's true place in the
        // script. The # must be the first byte: after a space it is taken as an action and
        // refused.
        if (IsBlankScriptLine(L) || L[0] == '#') continue;
        if (!Session.Run(L)) return ScriptError(Out, "line " + std::to_string(LineNo) + ": " + L);
    }
    // Without this test a script cut short by a read failure would end with status 0.
    if (Script.bad()) return ScriptError(Out, "cannot read the script after line " + std::to_string(LineNo));
    return 0;
}

int RunScriptFile(const std::string& Path, std::istream& In, std::ostream& Out) {
    if (Path == "-") return RunScript(In, std::string(), Out);
    // Only a regular file is read, as for case files: a device never ends and a pipe
    // without a writer never opens. The open does not wait, and what it opened is
    // tested, so the path cannot change in between.
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0) return ScriptError(Out, "cannot read " + Path + ": " + std::strerror(errno));
    struct stat St {};
    if (::fstat(Fd, &St) != 0) {
        // Saved first, because close may overwrite errno.
        const int Err = errno;
        ::close(Fd);
        return ScriptError(Out, "cannot read " + Path + ": " + std::strerror(Err));
    }
    if (!S_ISREG(St.st_mode)) {
        ::close(Fd);
        // A folder keeps the system's own words, as before.
        const std::string Why =
            S_ISDIR(St.st_mode) ? std::strerror(EISDIR) : KindOfNonFile(St.st_mode) + ", not a regular file";
        return ScriptError(Out, "cannot read " + Path + ": " + Why);
    }
    const int Flags = ::fcntl(Fd, F_GETFL);
    if (Flags >= 0) ::fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK);
    // The buffer takes over Fd and closes it when destroyed, so from here on nothing else may
    // close it.
    __gnu_cxx::stdio_filebuf<char> Buffer(Fd, std::ios::in | std::ios::binary);
    std::istream File(&Buffer);
    // Relative paths in the script start from the script's own folder, not from the current one.
    return RunScript(File, ExtractFilePath(Path), Out);
}

}  // namespace zkcli
