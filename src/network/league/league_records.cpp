#include "src/network/league/league_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "src/game/match/replay/replay_header.h"
#include "src/network/league/league_rating.h"
#include "src/network/wire.h"

namespace app::net {
namespace {

constexpr uint16_t kFreshRating = 1000;
constexpr uint8_t kFreshLevel = 20;
constexpr int32_t kMaxRegionCode = 47;
constexpr uint8_t kPenaltyCountStep = 3;

struct PenaltyRow {
    uint32_t minCount;
    uint32_t ratingPenalty;
};
constexpr PenaltyRow kPenaltyTable[] = {{1, 32}};

constexpr uint8_t kLeagueSteps[] = {5, 15, 25, 35, 45, 54, 64, 74, 84, 94};

constexpr size_t kCardLeagueByte = 2;
constexpr size_t kCardSpectatorCount = 36;
constexpr uint32_t kMaxSpectatorCount = 9'999'999;

constexpr size_t kRoomRule = 40;
constexpr size_t kRoomSummaryU16 = 72;
constexpr size_t kRoomMarginTime = 80;
constexpr size_t kRoomTargetPoints = 82;
constexpr size_t kRoomByteOrder = 88;
constexpr uint8_t kFirstEndlessRule = 7;
constexpr uint8_t kLastEndlessRule = 12;

constexpr size_t kLeagueReplayHeaderSize = 436;
constexpr size_t kReplayRecordCount = 20;
constexpr size_t kReplaySideBlocks = 436;
constexpr size_t kReplaySideBlockSize = 64;
constexpr size_t kReplayRecords = 692;
constexpr size_t kReplayRecordSize = 128;
constexpr size_t kSideU16Fields[] = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24,
                                     26, 28, 30, 32, 34, 42, 44, 46, 50, 52, 54, 58};
constexpr size_t kRecordU32Fields[] = {0, 4, 8, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60};

void SwapBytes(uint8_t* p, size_t width) { std::reverse(p, p + width); }

}  // namespace

uint16_t LeagueRecord::Rating() const { return wire::GetU16(bytes + league::kRating); }
void LeagueRecord::SetRating(uint16_t rating) { wire::PutU16(bytes + league::kRating, rating); }
uint16_t LeagueRecord::U16(size_t offset) const { return wire::GetU16(bytes + offset); }
void LeagueRecord::SetU16(size_t offset, uint16_t value) { wire::PutU16(bytes + offset, value); }

void InitLeagueBlock(LeagueBlock& block) {
    block.regionCode = 0;
    block.countryCode = 0;
    for (int rule = 0; rule < kLeagueRuleCount; ++rule) {
        LeagueRecord& record = block.records[rule];
        record.SetRating(kFreshRating);
        record.bytes[league::kLeagueByte] = EncodeLeagueByte({kFreshLevel, rule});
        record.bytes[3] = 0;
        record.SetU16(league::kGamesPlayed, 0);
        record.bytes[league::kClass] = 1;
        std::memset(record.bytes + league::kClassWins, 0, league::kTopClass - league::kClassWins + 1);
    }
}

uint8_t GetFirstNonZeroByte(const LeagueBlock& block) {
    return block.regionCode != 0 ? block.regionCode : block.countryCode;
}

bool IsValidRegionCode(int8_t code) { return code >= 1 && code <= kMaxRegionCode; }

void SetRegionOrCountry(LeagueBlock& block, int32_t code) {
    const auto low = static_cast<uint8_t>(code);
    if (low >= 1 && low <= kMaxRegionCode) {
        block.regionCode = low;
        block.countryCode = 0;
    } else {
        block.regionCode = 0;
        block.countryCode = low;
    }
}

const LeagueRecord& FindBestLeagueRecord(const LeagueBlock& block, int32_t* rule) {
    int32_t best = 0;
    for (int32_t i = 1; i < kLeagueRuleCount; ++i) {
        if (block.records[i].Rating() > block.records[best].Rating()) best = i;
    }
    if (rule != nullptr) *rule = best;
    return block.records[best];
}

bool ApplyInterruptedMatchPenalty(LeagueRecord& record) {
    if (record.bytes[league::kInMatch] == 0) return false;
    uint8_t& count = record.bytes[league::kCountdown];
    count = static_cast<uint8_t>(std::min(count + kPenaltyCountStep, 255));
    const LeagueMatchKind next = GetNextMatchKind(record, 0);
    if (next == LeagueMatchKind::ClassUp) {
        std::memset(record.bytes + league::kClassWins, 0, league::kLossStreak - league::kClassWins + 1);
    } else if (next == LeagueMatchKind::ClassDown && record.bytes[league::kClass] > 1) {
        --record.bytes[league::kClass];
    }
    for (const PenaltyRow& row : kPenaltyTable) {
        if (row.minCount > count) continue;
        const uint16_t rating = record.Rating();
        record.SetRating(rating < row.ratingPenalty ? 0 : static_cast<uint16_t>(rating - row.ratingPenalty));
        break;
    }
    record.bytes[league::kInMatch] = 0;
    return true;
}

void DecodeLeagueByte(LeagueByteFields& fields, uint8_t value) {
    fields.level = std::min<uint8_t>(value & 63, kMaxStyleLevel);
    fields.rule = value >> 6;
}

uint8_t EncodeLeagueByte(const LeagueByteFields& fields) {
    return static_cast<uint8_t>(((fields.rule * 64) & 255) | std::min(fields.level, kMaxStyleLevel));
}

