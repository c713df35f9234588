// Takes the pictures of docs/explain.md from the real window on the offscreen platform:
// `explain_shots FOLDER` presses Explain next step on the hard sample case, applying each
// step, and writes explain-fillings.png (the first step that reads a cage against a line)
// and explain-line.png (the first step above the fillings and singles).
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "platform/Services.h"
#include "platform/qt/ExplainStrip.h"
#include "platform/qt/GameShell.h"
#include "platform/qt/QtFace.h"
#include "ui/U_Zelkan2.h"

namespace {

void Settle() {
    for (int I = 0; I < 10; ++I) QCoreApplication::processEvents();
}

bool Save(TQtFace& Face, const QString& File) {
    Settle();
    const bool Ok = Face.Window()->grab().save(File, "PNG");
    std::printf("%s %s\n", Ok ? "wrote" : "could not write", qPrintable(File));
    return Ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: explain_shots FOLDER\n");
        return 2;
    }
    const QString Out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(Out);
    QTemporaryDir Private;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Private.filePath("config"));

    ApplicationExeName() = std::string(ZELKAN_CASES_DIR) + "/zelkan";
    TForm1 Form;
    TQtFace Face(Form);
    TGameShell Shell(Form, Face, {Private.filePath("data")});
    Face.Show();
    if (!QTest::qWaitForWindowActive(Face.Window())) Face.WindowActivated();
    Settle();
    Shell.Session().OpenCase(std::string(ZELKAN_CASES_DIR) + "/hard9x9.txt");
    Settle();

    TExplainStrip& Explain = Shell.Explain();
    bool Fillings = false;
    for (int Press = 0; Press < 2000; ++Press) {
        Explain.Press();
        const zkexp::TStep* Step = Explain.Guide().Shown();
        if (!Step || !Step->HasEffect()) break;
        if (!Fillings && Step->Rule == zkexp::TRule::CageFillings && !Step->LineCells.empty() && !Step->SetsValue) {
            Fillings = true;
            if (!Save(Face, Out + "/explain-fillings.png")) return 1;
        }
        if (Step->Level >= 2) return Save(Face, Out + "/explain-line.png") ? 0 : 1;
        Explain.Press();  // applies it
        Settle();
    }
    std::fprintf(stderr, "no step above the fillings and singles\n");
    return 1;
}
