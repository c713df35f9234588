#include "CliWindow.h"

#include <algorithm>
#include <ostream>

#include "Commands.h"
#include "Jobs.h"
#include "model/CellText.h"
#include "platform/Services.h"

namespace zkcli {

TCliWindow::TCliWindow()
    : Form(std::make_unique<TForm1>()), PreviousExeName(ApplicationExeName()) {}

TCliWindow::~TCliWindow() {
    ApplicationExeName() = PreviousExeName;
    // The window goes before the face it was made on.
    Form.reset();
}

void TCliWindow::ReportTo(std::ostream& Err, std::string Prefix) {
    Face.OnEvent = [&Err, Prefix = std::move(Prefix)](const THeadlessEvent& E) {
        if (E.Kind == THeadlessEvent::Message)
            Err << Prefix << E.Text << '\n';
        else if (E.Kind == THeadlessEvent::Error)
            Err << Prefix << "error: " << E.Text << '\n';
    };
}

bool TCliWindow::LoadLikeTheWindow(const std::string& Path) {
    const int Before = Complaints();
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
        if (Files.size() > 1) CaseOut << (I ? "\n" : "") << File << ":\n";
        if (FileExists(File)) return Report(File, CaseOut, CaseErr);
        CaseErr << "zelkan-cli: " << File << ": no such case file\n";
        return static_cast<int>(exBadInput);
    };
    int Status = exOk;
    if (Jobs <= 1 || Files.size() <= 1) {
        // One case after the other, straight into the streams.
        for (size_t I = 0; I < Files.size(); ++I) Status = std::max(Status, OneCase(I, Out, Err));
        return Status;
    }
    struct TCase {
        int Status;
        std::unique_ptr<TCapturedOutput> Output;
    };
    RunInOrder<TCase>(
        Files.size(), Jobs,
        [&](size_t I) {
            TCase Case{exOk, std::make_unique<TCapturedOutput>()};
            Case.Status = OneCase(I, Case.Output->Out(), Case.Output->Err());
            return Case;
        },
        [&](size_t, TCase& Case) {
            Case.Output->WriteTo(Out, Err);
            Status = std::max(Status, Case.Status);
            return true;
        });
    return Status;
}

std::vector<std::string> MemoLines(const TMemo& Memo) { return SplitLines(Memo.Text()); }

}  // namespace zkcli
