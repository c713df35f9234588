/*
 * Keeps one record per puzzle key in memory, turns the list into checksummed text and back, and
 * derives the statistics and the list of unfinished games from it. Loading accepts the text as a
 * whole or not at all: checksum, header, count and each field must pass before a record is handed
 * over. Put changes the list first and then rewrites the entire file from it, so memory can be
 * ahead of the disk after a failed write. The two summaries work on whatever list they are given
 * and leave it unchanged.
 */
#include "game/GameRecords.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "game/ProgressStore.h"
#include "platform/FileReading.h"
#include "platform/FileWriting.h"

namespace {

const char* const Header = "zelkan-records 1";
// Far more than a lifetime of games; a larger file is no file of ours.
constexpr size_t MaxRecordsBytes = 16u * 1024 * 1024;

// Paths and titles may hold any byte but the line end and the field separator: those
// two and the escape itself are written as %0A, %09, %25 (and %0D for a carriage return).
std::string Escape(const std::string& S) {
    // Since the escape sign is escaped too, the text reads back unambiguously: "5%", a tab and "A"
    // become "5%25%09A".
    std::string Out;
    for (const char C : S) {
        if (C == '%' || C == '\t' || C == '\n' || C == '\r') {
            char Hex[4];
            std::snprintf(Hex, sizeof Hex, "%%%02X", static_cast<unsigned>(static_cast<unsigned char>(C)));
            Out += Hex;
        } else {
            Out += C;
        }
    }
    return Out;
}

// On false, Out may hold the part decoded so far, so the caller has to discard it.
bool Unescape(const std::string& S, std::string& Out) {
    Out.clear();
    for (size_t I = 0; I < S.size(); ++I) {
        if (S[I] != '%') {
            Out += S[I];
            continue;
        }
        if (I + 2 >= S.size()) return false;
        const std::string Hex = S.substr(I + 1, 2);
        // Just the four codes Escape writes are taken, in upper case; "%41" or "%0a" refuses the
        // whole text. This also means std::stoi below gets valid hex digits and cannot throw.
        if (Hex != "0A" && Hex != "09" && Hex != "25" && Hex != "0D") return false;
        Out += static_cast<char>(std::stoi(Hex, nullptr, 16));
        I += 2;
    }
    return true;
}

// Empty parts are kept, so a record with an empty Case or Title still splits into eleven fields,
// and text ending in By yields an empty last part.
std::vector<std::string> Split(const std::string& Line, char By) {
    std::vector<std::string> Parts;
    std::string Part;
    for (const char C : Line) {
        if (C == By) {
            Parts.push_back(Part);
            Part.clear();
        } else {
            Part += C;
        }
    }
    Parts.push_back(Part);
    return Parts;
}

// Reads a decimal number within Lo..Hi; Out is written only on success. INT64_MAX has 19 digits,
// hence the length limit.
bool Number(const std::string& S, int64_t Lo, int64_t Hi, int64_t& Out) {
    if (S.empty() || S.size() > 19) return false;
    size_t I = S[0] == '-' ? 1 : 0;
    if (I == S.size()) return false;
    int64_t V = 0;
    for (; I < S.size(); ++I) {
        if (S[I] < '0' || S[I] > '9') return false;
        // Tested before multiplying, because signed overflow is undefined. With V at
        // 922337203685477580, a next digit of 7 still fits and 8 is refused.
        if (V > (INT64_MAX - (S[I] - '0')) / 10) return false;
        V = V * 10 + (S[I] - '0');
    }
    if (S[0] == '-') V = -V;
    if (V < Lo || V > Hi) return false;
    Out = V;
    return true;
}

std::string Checksum(const std::string& Body) {
    char Hex[20];
    std::snprintf(Hex, sizeof Hex, "%016llx", static_cast<unsigned long long>(Fnv1a64(Body)));
    return Hex;
}

}  // namespace

std::string EncodeRecords(const std::vector<TGameRecord>& Records) {
    std::ostringstream Out;
    Out << Header << '\n' << Records.size() << '\n';
    for (const TGameRecord& R : Records)
        Out << Escape(R.Key) << '\t' << R.Size << '\t' << R.Level << '\t' << R.LastPlayed << '\t' << (R.Finished ? 1 : 0)
            << '\t' << R.ElapsedMs << '\t' << R.Hints << '\t' << R.Explained << '\t' << R.Reveals << '\t'
            << Escape(R.Case) << '\t' << Escape(R.Title) << '\n';
    // The checksum covers the header, the count and the records, and comes last so that
    // DecodeRecords can cut it off the end.
    const std::string Body = Out.str();
    return Body + "checksum " + Checksum(Body) + "\n";
}

