// The puzzle as data: its cages and cells, and a board of values. Everything below the
// window (generator, grader, counter, book, search) works on these alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// One cell of a cage.
struct TCellrec {
    int32_t Col = 0;                  // zero-based
    int32_t Row = 0;                  // zero-based
    std::string Edges = "1111";       // top, right, bottom, left: '1' cage border, '0' open
    int32_t Value = 0;                // as last read back by the checker, 0 = blank
    std::vector<uint8_t> Candidates;  // this cell's value in each candidate of its cage
};

// The cells of a cage: a dynamic array of TCellrec held by one pointer, its length and
// room kept in front of the cells. A case file can hold millions of cages without cells,
// six bytes of file each; such a cage then costs its record of 16 bytes and nothing more,
// where a std::vector alone would take 24.
class TCellList {
public:
    using value_type = TCellrec;
    using size_type = size_t;
    using iterator = TCellrec*;
    using const_iterator = const TCellrec*;

    TCellList() = default;
    TCellList(std::initializer_list<TCellrec> Cells);
    TCellList(const TCellList& Other);
    TCellList(TCellList&& Other) noexcept : Data(Other.Data) { Other.Data = nullptr; }
    TCellList& operator=(const TCellList& Other);
    TCellList& operator=(TCellList&& Other) noexcept;
    TCellList& operator=(std::initializer_list<TCellrec> Cells);
    ~TCellList() { Release(); }

    size_t size() const { return Data ? Head()->Size : 0; }
    size_t capacity() const { return Data ? Head()->Room : 0; }
    bool empty() const { return size() == 0; }

    TCellrec& operator[](size_t I) { return Data[I]; }
    const TCellrec& operator[](size_t I) const { return Data[I]; }
    TCellrec& front() { return Data[0]; }
    const TCellrec& front() const { return Data[0]; }
    TCellrec& back() { return Data[size() - 1]; }
    const TCellrec& back() const { return Data[size() - 1]; }
    TCellrec* data() { return Data; }
    const TCellrec* data() const { return Data; }
    iterator begin() { return Data; }
    iterator end() { return Data + size(); }
    const_iterator begin() const { return Data; }
    const_iterator end() const { return Data + size(); }

    void reserve(size_t Room);
    void shrink_to_fit();  // exact room; a list of no cells holds no memory at all
    void clear();          // keeps the room, as a std::vector does
    void resize(size_t Size);
    void push_back(const TCellrec& Cell) { emplace_back(Cell); }
    void push_back(TCellrec&& Cell) { emplace_back(std::move(Cell)); }
    template <typename... TArgs>
    TCellrec& emplace_back(TArgs&&... Args) {
        if (size() < capacity()) {
            TCellrec* Cell = new (Data + Head()->Size) TCellrec(std::forward<TArgs>(Args)...);
            ++Head()->Size;
            return *Cell;
        }
        // The new cell is made before the old ones move: it may be a copy of one of them.
        const size_t Size = size();
        THead* New = Allocate(Size < 4 ? 4 : 2 * Size);
        TCellrec* Cells = reinterpret_cast<TCellrec*>(New + 1);
        try {
            new (Cells + Size) TCellrec(std::forward<TArgs>(Args)...);
        } catch (...) {
            ::operator delete(New);
            throw;
        }
        MoveInto(New);
        ++Head()->Size;
        return Cells[Size];
    }
    void pop_back();
    template <typename TIt>
    iterator insert(const_iterator At, TIt First, TIt Last);
    iterator erase(const_iterator At);
    void assign(size_t Count, const TCellrec& Cell);

private:
    // Eight bytes, so that the cells after it keep the alignment of a TCellrec.
    struct alignas(TCellrec) THead {
        uint32_t Size;
        uint32_t Room;
    };
    THead* Head() const { return reinterpret_cast<THead*>(Data) - 1; }
    static THead* Allocate(size_t Room);
    // Moves the cells into New (room enough) and makes it the list's block.
    void MoveInto(THead* New) noexcept;
    void Regrow(size_t Room);
    void Release() noexcept;

    TCellrec* Data = nullptr;
};

struct TCagerec {
    TCellList Cells;  // in file order; Cells[0] carries the label
    int32_t Target = 0;
    char Op = ' ';
};
static_assert(sizeof(TCagerec) <= 16, "a cage without cells stays within 16 bytes");
static_assert(std::is_nothrow_move_constructible_v<TCellrec>, "cells move without throwing");

// The list's members are inline: every library that holds a puzzle uses them, and some
// hold one without linking the reader.
inline TCellList::TCellList(std::initializer_list<TCellrec> Cells) {
    reserve(Cells.size());
    for (const TCellrec& Cell : Cells) emplace_back(Cell);
}

