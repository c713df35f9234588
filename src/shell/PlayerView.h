// The player layout (View -> Player layout): the board fills the window and scales with
// it, under a compact bar with the window's buttons, the trace box and a number pad; the
// start-up help is not shown. The classic window stays behind it, whole and unchanged:
// the view paints the window's own grid, scaled, and hands every key and click to that
// grid's widget in the grid's own pixels, so the window's handlers get exactly the bytes
// and cells they always got. Its buttons click the window's buttons.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTimer;
class TForm1;
class TGameSession;
class TQtFace;

// The board's canvas: the window's grid at a scale that fills it.
class TScaledBoard final : public QWidget {
public:
    TScaledBoard(TForm1& AForm, TQtFace& AFace, QWidget* Parent);
    // The scale the board is painted at, and where its top-left corner lies.
    double Scale() const;
    QPointF Origin() const;
    QRect BoardRect() const;

protected:
    void paintEvent(QPaintEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;
    void keyReleaseEvent(QKeyEvent* E) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    void Forward(QMouseEvent* E);
    TForm1& Form;
    TQtFace& Face;
};

class TPlayerView final : public QWidget {
public:
    TPlayerView(TForm1& AForm, TQtFace& AFace, TGameSession& ASession);
    TScaledBoard* Board() const { return FBoard; }
    // Shows the view in place of the classic client area, or the classic one again.
    void SetShown(bool On);
    bool Shown() const { return isVisible(); }
    // After any change the bar or the pad may show.
    void Refresh();
    // Takes the explanation strip under the board while the view is shown.
    void HoldStrip(QWidget* Strip);
    // The size the window takes when the layout comes on: as much of the screen as a
    // board wants, never more than the screen's free area.
    static QSize StartSize(const QRect& Available, QSize Frame);

private:
    TForm1& Form;
    TQtFace& Face;
    TGameSession& Session;
    TScaledBoard* FBoard = nullptr;
    QLabel* Title = nullptr;
    QLabel* Errors = nullptr;
    QCheckBox* Trace = nullptr;
    QHBoxLayout* Pad = nullptr;
    class QVBoxLayout* Column = nullptr;
    QTimer* Watch = nullptr;
    std::string PaintedState;
    int PadSize = 0;
};
