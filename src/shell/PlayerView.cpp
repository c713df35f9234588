#include "PlayerView.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "drawing/BoardDrawing.h"
#include "game/GameSession.h"
#include "platform/qt/GridPainting.h"
#include "platform/qt/QtFace.h"
#include "ui/U_Zelkan2.h"

namespace {

// Room around the board inside its canvas.
constexpr int Margin = 8;

}  // namespace

TScaledBoard::TScaledBoard(TForm1& AForm, TQtFace& AFace, QWidget* Parent) : QWidget(Parent), Form(AForm), Face(AFace) {
    setObjectName(QStringLiteral("PlayerBoard"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 200);
}

double TScaledBoard::Scale() const {
    const int W = Form.BoardGrid.Width(), H = Form.BoardGrid.Height();
    if (W <= 0 || H <= 0) return 1.0;
    const double Fit = std::min(double(width() - 2 * Margin) / W, double(height() - 2 * Margin) / H);
    // A whole number of the screen's pixels from one cell to the next, so that every cell
    // is as wide as high and as large as every other, and the lines fall on the same
    // pixels in every cell.
    const double Pitch = double(Form.BoardGrid.DefaultColWidth + Form.BoardGrid.GridLineWidth) * devicePixelRatioF();
    const double Whole = std::floor(Fit * Pitch) / Pitch;
    return std::max(0.1, Whole > 0 ? Whole : Fit);
}

QPointF TScaledBoard::Origin() const {
    const double S = Scale(), Ratio = devicePixelRatioF();
    const double X = (width() - Form.BoardGrid.Width() * S) / 2, Y = (height() - Form.BoardGrid.Height() * S) / 2;
    // On a screen pixel, for the same reason.
    return QPointF(std::floor(X * Ratio) / Ratio, std::floor(Y * Ratio) / Ratio);
}

QRect TScaledBoard::BoardRect() const {
    const double S = Scale();
    const QPointF At = Origin();
    return QRectF(At, QSizeF(Form.BoardGrid.Width() * S, Form.BoardGrid.Height() * S)).toAlignedRect();
}

void TScaledBoard::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.fillRect(rect(), palette().window());
    const double S = Scale();
    P.translate(Origin());
    P.scale(S, S);
    P.setRenderHint(QPainter::TextAntialiasing);
    // Every cell of this board is drawn roomy, with the aids the window's own grid shows.
    const std::function<void(int, int, TCellDrawing&)> Aids = Form.CellAids;
    Form.CellAids = [&Aids](int ACol, int ARow, TCellDrawing& Cell) {
        if (Aids) Aids(ACol, ARow, Cell);
        Cell.Roomy = true;
    };
    PaintGrid(Form.BoardGrid, P, QRect(0, 0, Form.BoardGrid.Width(), Form.BoardGrid.Height()), hasFocus());
    Form.CellAids = Aids;
}

void TScaledBoard::Forward(QMouseEvent* E) {
    QWidget* Grid = Face.WidgetOf(Form.BoardGrid);
    if (!Grid) return;
    const QPointF Corner = Origin();
    const double S = Scale();
    const QPointF At((E->position().x() - Corner.x()) / S, (E->position().y() - Corner.y()) / S);
    QMouseEvent Copy(E->type(), At, Grid->mapToGlobal(At), E->button(), E->buttons(), E->modifiers());
    QCoreApplication::sendEvent(Grid, &Copy);
    update();
}

void TScaledBoard::mousePressEvent(QMouseEvent* E) {
    setFocus(Qt::MouseFocusReason);
    Forward(E);
}
void TScaledBoard::mouseMoveEvent(QMouseEvent* E) { Forward(E); }
void TScaledBoard::mouseReleaseEvent(QMouseEvent* E) { Forward(E); }

void TScaledBoard::keyPressEvent(QKeyEvent* E) {
    // The window's grid takes the key as it would from the keyboard: the same byte, the
    // same arrows.
    if (QWidget* Grid = Face.WidgetOf(Form.BoardGrid)) {
        QKeyEvent Copy(E->type(), E->key(), E->modifiers(), E->text(), E->isAutoRepeat(), ushort(E->count()));
        QCoreApplication::sendEvent(Grid, &Copy);
        update();
        return;
    }
    QWidget::keyPressEvent(E);
}

void TScaledBoard::keyReleaseEvent(QKeyEvent* E) { E->accept(); }

