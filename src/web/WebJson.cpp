/*
 * Builds the JSON by joining strings, with no JSON library and nothing kept between calls. The
 * list writers and JsonString are the building blocks from which the state, step and check objects
 * are put together. Free text such as titles, labels and messages goes through JsonString, while
 * numbers, booleans and the digits of the board are written directly. Commas go before every
 * element but the first, so empty lists come out as [].
 */
#include "web/WebJson.h"

#include <cstdio>

#include "web/WebGame.h"

namespace {

// The length of the well-formed UTF-8 sequence at I, or 0 when the byte there starts none
// (overlong forms, surrogates and code points past U+10FFFF are not well formed).
size_t SequenceAt(const std::string& S, size_t I) {
    const auto B = [&](size_t K) { return static_cast<unsigned char>(S[K]); };
    const unsigned char C = B(I);
    size_t Len = 0;
    // Bounds for the second byte only; later bytes take the plain range 80 to BF. Four lead bytes
    // narrow it: ED A0 80 would be the surrogate U+D800, and is refused because A0 is above the 9F
    // that ED allows.
    unsigned char Lo = 0x80, Hi = 0xBF;
    if (C >= 0xC2 && C <= 0xDF) Len = 2;
    else if (C >= 0xE0 && C <= 0xEF) {
        Len = 3;
        if (C == 0xE0) Lo = 0xA0;
        if (C == 0xED) Hi = 0x9F;
    } else if (C >= 0xF0 && C <= 0xF4) {
        Len = 4;
        if (C == 0xF0) Lo = 0x90;
        if (C == 0xF4) Hi = 0x8F;
    } else
        return 0;
    // Must come before the reads below: a sequence cut off by the end of the string, such as E2 82
    // as the last two bytes, gives 0 here instead of being read past the end.
    if (I + Len > S.size()) return 0;
    if (B(I + 1) < Lo || B(I + 1) > Hi) return 0;
    for (size_t K = 2; K < Len; ++K)
        if (B(I + K) < 0x80 || B(I + K) > 0xBF) return 0;
    return Len;
}

std::string Spot(int32_t Col, int32_t Row) { return "[" + std::to_string(Col) + "," + std::to_string(Row) + "]"; }

}  // namespace

std::string JsonString(const std::string& Bytes) {
    std::string Out = "\"";
    for (size_t I = 0; I < Bytes.size();) {
        const unsigned char C = static_cast<unsigned char>(Bytes[I]);
        if (C < 0x80) {
            if (C == '"' || C == '\\') {
                Out += '\\';
                Out += static_cast<char>(C);
            } else if (C < 0x20 || C == 0x7F) {
                char Esc[8];
                std::snprintf(Esc, sizeof Esc, "\\u%04x", C);
                Out += Esc;
            } else
                Out += static_cast<char>(C);
            ++I;
            continue;
        }
        const size_t Len = SequenceAt(Bytes, I);
        // Only one byte is replaced before scanning resumes, so a broken sequence cannot swallow
        // what follows it. E2 82 and then a quote gives two U+FFFD and a quote that is still
        // escaped.
        if (Len == 0) {
            Out += "\xEF\xBF\xBD";
            ++I;
        } else {
            Out.append(Bytes, I, Len);
            I += Len;
        }
    }
    return Out + "\"";
}

std::string JsonStrings(const std::vector<std::string>& List) {
    std::string Out = "[";
    for (size_t I = 0; I < List.size(); ++I) Out += (I ? "," : "") + JsonString(List[I]);
    return Out + "]";
}

std::string JsonSpots(const std::vector<zkexp::TSpot>& Spots) {
    std::string Out = "[";
    for (size_t I = 0; I < Spots.size(); ++I) Out += (I ? "," : "") + Spot(Spots[I].Col, Spots[I].Row);
    return Out + "]";
}

std::string JsonState(TWebGame& Game, bool WithWrong) {
    const TPuzzle& P = Game.Current();
    const int32_t N = Game.Size();
    std::string Out = "{\"size\":" + std::to_string(N) + ",\"title\":" + JsonString(Game.Title()) +
                      ",\"key\":" + JsonString(Game.Key()) + ",\"cages\":[";
    for (size_t K = 0; K < P.Cages.size(); ++K) {
        const TCagerec& Cage = P.Cages[K];
        // One side of the + has to be a std::string, since the two literals alone are pointers and
        // cannot be added.
        Out += (K ? "," : "") + std::string("{\"label\":") + JsonString(TWebGame::CageLabel(Cage)) + ",\"cells\":[";
        for (size_t I = 0; I < Cage.Cells.size(); ++I) Out += (I ? "," : "") + Spot(Cage.Cells[I].Col, Cage.Cells[I].Row);
        Out += "]}";
    }
    Out += "],\"cageOf\":[";
    std::string Values = "\"", Notes = "[";
    // One pass fills cageOf, values and notes, so all three share the index R * N + C: at size 4,
    // column 1 of row 2 is entry 9. The accessors take the column first.
    for (int32_t R = 0; R < N; ++R)
        for (int32_t C = 0; C < N; ++C) {
            const bool First = R == 0 && C == 0;
            Out += (First ? "" : ",") + std::to_string(Game.CageAt(C, R));
            const int32_t V = Game.ValueAt(C, R);
            // One character per cell, which holds for values up to 9; a two-digit value would
            // break the shared index.
            Values += V ? static_cast<char>('0' + V) : '.';
            Notes += (First ? "" : ",") + std::to_string(Game.NotesAt(C, R));
        }
    Out += "],\"values\":" + Values + "\",\"notes\":" + Notes + "]";
    Out += std::string(",\"canUndo\":") + (Game.CanUndo() ? "true" : "false");
    Out += std::string(",\"canRedo\":") + (Game.CanRedo() ? "true" : "false");
    Out += std::string(",\"full\":") + (Game.Full() ? "true" : "false");
    Out += ",\"hints\":" + std::to_string(Game.HintsTaken());
    // The member is present either way. Without WithWrong the list is empty and WrongCells is not
    // called, so an empty list alone does not tell that the board has no mistakes.
    Out += ",\"wrong\":" + (WithWrong ? JsonSpots(Game.WrongCells()) : std::string("[]"));
    return Out + "}";
}

std::string JsonStep(const zkexp::TStep& Step) {
    std::string Out = "{\"text\":" + JsonString(Step.Text) + ",\"level\":" + std::to_string(Step.Level) +
                      ",\"rule\":" + JsonString(zkexp::RuleName(Step.Rule));
    Out += ",\"cage\":" + JsonSpots(Step.CageCells) + ",\"line\":" + JsonSpots(Step.LineCells) +
           ",\"reason\":" + JsonSpots(Step.ReasonCells) + ",\"target\":" + JsonSpots(Step.TargetCells);
    Out += std::string(",\"applies\":") + (Step.HasEffect() ? "true" : "false");
    return Out + "}";
}

std::string JsonCheck(const TWebCheck& Check) {
    return "{\"messages\":" + JsonStrings(Check.Messages) + ",\"cells\":" + JsonSpots(Check.Cells) +
           ",\"solved\":" + (Check.Solved ? "true" : "false") + "}";
}