inline TCellList::TCellList(const TCellList& Other) {
    if (Other.empty()) return;
    reserve(Other.size());
    for (const TCellrec& Cell : Other) emplace_back(Cell);
}

inline TCellList& TCellList::operator=(const TCellList& Other) {
    if (this != &Other) {
        TCellList Copy(Other);
        *this = std::move(Copy);
    }
    return *this;
}

inline TCellList& TCellList::operator=(TCellList&& Other) noexcept {
    if (this != &Other) {
        Release();
        Data = Other.Data;
        Other.Data = nullptr;
    }
    return *this;
}

inline TCellList& TCellList::operator=(std::initializer_list<TCellrec> Cells) {
    TCellList Copy(Cells);
    *this = std::move(Copy);
    return *this;
}

inline void TCellList::reserve(size_t Room) {
    if (Room > capacity()) Regrow(Room);
}

inline void TCellList::shrink_to_fit() {
    if (empty())
        Release();
    else if (capacity() > size())
        Regrow(size());
}

inline void TCellList::clear() {
    while (!empty()) pop_back();
}

inline void TCellList::resize(size_t Size) {
    while (size() > Size) pop_back();
    reserve(Size);
    while (size() < Size) emplace_back();
}

inline void TCellList::pop_back() {
    Data[size() - 1].~TCellrec();
    --Head()->Size;
}

template <typename TIt>
TCellList::iterator TCellList::insert(const_iterator At, TIt First, TIt Last) {
    // Built anew, so that a range from this very list reads as it was.
    const size_t Before = static_cast<size_t>(At - begin());
    TCellList Joined;
    Joined.reserve(size() + static_cast<size_t>(std::distance(First, Last)));
    for (size_t I = 0; I < Before; ++I) Joined.emplace_back(Data[I]);
    for (; First != Last; ++First) Joined.emplace_back(*First);
    for (size_t I = Before, N = size(); I < N; ++I) Joined.emplace_back(Data[I]);
    *this = std::move(Joined);
    return begin() + Before;
}

inline TCellList::iterator TCellList::erase(const_iterator At) {
    const size_t From = static_cast<size_t>(At - begin());
    for (size_t I = From; I + 1 < size(); ++I) Data[I] = std::move(Data[I + 1]);
    pop_back();
    return begin() + From;
}

inline void TCellList::assign(size_t Count, const TCellrec& Cell) {
    TCellList Copies;
    Copies.reserve(Count);
    for (size_t I = 0; I < Count; ++I) Copies.emplace_back(Cell);
    *this = std::move(Copies);
}

inline TCellList::THead* TCellList::Allocate(size_t Room) {
    if (Room > UINT32_MAX) throw std::length_error("a cage holds at most 2^32 - 1 cells");
    THead* New = static_cast<THead*>(::operator new(sizeof(THead) + Room * sizeof(TCellrec)));
    New->Size = 0;
    New->Room = static_cast<uint32_t>(Room);
    return New;
}

inline void TCellList::MoveInto(THead* New) noexcept {
    const size_t Size = size();
    TCellrec* Cells = reinterpret_cast<TCellrec*>(New + 1);
    // A cell's members move without throwing, so the move cannot fail halfway.
    for (size_t I = 0; I < Size; ++I) {
        new (Cells + I) TCellrec(std::move(Data[I]));
        Data[I].~TCellrec();
    }
    New->Size = static_cast<uint32_t>(Size);
    if (Data) ::operator delete(Head());
    Data = Cells;
}

inline void TCellList::Regrow(size_t Room) { MoveInto(Allocate(Room)); }

inline void TCellList::Release() noexcept {
    if (!Data) return;
    for (size_t I = 0, N = size(); I < N; ++I) Data[I].~TCellrec();
    ::operator delete(Head());
    Data = nullptr;
}

// A puzzle: its size and its cages (cells, operator, target), with no window around it.
// Every tool that reads, writes, solves, rates, explains or draws a puzzle takes one.
struct TPuzzle {
    int32_t Size = 0;             // 4..9 once read cleanly; 0 for no puzzle
    std::vector<TCagerec> Cages;  // in file order
};

// A board of values, indexed [column][row]; 0 = empty.
using TBoardArray = std::vector<std::vector<uint8_t>>;

// The value at a cell of a board, for callers that count columns and rows in int.
inline uint8_t& BoardAt(TBoardArray& Board, int32_t Col, int32_t Row) {
    return Board[static_cast<size_t>(Col)][static_cast<size_t>(Row)];
}
inline uint8_t BoardAt(const TBoardArray& Board, int32_t Col, int32_t Row) {
    return Board[static_cast<size_t>(Col)][static_cast<size_t>(Row)];
}
// A board of N x N empty cells.
inline TBoardArray EmptyBoard(int32_t N) {
    return TBoardArray(static_cast<size_t>(N), std::vector<uint8_t>(static_cast<size_t>(N)));
}
