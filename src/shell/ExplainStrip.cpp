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

TExplainStrip::~TExplainStrip() { FGuide.reset(); }

void TExplainStrip::Press() { FGuide->Press(); }

void TExplainStrip::Refresh() { FGuide->Refresh(); }

void TExplainStrip::Show() {
    if (!FStrip) return;
    const zkexp::TStep* Step = FGuide->Shown();
    if (!Step) {
        FStrip->hide();
        return;
    }
    QString Text = QtText(Step->Text);
    if (Step->HasEffect()) Text += QStringLiteral("\n(Explain next step again, Ctrl+Shift+H, applies it.)");
    FStrip->setText(Text);
    // Under the board, as wide as the room to the right of the help text allows.
    const QWidget* Grid = Face.WidgetOf(Form.BoardGrid);
    const QWidget* Client = Face.ClientArea();
    const int Left = Grid ? Grid->x() : 592;
    int Top = Grid ? Grid->y() + Grid->height() + 12 : 400;
    // On larger boards "ERRORS FOUND!" sits just below the board too: the strip goes under it.
    if (Form.ErrLbl.Visible() && Form.ErrLbl.Top() + Form.ErrLbl.Height() > Top - 4)
        Top = std::max(Top, Form.ErrLbl.Top() + Form.ErrLbl.Height() + 4);
    const int Width = std::max(240, Client->width() - Left - 16);
    FStrip->setFixedWidth(Width);
    FStrip->adjustSize();
    FStrip->move(Left, Top);
    FStrip->show();
    FStrip->raise();
}
