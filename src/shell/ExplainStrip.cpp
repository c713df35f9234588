/*
 * Shows the guide's current step, or the idle text when there is none, in a label near the board.
 * The guide calls Show through OnChanged; Show picks the text, places the label, and hides it when
 * there is nothing to say. The label may be lent to another layout, and then Place leaves its
 * position alone.
 */
#include "ExplainStrip.h"

#include <QLabel>
#include <QWidget>

#include "platform/qt/GridPainting.h"
#include "platform/qt/QtFace.h"

TExplainStrip::TExplainStrip(TForm1& AForm, TQtFace& AFace, TGameSession& Session)
    : Form(AForm), Face(AFace), FGuide(std::make_unique<TStepGuide>(AForm, Session)) {
    FStrip = new QLabel(Face.ClientArea());
    FStrip->setObjectName(QStringLiteral("ExplainStrip"));
    FStrip->setTextFormat(Qt::PlainText);
    FStrip->setWordWrap(true);
    FStrip->setFocusPolicy(Qt::NoFocus);
    FStrip->setAttribute(Qt::WA_TransparentForMouseEvents);
    FStrip->setMargin(8);
    FStrip->setStyleSheet(
        QStringLiteral("QLabel { background: #fff8d0; color: #202020; border: 1px solid #c8b060;"
                       " font-family: Arial; font-size: 15px; }"));
    FStrip->hide();
    FGuide->OnChanged = [this] { Show(); };
}

// The guide goes first, while the label its callback uses is still there.
TExplainStrip::~TExplainStrip() { FGuide.reset(); }

void TExplainStrip::Press() { FGuide->Press(); }

void TExplainStrip::Refresh() {
    FGuide->Refresh();
    if (FStrip && FStrip->isVisible()) Place();
}

void TExplainStrip::SetIdleText(const QString& Text) {
    if (Text == IdleText) return;
    IdleText = Text;
    Show();
}

void TExplainStrip::Show() {
    if (!FStrip) return;
    const zkexp::TStep* Step = FGuide->Shown();
    QString Text;
    if (Step) {
        Text = QtText(Step->Text);
        if (Step->HasEffect()) Text += QStringLiteral("\n(Explain next step again, Ctrl+Shift+H, applies it.)");
    } else {
        Text = IdleText;
    }
    if (Text.isEmpty()) {
        FStrip->hide();
        return;
    }
    FStrip->setText(Text);
    // Placed before it is shown, so that it does not appear at its old spot first.
    Place();
    FStrip->show();
    FStrip->raise();
}

void TExplainStrip::ReturnToClientArea() {
    if (!FStrip || FStrip->parentWidget() == Face.ClientArea()) return;
    // setParent hides a widget, so its visibility is read before.
    const bool Shown = FStrip->isVisible();
    FStrip->setParent(Face.ClientArea());
    if (Shown) Show();
}

void TExplainStrip::Place() {
    // In a layout of its own (the player layout), the layout places it.
    if (FStrip->parentWidget() != Face.ClientArea()) return;
    // Under the board, as wide as the room to the right of the help text allows.
    QWidget* Client = Face.ClientArea();
    // In the client area's own pixels, whatever panel holds the control.
    auto Area = [&](const TControl& Control, QRect Designed) {
        const QWidget* W = Face.WidgetOf(Control);
        return W ? QRect(W->mapTo(Client, QPoint(0, 0)), W->size()) : Designed;
    };
    const QRect Grid = Area(Form.BoardGrid, QRect(592, 0, 0, 388));
    const int Left = Grid.left();
    // bottom() is the last pixel inside: with the designed grid, 387 + 1 + 12 gives 400.
    int Top = Grid.bottom() + 1 + 12;
    // On larger boards "ERRORS FOUND!" sits just below the board too: the strip goes under it.
    if (Form.ErrLbl.Visible()) {
        const QRect Errors =
            Area(Form.ErrLbl, QRect(Form.ErrLbl.Left(), Form.ErrLbl.Top(), Form.ErrLbl.Width(), Form.ErrLbl.Height()));
        if (Errors.bottom() + 1 > Top - 4 && Errors.top() < Top + FStrip->height()) Top = Errors.bottom() + 1 + 4;
    }
    // A client 1000 wide with the board at 592 leaves 392; 240 is the least.
    const int Width = std::max(240, Client->width() - Left - 16);
    if (FStrip->width() != Width) FStrip->setFixedWidth(Width);
    // The width is fixed first, since the height of wrapped text follows from it.
    FStrip->adjustSize();
    if (FStrip->pos() != QPoint(Left, Top)) FStrip->move(Left, Top);
}
