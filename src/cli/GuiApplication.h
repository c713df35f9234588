// The GUI application that fonts and painting need, for the commands that draw.
#pragma once

#include <memory>

class QGuiApplication;

namespace zkcli {

// While it lives, a QGuiApplication runs: the one that ran already, or one of its own on
// Qt's offscreen platform unless another platform is asked for (no display needed). Qt's
// notes about the desktop it does not have (no runtime folder and the like) say nothing
// about a picture and are dropped; its errors still reach standard error.
class TGuiApplication {
public:
    TGuiApplication();
    ~TGuiApplication();
    TGuiApplication(const TGuiApplication&) = delete;
    TGuiApplication& operator=(const TGuiApplication&) = delete;

private:
    std::unique_ptr<QGuiApplication> Own;
    struct TQuiet;
    std::unique_ptr<TQuiet> Quiet;
};

}  // namespace zkcli
