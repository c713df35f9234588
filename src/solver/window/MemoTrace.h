// The window's trace sink: the lines go into a memo's line list.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "solver/TraceLog.h"
#include "ui/U_Zelkan2.h"

class TMemoTrace final : public TTraceSink {
public:
    explicit TMemoTrace(TStrings& ALines) : Lines(ALines) {}
    void Take(std::vector<std::string>& Batch) override { Lines.AddStrings(std::move(Batch)); }
    // Handing over at least as many lines as the memo holds keeps the memo's growth
    // geometric however long the trace gets.
    size_t BatchSize() const override {
        return std::max<size_t>(size_t{1} << 16, static_cast<size_t>(Lines.Count()));
    }

private:
    TStrings& Lines;
};

// Where the window's solve writes its listing and trace: the sink set in its place, else
// the memo.
inline TTraceSink& TraceTarget(TForm1& Form, TMemoTrace& Memo) { return Form.TraceOut ? *Form.TraceOut : Memo; }
