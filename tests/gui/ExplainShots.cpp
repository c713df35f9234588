// Takes the pictures of docs/explain.md from the real window on the offscreen platform:
// `explain_shots FOLDER` presses Explain next step on the hard sample case, applying each
// step, and writes explain-fillings.png (the first step that reads a cage against a line)
// and explain-line.png (the first step above the fillings and singles).

#include "shell/ExplainStrip.h"
#include "ShotWindow.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication App(argc, argv);
    const QString Out = ShotFolder(argc, argv, "explain_shots");
    if (Out.isEmpty()) return 2;
    TShotWindow W;
    TGameShell& Shell = W.Shell;
    Shell.Session().OpenCase(std::string(ZELKAN_CASES_DIR) + "/hard9x9.txt");
    SettleShots();

    TExplainStrip& Explain = Shell.Explain();
    bool Fillings = false;
    for (int Press = 0; Press < 2000; ++Press) {
        Explain.Press();
        const zkexp::TStep* Step = Explain.Guide().Shown();
        if (!Step || !Step->HasEffect()) break;
        if (!Fillings && Step->Rule == zkexp::TRule::CageFillings && !Step->LineCells.empty() && !Step->SetsValue) {
            Fillings = true;
            if (!W.Save(Out + "/explain-fillings.png")) return 1;
        }
        if (Step->Level >= 2) return W.Save(Out + "/explain-line.png") ? 0 : 1;
        Explain.Press();  // applies it
        SettleShots();
    }
    std::fprintf(stderr, "no step above the fillings and singles\n");
    return 1;
}