TPlayerView::TPlayerView(TForm1& AForm, TQtFace& AFace, TGameSession& ASession)
    : QWidget(AFace.Window()), Form(AForm), Face(AFace), Session(ASession) {
    setObjectName(QStringLiteral("PlayerView"));
    Column = new QVBoxLayout(this);
    Column->setContentsMargins(6, 4, 6, 4);
    Column->setSpacing(4);

    auto* Bar = new QHBoxLayout;
    Bar->setSpacing(6);
    Column->addLayout(Bar);
    // The window's own buttons, clicked as a person clicks them.
    auto Button = [&](const QString& Text, const QString& Name, TButton& Of) {
        auto* B = new QPushButton(Text, this);
        B->setObjectName(Name);
        B->setFocusPolicy(Qt::NoFocus);
        connect(B, &QPushButton::clicked, this, [this, &Of] {
            if (auto* Real = qobject_cast<QPushButton*>(Face.WidgetOf(Of))) Real->click();
            FBoard->setFocus();
        });
        Bar->addWidget(B);
    };
    Button(QStringLiteral("Load case"), QStringLiteral("PlayerLoad"), Form.LoadBtn);
    Button(QStringLiteral("Check"), QStringLiteral("PlayerCheck"), Form.CheckBtn);
    Button(QStringLiteral("Solve it"), QStringLiteral("PlayerSolve"), Form.SolveBtn);
    Trace = new QCheckBox(QStringLiteral("Trace"), this);
    Trace->setObjectName(QStringLiteral("PlayerTrace"));
    Trace->setFocusPolicy(Qt::NoFocus);
    connect(Trace, &QCheckBox::clicked, this, [this] {
        if (auto* Real = qobject_cast<QCheckBox*>(Face.WidgetOf(Form.Verbosebox))) Real->click();
        FBoard->setFocus();
    });
    Bar->addWidget(Trace);
    Title = new QLabel(this);
    Title->setObjectName(QStringLiteral("PlayerTitle"));
    Title->setTextFormat(Qt::PlainText);
    // A long file name is cut, not a reason for a wider window.
    Title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Bar->addWidget(Title, 1);
    Errors = new QLabel(QStringLiteral("ERRORS FOUND!"), this);
    Errors->setObjectName(QStringLiteral("PlayerErrors"));
    Errors->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; font-size: 18px; }"));
    Bar->addWidget(Errors);

    FBoard = new TScaledBoard(Form, Face, this);
    Column->addWidget(FBoard, 1);

    Pad = new QHBoxLayout;
    Pad->setSpacing(4);
    Column->addLayout(Pad);

    // The board's state is looked at often, so that typing and a solve's playback show at
    // once; only a change paints.
    Watch = new QTimer(this);
    Watch->setInterval(40);
    connect(Watch, &QTimer::timeout, this, [this] { Refresh(); });
    hide();
}

void TPlayerView::SetShown(bool On) {
    auto* Layout = qobject_cast<QVBoxLayout*>(Face.Window()->layout());
    if (!Layout) return;
    if (On) {
        if (Layout->indexOf(this) < 0) Layout->addWidget(this, 1);
        Face.ClientArea()->hide();
        show();
        Watch->start();
        FBoard->setFocus();
    } else {
        Watch->stop();
        hide();
        Face.ClientArea()->show();
    }
    Refresh();
}

void TPlayerView::Refresh() {
    if (!isVisible()) return;
    Title->setText(QtText(Form.Label1.Caption()));
    Errors->setVisible(Form.ErrLbl.Visible());
    if (auto* Real = qobject_cast<QCheckBox*>(Face.WidgetOf(Form.Verbosebox))) Trace->setChecked(Real->isChecked());
    // One key for each value of the board, and one that clears; a right-click notes it.
    const int N = std::clamp(Form.BoardSize, 0, 9);
    if (N != PadSize) {
        PadSize = N;
        while (QLayoutItem* Item = Pad->takeAt(0)) {
            delete Item->widget();
            delete Item;
        }
        Pad->addStretch(1);
        for (int D = 0; D <= N; ++D) {
            auto* B = new QPushButton(D ? QString::number(D) : QStringLiteral("Clear"), this);
            B->setObjectName(QStringLiteral("PadKey%1").arg(D));
            B->setFocusPolicy(Qt::NoFocus);
            B->setMinimumHeight(36);
            B->setContextMenuPolicy(Qt::CustomContextMenu);
            const char Key = D ? static_cast<char>('0' + D) : ' ';
            connect(B, &QPushButton::clicked, this, [this, Key] {
                QKeyEvent Press(QEvent::KeyPress, Key == ' ' ? Qt::Key_Space : Qt::Key_0 + (Key - '0'), Qt::NoModifier,
                                QString(QLatin1Char(Key)));
                QCoreApplication::sendEvent(FBoard, &Press);
                FBoard->setFocus();
            });
            if (D)
                connect(B, &QPushButton::customContextMenuRequested, this, [this, D] {
                    Face.Raise([this, D] { Session.ToggleNote(D); });
                    FBoard->update();
                    FBoard->setFocus();
                });
            Pad->addWidget(B);
        }
        Pad->addStretch(1);
    }
    // Paints again only when what the board shows has changed.
    std::string State = std::to_string(Form.BoardGrid.Col()) + "," + std::to_string(Form.BoardGrid.Row()) + ";";
    for (int R = 0; R < Form.BoardGrid.RowCount(); ++R)
        for (int C = 0; C < Form.BoardGrid.ColCount(); ++C) State += Form.BoardGrid.Cells(C, R) + "|";
    for (int R = 0; R < N; ++R)
        for (int C = 0; C < N; ++C) State += std::to_string(Session.Notes().At(C, R)) + ",";
    if (State != PaintedState) {
        PaintedState = State;
        FBoard->update();
    }
}

void TPlayerView::HoldStrip(QWidget* Strip) {
    if (!Strip || Column->indexOf(Strip) >= 0) return;
    Strip->setParent(this);
    Strip->setMinimumWidth(0);
    Strip->setMaximumWidth(QWIDGETSIZE_MAX);
    Column->insertWidget(2, Strip);
}

QSize TPlayerView::StartSize(const QRect& Available, QSize Frame) {
    // What the frame adds around the client area, and room for the bars.
    const int Height = std::max(360, Available.height() - Frame.height());
    const int Width = std::max(320, std::min(Available.width() - Frame.width(), Height * 9 / 10));
    return QSize(Width, Height);
}
