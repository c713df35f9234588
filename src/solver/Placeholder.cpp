// Temporary: replaced by the solver.
#include "ui/U_Zelkan2.h"
void TForm1::SolveBtnClick(TObject*) {}
void TForm1::BuildCandidates(TCagerec&) {}
// Answers false for every cage without reading it.
bool TForm1::NotOnOneLine(const TCagerec&) { return false; }
bool TForm1::CandidateFitsCage(const TCagerec&, int32_t) { return true; }
// Reports failure and leaves the board untouched, whatever the starting cage.
bool TForm1::SearchCages(TBoardArray&, int32_t, int32_t) { return false; }
void TForm1::TraceStep(const std::string&, bool) {}
