/*
 * Turns calls on the desktop into events appended to Events, each passed on to OnEvent when one is
 * set. Installing itself displaces the current face, which is put back only if this one is still
 * current, so nested faces must go in reverse order. Open dialogs leave no event: they update the
 * dialog fields and use up a queued answer.
 */
#include "HeadlessFace.h"

#include "platform/Controls.h"

THeadlessFace::THeadlessFace() : Previous(InstallFace(this)) {}

THeadlessFace::~THeadlessFace() {
    if (CurrentFace() == this) InstallFace(Previous);
}

void THeadlessFace::Record(THeadlessEvent E) {
    Events.push_back(E);
    // The handler gets a reference into Events, valid only until the log next grows or is cleared.
    if (OnEvent) OnEvent(Events.back());
}

void THeadlessFace::ShowMessage(const std::string& Text) { Record({THeadlessEvent::Message, Text, 0}); }

void THeadlessFace::CursorChanged(TCursor C) {
    Record({THeadlessEvent::Cursor, C == TCursor::crHourGlass ? "hourglass" : "default", 0});
}

void THeadlessFace::Sleep(uint32_t Milliseconds) { Record({THeadlessEvent::Pause, "", Milliseconds}); }

void THeadlessFace::ShellOpen(const std::string& Url) { Record({THeadlessEvent::Open, Url, 0}); }

void THeadlessFace::ShowError(const std::string& Text) { Record({THeadlessEvent::Error, Text, 0}); }

bool THeadlessFace::ExecuteOpenDialog(TOpenDialog& Dialog) {
    ++DialogsShown;
    LastDialogFilter = Dialog.Filter;
    LastDialogFolder = Dialog.InitialDir;
    if (Answers.empty()) return false;
    std::optional<std::string> A = std::move(Answers.front());
    Answers.pop_front();
    // A queued nullopt is used up and cancels this dialog alone.
    if (!A) return false;
    Dialog.FileName = *A;
    return true;
}

std::vector<std::string> THeadlessFace::Messages() const {
    std::vector<std::string> Out;
    for (const auto& E : Events)
        if (E.Kind == THeadlessEvent::Message) Out.push_back(E.Text);
    return Out;
}

std::vector<std::string> THeadlessFace::Errors() const {
    std::vector<std::string> Out;
    for (const auto& E : Events)
        if (E.Kind == THeadlessEvent::Error) Out.push_back(E.Text);
    return Out;
}
