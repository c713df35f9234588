// The Qt face: a native widget behind every control of a form, following the control's
// state and feeding the user's input back as the control's events, and the services
// (message boxes, the open dialog, cursors, pauses, the shell) on Qt.
//
// Every event a widget raises runs through Raise: while a handler runs with the
// hourglass up or pauses (a solve), the window keeps painting but the keys and clicks
// aimed at it are dropped, not replayed afterwards, and a close request waits until the
// handler ends.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>
#include <unordered_map>

#include "platform/Controls.h"
#include "platform/Face.h"

class QDialog;
class QEventLoop;
class QWidget;
class QObject;
class TQtWindow;

struct TQtFaceHooks {
    // Runs a modal dialog of the face (message box, error box, open dialog) in place of
    // its exec() and gives its result code; for the open dialog, a file chosen with
    // QFileDialog::selectFile counts as the user's choice. Unset: the dialog is shown.
    std::function<int(QDialog& Dialog)> RunModal;
    // Takes the shell's open action in place of the desktop, true when the address was
    // opened. Unset: QDesktopServices.
    std::function<bool(const QUrl& Url)> OpenUrl;
};

class TQtFace final : public TFace {
public:
    // Builds the window and its widgets from the form's state and installs the face. The
    // form must outlive the face.
    explicit TQtFace(TForm& AForm);
    ~TQtFace() override;
    TQtFace(const TQtFace&) = delete;
    TQtFace& operator=(const TQtFace&) = delete;

    // Shows the window centred on its screen, with the first control of the Tab order
    // holding the focus.
    void Show();
    // The top-level window; its client area holds the form's controls.
    QWidget* Window() const;
    QWidget* ClientArea() const;
    // Puts a menu bar above the client area; the window grows by its height, and the
    // client area keeps its size and its minimum.
    void SetMenuBar(QWidget* Bar);
    // The widget behind a control, or nullptr.
    QWidget* WidgetOf(const TControl& Control) const;
    TForm& Form() const { return FForm; }
    // True once the desktop has activated the window.
    bool WasActivated() const { return ActivationCount > 0; }

    TQtFaceHooks Hooks;

    // Runs an event of a control as the user raised it.
    void Raise(const std::function<void()>& Event);
    // True while an event runs (its handler, its message boxes, its pauses).
    bool InEvent() const { return Depth > 0; }
    // The running event's pauses, this one and those still to come, take no time.
    void FinishPauses();

    void ShowMessage(const std::string& Text) override;
    void CursorChanged(TCursor C) override;
    void Sleep(uint32_t Milliseconds) override;
    void ProcessMessages() override;
    void ShellOpen(const std::string& Url) override;
    bool ExecuteOpenDialog(TOpenDialog& Dialog) override;
    void ShowError(const std::string& Text) override;
    void ControlChanged(TControl& Control, int What) override;
    void CellChanged(TControl& Control, int ACol, int ARow) override;
    void PaintNow(TControl& Control) override;

    // For the window and its widgets.
    void WindowActivated();
    bool CloseMayWait();
    bool DropsInputTo(QObject* Receiver) const;
    void FormResized(int Width, int Height);

private:
    void Build();
    void Sync(TControl& Control, int What);
    int RunModal(QDialog& Dialog);
    void ShowBox(QMessageBox::Icon Icon, const QString& Text);
    void DrainInput();

    TForm& FForm;
    std::unique_ptr<TQtWindow> FWindow;
    std::unordered_map<const TControl*, QPointer<QWidget>> Widgets;
    std::vector<TStringGrid*> MeasuredGrids;
    std::unique_ptr<QObject> InputFilter;
    TFace* Previous = nullptr;
    int Depth = 0;      // events running, nested through modal loops
    bool Busy = false;  // the running event paused or showed the hourglass
    bool CloseRequested = false;
    bool CursorOverridden = false;
    bool Resizing = false;
    int ActivationCount = 0;
    bool SkipPauses = false;
    QEventLoop* Pause = nullptr;
};