std::optional<std::vector<TGameRecord>> DecodeRecords(const std::string& Bytes) {
    // The last match is the one wanted, since a title or path may itself contain "checksum "; it
    // must also begin a line.
    const size_t Tail = Bytes.rfind("checksum ");
    if (Tail == std::string::npos || (Tail > 0 && Bytes[Tail - 1] != '\n')) return std::nullopt;
    const std::string Body = Bytes.substr(0, Tail);
    // Comparing the whole tail also refuses bytes added after the checksum or a lost final line
    // end.
    if (Bytes.substr(Tail) != "checksum " + Checksum(Body) + "\n") return std::nullopt;
    std::vector<std::string> Lines = Split(Body, '\n');
    // The body ends with a line end, so its last part is empty.
    if (Lines.size() < 3 || !Lines.back().empty() || Lines[0] != Header) return std::nullopt;
    Lines.pop_back();
    int64_t Count = 0;
    // The header and the count line are not records: a count of 2 needs exactly 4 lines here.
    if (!Number(Lines[1], 0, 1000000, Count) || static_cast<size_t>(Count) != Lines.size() - 2) return std::nullopt;
    std::vector<TGameRecord> Records;
    for (size_t I = 2; I < Lines.size(); ++I) {
        const std::vector<std::string> F = Split(Lines[I], '\t');
        if (F.size() != 11) return std::nullopt;
        TGameRecord R;
        int64_t Size, Level, Finished, Hints, Explained, Reveals;
        // One field out of range rejects the entire file, not just its line. The range checks also
        // make the narrowing to int32_t below lossless.
        if (!Unescape(F[0], R.Key) || R.Key.empty() || !Number(F[1], 4, 9, Size) || !Number(F[2], 0, 4, Level) ||
            !Number(F[3], 0, INT64_MAX, R.LastPlayed) || !Number(F[4], 0, 1, Finished) ||
            !Number(F[5], 0, INT64_MAX, R.ElapsedMs) || !Number(F[6], 0, INT32_MAX, Hints) ||
            !Number(F[7], 0, INT32_MAX, Explained) || !Number(F[8], 0, INT32_MAX, Reveals) ||
            !Unescape(F[9], R.Case) || !Unescape(F[10], R.Title))
            return std::nullopt;
        R.Size = static_cast<int32_t>(Size);
        R.Level = static_cast<int32_t>(Level);
        R.Finished = Finished == 1;
        R.Hints = static_cast<int32_t>(Hints);
        R.Explained = static_cast<int32_t>(Explained);
        R.Reveals = static_cast<int32_t>(Reveals);
        Records.push_back(std::move(R));
    }
    return Records;
}

std::vector<TStatisticsRow> Statistics(const std::vector<TGameRecord>& Records) {
    std::map<std::pair<int32_t, int32_t>, TStatisticsRow> Rows;
    std::map<std::pair<int32_t, int32_t>, std::vector<int64_t>> Times;
    for (const TGameRecord& R : Records) {
        // The first game of a group creates its row, and the map's key order later gives the rows
        // by size, then level.
        TStatisticsRow& Row = Rows[{R.Size, R.Level}];
        Row.Size = R.Size;
        Row.Level = R.Level;
        ++Row.Played;
        // An unfinished game counts as played only, so Solved equals Unaided plus Assisted.
        if (!R.Finished) continue;
        ++Row.Solved;
        if (R.Assisted()) {
            ++Row.Assisted;
        } else {
            ++Row.Unaided;
            Times[{R.Size, R.Level}].push_back(R.ElapsedMs);
        }
    }
    std::vector<TStatisticsRow> Out;
    for (auto& [Group, Row] : Rows) {
        // A group without unaided solves gets an empty list here, and its times stay at -1.
        std::vector<int64_t>& T = Times[Group];
        if (!T.empty()) {
            std::sort(T.begin(), T.end());
            Row.BestMs = T.front();
            // Of an even count, the mean of the middle two.
            const size_t M = T.size() / 2;
            // Times of 60, 90, 100 and 200 seconds give M = 2 and a median of 95; with three
            // times, T[1] is taken.
            Row.MedianMs = T.size() % 2 ? T[M] : (T[M - 1] + T[M]) / 2;
        }
        Out.push_back(Row);
    }
    return Out;
}

std::vector<TGameRecord> UnfinishedGames(const std::vector<TGameRecord>& Records) {
    std::vector<TGameRecord> Out;
    for (const TGameRecord& R : Records)
        if (!R.Finished) Out.push_back(R);
    // Games with the same LastPlayed keep the order they have in Records.
    std::stable_sort(Out.begin(), Out.end(),
                     [](const TGameRecord& A, const TGameRecord& B) { return A.LastPlayed > B.LastPlayed; });
    return Out;
}

TGameRecords::TGameRecords(std::string File) : FFile(std::move(File)) { Load(); }

void TGameRecords::Load() {
    // Cleared before reading, so a failed read or a refused file leaves no records rather than the
    // earlier ones.
    Records.clear();
    if (FFile.empty()) return;
    std::string Bytes, Reason;
    if (ReadSmallFile(FFile, MaxRecordsBytes, Bytes, Reason) != TReadOutcome::roRead) return;
    if (auto Read = DecodeRecords(Bytes)) Records = std::move(*Read);
}

const TGameRecord* TGameRecords::Find(const std::string& Key) const {
    // The result points into Records, so it must not be kept across a Put, which may move the
    // elements, or a Load.
    for (const TGameRecord& R : Records)
        if (R.Key == Key) return &R;
    return nullptr;
}

bool TGameRecords::Put(const TGameRecord& Record, std::string& Error) {
    auto At = std::find_if(Records.begin(), Records.end(), [&](const TGameRecord& R) { return R.Key == Record.Key; });
    if (At == Records.end())
        Records.push_back(Record);
    else
        *At = Record;
    if (FFile.empty()) return true;
    std::error_code Failed;
    // A failure here is not reported on its own; the error code keeps it from throwing, and the
    // write that follows decides the result.
    std::filesystem::create_directories(std::filesystem::path(FFile).parent_path(), Failed);
    return WriteWholeFile(FFile, EncodeRecords(Records), Error);
}
