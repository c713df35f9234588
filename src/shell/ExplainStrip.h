// "Explain next step" on the Qt face: the step guide (game/StepGuide.h) marks the board,
// and a strip under the board says the step in one sentence. The strip is no dialog: it
// takes no focus and no input, and goes when the step is applied or the board changes.
// With no step to say, the strip may say the current cage's fillings (View -> Cage fillings).
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <memory>

#include "game/StepGuide.h"

class TQtFace;

class TExplainStrip final : public QObject {
public:
    TExplainStrip(TForm1& AForm, TQtFace& AFace, TGameSession& Session);
    ~TExplainStrip() override;

    TStepGuide& Guide() { return *FGuide; }
    QLabel* Strip() const { return FStrip; }
    void Press();
    // After any change of the board: a stale explanation goes.
    void Refresh();
    // What the strip says when no step is shown; empty: nothing, the strip goes.
    void SetIdleText(const QString& Text);
    // The strip lies in the classic client area (placed under the board by hand) unless a
    // layout holds it; this gives it back to the client area.
    void ReturnToClientArea();

private:
    void Show();
    // Under the board, and under "ERRORS FOUND!" when that is there: never over it.
    void Place();
    QString IdleText;

    TForm1& Form;
    TQtFace& Face;
    std::unique_ptr<TStepGuide> FGuide;
    QPointer<QLabel> FStrip;
};
