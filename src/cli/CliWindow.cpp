/*
 * Drives a form without a screen and turns what it shows into text and exit statuses. A load
 * queues the dialog's answer, clicks the button and judges the result by whether the recorded
 * events gained a message or an error. The batch runner checks each file, hands it to the caller's
 * report and folds the statuses into the worst one. With several jobs each case writes into a
 * buffer of its own, and the buffers go out in file order.
 */
#include "CliWindow.h"

#include <algorithm>
#include <ostream>

#include "Commands.h"
#include "Jobs.h"
#include "model/CellText.h"
#include "platform/Services.h"

namespace zkcli {

TCliWindow::TCliWindow() : Form(std::make_unique<TForm1>()) {}

TCliWindow::~TCliWindow() {
    // The window goes before the face it was made on.
    Form.reset();
}

void TCliWindow::ReportTo(std::ostream& Err, std::string Prefix) {
    // The handler keeps a reference to Err, so the stream must live as long as the window can
    // still raise events. A second call replaces the first handler.
    Face.OnEvent = [&Err, Prefix = std::move(Prefix)](const THeadlessEvent& E) {
        if (E.Kind == THeadlessEvent::Message)
            Err << Prefix << EscapeControls(E.Text) << '\n';
        else if (E.Kind == THeadlessEvent::Error)
            Err << Prefix << "error: " << EscapeControls(E.Text) << '\n';
    };
}

bool TCliWindow::LoadLikeTheWindow(const std::string& Path) {
    const int Before = Complaints();
    // The answer has to be waiting before the click, because the dialog opens inside it.
    Face.QueueDialogAnswer(Path);
    Form->LoadBtn.Click();
    return Complaints() == Before;
}

int TCliWindow::Complaints() const {
    int N = 0;
    for (const auto& E : Face.Events) N += E.Kind == THeadlessEvent::Message || E.Kind == THeadlessEvent::Error;
    return N;
}

std::vector<std::string> TCliWindow::BoardRows() const {
    std::vector<std::string> Rows;
    const TStringGrid& G = Form->BoardGrid;
    for (int R = 0; R < Form->BoardSize; ++R) {
        std::string Row;
        for (int C = 0; C < Form->BoardSize; ++C) {
            const std::string& T = G.Cells(C, R);
            Row += CellIsBlank(T) ? '.' : CellValueChar(T);
        }
        Rows.push_back(Row);
    }
    return Rows;
}

int ForEachCase(const std::vector<std::string>& Files, int Jobs, std::ostream& Out, std::ostream& Err,
                const std::function<int(const std::string& File, std::ostream& Out, std::ostream& Err)>& Report) {
    auto OneCase = [&](size_t I, std::ostream& CaseOut, std::ostream& CaseErr) {
        const std::string& File = Files[I];
        // The empty line goes before each heading but the first, so the output does not start with
        // one.
        if (Files.size() > 1) CaseOut << (I ? "\n" : "") << EscapeControls(File) << ":\n";
        if (const std::string Reason = NoCaseFileReason(File); !Reason.empty()) {
            CaseErr << "zelkan-cli: " << EscapeControls(File) << ": " << Reason << '\n';
            return static_cast<int>(exBadInput);
        }
        return Report(File, CaseOut, CaseErr);
    };
    int Status = exOk;
    // Bad input is the worst; a count left unknown (verify) ranks between it and a
    // negative verdict.
    auto Fold = [&Status](int CaseStatus) {
        // The numbers of the statuses are not their order: exUnknown is 3 but must lose to
        // exBadInput, which is 2. Statuses 1, 3, 2 rank as 1, 2, 3 and fold to 2.
        auto Rank = [](int S) { return S == exUnknown ? 2 : S == exBadInput ? 3 : S; };
        if (Rank(CaseStatus) > Rank(Status)) Status = CaseStatus;
    };
    // A Jobs of 0 also runs one by one here, so a caller that means every core has to pass the
    // real number.
    if (Jobs <= 1 || Files.size() <= 1) {
        // One case after the other, straight into the streams.
        for (size_t I = 0; I < Files.size(); ++I) Fold(OneCase(I, Out, Err));
        return Status;
    }
    struct TCase {
        int Status;
        std::unique_ptr<TCapturedOutput> Output;
    };
    // The first callback may run for several cases at once, so Report must bear that. Status is
    // touched only in the second.
    RunInOrder<TCase>(
        Files.size(), Jobs,
        [&](size_t I) {
            TCase Case{exOk, std::make_unique<TCapturedOutput>()};
            Case.Status = OneCase(I, Case.Output->Out(), Case.Output->Err());
            return Case;
        },
        [&](size_t, TCase& Case) {
            Case.Output->WriteTo(Out, Err);
            Fold(Case.Status);
            return true;
        });
    return Status;
}

std::string NoCaseFileReason(const std::string& File) {
    const std::string Why = WhyNoFile(File);
    if (Why.empty()) return Why;
    // "a folder" becomes "a folder, not a case file".
    return Why == "no such file" ? "no such case file" : Why + ", not a case file";
}

std::string EscapeLines(const std::string& Text) {
    std::string Out;
    size_t Start = 0;
    // The text is cut at its line breaks first, since they are control bytes too. After a final
    // break Start equals the size, so no extra line is added.
    while (Start < Text.size()) {
        const size_t End = Text.find('\n', Start);
        if (End == std::string::npos) {
            Out += EscapeControls(Text.substr(Start));
            break;
        }
        Out += EscapeControls(Text.substr(Start, End - Start)) + '\n';
        Start = End + 1;
    }
    return Out;
}

int FinishOutput(int Status, std::ostream& Out, std::ostream& Err) {
    // The stream keeps no reason: the write that failed may lie far back, and errno has
    // changed many times since.
    Out.flush();
    // A failed stream stays failed, so one check here also catches earlier writes.
    if (Out) return Status;
    Err << "zelkan-cli: cannot write the standard output\n";
    return exBadInput;
}

std::vector<std::string> MemoLines(const TMemo& Memo) { return SplitLines(Memo.Text()); }

}  // namespace zkcli
