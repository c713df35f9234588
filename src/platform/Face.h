// A face is what stands behind the platform layer: the Qt face (real windows) or the
// headless face (a recorder). Exactly one is installed at a time on each thread (the
// program's window lives on the main thread; each job of a batch has a window and a face
// of its own on its own thread); with none installed the services fall back to the
// headless behaviour of printing to standard error.
#pragma once

#include <cstdint>
#include <string>

#include "Services.h"

class TOpenDialog;
class TControl;

class TFace {
public:
    virtual ~TFace() = default;
    virtual void ShowMessage(const std::string& Text) = 0;
    virtual void CursorChanged(TCursor C) = 0;
    virtual void Sleep(uint32_t Milliseconds) = 0;
    // Paints and answers the desktop during long work (see the service); nothing by default.
    virtual void ProcessMessages() {}
    virtual void ShellOpen(const std::string& Url) = 0;
    // Shows the open dialog modally; true with Dialog.FileName set when confirmed.
    virtual bool ExecuteOpenDialog(TOpenDialog& Dialog) = 0;
    // The default handler's message box for an error nobody caught.
    virtual void ShowError(const std::string& Text) = 0;
    // A control's state changed; the face brings its native widget up to date.
    virtual void ControlChanged(TControl& /*Control*/, int /*What*/) {}
    // One cell of a grid got a new text; a face that cannot repaint a single cell sees it
    // as a text change of the whole grid.
    virtual void CellChanged(TControl& Control, int ACol, int ARow);
    // The grid asked to be painted now (TStringGrid::Update).
    virtual void PaintNow(TControl& /*Control*/) {}
};

// The face installed on this thread, or nullptr.
TFace* CurrentFace();
// Installs a face on this thread (nullptr to remove); returns the one it replaces.
TFace* InstallFace(TFace* Face);
