#include "src/network/league/data_store_win.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "src/game/state/game_state.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/platform/platform_leaderboard.h"
#include "src/system/app_time.h"
#include "src/system/system_tables.h"

namespace app::net {

namespace {

// Registered by the program, on the thread that runs the online services.
thread_local LeagueClassIndexFunction tLeagueClassIndexFunction = nullptr;

constexpr uint32_t kDataStoreSummaryOffset = 40;
constexpr uint32_t kDataStoreSummarySize = 64;
constexpr uint32_t kDataStoreMaxPlayers = 4;
constexpr uint32_t kDataStorePlayerBlock = 18;
constexpr uint32_t kDataStorePlayerBlockSize = 45;
constexpr uint32_t kDataStoreNameUnits = 18;
constexpr uint8_t kDataStoreAnonymousKind = 4;  // the uploader's name stands for player 0's
constexpr uint32_t kDataStoreMaxSpectators = 9999999;

uint16_t DataStoreU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t DataStoreU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void DataStorePut16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void DataStorePut32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Date codes: minute in bits 0-5, hour 6-10, day 11-15, month 20-23, year (two digits) 24-31.
uint32_t EncodeDataStoreDate(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute) {
    return (minute & 0x3F) | ((hour & 0x1F) << 6) | ((day & 0x1F) << 11) | ((month & 0xF) << 20) |
           ((year & 0xFF) << 24);
}

// Writes year (u16), month, day, hour and minute from a date code, or the defaults for 0.
void DecodeDataStoreDate(uint32_t code, uint8_t defaultMinute, uint8_t* year16) {
    uint32_t year = 17, month = 1, day = 1, hour = 3, minute = defaultMinute;
    if (code != 0) {
        year = code >> 24;
        month = (code >> 20) & 0xF;
        day = (code >> 11) & 0x1F;
        hour = (code >> 6) & 0x1F;
        minute = code & 0x3F;
    }
    DataStorePut16(year16, static_cast<uint16_t>(year));
    year16[2] = static_cast<uint8_t>(month);
    year16[3] = static_cast<uint8_t>(day);
    year16[4] = static_cast<uint8_t>(hour);
    year16[5] = static_cast<uint8_t>(minute);
}

uint32_t DataStorePlayerCount(uint8_t count) { return std::min<uint32_t>(count, kDataStoreMaxPlayers); }

const uint8_t* DataStoreSummary(const uint8_t* header, uint32_t player) {
    return header + kDataStoreSummaryOffset + kDataStoreSummarySize * player;
}

}  // namespace

void BuildProfileRecord(uint8_t out[kProfileRecordSize], const char16_t* localName) {
    std::memset(out, 0, kProfileRecordSize);
    const LeagueBlock block = ReadSavedLeagueBlock();
    std::memcpy(out, &block, sizeof block);
    for (uint32_t i = 0; i < kDataStoreNameUnits && localName != nullptr; ++i) {
        DataStorePut16(out + 74 + 2 * i, static_cast<uint16_t>(localName[i]));
        if (localName[i] == 0) break;
    }
    const auto* main = reinterpret_cast<const uint8_t*>(GetPrimarySaveMain());
    out[110] = main[72];
    out[111] = main[75];
    out[112] = main[77];
    out[113] = main[76];
    const uint32_t spectators = std::min(GetSpectatorCount(), kDataStoreMaxSpectators);
    DataStorePut32(out + 116, spectators);
    out[120] = tLeagueClassIndexFunction != nullptr ? tLeagueClassIndexFunction(spectators, GetZeroSpectatorMatches()) : 0;
}

void RegisterLeagueClassIndexFunction(LeagueClassIndexFunction function) { tLeagueClassIndexFunction = function; }

void PackReplayHeader(const uint8_t* h, uint32_t uploadDate, uint8_t out[kPackedReplayHeaderSize]) {
    std::memset(out, 0, kPackedReplayHeaderSize);
    out[0] = static_cast<uint8_t>((h[5] & 0xF) | (h[6] << 4));
    out[1] = static_cast<uint8_t>((h[7] & 0xF) | (h[9] << 4));
    out[2] = 2;
    out[3] = h[8];
    out[4] = h[10];
    out[5] = static_cast<uint8_t>((h[18] & 0xF) | (h[19] << 4));
    DataStorePut16(out + 6, DataStoreU16(h + 22));
    DataStorePut16(out + 8, DataStoreU16(h + 28));
    DataStorePut32(out + 10, DataStoreU32(h + 24));
    DataStorePut32(out + 14, EncodeDataStoreDate(DataStoreU16(h + 32), h[34], h[35], h[36], h[37]));
    // The count is four bits wide but there are four player slots: never read past them.
    const uint32_t players = DataStorePlayerCount(h[7]);
    for (uint32_t i = 0; i < players; ++i) {
        const uint8_t* s = DataStoreSummary(h, i);
        uint8_t* b = out + kDataStorePlayerBlock + kDataStorePlayerBlockSize * i;
        std::memcpy(b, s, 34);
        DataStorePut16(b + 34, DataStoreU16(s + 40));
        b[36] = s[36];
        b[37] = s[46];
        b[38] = s[47];
        b[39] = s[56];
        b[40] = static_cast<uint8_t>((s[57] != 0 ? 1 : 0) | (DataStoreU16(s + 38) != 0 ? 2 : 0) |
                                     ((s[63] & 0x10) != 0 ? 4 : 0));
        b[41] = s[59] != 0 ? s[59] : s[45];
        b[42] = s[60];
        b[43] = s[61];
        b[44] = s[62];
        out[219 + i] = s[63] & 0xF;
    }
    DataStorePut16(out + 198, DataStoreU16(h + 296));
    DataStorePut16(out + 200, DataStoreU16(h + 298));
    out[202] = h[300];
    out[203] = h[301];
    out[204] = h[303];
    out[205] = h[307];
    DataStorePut32(out + 206, DataStoreU32(h + 312));
    DataStorePut32(out + 210, DataStoreU32(h + 316));
    const PackedDateTime now = UnpackDateTime(uploadDate);
    DataStorePut32(out + 214, EncodeDataStoreDate(now.year % 100, now.month, now.day, now.hour, now.minute));
    out[218] = h[4];
    out[224] = h[302] != 0 ? 1 : 0;
    if (h[5] == kDataStoreAnonymousKind) std::memcpy(out + kDataStorePlayerBlock, h + 320, 34);
}

void UnpackReplayHeader(const uint8_t* p, uint8_t h[kReplayHeaderSize]) {
    std::memset(h, 0, kReplayHeaderSize);
    h[4] = p[218];
    h[5] = p[0] & 0xF;
    h[6] = p[0] >> 4;
    h[7] = p[1] & 0xF;
    h[9] = p[1] >> 4;
    h[8] = p[3];
    DataStorePut16(h + 10, p[4]);
    h[16] = 1;
    h[17] = 1;
    h[18] = p[5] & 0xF;
    h[19] = p[5] >> 4;
    DataStorePut16(h + 22, DataStoreU16(p + 6));
    DataStorePut32(h + 24, DataStoreU32(p + 10));
    DataStorePut16(h + 28, DataStoreU16(p + 8));
    DecodeDataStoreDate(DataStoreU32(p + 14), 3, h + 32);
    DataStorePut16(h + 296, DataStoreU16(p + 198));
    DataStorePut16(h + 298, DataStoreU16(p + 200));
    h[300] = p[202];
    h[301] = p[203];
    h[303] = p[204];
    h[307] = p[205];
    h[302] = p[224] & 1;
    const uint32_t players = DataStorePlayerCount(h[7]);
    for (uint32_t i = 0; i < players; ++i) {
        uint8_t* s = h + kDataStoreSummaryOffset + kDataStoreSummarySize * i;
        const uint8_t* b = p + kDataStorePlayerBlock + kDataStorePlayerBlockSize * i;
        std::memcpy(s, b, 34);
        DataStorePut16(s + 36, b[36]);
        DataStorePut16(s + 40, DataStoreU16(b + 34));
        s[46] = b[37];
        s[47] = b[38];
        s[56] = b[39];
        s[57] = b[40] & 1;
        DataStorePut16(s + 38, (b[40] >> 1) & 1);
        const uint8_t code = b[41];
        (IsValidRegionCode(static_cast<int8_t>(code)) ? s[45] : s[59]) = code;
        s[60] = b[42];
        s[61] = b[43];
        s[62] = b[44];
        s[63] = static_cast<uint8_t>((p[219 + i] & 0xF) | ((b[40] & 4) != 0 ? 0x10 : 0));
    }
    DataStorePut32(h + 312, DataStoreU32(p + 206));
    DataStorePut32(h + 316, DataStoreU32(p + 210));
    DecodeDataStoreDate(DataStoreU32(p + 214), 33, h + 356);
    if (h[5] == kDataStoreAnonymousKind) {
        std::memcpy(h + 320, h + kDataStoreSummaryOffset, 36);
        for (uint32_t i = 0; i < players; ++i) {
            uint8_t* s = h + kDataStoreSummaryOffset + kDataStoreSummarySize * i;
            char16_t name[kDataStoreNameUnits] = {};
            if (s[47] != 0) {
                (void)GetComNumberText(s[47] - 1, name, kDataStoreNameUnits);
            } else {
                (void)GetPlayerNumberText(static_cast<int32_t>(i), name, kDataStoreNameUnits);
            }
            for (uint32_t u = 0; u < kDataStoreNameUnits; ++u) DataStorePut16(s + 2 * u, static_cast<uint16_t>(name[u]));
        }
    } else if (h[9] < players) {
        std::memcpy(h + 320, DataStoreSummary(h, h[9]), 36);
    }
}

void DataStore_Win::SetLocalName(const char16_t* name) {
    localName_.fill(0);
    for (size_t i = 0; i + 1 < localName_.size() && name != nullptr && name[i] != 0; ++i) localName_[i] = name[i];
}

bool DataStore_Win::CheckRegistration() {
    ClearFlags();
    if (!DownloadOwnRanks()) return false;
    operation_ = kRegistrationCheck;
    return true;
}

bool DataStore_Win::UploadCurrentLeagueScore() {
    const uint32_t bit = 1u << GetMatchLeagueRuleIndex();
    return (UploadLeagueScores(bit) & bit) != 0;
}

uint32_t DataStore_Win::UploadLeagueScores(uint32_t mask) {
    ClearFlags();
    operation_ = kLeagueUpload;
    if (boards_ == nullptr) return 0;
    uint8_t record[kProfileRecordSize];
    BuildProfileRecord(record, localName_.data());
    const LeagueBlock block = ReadSavedLeagueBlock();
    uint32_t handled = 0;
    for (uint32_t rule = 0; rule < kLeagueRuleCount; ++rule) {
        if ((mask & (1u << rule)) == 0) continue;
        Platform::PlatformLeaderboard* board = boards_->GetScoreBoard(rule);
        // A board that is busy or failed counts as handled without an upload.
        if (board->GetState() != Platform::PlatformLeaderboard::kIdle ||
            board->UploadScore(block.records[rule].Rating(), record, sizeof record)) {
            handled |= 1u << rule;
        }
    }
    return handled;
}

bool DataStore_Win::UploadReplay(const uint8_t* file, uint32_t size, const ReplayItem& item) {
    ClearFlags();
    operation_ = kReplayUpload;
    if (boards_ == nullptr) return false;
    uint8_t packed[kPackedReplayHeaderSize];
    const uint32_t now = GetPackedDateTime();
    PackReplayHeader(item.header, now, packed);
    return boards_->GetReplayBoard(0)->UploadReplay(file, size, packed, sizeof packed, lastOwnRank_,
                                                    static_cast<int32_t>(DataStoreU32(packed + 214)));
}

bool DataStore_Win::DownloadOwnRanks() {
    operation_ = kOwnRanks;
    if (boards_ == nullptr) return false;
    bool all = true;
    for (uint32_t rule = 0; rule < kLeagueRuleCount; ++rule) {
        Platform::PlatformLeaderboard* board = boards_->GetScoreBoard(rule);
        if (board->GetState() == Platform::PlatformLeaderboard::kIdle && !board->DownloadOwnEntry()) all = false;
    }
    return all;
}

bool DataStore_Win::DownloadList(ReplayList* list, ListKind kind) {
    replayList_ = list;
    operation_ = kReplayListDownload;
    listKind_ = kind;
    if (boards_ == nullptr) return false;
    return boards_->GetReplayBoard(kind)->DownloadList(kind == kFriendsList ? platform::online::BoardRequest::kFriends
                                                                             : platform::online::BoardRequest::kGlobal);
}

bool DataStore_Win::DownloadReplay(uint8_t* destination, const ReplayListEntry& entry) {
    replayDestination_ = destination;
    operation_ = kReplayDownload;
    if (boards_ == nullptr || entry.listKind > kFriendsList || entry.boardIndex >= kListEntryLimit) return false;
    listKind_ = entry.listKind;
    return boards_->GetReplayBoard(listKind_)->DownloadEntryFile(static_cast<int32_t>(entry.boardIndex));
}

void DataStore_Win::ReadOwnRanks() {
    const uint64_t self = boards_->GetLocalUser();
    for (uint32_t rule = 0; rule < kLeagueRuleCount; ++rule) {
        const Platform::PlatformLeaderboard* board = boards_->GetScoreBoard(rule);
        for (int32_t i = 0; i < board->GetEntryCount(); ++i) {
            if (board->GetEntry(i).user == self) ownRanks_[rule] = board->GetEntry(i).globalRank;
        }
    }
}

void DataStore_Win::Update() {
    if (operation_ == kNone || boards_ == nullptr || boards_->IsAnyBoardBusy()) return;
    succeeded_ = boards_->NoBoardFailed() ? 1 : 0;
    const uint32_t operation = std::exchange(operation_, kNone);
    switch (operation) {
    case kRegistrationCheck:
        if (succeeded_ != 0) {
            ReadOwnRanks();
            registered_ = std::any_of(ownRanks_.begin(), ownRanks_.end(), [](int32_t r) { return r >= 0; }) ? 1 : 0;
        }
        break;
    case kLeagueUpload:
        if (succeeded_ != 0) {
            registered_ = 1;
            (void)DownloadOwnRanks();
        }
        break;
    case kOwnRanks:
        if (succeeded_ != 0) {
            ReadOwnRanks();
            for (uint32_t rule = 0; rule < kLeagueRuleCount; ++rule) {
                if (ownRanks_[rule] >= 0) SetNetworkSettingValue(static_cast<uint32_t>(ownRanks_[rule]), rule);
            }
            succeeded_ = std::any_of(ownRanks_.begin(), ownRanks_.end(), [](int32_t r) { return r >= 0; }) ? 1 : 0;
        }
        break;
    case kReplayDownload:
        if (succeeded_ != 0) FinishReplayDownload();
        break;
    case kReplayListDownload:
        if (succeeded_ != 0) FinishListDownload();
        break;
    default:
        break;
    }
}

// A downloaded file of any other size is refused: a short one would be read past its end, a
// long one is not a replay of this game.
void DataStore_Win::FinishReplayDownload() {
    const std::vector<uint8_t>& file = boards_->GetReplayBoard(listKind_)->GetDownloadedFile();
    if (file.size() != kReplayFileSize || replayDestination_ == nullptr) {
        succeeded_ = 0;
        return;
    }
    std::memcpy(replayDestination_, file.data(), kReplayFileSize);
}

void DataStore_Win::FinishListDownload() {
    if (replayList_ == nullptr) return;
    replayList_->entries.clear();
    const Platform::PlatformLeaderboard* board = boards_->GetReplayBoard(listKind_);
    const uint64_t self = boards_->GetLocalUser();
    for (int32_t i = 0; i < board->GetEntryCount(); ++i) {
        const Platform::LeaderboardEntry& from = board->GetEntry(i);
        if (listKind_ == kFriendsList && from.user == self) continue;
        ReplayListEntry entry{};
        uint8_t packed[kPackedReplayHeaderSize];
        std::memcpy(packed, board->GetEntryDetails(i), sizeof packed);
        UnpackReplayHeader(packed, entry.header);
        entry.owner = from.user;
        entry.boardIndex = static_cast<uint32_t>(i);
        entry.listKind = listKind_;
        entry.ownerAgain = from.user;
        replayList_->entries.push_back(entry);
    }
}

}  // namespace app::net
