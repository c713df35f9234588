// The player's settings, kept between runs: the view and edit switches, the recent cases,
// the folders the file dialogs start in, the choices of the New puzzle dialog, where the
// window was, and the game that was being played when the program closed. Everything the
// shell remembers goes through here, so the file's keys and their checks live in one place.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

namespace zkshell {

// A switch of the menus, by its key ("view/markErrors", "edit/clearPeerNotes", ...).
bool Flag(const QString& Key, bool Default);
void SetFlag(const QString& Key, bool On);

// The cases opened last, newest first.
QStringList RecentCases();
// Puts Path at the top of the recent cases (once).
void AddRecentCase(const QString& Path);

// The folder a file dialog starts in, by its key ("dialog/folder", "dialog/pdfFolder");
// empty when none is kept.
QString Folder(const QString& Key);
void SetFolder(const QString& Key, const QString& Path);

struct TNewPuzzleSettings {
    int Size = 9;
    int Level = 3;  // 1..4
    QString Seed;   // empty: any
};
TNewPuzzleSettings NewPuzzleChoice();
void SetNewPuzzleChoice(const TNewPuzzleSettings& Choice);

// The top-left corner of the window's frame when it last closed.
std::optional<QPoint> WindowPosition();
void SetWindowPosition(QPoint At);

// The puzzle that was being played when the program last closed, to offer at the next start.
struct TLastGame {
    QString Case;
    QString Key;
    int Size = 0;
    QString Title;
};
std::optional<TLastGame> LastGame();
void SetLastGame(const TLastGame& Game);
void ForgetLastGame();

}  // namespace zkshell
