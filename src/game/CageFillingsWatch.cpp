#include "game/CageFillingsWatch.h"

#include <exception>
#include <utility>

struct TCageFillingsWatch::TJob {
    TBoardValues Values;
    TCagerec Cage;
    int32_t Index = -1;
    TCageFillings Answer;
    // Last, so that it goes first: its thread ends before what it works on.
    std::unique_ptr<TBoundedTask> Task;
};

namespace {

// What the text is for: the cell, the board's values, and the cage with its cells (a new
// puzzle may put another cage of the same size under the same cell).
std::string KeyOf(const TBoardValues& Values, const TCagerec* Cage, int32_t Col, int32_t Row) {
    std::string Key = std::to_string(Values.N) + ":" + std::to_string(Col) + "," + std::to_string(Row) + ":";
    for (const int32_t V : Values.Cells) Key += static_cast<char>('0' + (V >= 0 && V <= 9 ? V : 0));
    if (!Cage) return Key + ":none";
    uint64_t Hash = 1469598103934665603ull;
    for (const TCellrec& Cell : Cage->Cells) {
        Hash = (Hash ^ static_cast<uint32_t>(Cell.Col)) * 1099511628211ull;
        Hash = (Hash ^ static_cast<uint32_t>(Cell.Row)) * 1099511628211ull;
    }
    return Key + ":" + Cage->Op + std::to_string(Cage->Target) + ":" + std::to_string(Cage->Cells.size()) + ":" +
           std::to_string(Hash);
}

}  // namespace

TCageFillingsWatch::TCageFillingsWatch(TWalk AWalk) : Walk(std::move(AWalk)) {}

TCageFillingsWatch::~TCageFillingsWatch() {
    // Every walk is called off before any is waited for.
    if (Current) Current->Task->CallOff();
    for (const auto& Job : Dropped) Job->Task->CallOff();
}

bool TCageFillingsWatch::SetText(std::string Text) {
    if (Text == FText) return false;
    FText = std::move(Text);
    return true;
}

void TCageFillingsWatch::Drop() {
    if (!Current) return;
    Current->Task->CallOff();
    Dropped.push_back(std::move(Current));
}

void TCageFillingsWatch::Reap() {
    std::erase_if(Dropped, [](const std::unique_ptr<TJob>& Job) { return Job->Task->Done(); });
}

bool TCageFillingsWatch::Follow(const TBoardValues& Values, const std::vector<TCagerec>& Cages, int32_t Col,
                                int32_t Row, std::chrono::milliseconds Wait) {
    Reap();
    const int32_t Index = CageHolding(Cages, Col, Row);
    const TCagerec* Cage = Index >= 0 ? &Cages[static_cast<size_t>(Index)] : nullptr;
    std::string Key = KeyOf(Values, Cage, Col, Row);
    if (Key == For) return Collect();
    Drop();
    For = std::move(Key);
    if (!Cage) return SetText("This cell is in no cage.");
    auto Job = std::make_unique<TJob>();
    Job->Values = Values;
    Job->Cage = *Cage;
    Job->Index = Index;
    TJob* const J = Job.get();
    Job->Task = std::make_unique<TBoundedTask>([this, J] { J->Answer = Walk(J->Values, J->Cage, J->Index); });
    Current = std::move(Job);
    const bool Changed = Collect(Wait);
    if (!Walking()) return Changed;
    return SetText(DescribeCageBeingWalked(*Cage));
}

bool TCageFillingsWatch::Clear() {
    Drop();
    Reap();
    For.clear();
    return SetText(std::string());
}

bool TCageFillingsWatch::Collect(std::chrono::milliseconds Wait) {
    Reap();
    if (!Current || !Current->Task->Done(Wait)) return false;
    const std::unique_ptr<TJob> Job = std::move(Current);
    try {
        // Past the budget the walk has said so itself: its list is marked cut short.
        Job->Task->Within();
    } catch (const std::exception&) {
        // A walk that could not go on (no memory for its list) knows nothing whole.
        Job->Answer = TCageFillings();
        Job->Answer.Cage = Job->Index;
        Job->Answer.CutShort = true;
        Job->Answer.Sets.clear();
    }
    return SetText(DescribeCageFillings(Job->Answer, Job->Cage));
}
