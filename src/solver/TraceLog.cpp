#include "solver/TraceLog.h"

#include <algorithm>

#include "platform/Controls.h"
#include "ui/U_Zelkan2.h"

void TTraceLog::Begin(TStrings& AMemo) {
    Memo = &AMemo;
    Waiting.clear();
    Written = 0;
    Halted = false;
}

void TTraceLog::End() {
    if (!Memo) return;
    Flush(true);
    Memo = nullptr;
}

void TTraceLog::Add(std::string&& Line) {
    if (Halted) return;
    if (Limit > 0 && Written == Limit) {
        Halted = true;
        std::string Stop = "Trace stopped after ";
        AppendNumber(Stop, Limit);
        Stop += " lines";
        Waiting.push_back(std::move(Stop));
        Flush(true);
        return;
    }
    ++Written;
    Waiting.push_back(std::move(Line));
    Flush(false);
}

void TTraceLog::Flush(bool All) {
    if (Waiting.empty() || !Memo) return;
    if (Sink) {
        // Small batches keep the stream's memory constant.
        if (!All && Waiting.size() < 4096) return;
        Sink(Waiting);
        Waiting.clear();
        return;
    }
    // Handing over at least as many lines as the memo holds keeps the memo's growth
    // geometric however long the trace gets.
    const size_t Enough = std::max<size_t>(size_t{1} << 16, static_cast<size_t>(Memo->Count()));
    if (!All && Waiting.size() < Enough) return;
    Memo->AddStrings(std::move(Waiting));
    Waiting.clear();
}

TTraceLog::TScope::TScope(TTraceLog& ALog, TStrings& Memo) : Log(ALog), Own(!ALog.Active()) {
    if (Own) Log.Begin(Memo);
}

TTraceLog::TScope::~TScope() {
    if (!Own) return;
    try {
        Log.End();
    } catch (...) {
        Log.Waiting.clear();
        Log.Memo = nullptr;
    }
}

// ---- the trace entry of one step

void TForm1::TraceStep(const std::string& Message, bool WithBoard, int32_t Cage, int32_t Candidate,
                       const TBoardArray& Board) {
    if (!Verbosebox.Checked()) return;
    TTraceLog::TScope Scope(TraceLog, Memo2.Lines);
    std::string Head;
    Head.reserve(Message.size() + 40);
    Head += Message;
    Head += " Cage #: ";
    AppendNumber(Head, Cage);
    Head += ", Candidate #: ";
    AppendNumber(Head, Candidate);
    TraceLog.Add(std::move(Head));

    std::string Values = "Candidate: ";
    if (Cage >= 0 && static_cast<size_t>(Cage) < Cages.size() && Candidate >= 0) {
        for (const TCellrec& Cell : Cages[static_cast<size_t>(Cage)].Cells) {
            if (static_cast<size_t>(Candidate) >= Cell.Candidates.size()) continue;
            Values += ' ';
            AppendNumber(Values, Cell.Candidates[static_cast<size_t>(Candidate)]);
        }
    }
    TraceLog.Add(std::move(Values));

    if (WithBoard) {
        TraceLog.Add("Board at entry time");
        for (int32_t R = 0; R < BoardSize; ++R) {
            std::string Line;
            Line.reserve(static_cast<size_t>(BoardSize));
            for (int32_t C = 0; C < BoardSize; ++C) {
                uint8_t V = 0;
                if (static_cast<size_t>(C) < Board.size() &&
                    static_cast<size_t>(R) < Board[static_cast<size_t>(C)].size())
                    V = Board[static_cast<size_t>(C)][static_cast<size_t>(R)];
                AppendNumber(Line, V);
            }
            TraceLog.Add(std::move(Line));
        }
    }
}
