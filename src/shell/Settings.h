// The player's settings, kept between runs: the view and edit switches, the recent cases,
// the folders the file dialogs start in, the choices of the New puzzle and Print dialogs,
// where the window was, and the game that was being played when the program closed.
// Everything the shell remembers goes through here, so the file's keys and their checks
// live in one place.
//
// The file (~/.config/zelkan.conf) is read once, and only when it is a regular file under
// MaxSettingsBytes, opened without waiting; anything else (a pipe, a device, a huge file)
// leaves the defaults, said once on standard error, and is never written over. Every
// change is written whole through WriteWholeFile: a link at the file's name is replaced,
// its target untouched, and a failed write keeps the old file.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace zkshell {

constexpr qsizetype MaxSettingsBytes = qsizetype{1} << 20;
constexpr qsizetype MaxRecentCases = 10;
constexpr qsizetype MaxTitleLength = 64;

// A switch of the menus, by its key ("view/markErrors", "edit/clearPeerNotes", ...).
bool Flag(const QString& Key, bool Default);
void SetFlag(const QString& Key, bool On);

// The cases opened last, newest first; at most MaxRecentCases of them, whatever the file
// holds, and none that is empty or longer than a path can be.
QStringList RecentCases();
// Puts Path at the top of the recent cases (once).
void AddRecentCase(const QString& Path);

// The folder a file dialog starts in, by its key ("dialog/folder", "dialog/pdfFolder");
// empty when none is kept (or what is kept is longer than a path can be).
QString Folder(const QString& Key);
void SetFolder(const QString& Key, const QString& Path);

struct TNewPuzzleSettings {
    int Size = 9;
    int Level = 3;  // 1..4
    QString Seed;   // empty: any
};
TNewPuzzleSettings NewPuzzleChoice();
void SetNewPuzzleChoice(const TNewPuzzleSettings& Choice);

// What Print and Export PDF last put on the page, by the name the game gives it
// (PrintContentName: "blank", "played", "solution"); whoever reads it takes only those
// names. At most 20 characters of whatever the file holds.
QString PrintChoice();
void SetPrintChoice(const QString& Name);

// The top-left corner of the window's frame when it last closed, moved onto a screen of
// today's (WindowOnScreens); nothing when none is kept or there is no screen.
std::optional<QPoint> WindowPosition();
void SetWindowPosition(QPoint At);

// The puzzle that was being played when the program last closed, to offer at the next start:
// nothing unless its case is a path, its key a puzzle's key (16 hexadecimal digits, as
// PuzzleKey makes) and its size 4..9; a title longer than MaxTitleLength is dropped.
struct TLastGame {
    QString Case;
    QString Key;
    int Size = 0;
    QString Title;
};
std::optional<TLastGame> LastGame();
void SetLastGame(const TLastGame& Game);
void ForgetLastGame();

// At moved so that a window of the size Frame, placed there, lies within one of Screens
// (their available areas): the one it overlaps most, else the first. Any int is taken,
// the extremes included, without overflow. Nothing when Screens is empty.
std::optional<QPoint> WindowOnScreens(QPoint At, QSize Frame, const QList<QRect>& Screens);

// Where the settings live, and whether they were read from there; for the tests and the
// one line on standard error.
QString SettingsFile();

}  // namespace zkshell
