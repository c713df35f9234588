#include "Settings.h"

#include <QSettings>
#include <algorithm>

namespace zkshell {

namespace {

constexpr int MaxRecent = 8;

// One file for the program (~/.config/zelkan.conf on Linux) rather than one under an
// organisation's folder.
QSettings Store() { return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("zelkan")); }

}  // namespace

bool Flag(const QString& Key, bool Default) { return Store().value(Key, Default).toBool(); }

void SetFlag(const QString& Key, bool On) { Store().setValue(Key, On); }

QStringList RecentCases() { return Store().value(QStringLiteral("recent/cases")).toStringList(); }

void AddRecentCase(const QString& Path) {
    QSettings S(Store());
    QStringList List = S.value(QStringLiteral("recent/cases")).toStringList();
    List.removeAll(Path);
    List.prepend(Path);
    while (List.size() > MaxRecent) List.removeLast();
    S.setValue(QStringLiteral("recent/cases"), List);
}

QString Folder(const QString& Key) { return Store().value(Key).toString(); }

void SetFolder(const QString& Key, const QString& Path) { Store().setValue(Key, Path); }

TNewPuzzleSettings NewPuzzleChoice() {
    QSettings S(Store());
    TNewPuzzleSettings Choice;
    Choice.Size = S.value(QStringLiteral("newPuzzle/size"), Choice.Size).toInt();
    Choice.Level = std::clamp(S.value(QStringLiteral("newPuzzle/level"), Choice.Level).toInt(), 1, 4);
    Choice.Seed = S.value(QStringLiteral("newPuzzle/seed")).toString();
    return Choice;
}

void SetNewPuzzleChoice(const TNewPuzzleSettings& Choice) {
    QSettings S(Store());
    S.setValue(QStringLiteral("newPuzzle/size"), Choice.Size);
    S.setValue(QStringLiteral("newPuzzle/level"), Choice.Level);
    S.setValue(QStringLiteral("newPuzzle/seed"), Choice.Seed);
}

std::optional<QPoint> WindowPosition() {
    QSettings S(Store());
    if (!S.contains(QStringLiteral("window/position"))) return std::nullopt;
    return S.value(QStringLiteral("window/position")).toPoint();
}

void SetWindowPosition(QPoint At) { Store().setValue(QStringLiteral("window/position"), At); }

std::optional<TLastGame> LastGame() {
    QSettings S(Store());
    TLastGame Game;
    Game.Case = S.value(QStringLiteral("last/case")).toString();
    if (Game.Case.isEmpty()) return std::nullopt;
    Game.Key = S.value(QStringLiteral("last/key")).toString();
    Game.Size = S.value(QStringLiteral("last/size")).toInt();
    Game.Title = S.value(QStringLiteral("last/title")).toString();
    return Game;
}

void SetLastGame(const TLastGame& Game) {
    QSettings S(Store());
    S.setValue(QStringLiteral("last/case"), Game.Case);
    S.setValue(QStringLiteral("last/key"), Game.Key);
    S.setValue(QStringLiteral("last/size"), Game.Size);
    S.setValue(QStringLiteral("last/title"), Game.Title);
}

void ForgetLastGame() { Store().remove(QStringLiteral("last")); }

}  // namespace zkshell
