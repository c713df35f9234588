#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "model/TextRules.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"

namespace zkshell {

namespace {

// Where QSettings would keep the program's one file (~/.config/zelkan.conf on Linux, in
// the default format, or under the path a caller set with QSettings::setPath). Both of
// its formats on Linux are the same text, which the private copy is read and written in. It is found through a name
// that has no file, since a QSettings reads its own file as it is made.
QString TheFile() {
    const QSettings Probe(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("zelkan-settings-location"));
    const QFileInfo Where(Probe.fileName());
    return Where.dir().filePath(QStringLiteral("zelkan.") + Where.suffix());
}

// The settings of this run: a private copy of the file, read once, which QSettings reads
// and writes; each change goes back to the real file whole.
class TStore {
public:
    explicit TStore(const QString& Real) : FReal(Real) {
        const QString Copy = FWork.filePath(QStringLiteral("zelkan.conf"));
        std::string Bytes, Reason;
        const std::string Path = QFile::encodeName(Real).toStdString();
        const TReadOutcome Got = ReadSmallFile(Path, static_cast<size_t>(MaxSettingsBytes), Bytes, Reason);
        if (Got == TReadOutcome::roRead) {
            std::string Why;
            WriteWholeFile(QFile::encodeName(Copy).toStdString(), Bytes, Why);
        } else if (Got != TReadOutcome::roMissing) {
            // Not ours to replace: what cannot be read is not written over either.
            FKeep = false;
            std::fprintf(stderr, "zelkan: the settings file %s is not read (%s); starting with the defaults\n",
                         EscapeControls(Path).c_str(), EscapeControls(Reason).c_str());
        }
        FSettings = std::make_unique<QSettings>(Copy, QSettings::IniFormat);
    }
    const QString& Real() const { return FReal; }
    QSettings& Settings() { return *FSettings; }
    void Save() {
        FSettings->sync();
        if (!FKeep) return;
        std::string Bytes, Reason;
        QDir().mkpath(QFileInfo(FReal).absolutePath());
        if (ReadSmallFile(QFile::encodeName(FSettings->fileName()).toStdString(), static_cast<size_t>(MaxSettingsBytes),
                          Bytes, Reason) != TReadOutcome::roRead ||
            !WriteWholeFile(QFile::encodeName(FReal).toStdString(), Bytes, Reason)) {
            if (!FTold)
                std::fprintf(stderr, "zelkan: the settings could not be saved to %s: %s\n",
                             EscapeControls(QFile::encodeName(FReal).toStdString()).c_str(),
                             EscapeControls(Reason).c_str());
            FTold = true;
        }
    }

private:
    QString FReal;
    QTemporaryDir FWork;
    std::unique_ptr<QSettings> FSettings;
    bool FKeep = true;
    bool FTold = false;
};

// One store per settings file: a caller that points QSettings elsewhere (a test's own
// folder) gets a fresh one for it.
TStore& Store() {
    static std::unique_ptr<TStore> Current;
    const QString Real = TheFile();
    if (!Current || Current->Real() != Real) Current = std::make_unique<TStore>(Real);
    return *Current;
}

QVariant Value(const QString& Key, const QVariant& Default = QVariant()) {
    return Store().Settings().value(Key, Default);
}

void SetValues(const QList<std::pair<QString, QVariant>>& Values) {
    TStore& S = Store();
    for (const auto& [Key, V] : Values) S.Settings().setValue(Key, V);
    S.Save();
}

void SetValue(const QString& Key, const QVariant& V) { SetValues({{Key, V}}); }

// Coordinates past this lie on no screen of any desktop: the file was not written by us.
constexpr int MaxCoordinate = 1 << 20;

// A path longer than the system takes names no file; the file was not written by us.
bool PathFits(const QString& Path) { return !Path.isEmpty() && QFile::encodeName(Path).size() < PATH_MAX; }

// A puzzle's key as PuzzleKey makes it: 16 hexadecimal digits. It becomes part of a file
// name in the data folder, so nothing else may pass.
bool IsPuzzleKey(const QString& Key) {
    if (Key.size() != 16) return false;
    for (const QChar C : Key)
        if (!((C >= QLatin1Char('0') && C <= QLatin1Char('9')) || (C >= QLatin1Char('a') && C <= QLatin1Char('f'))))
            return false;
    return true;
}

}  // namespace

QString SettingsFile() { return TheFile(); }

bool Flag(const QString& Key, bool Default) { return Value(Key, Default).toBool(); }

void SetFlag(const QString& Key, bool On) { SetValue(Key, On); }

QStringList RecentCases() {
    QStringList List = Value(QStringLiteral("recent/cases")).toStringList();
    if (List.size() > MaxRecentCases) List.resize(MaxRecentCases);
    List.removeIf([](const QString& Path) { return !PathFits(Path); });
    return List;
}

void AddRecentCase(const QString& Path) {
    QStringList List = RecentCases();
    List.removeAll(Path);
    List.prepend(Path);
    if (List.size() > MaxRecentCases) List.resize(MaxRecentCases);
    SetValue(QStringLiteral("recent/cases"), List);
}

QString Folder(const QString& Key) {
    const QString Path = Value(Key).toString();
    return PathFits(Path) ? Path : QString();
}

void SetFolder(const QString& Key, const QString& Path) { SetValue(Key, Path); }

TNewPuzzleSettings NewPuzzleChoice() {
    TNewPuzzleSettings Choice;
    Choice.Size = std::clamp(Value(QStringLiteral("newPuzzle/size"), Choice.Size).toInt(), 4, 9);
    Choice.Level = std::clamp(Value(QStringLiteral("newPuzzle/level"), Choice.Level).toInt(), 1, 4);
    Choice.Seed = Value(QStringLiteral("newPuzzle/seed")).toString().left(20);
    return Choice;
}

void SetNewPuzzleChoice(const TNewPuzzleSettings& Choice) {
    SetValues({{QStringLiteral("newPuzzle/size"), Choice.Size},
               {QStringLiteral("newPuzzle/level"), Choice.Level},
               {QStringLiteral("newPuzzle/seed"), Choice.Seed}});
}

QString PrintChoice() { return Value(QStringLiteral("print/content")).toString().left(20); }

void SetPrintChoice(const QString& Name) { SetValue(QStringLiteral("print/content"), Name); }

std::optional<QPoint> WindowOnScreens(QPoint At, QSize Frame, const QList<QRect>& Screens) {
    if (Screens.isEmpty()) return std::nullopt;
    // In 64 bits: the extremes of int plus a frame's size do not fit in int.
    const auto Overlap = [&](const QRect& S) {
        const int64_t L = std::max<int64_t>(At.x(), S.left()), T = std::max<int64_t>(At.y(), S.top());
        const int64_t R = std::min<int64_t>(int64_t{At.x()} + Frame.width(), int64_t{S.left()} + S.width());
        const int64_t B = std::min<int64_t>(int64_t{At.y()} + Frame.height(), int64_t{S.top()} + S.height());
        return R > L && B > T ? (R - L) * (B - T) : int64_t{0};
    };
    const QRect* Best = &Screens.front();
    int64_t Most = Overlap(*Best);
    for (const QRect& S : Screens)
        if (const int64_t O = Overlap(S); O > Most) {
            Most = O;
            Best = &S;
        }
    // The top-left corner in, and as much of the window as the screen has room for.
    const auto Fit = [](int64_t V, int64_t Low, int64_t Length, int64_t Size) {
        return static_cast<int>(std::clamp(V, Low, std::max(Low, Low + Length - Size)));
    };
    return QPoint(Fit(At.x(), Best->left(), Best->width(), Frame.width()),
                  Fit(At.y(), Best->top(), Best->height(), Frame.height()));
}

std::optional<QPoint> WindowPosition() {
    const QVariant V = Value(QStringLiteral("window/position"));
    if (!V.isValid() || !V.canConvert<QPoint>()) return std::nullopt;
    const QPoint At = V.toPoint();
    if (std::abs(At.x()) > MaxCoordinate || std::abs(At.y()) > MaxCoordinate) return std::nullopt;
    QList<QRect> Screens;
    for (const QScreen* S : QGuiApplication::screens()) Screens.push_back(S->availableGeometry());
    // The design size of the window's client area, a frame smaller than any it has.
    return WindowOnScreens(At, QSize(1118, 725), Screens);
}

void SetWindowPosition(QPoint At) { SetValue(QStringLiteral("window/position"), At); }

std::optional<TLastGame> LastGame() {
    TLastGame Game;
    Game.Case = Value(QStringLiteral("last/case")).toString();
    Game.Key = Value(QStringLiteral("last/key")).toString();
    Game.Size = Value(QStringLiteral("last/size")).toInt();
    Game.Title = Value(QStringLiteral("last/title")).toString();
    // Only a game the window could have saved: its file, its puzzle's key, a board's size.
    if (!PathFits(Game.Case) || !IsPuzzleKey(Game.Key) || Game.Size < 4 || Game.Size > 9) return std::nullopt;
    // A made puzzle's title is short ("9x9 expert #1234"); a longer one is nobody's.
    if (Game.Title.size() > MaxTitleLength) Game.Title.clear();
    return Game;
}

void SetLastGame(const TLastGame& Game) {
    SetValues({{QStringLiteral("last/case"), Game.Case},
               {QStringLiteral("last/key"), Game.Key},
               {QStringLiteral("last/size"), Game.Size},
               {QStringLiteral("last/title"), Game.Title}});
}

void ForgetLastGame() {
    TStore& S = Store();
    S.Settings().remove(QStringLiteral("last"));
    S.Save();
}

}  // namespace zkshell
