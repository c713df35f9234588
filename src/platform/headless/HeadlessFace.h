// The recording face: no pixels, a faithful log of what a person would have seen.
// Message boxes are answered OK at once, pauses do not wait, and the open dialog takes
// its answers from a queue (an empty queue is a cancel).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Face.h"

struct THeadlessEvent {
    enum TKind { Message, Pause, Cursor, Open, Error } Kind;
    std::string Text;  // message, address or error text; "hourglass"/"default" for a cursor
    uint32_t Ms = 0;   // for a pause
    bool operator==(const THeadlessEvent&) const = default;
};

class THeadlessFace : public TFace {
public:
    THeadlessFace();            // installs itself
    ~THeadlessFace() override;  // puts back the face it replaced

    void ShowMessage(const std::string& Text) override;
    void CursorChanged(TCursor C) override;
    void Sleep(uint32_t Milliseconds) override;
    void ShellOpen(const std::string& Url) override;
    bool ExecuteOpenDialog(TOpenDialog& Dialog) override;
    void ShowError(const std::string& Text) override;

    // Queues the answer of the next open dialog: a path to confirm, or nullopt to cancel.
    void QueueDialogAnswer(std::optional<std::string> Path) { Answers.push_back(std::move(Path)); }

    std::vector<THeadlessEvent> Events;
    // Called for every event as it happens (zelkan-cli streams them).
    std::function<void(const THeadlessEvent&)> OnEvent;
    // Set when the last dialog was shown: its filter and folder.
    std::string LastDialogFilter, LastDialogFolder;
    int DialogsShown = 0;

    std::vector<std::string> Messages() const;
    std::vector<std::string> Errors() const;
    void Clear() { Events.clear(); }

private:
    void Record(THeadlessEvent E);
    std::deque<std::optional<std::string>> Answers;
    TFace* Previous;
};
