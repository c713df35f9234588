// The real window with its menus for the tools that take the documentation's pictures, on
// the offscreen platform unless another is set. Settings and progress go to a temporary
// folder that is removed at the end.
#pragma once

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Services.h"
#include "shell/GameShell.h"
#include "platform/qt/QtFace.h"
#include "ui/U_Zelkan2.h"

inline void SettleShots() {
    for (int I = 0; I < 10; ++I) QCoreApplication::processEvents();
}

class TShotWindow {
public:
    TShotWindow() : Prepared(Prepare(Private)), Face(Form), Shell(Form, Face, {Private.filePath("data")}) {
        Face.Show();
        if (!QTest::qWaitForWindowActive(Face.Window())) Face.WindowActivated();
        SettleShots();
    }
    // Writes the window's picture to File and says so on standard output.
    bool Save(const QString& File) {
        SettleShots();
        const bool Ok = Face.Window()->grab().save(File, "PNG");
        std::printf("%s %s\n", Ok ? "wrote" : "could not write", qPrintable(File));
        return Ok;
    }

    QTemporaryDir Private;
    bool Prepared;
    TForm1 Form;
    TQtFace Face;
    TGameShell Shell;

private:
    static bool Prepare(QTemporaryDir& Dir) {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Dir.filePath("config"));
        ApplicationExeName() = std::string(ZELKAN_CASES_DIR) + "/zelkan";
        return true;
    }
};

// The folder named on the command line, made when missing; empty after a usage message.
inline QString ShotFolder(int argc, char** argv, const char* Tool) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", Tool);
        return QString();
    }
    const QString Out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(Out);
    return Out;
}
