// "Explain next step" on the board: the first press finds the next deduction and marks the
// cells it uses; a second press, on the board it was found for, applies it through the
// game session (a value as a typed key enters it, notes as one move), so it can be undone.
// Any change of the board in between makes the explanation stale, and its marks go.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/BoardDrawing.h"
#include "explain/Explainer.h"
#include "game/GameSession.h"
#include "ui/U_Zelkan2.h"

// The shades of the marks: the cage in one colour, the line in another, a cell in both in a
// third, the cells a subset, a clash or a guess rests on in a fourth; the cells the step
// decides are outlined. The selected cell keeps the grid's own colour.
// The cage's shade is warm, so that it is never taken for the selected cell's green.
constexpr TColor clCageShade = 0xB0D8FF;      // pale orange
constexpr TColor clLineShade = 0xF8E0C0;      // pale blue
constexpr TColor clCageLineShade = 0xE8E8A8;  // pale teal
constexpr TColor clReasonShade = 0xF0C8F0;    // pale violet
constexpr TColor clTargetMark = 0x0080FF;     // orange

class TStepGuide {
public:
    // Shades the cells the session fills in and outlines over what it draws; gives both
    // hooks back when it goes.
    TStepGuide(TForm1& AForm, TGameSession& ASession);
    ~TStepGuide();
    TStepGuide(const TStepGuide&) = delete;
    TStepGuide& operator=(const TStepGuide&) = delete;

    // How long a look may take before a plain hint stands in.
    std::chrono::milliseconds Budget{100};
    // After the explanation shown has changed (a new one, applied, or gone stale).
    std::function<void()> OnChanged;

    // Explains the next step, or applies the one shown when the board is still the same.
    void Press();
    // Forgets an explanation whose board has changed since; call after any change.
    void Refresh();
    // The explanation on the board now, if any.
    const zkexp::TStep* Shown() const { return Step ? &*Step : nullptr; }

    enum TMark : int { mkCage = 1, mkLine = 2, mkReason = 4, mkTarget = 8 };
    int MarksAt(int32_t Col, int32_t Row) const;

private:
    zkexp::TBoardState Board() const;
    bool Current() const;
    void Forget();
    void DrawMarks(int ACol, int ARow, const TRect& Rect);
    void Shade(int ACol, int ARow, TCellDrawing& Cell) const;
    const zkexp::TExplainer& Explainer();

    TForm1& Form;
    TGameSession& Session;
    TDrawCellEvent SessionDrawCell;
    std::function<void(int, int, TCellDrawing&)> SessionCellAids;
    std::unique_ptr<zkexp::TExplainer> FExplainer;
    std::vector<TCagerec> ExplainedCages;
    int32_t ExplainedSize = 0;
    std::optional<zkexp::TStep> Step;
    zkexp::TBoardState StepBoard;
};
