/*
 * Gives the harnesses an in-memory case file, a count of heap use, scratch folders and checks that
 * abort the process when a rule is broken. Failed checks and failed system calls here end in
 * FuzzFail, which does not return, so code after a check may rely on it. The heap figures live in
 * two atomics shared by the allocation hooks and the reset and peak functions: call ResetHeapWatch
 * before the work to be measured and HeapPeakSinceReset after it. CheckModel reads a loaded form
 * without changing it, first the cages, then the grid.
 */
#include "FuzzSupport.h"

#include <sanitizer/allocator_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "model/CellText.h"
#include "model/TextRules.h"
#include "reliability/SessionDriver.h"
#include "ui/U_Zelkan2.h"

// The path names this process's own descriptor, so it stays valid only while the object lives and
// only for opens made within this process.
TFuzzCaseFile::TFuzzCaseFile() {
    Fd = ::memfd_create("zelkan-fuzz-case", 0);
    if (Fd < 0) FuzzFail("memfd_create failed");
    FPath = "/proc/self/fd/" + std::to_string(Fd);
}

TFuzzCaseFile::~TFuzzCaseFile() {
    if (Fd >= 0) ::close(Fd);
}

const std::string& TFuzzCaseFile::Write(const uint8_t* Data, size_t Size) {
    // Emptying the file first keeps the tail of a longer earlier input out: 3 bytes written over
    // 10 would otherwise leave 7 old ones. With Size 0 the loop is skipped and the file stays
    // empty.
    if (::ftruncate(Fd, 0) != 0) FuzzFail("ftruncate failed");
    size_t Done = 0;
    while (Done < Size) {
        const ssize_t N = ::pwrite(Fd, Data + Done, Size - Done, static_cast<off_t>(Done));
        // A short write is continued from Done; a result of 0 counts as failure, since the loop
        // would otherwise never advance.
        if (N <= 0) FuzzFail("pwrite failed");
        Done += static_cast<size_t>(N);
    }
    return FPath;
}

namespace {

// Signed, because freeing blocks taken before a reset can bring the count below zero.
std::atomic<int64_t> LiveBytes{0};
std::atomic<int64_t> PeakBytes{0};

void OnMalloc(const volatile void*, size_t Size) {
    // fetch_add returns the count before the addition, so Size is added again to get the new
    // total: 100 live and 50 more give 150.
    const int64_t Now =
        LiveBytes.fetch_add(static_cast<int64_t>(Size), std::memory_order_relaxed) + static_cast<int64_t>(Size);
    int64_t Peak = PeakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads Peak, so the loop ends once Now is stored or another thread has
    // stored a peak at least as high.
    while (Now > Peak && !PeakBytes.compare_exchange_weak(Peak, Now, std::memory_order_relaxed)) {
    }
}

void OnFree(const volatile void* Ptr) {
    // The hook receives only the pointer, so the size is asked of the allocator.
    const auto Size = static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(Ptr)));
    LiveBytes.fetch_sub(Size, std::memory_order_relaxed);
}

const bool HooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;

}  // namespace

void ResetHeapWatch() {
    if (!HooksInstalled) FuzzFail("the sanitizer's allocation hooks are not installed");
    LiveBytes.store(0, std::memory_order_relaxed);
    PeakBytes.store(0, std::memory_order_relaxed);
}

size_t HeapPeakSinceReset() { return static_cast<size_t>(PeakBytes.load(std::memory_order_relaxed)); }

bool IsPrintableOutput(const std::string& T) {
    size_t Start = 0;
    for (;;) {
        // The text is split at LF so that line ends never reach EscapeControls; a line passes when
        // escaping leaves it unchanged.
        const size_t End = T.find('\n', Start);
        const std::string Line = T.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
        if (EscapeControls(Line) != Line) return false;
        if (End == std::string::npos) return true;
        Start = End + 1;
    }
}

void ApplyFuzzLimits(TSolveLimits& Limits) {
    // The environment is read once, at the first call. Unset or empty leaves the caller's limit
    // alone; text that starts with no number gives 0.
    static const char* const Candidates = std::getenv("ZELKAN_FUZZ_CANDIDATES");
    if (Candidates && *Candidates) Limits.Candidates = std::strtoll(Candidates, nullptr, 10);
}

void FuzzFail(const std::string& Why) {
    std::fprintf(stderr, "invariant broken: %s\n", Why.c_str());
    std::abort();
}

std::string FolderRemovedAtExit(const std::string& Prefix) {
    std::string Template = "/tmp/" + Prefix + "-XXXXXX";
    if (!::mkdtemp(Template.data())) FuzzFail("cannot make the folder " + Template);
    // Constructed before the handler is registered, so at exit the handler runs before the list is
    // destroyed. The handler is registered only for the first folder and walks the whole list,
    // later folders included.
    static std::vector<std::string> Made;
    if (Made.empty())
        std::atexit([] {
            for (const std::string& Folder : Made) {
                std::error_code Ignored;
                std::filesystem::remove_all(Folder, Ignored);
            }
        });
    Made.push_back(Template);
    return Template;
}

