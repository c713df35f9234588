#include "QtFace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <typeinfo>

#include "GridPainting.h"

namespace {

const QString MessageTitle = QStringLiteral("Zelkan");

bool IsUserInput(QEvent::Type T) {
    switch (T) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

Qt::CursorShape QtCursor(TCursor C) {
    switch (C) {
        case TCursor::crHourGlass:
            return Qt::WaitCursor;
        case TCursor::crHandPoint:
            return Qt::PointingHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

void SetColor(QWidget& W, QPalette::ColorRole Role, TColor C) {
    QPalette P = W.palette();
    P.setColor(Role, QtColor(C));
    W.setPalette(P);
}

// The filter pattern of the desktop's dialogs ("Text|*.txt|All|*.*") in Qt's form. Qt
// reads the patterns from the last parentheses of each filter, so they are always added
// there and hidden again in the dialog, which then shows the descriptions as they are.
// "*.*" means every file on the desktop the filters come from, also one without a dot.
QStringList QtNameFilters(const std::string& Filter) {
    const QStringList Parts = QtText(Filter).split(QLatin1Char('|'));
    QStringList Out;
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
        QStringList Patterns = Parts[I + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& P : Patterns) {
            P = P.trimmed();
            if (P == QLatin1String("*.*")) P = QStringLiteral("*");
        }
        Out << Parts[I] + QStringLiteral(" (") + Patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return Out;
}

// The window's designed look: light controls with black text on every desktop. A desktop
// theme (a dark one, say) would otherwise recolour some controls and not others, so the
// whole application gets one light palette and a style that draws with it.
void ApplyDesignedLook() {
    if (QStyle* Fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(Fusion);
    const QColor Face = QtColor(clBtnFace);
    const QColor Text = QtColor(clBlack);
    QPalette P(Face);
    for (QPalette::ColorGroup G : {QPalette::Active, QPalette::Inactive}) {
        P.setColor(G, QPalette::Window, Face);
        P.setColor(G, QPalette::WindowText, Text);
        P.setColor(G, QPalette::Button, Face);
        P.setColor(G, QPalette::ButtonText, Text);
        P.setColor(G, QPalette::Base, QtColor(clWhite));
        P.setColor(G, QPalette::AlternateBase, QColor(0xf7, 0xf7, 0xf7));
        P.setColor(G, QPalette::Text, Text);
        P.setColor(G, QPalette::BrightText, QtColor(clWhite));
        P.setColor(G, QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
        P.setColor(G, QPalette::ToolTipText, Text);
        P.setColor(G, QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
        P.setColor(G, QPalette::Highlight, QColor(0x00, 0x78, 0xd7));
        P.setColor(G, QPalette::HighlightedText, QtColor(clWhite));
        P.setColor(G, QPalette::Link, QtColor(clBlue));
        P.setColor(G, QPalette::LinkVisited, QColor(0x80, 0x00, 0x80));
    }
    const QColor Grey(0x78, 0x78, 0x78);
    for (QPalette::ColorRole R : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        P.setColor(QPalette::Disabled, R, Grey);
    QApplication::setPalette(P);
}

}  // namespace

// ---- the widgets

// The form's client area: the controls live here, and its size is the form's client size.
// It is never smaller than the form's design size; what the window adds around it (a menu
// bar, say) comes on top of that.
class TQtClientWidget final : public QWidget {
public:
    explicit TQtClientWidget(TQtFace& AFace) : Face(AFace) {}

protected:
    void resizeEvent(QResizeEvent* E) override {
        QWidget::resizeEvent(E);
        Face.FormResized(width(), height());
    }

private:
    TQtFace& Face;
};

class TQtWindow final : public QWidget {
public:
    explicit TQtWindow(TQtFace& AFace) : Face(AFace), Client(new TQtClientWidget(AFace)) {
        auto* Layout = new QVBoxLayout(this);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->setSpacing(0);
        Layout->addWidget(Client);
    }

    TQtClientWidget* ClientArea() const { return Client; }
    QVBoxLayout* Layout() const { return static_cast<QVBoxLayout*>(layout()); }

    // The window's size for a client area of the given size.
    QSize SizeForClient(QSize ClientSize) {
        Layout()->activate();
        const QWidget* Bar = Layout()->menuBar();
        const int BarHeight = Bar && !Bar->isHidden() ? Bar->sizeHint().height() : 0;
        return QSize(ClientSize.width(), ClientSize.height() + BarHeight);
    }

protected:
    bool event(QEvent* E) override {
        if (E->type() == QEvent::WindowActivate) Face.WindowActivated();
        return QWidget::event(E);
    }
    void closeEvent(QCloseEvent* E) override {
        if (Face.CloseMayWait())
            E->ignore();
        else
            E->accept();
    }

private:
    TQtFace& Face;
    TQtClientWidget* Client;
};

class TQtGridWidget final : public QWidget {
public:
    TQtGridWidget(TQtFace& AFace, TStringGrid& AGrid)
        : Face(AFace), Grid(AGrid), PaintedCol(AGrid.Col()), PaintedRow(AGrid.Row()) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void UpdateCell(int ACol, int ARow) {
        const TRect R = Grid.CellRect(ACol, ARow);
        // The cage edges reach up to two pixels past the cell.
        update(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top).adjusted(-2, -2, 2, 2));
    }

    // The current cell moved (chosen, set by the program, or pulled in by a smaller grid):
    // the cell painted as current and the new one are painted again.
    void FollowCurrentCell() {
        if (PaintedCol == Grid.Col() && PaintedRow == Grid.Row()) return;
        UpdateCell(PaintedCol, PaintedRow);
        PaintedCol = Grid.Col();
        PaintedRow = Grid.Row();
        UpdateCell(PaintedCol, PaintedRow);
    }

protected:
    void paintEvent(QPaintEvent* E) override {
        QPainter P(this);
        PaintGrid(Grid, P, E->rect(), hasFocus());
    }

    void mousePressEvent(QMouseEvent* E) override {
        if (E->button() == Qt::LeftButton) Choose(E->position().toPoint());
        QWidget::mousePressEvent(E);
    }

    void mouseMoveEvent(QMouseEvent* E) override {
        if (E->buttons() & Qt::LeftButton) Choose(E->position().toPoint());
        QWidget::mouseMoveEvent(E);
    }

    void keyPressEvent(QKeyEvent* E) override {
        const int C = Grid.Col(), R = Grid.Row();
        switch (E->key()) {
            case Qt::Key_Left:
                MoveTo(C - 1, R);
                return;
            case Qt::Key_Right:
                MoveTo(C + 1, R);
                return;
            case Qt::Key_Up:
                MoveTo(C, R - 1);
                return;
            case Qt::Key_Down:
                MoveTo(C, R + 1);
                return;
            case Qt::Key_Home:
                MoveTo(0, R);
                return;
            case Qt::Key_End:
                MoveTo(Grid.ColCount() - 1, R);
                return;
            case Qt::Key_PageUp:
                MoveTo(C, 0);
                return;
            case Qt::Key_PageDown:
                MoveTo(C, Grid.RowCount() - 1);
                return;
            default:
                break;
        }
        // A character key reaches the grid as one byte: the Latin-1 code of the character.
        const QString T = E->text();
        if (T.size() == 1 && T[0].unicode() < 256) {
            const char Key = static_cast<char>(T[0].unicode());
            Face.Raise([this, Key] { Grid.KeyPress(Key); });
            return;
        }
        QWidget::keyPressEvent(E);
    }

private:
    void MoveTo(int ACol, int ARow) {
        ACol = std::clamp(ACol, 0, Grid.ColCount() - 1);
        ARow = std::clamp(ARow, 0, Grid.RowCount() - 1);
        if (ACol == Grid.Col() && ARow == Grid.Row()) return;
        Face.Raise([this, ACol, ARow] { Grid.SelectCell(ACol, ARow); });
    }

    // A grid line belongs to the cell before it.
    void Choose(QPoint At) {
        if (At.x() < 0 || At.y() < 0) return;
        const int C = At.x() / (Grid.DefaultColWidth + Grid.GridLineWidth);
        const int R = At.y() / (Grid.DefaultRowHeight + Grid.GridLineWidth);
        if (C >= Grid.ColCount() || R >= Grid.RowCount()) return;
        if (C == Grid.Col() && R == Grid.Row()) return;
        Face.Raise([this, C, R] { Grid.SelectCell(C, R); });
    }

    TQtFace& Face;
    TStringGrid& Grid;
    int PaintedCol, PaintedRow;
};

class TQtMemoWidget final : public QPlainTextEdit {
public:
    explicit TQtMemoWidget(TMemo& AMemo) : Memo(AMemo) {
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (Updating) return;
            // Lines still waiting go in first, or the user's edit would drop them.
            FlushAppends(true);
            Memo.UserEdited(ProgramText(toPlainText()));
        });
    }

    // Tearing the editor down must not reach back into the memo's state.
    ~TQtMemoWidget() override { disconnect(); }

    void Reset() {
        const auto& Items = Memo.Lines.Items_();
        QStringList All;
        All.reserve(static_cast<qsizetype>(Items.size()));
        for (const auto& L : Items) All << QtText(L);
        Updating = true;
        setPlainText(All.join(QLatin1Char('\n')));
        Updating = false;
        Memo.Lines.FacePending = Items.size();
    }

    // Appends come in bursts (a search trace writes line after line); they are shown in
    // one go when the event loop next runs.
    void QueueAppend() {
        if (AppendQueued) return;
        AppendQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { FlushAppends(); }, Qt::QueuedConnection);
    }

    // A bounded share at a time, the rest queued again: a trace of a million lines must
    // not hold up painting while it goes in.
    void FlushAppends(bool All = false) {
        AppendQueued = false;
        const auto& Items = Memo.Lines.Items_();
        const size_t From = Memo.Lines.FacePending;
        if (From >= Items.size()) return;
        constexpr size_t Share = 20000;
        const size_t To = All || Items.size() - From <= Share ? Items.size() : From + Share;
        QString More;
        for (size_t I = From; I < To; ++I) {
            if (I > 0) More += QLatin1Char('\n');
            More += QtText(Items[I]);
        }
        QTextCursor End(document());
        End.movePosition(QTextCursor::End);
        Updating = true;
        End.insertText(More);
        Updating = false;
        Memo.Lines.FacePending = To;
        setTextCursor(End);
        ensureCursorVisible();
        if (To < Items.size()) QueueAppend();
    }

private:
    TMemo& Memo;
    bool Updating = false;
    bool AppendQueued = false;
};

class TQtStaticTextWidget final : public QLabel {
public:
    TQtStaticTextWidget(TQtFace& AFace, TStaticText& AText) : Face(AFace), Text(AText) {}

protected:
    void mouseReleaseEvent(QMouseEvent* E) override {
        if (E->button() == Qt::LeftButton && rect().contains(E->position().toPoint()))
            Face.Raise([this] { Text.Click(); });
        QLabel::mouseReleaseEvent(E);
    }

private:
    TQtFace& Face;
    TStaticText& Text;
};

class TQtInputFilter final : public QObject {
public:
    explicit TQtInputFilter(TQtFace& AFace) : Face(AFace) {}

protected:
    bool eventFilter(QObject* Receiver, QEvent* E) override {
        return IsUserInput(E->type()) && Face.DropsInputTo(Receiver);
    }

private:
    TQtFace& Face;
};

// ---- the face

TQtFace::TQtFace(TForm& AForm) : FForm(AForm) {
    ApplyDesignedLook();
    Build();
    InputFilter = std::make_unique<TQtInputFilter>(*this);
    qApp->installEventFilter(InputFilter.get());
    Previous = InstallFace(this);
}

TQtFace::~TQtFace() {
    if (CurrentFace() == this) InstallFace(Previous);
    if (CursorOverridden) QGuiApplication::restoreOverrideCursor();
    qApp->removeEventFilter(InputFilter.get());
    for (TStringGrid* Grid : MeasuredGrids) Grid->Canvas.Measurer = nullptr;
    Widgets.clear();
    FWindow.reset();
}

QWidget* TQtFace::Window() const { return FWindow.get(); }

QWidget* TQtFace::ClientArea() const { return FWindow->ClientArea(); }

void TQtFace::SetMenuBar(QWidget* Bar) {
    const QSize Client = FWindow->ClientArea()->size();
    if (Bar) Bar->setParent(FWindow.get());
    FWindow->Layout()->setMenuBar(Bar);
    FWindow->resize(FWindow->SizeForClient(Client));
}

QWidget* TQtFace::WidgetOf(const TControl& Control) const {
    auto It = Widgets.find(&Control);
    return It == Widgets.end() ? nullptr : It->second.data();
}

void TQtFace::Build() {
    FWindow = std::make_unique<TQtWindow>(*this);
    // The client area is the form as its controls see it, so it carries the form's name.
    FWindow->setObjectName(QString::fromStdString(FForm.Name + "Window"));
    FWindow->ClientArea()->setObjectName(QString::fromStdString(FForm.Name));
    Widgets[&FForm] = FWindow->ClientArea();
    // Larger, yes; smaller than designed, no: the controls keep their places and would be
    // cut off or covered by the docked strip.
    FWindow->ClientArea()->setMinimumSize(FForm.ClientWidth, FForm.ClientHeight);

    for (TControl* C : FForm.AllControls) {
        QWidget* W = nullptr;
        if (auto* Grid = dynamic_cast<TStringGrid*>(C)) {
            W = new TQtGridWidget(*this, *Grid);
            Grid->Canvas.Measurer = &QtTextMeasure();
            MeasuredGrids.push_back(Grid);
        } else if (auto* Memo = dynamic_cast<TMemo*>(C)) {
            W = new TQtMemoWidget(*Memo);
        } else if (auto* Static = dynamic_cast<TStaticText*>(C)) {
            auto* L = new TQtStaticTextWidget(*this, *Static);
            L->setTextFormat(Qt::PlainText);
            L->setAlignment(Static->Alignment == TStaticText::taCenter ? Qt::AlignCenter
                                                                       : Qt::AlignLeft | Qt::AlignVCenter);
            L->setAutoFillBackground(true);
            W = L;
        } else if (auto* Button = dynamic_cast<TButton*>(C)) {
            auto* B = new QPushButton;
            QObject::connect(B, &QPushButton::clicked, B, [this, Button] { Raise([Button] { Button->Click(); }); });
            W = B;
        } else if (auto* Check = dynamic_cast<TCheckBox*>(C)) {
            auto* B = new QCheckBox;
            QObject::connect(B, &QCheckBox::clicked, B,
                             [this, Check](bool On) { Raise([Check, On] { Check->SetChecked(On); }); });
            W = B;
        } else if (dynamic_cast<TLabel*>(C)) {
            auto* L = new QLabel;
            L->setTextFormat(Qt::PlainText);
            L->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // A label only shows; clicks go to whatever lies beneath it.
            L->setAttribute(Qt::WA_TransparentForMouseEvents);
            W = L;
        } else if (dynamic_cast<TPanel*>(C)) {
            auto* F = new QFrame;
            F->setFrameStyle(QFrame::Panel | QFrame::Raised);
            F->setLineWidth(1);
            F->setAutoFillBackground(true);
            W = F;
        } else {
            W = new QWidget;
        }
        W->setObjectName(QString::fromStdString(C->Name));
        W->setFocusPolicy(C->TabStop ? Qt::StrongFocus : Qt::NoFocus);
        Widgets[C] = W;
    }
    // Parents second: the list need not name a parent before its children.
    for (TControl* C : FForm.AllControls) {
        QWidget* Parent = C->Parent ? WidgetOf(*C->Parent) : nullptr;
        Widgets[C]->setParent(Parent ? Parent : FWindow->ClientArea());
    }
    for (TControl* C : FForm.AllControls) {
        Widgets[C]->raise();
        Sync(*C, ~0);
    }
    Sync(FForm, ~0);

    QWidget* Before = nullptr;
    for (TControl* C : FForm.TabList) {
        QWidget* W = WidgetOf(*C);
        if (!W) continue;
        if (Before) QWidget::setTabOrder(Before, W);
        Before = W;
    }
}

void TQtFace::Show() {
    for (TControl* C : FForm.TabList) {
        if (QWidget* W = WidgetOf(*C)) {
            W->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    if (FForm.ScreenCenter) {
        if (QScreen* S = FWindow->screen()) {
            const QRect Area = S->availableGeometry();
            FWindow->move(Area.center() - QPoint(FWindow->width() / 2, FWindow->height() / 2));
        }
    }
    FWindow->show();
    FWindow->activateWindow();
}

void TQtFace::Sync(TControl& Control, int What) {
    QWidget* W = WidgetOf(Control);
    if (!W) return;

    if (&Control == &FForm) {
        FWindow->setWindowTitle(QtText(FForm.Caption));
        if ((What & chGeometry) && !Resizing)
            FWindow->resize(FWindow->SizeForClient(QSize(FForm.ClientWidth, FForm.ClientHeight)));
        if (What & chFont) FWindow->setFont(QtFont(FForm.Font));
        SetColor(*FWindow, QPalette::Window, FForm.Color);
        FWindow->setAutoFillBackground(true);
        return;
    }

    if (What & chFont) W->setFont(QtFont(Control.Font));
    if (auto* Label = dynamic_cast<TLabel*>(&Control); Label && (What & chText)) {
        // The caption first: the places below are measured on it.
        if (auto* L = qobject_cast<QLabel*>(W)) L->setText(QtText(Label->Caption()));
        if (auto* B = qobject_cast<QAbstractButton*>(W)) B->setText(QtText(Label->Caption()));
    }
    if (What & (chGeometry | chText | chFont)) {
        QRect Place(Control.Left(), Control.Top(), Control.Width(), Control.Height());
        // A label grows to its caption, as labels do on the desktop; its state keeps the
        // size the window gives it.
        if (auto* L = qobject_cast<QLabel*>(W); L && typeid(Control) == typeid(TLabel))
            Place.setWidth(std::max(Place.width(), QFontMetrics(L->font()).horizontalAdvance(L->text()) + 1));
        // A check box whose height is less than its caption's line grows downwards to it,
        // or the descenders are cut off.
        if (qobject_cast<QCheckBox*>(W)) Place.setHeight(std::max(Place.height(), QFontMetrics(W->font()).height()));
        W->setGeometry(Place);
    }
    if (What & chVisible) W->setVisible(Control.Visible());
    if (Control.Cursor == TCursor::crDefault)
        W->unsetCursor();
    else
        W->setCursor(QtCursor(Control.Cursor));

    if (auto* Grid = dynamic_cast<TStringGrid*>(&Control)) {
        auto* G = static_cast<TQtGridWidget*>(W);
        G->FollowCurrentCell();
        if (What & (chText | chStructure | chRepaint | chGeometry | chFont)) G->update();
        if ((What & chFocus) && Grid->Focused()) G->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (auto* Memo = dynamic_cast<TMemo*>(&Control)) {
        auto* M = static_cast<TQtMemoWidget*>(W);
        M->setLineWrapMode(Memo->WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        M->setVerticalScrollBarPolicy(Memo->VerticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
        M->setReadOnly(Memo->ReadOnly);
        SetColor(*M, QPalette::Base, Memo->Color);
        SetColor(*M, QPalette::Text, Memo->Font.Color);
        if (What & (chStructure | chText))
            M->Reset();
        else if (What & chAppend)
            M->QueueAppend();
        return;
    }
    if (auto* Check = dynamic_cast<TCheckBox*>(&Control)) {
        auto* B = static_cast<QCheckBox*>(W);
        B->setChecked(Check->Checked());
        SetColor(*B, QPalette::WindowText, Check->Font.Color);
        return;
    }
    if (auto* Button = dynamic_cast<TButton*>(&Control)) {
        auto* B = static_cast<QPushButton*>(W);
        SetColor(*B, QPalette::ButtonText, Button->Font.Color);
        return;
    }
    if (auto* Label = dynamic_cast<TLabel*>(&Control)) {
        auto* L = static_cast<QLabel*>(W);
        SetColor(*L, QPalette::WindowText, Label->Font.Color);
        SetColor(*L, QPalette::Window, Label->Color);
        return;
    }
    SetColor(*W, QPalette::Window, Control.Color);
}

void TQtFace::ControlChanged(TControl& Control, int What) { Sync(Control, What); }

void TQtFace::CellChanged(TControl& Control, int ACol, int ARow) {
    if (auto* G = dynamic_cast<TQtGridWidget*>(WidgetOf(Control))) G->UpdateCell(ACol, ARow);
}

void TQtFace::PaintNow(TControl& Control) {
    if (QWidget* W = WidgetOf(Control)) W->repaint();
}

void TQtFace::FormResized(int Width, int Height) {
    if (Resizing) return;
    Resizing = true;
    FForm.ClientWidth = Width;
    FForm.ClientHeight = Height;
    FForm.SetBounds(FForm.Left(), FForm.Top(), Width, Height);
    // Docked controls follow the window's size; the others keep their places.
    int Bottom = Height;
    for (TControl* C : FForm.AllControls)
        if (C->Parent == &FForm && C->Align == alBottom) {
            Bottom -= C->Height();
            C->SetBounds(0, Bottom, Width, C->Height());
        }
    for (TControl* C : FForm.AllControls)
        if (C->Parent == &FForm && C->Align == alClient) C->SetBounds(0, 0, Width, std::max(0, Bottom));
    Resizing = false;
}

// ---- events and their guard

void TQtFace::Raise(const std::function<void()>& Event) {
    ++Depth;
    RunGuarded(Event);
    if (Depth == 1 && Busy) DrainInput();
    --Depth;
    if (Depth > 0) return;
    Busy = false;
    SkipPauses = false;
    if (CloseRequested) {
        CloseRequested = false;
        QMetaObject::invokeMethod(
            FWindow.get(), [W = FWindow.get()] { W->close(); }, Qt::QueuedConnection);
    }
}

void TQtFace::DrainInput() {
    // Keys and clicks that came while the event ran are still queued; they are taken
    // now, while the filter still drops them.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TQtFace::DropsInputTo(QObject* Receiver) const {
    if (!Busy) return false;
    auto* W = qobject_cast<QWidget*>(Receiver);
    return W && W->window() == FWindow.get();
}

void TQtFace::WindowActivated() {
    ++ActivationCount;
    Raise([this] { FForm.Activate(); });
}

bool TQtFace::CloseMayWait() {
    if (Depth == 0) return false;
    CloseRequested = true;
    return true;
}

// ---- services

int TQtFace::RunModal(QDialog& Dialog) { return Hooks.RunModal ? Hooks.RunModal(Dialog) : Dialog.exec(); }

void TQtFace::ShowBox(QMessageBox::Icon Icon, const QString& Text) {
    QMessageBox Box(Icon, MessageTitle, Text, QMessageBox::Ok, FWindow.get());
    Box.setTextFormat(Qt::PlainText);
    // A dialog is a window of its own and would take the desktop's smaller dialog font.
    Box.setFont(FWindow->font());
    RunModal(Box);
}

void TQtFace::ShowMessage(const std::string& Text) { ShowBox(QMessageBox::NoIcon, QtText(Text)); }

void TQtFace::ShowError(const std::string& Text) { ShowBox(QMessageBox::Critical, QtText(Text)); }

void TQtFace::CursorChanged(TCursor C) {
    if (C == TCursor::crDefault) {
        if (CursorOverridden) QGuiApplication::restoreOverrideCursor();
        CursorOverridden = false;
        return;
    }
    if (CursorOverridden)
        QGuiApplication::changeOverrideCursor(QtCursor(C));
    else
        QGuiApplication::setOverrideCursor(QtCursor(C));
    CursorOverridden = true;
    if (C == TCursor::crHourGlass && Depth > 0) Busy = true;
}

void TQtFace::Sleep(uint32_t Milliseconds) {
    if (Depth > 0) Busy = true;
    if (SkipPauses) return;
    // The loop keeps painting and answering the desktop. Input reaches the filter, which
    // drops what is aimed at the window; only a shortcut of the face's owner (Escape,
    // which ends the pauses) may act on it.
    QEventLoop Loop;
    QEventLoop* Outer = Pause;
    Pause = &Loop;
    QTimer::singleShot(std::chrono::milliseconds(Milliseconds), Qt::PreciseTimer, &Loop, &QEventLoop::quit);
    Loop.exec(QEventLoop::AllEvents);
    Pause = Outer;
}

void TQtFace::FinishPauses() {
    if (Depth == 0) return;
    SkipPauses = true;
    if (Pause) Pause->quit();
}

void TQtFace::ProcessMessages() {
    // As a pause does: paint and answer the desktop; input waits and is dropped at the end.
    if (Depth > 0) Busy = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TQtFace::ShellOpen(const std::string& Url) {
    const QString S = QtText(Url);
    const QUrl Target = S.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(S) : QUrl(S, QUrl::TolerantMode);
    const bool Opened = Hooks.OpenUrl ? Hooks.OpenUrl(Target) : QDesktopServices::openUrl(Target);
    // Without a launcher on the desktop a click would otherwise do nothing at all.
    if (!Opened) ShowBox(QMessageBox::Warning, QStringLiteral("The desktop could not open this address:\n") + S);
}

bool TQtFace::ExecuteOpenDialog(TOpenDialog& Dialog) {
    QFileDialog Box(FWindow.get(), QStringLiteral("Open"), QFile::decodeName(Dialog.InitialDir.c_str()));
    Box.setAcceptMode(QFileDialog::AcceptOpen);
    // The desktop's open dialog hands back a typed name that does not exist; the reader
    // then ignores it.
    Box.setFileMode(QFileDialog::AnyFile);
    Box.setOption(QFileDialog::HideNameFilterDetails);
    Box.setDefaultSuffix(QtText(Dialog.DefaultExt));
    const QStringList Filters = QtNameFilters(Dialog.Filter);
    if (!Filters.isEmpty()) {
        Box.setNameFilters(Filters);
        Box.selectNameFilter(Filters.value(std::clamp(Dialog.FilterIndex, 1, static_cast<int>(Filters.size())) - 1));
    }
    if (RunModal(Box) != QDialog::Accepted) return false;
    const QStringList Files = Box.selectedFiles();
    if (Files.isEmpty()) return false;
    Dialog.FileName = QFile::encodeName(Files.first()).toStdString();
    // With the details hidden the dialog names the chosen filter by its description.
    const QString Chosen = Box.selectedNameFilter();
    for (qsizetype I = 0; I < Filters.size(); ++I)
        if (Filters[I] == Chosen || Filters[I].startsWith(Chosen + QStringLiteral(" ("))) {
            Dialog.FilterIndex = static_cast<int>(I) + 1;
            break;
        }
    return true;
}
