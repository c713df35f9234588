// Takes the pictures of docs/player-guide.md from the real window on the offscreen
// platform: `guide_shots FOLDER` writes notes.png and marked-errors.png there. Settings
// and progress go to a temporary folder that is removed at the end.
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "generator/SolutionCounter.h"
#include "platform/Services.h"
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
        std::fprintf(stderr, "usage: guide_shots FOLDER\n");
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

    TGameSession& G = Shell.Session();
    G.OpenCase(std::string(ZELKAN_CASES_DIR) + "/medium6x6.txt");
    const TBoardArray S = CountSolutions(Form.BoardSize, Form.Cages, 2).First;
    auto Put = [&](int C, int R, char V) {
        Form.BoardGrid.SetCol(C);
        Form.BoardGrid.SetRow(R);
        Form.BoardGrid.KeyPress(V);
    };
    auto Right = [&](int C, int R) {
        return static_cast<char>('0' + S[static_cast<size_t>(C)][static_cast<size_t>(R)]);
    };

    // Notes: a few values in, and the candidates of the open cells of the top rows noted.
    for (auto [C, R] : {std::pair{1, 1}, {0, 3}, {4, 3}, {5, 5}}) Put(C, R, Right(C, R));
    for (int R = 0; R < 2; ++R)
        for (int C = 0; C < 6; ++C) {
            if (Form.BoardGrid.Cells(C, R)[0] != ' ') continue;
            Form.BoardGrid.SetCol(C);
            Form.BoardGrid.SetRow(R);
            G.ToggleNote(S[static_cast<size_t>(C)][static_cast<size_t>(R)]);
            G.ToggleNote(S[static_cast<size_t>(C)][static_cast<size_t>(R)] % 6 + 1);
            if ((C + R) % 2) G.ToggleNote((S[static_cast<size_t>(C)][static_cast<size_t>(R)] + 2) % 6 + 1);
        }
    Form.BoardGrid.SetCol(2);
    Form.BoardGrid.SetRow(1);
    if (!Save(Face, Out + "/notes.png")) return 1;

    // Marked errors: a repeat in a row and a full cage that misses its target.
    G.ClearAllNotes();
    G.SetMarkErrors(true);
    Put(3, 3, Right(1, 1) == '6' ? '5' : static_cast<char>(Right(1, 1) + 1));
    Put(0, 1, Right(1, 1));  // the same value as (1,1), in its row
    Put(2, 0, Right(2, 0));
    Put(3, 0,
        Right(2, 0) <= '3' ? static_cast<char>(Right(2, 0) + 2)
                           : static_cast<char>(Right(2, 0) - 2));  // the 1- cage, off by 2
    Form.BoardGrid.SetCol(5);
    Form.BoardGrid.SetRow(0);
    if (!Save(Face, Out + "/marked-errors.png")) return 1;
    return 0;
}