void RaiseLeagueLevel(LeagueByteFields& fields) {
    if (fields.level > kMaxStyleLevel) fields.level = kMaxStyleLevel;
    else if (fields.level < kMaxStyleLevel) ++fields.level;
}

void LowerLeagueLevel(LeagueByteFields& fields) {
    if (fields.level > kMaxStyleLevel) fields.level = kMaxStyleLevel - 1;
    else if (fields.level > 0) --fields.level;
}

void SetLeagueByteRule(LeagueByteFields& fields, int32_t rule) { fields.rule = rule; }

void UpdateStyleLevel(LeagueBlock& block, bool playedFourBlock) {
    LeagueByteFields fields;
    DecodeLeagueByte(fields, block.records[0].bytes[league::kLeagueByte]);
    if (playedFourBlock) LowerLeagueLevel(fields);
    else RaiseLeagueLevel(fields);
    block.records[0].bytes[league::kLeagueByte] = EncodeLeagueByte(fields);
    for (int32_t rule = 1; rule < kLeagueRuleCount; ++rule) {
        block.records[rule].bytes[league::kLeagueByte] = EncodeLeagueByte({fields.level, rule});
    }
}

uint32_t GetLevelPercent(uint8_t level) {
    return std::min(level, kMaxStyleLevel) * 100u / kMaxStyleLevel;
}
uint32_t GetLeagueLevelPercent(uint8_t leagueByte) { return GetLevelPercent(leagueByte & 63); }

uint8_t GetRateTier(uint8_t percent) { return percent < 33 ? 0 : percent < 68 ? 1 : 2; }
uint8_t GetLevelTier(uint8_t level) {
    return GetRateTier(static_cast<uint8_t>(GetLevelPercent(level)));
}

uint8_t GetLeagueStep(uint8_t value) {
    return static_cast<uint8_t>(
        std::count_if(std::begin(kLeagueSteps), std::end(kLeagueSteps), [value](uint8_t t) { return t < value; }));
}

uint8_t GetCardLevel(const uint8_t* card) {
    return std::min<uint8_t>(card[kCardLeagueByte] & 63, kMaxStyleLevel);
}
int32_t GetCardLeagueRule(const uint8_t* card) { return card[kCardLeagueByte] >> 6; }
uint32_t GetCardLevelPercent(const uint8_t* card) { return GetLeagueLevelPercent(card[kCardLeagueByte]); }
uint32_t ClampSpectatorCount(const uint8_t* card) {
    return std::min(wire::GetU32(card + kCardSpectatorCount), kMaxSpectatorCount);
}

void ConvertRoomRecordByteOrder(uint8_t* roomRecord, uint8_t wantedFlag) {
    if (roomRecord[kRoomByteOrder] == wantedFlag) return;
    const uint8_t rule = roomRecord[kRoomRule];
    if (rule == 0) {
        SwapBytes(roomRecord + kRoomMarginTime, 2);
        SwapBytes(roomRecord + kRoomTargetPoints, 2);
    } else if (rule >= kFirstEndlessRule && rule <= kLastEndlessRule) {
        SwapBytes(roomRecord + kRoomSummaryU16, 2);
    }
    roomRecord[kRoomByteOrder] = wantedFlag;
}

bool ConvertReplayByteOrder(uint8_t* replay, uint8_t wantedFlag) {
    uint8_t& flag = replay[kReplayDataSize];
    if (flag == wantedFlag) return true;
    uint16_t count = wire::GetU16(replay + kReplayRecordCount);
    if (flag == 0) count = static_cast<uint16_t>((count >> 8) | (count << 8));
    // The count comes with the replay: a count that runs past the data is refused.
    if (kReplayRecords + size_t{count} * kReplayRecordSize > kReplayDataSize) return false;

    static_assert(sizeof(Gumo::Replay::Header) == kLeagueReplayHeaderSize);
    Gumo::Replay::Header header;
    std::memcpy(&header, replay, kLeagueReplayHeaderSize);
    Gumo::Replay::SwapHeaderByteOrder(header);
    std::memcpy(replay, &header, kLeagueReplayHeaderSize);
    for (size_t block = 0; block < 4; ++block) {
        uint8_t* side = replay + kReplaySideBlocks + block * kReplaySideBlockSize;
        for (size_t offset : kSideU16Fields) SwapBytes(side + offset, 2);
    }
    for (size_t i = 0; i < count; ++i) {
        uint8_t* record = replay + kReplayRecords + i * kReplayRecordSize;
        for (size_t offset : kRecordU32Fields) SwapBytes(record + offset, 4);
    }
    flag = wantedFlag;
    return true;
}

void ClearReplayBuffer(uint8_t* replay) {
    std::memset(replay, 0, kReplayDataSize);
    replay[kReplayDataSize] = 1;
}

std::string GetRegionNameKey(int32_t code) {
    constexpr int32_t kLastNamedCode = 182;
    const int32_t index = (code >= 1 && code <= kLastNamedCode) ? code - 1 : kLastNamedCode;
    char key[32];
    std::snprintf(key, sizeof key, "region_name%02d", static_cast<int>(index));
    return key;
}

bool MapLeagueBoardKind(int32_t kind, int32_t& board) {
    const bool league = kind >= 0 && kind < kLeagueRuleCount;
    board = league ? kind : 0;
    return league;
}

int32_t RaiseCapped(int32_t value, int32_t limit) {
    return value < limit - 32 ? value + 32 : limit;
}

}  // namespace app::net
