// Takes the pictures of docs/player-guide.md from the real window on the offscreen
// platform: `guide_shots FOLDER` writes notes.png and marked-errors.png there. Settings
// and progress go to a temporary folder that is removed at the end.

#include "generator/SolutionCounter.h"
#include "ShotWindow.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    const QString Out = ShotFolder(argc, argv, "guide_shots");
    if (Out.isEmpty()) return 2;
    TShotWindow W;
    TForm1& Form = W.Form;
    TGameShell& Shell = W.Shell;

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
    if (!W.Save(Out + "/notes.png")) return 1;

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
    if (!W.Save(Out + "/marked-errors.png")) return 1;
    return 0;
}