namespace {

bool StartsWith(const std::string& S, const char* Prefix) { return S.rfind(Prefix, 0) == 0; }

}  // namespace

bool IsKnownMessage(const std::string& T) {
    static const char* const Exact[] = {
        "Error, cages do not define all cells",
        "Cells in cages not equal to total cells",
        "= must be a single cell cage",
        "You did it!  Congratulations!",
    };
    for (const char* E : Exact)
        if (T == E) return true;
    static const char* const Prefixes[] = {
        "First data line must be the puzzle size 4 to 9, found ",
        "Error in line",
        "Error 2 in line ",
        "Duplicate error in column ",
        "Duplicate error in row ",
        "Sum for cage at (",
        "Product for cage at (",
        "For cage at (",
        "Single value at (",
        "Too many candidates for cage at (",
        "Case file too large: ",
    };
    for (const char* P : Prefixes)
        if (StartsWith(T, P)) return true;
    return false;
}

void CheckModel(const TForm1& F) {
    if (F.CageCount < 0 || F.Cages.size() != static_cast<size_t>(F.CageCount))
        FuzzFail("Cages.size() " + std::to_string(F.Cages.size()) + " != CageCount " + std::to_string(F.CageCount));
    // The reader cuts its lists to their exact length: room kept for cells that never came
    // would make a file of empty cages cost a hundred times its size.
    if (F.Cages.capacity() != F.Cages.size())
        FuzzFail("Cages holds room for " + std::to_string(F.Cages.capacity()) + " cages, uses " +
                 std::to_string(F.Cages.size()));
    // Capacity must equal size in the inner lists too, as spare room there is multiplied by the
    // number of cages.
    for (const TCagerec& Cage : F.Cages)
        if (Cage.Cells.capacity() != Cage.Cells.size())
            FuzzFail("a cage holds room for " + std::to_string(Cage.Cells.capacity()) + " cells, uses " +
                     std::to_string(Cage.Cells.size()));
    const int N = F.BoardSize;
    if (N != 0 && (N < 4 || N > 9)) FuzzFail("BoardSize " + std::to_string(N));
    // Size 0 means no board is loaded, so the grid is not examined; the cage list has been checked
    // by then.
    if (N == 0) return;
    if (F.BoardGrid.ColCount() != N || F.BoardGrid.RowCount() != N) FuzzFail("grid size differs from BoardSize");
    for (const TCagerec& Cage : F.Cages)
        for (const TCellrec& Cell : Cage.Cells) {
            if (Cell.Col < 0 || Cell.Col >= N || Cell.Row < 0 || Cell.Row >= N)
                FuzzFail("cell off the board: " + std::to_string(Cell.Col) + "," + std::to_string(Cell.Row));
            if (Cell.Edges.size() != 4) FuzzFail("edges of length " + std::to_string(Cell.Edges.size()));
        }
    for (int R = 0; R < N; ++R)
        for (int C = 0; C < N; ++C) {
            const std::string& T = F.BoardGrid.Cells(C, R);
            if (T.empty()) FuzzFail("empty cell text on a loaded board");
            const char Value = CellValueChar(T);
            // A blank or a digit from 1 to N: on a board of 5, '5' passes and '6' fails.
            const bool ValueOk = Value == ' ' || (Value >= '1' && Value - '0' <= N);
            if (!ValueOk) FuzzFail("value character '" + std::string(1, Value) + "'");
            // A cell text is either the value character alone or long enough to hold all its edge
            // flags; lengths between are refused.
            if (T.size() != 1 && T.size() < CellEdgesAt + CellEdgeCount)
                FuzzFail("cell text of length " + std::to_string(T.size()));
            for (size_t Side = 0; Side < CellEdgeCount && CellEdgesAt + Side < T.size(); ++Side) {
                const char Flag = CellEdgeFlag(T, Side);
                if (Flag != '0' && Flag != '1') FuzzFail("edge flag '" + std::string(1, Flag) + "'");
            }
            if (CellHasLabel(T)) {
                // A label: the operator, then the target in plain decimal.
                const std::string Ops = "+-x/=";
                const char Op = CellLabelOp(T);
                if (Ops.find(Op) == std::string::npos) FuzzFail("label operator '" + std::string(1, Op) + "'");
                const std::string Target = CellLabelTarget(T);
                // Refusing a leading '0' rules out a target of zero as well as padded numbers such
                // as 012.
                if (Target.empty() || Target[0] == '0') FuzzFail("label target in " + T);
                for (const char Digit : Target)
                    if (Digit < '0' || Digit > '9') FuzzFail("label target in " + T);
            }
        }
}
