#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The league block of the network save block and the small operations on league records,
// league bytes, room records and replays that the online layer exchanges with peers.
namespace app::net {

inline constexpr int kLeagueRuleCount = 4;
inline constexpr size_t kLeagueRecordSize = 18;
inline constexpr size_t kLeagueBlockSize = 74;
inline constexpr size_t kLeagueRecordsOffset = 2;

namespace league {
inline constexpr size_t kRating = 0;       // u16
inline constexpr size_t kLeagueByte = 2;
inline constexpr size_t kGamesPlayed = 4;  // u16
inline constexpr size_t kClass = 6;
inline constexpr size_t kValid = 7;
inline constexpr size_t kClassWins = 8;    // u16
inline constexpr size_t kClassLosses = 10; // u16
inline constexpr size_t kLossStreak = 12;
inline constexpr size_t kBestTier = 13;
inline constexpr size_t kCountdown = 14;   // also the interrupted-match penalty count
inline constexpr size_t kInMatch = 15;
inline constexpr size_t kTopClass = 16;
}  // namespace league

// One league record in its stored little-endian layout.
struct LeagueRecord {
    uint8_t bytes[kLeagueRecordSize];

    [[nodiscard]] uint16_t Rating() const;
    void SetRating(uint16_t rating);
    [[nodiscard]] uint16_t U16(size_t offset) const;
    void SetU16(size_t offset, uint16_t value);
};
static_assert(sizeof(LeagueRecord) == 18);

struct LeagueBlock {
    uint8_t regionCode;
    uint8_t countryCode;
    LeagueRecord records[kLeagueRuleCount];
};
static_assert(sizeof(LeagueBlock) == kLeagueBlockSize);
static_assert(offsetof(LeagueBlock, records) == kLeagueRecordsOffset);

struct LeagueByteFields {
    uint8_t level = 20;
    int32_t rule = -1;
};

inline constexpr uint8_t kMaxStyleLevel = 40;

void InitLeagueBlock(LeagueBlock& block);
[[nodiscard]] uint8_t GetFirstNonZeroByte(const LeagueBlock& block);
void SetRegionOrCountry(LeagueBlock& block, int32_t code);
[[nodiscard]] bool IsValidRegionCode(int8_t code);
// The record with the highest rating; the lower rule wins a tie. `rule` may be null.
[[nodiscard]] const LeagueRecord& FindBestLeagueRecord(const LeagueBlock& block, int32_t* rule);

// Settles a rated match that was started and never finished as a loss; true when a penalty
// was taken.
bool ApplyInterruptedMatchPenalty(LeagueRecord& record);

void DecodeLeagueByte(LeagueByteFields& fields, uint8_t value);
[[nodiscard]] uint8_t EncodeLeagueByte(const LeagueByteFields& fields);
void RaiseLeagueLevel(LeagueByteFields& fields);
void LowerLeagueLevel(LeagueByteFields& fields);
void SetLeagueByteRule(LeagueByteFields& fields, int32_t rule);
// Moves the style level of all four records after a rated match: down when the player played
// the four-block rule set, up otherwise; each record keeps its own rule bits.
void UpdateStyleLevel(LeagueBlock& block, bool playedFourBlock);

[[nodiscard]] uint32_t GetLevelPercent(uint8_t level);
[[nodiscard]] uint32_t GetLeagueLevelPercent(uint8_t leagueByte);
[[nodiscard]] uint8_t GetRateTier(uint8_t percent);
[[nodiscard]] uint8_t GetLevelTier(uint8_t level);
[[nodiscard]] uint8_t GetLeagueStep(uint8_t value);

// The 44-byte player card each member publishes.
inline constexpr size_t kPlayerCardSize = 44;
[[nodiscard]] uint8_t GetCardLevel(const uint8_t* card);
[[nodiscard]] int32_t GetCardLeagueRule(const uint8_t* card);
[[nodiscard]] uint32_t GetCardLevelPercent(const uint8_t* card);
[[nodiscard]] uint32_t ClampSpectatorCount(const uint8_t* card);

// Room records: the byte-order flag at byte 88 and the multi-byte summary fields it covers.
inline constexpr size_t kRoomRecordSize = 424;
void ConvertRoomRecordByteOrder(uint8_t* roomRecord, uint8_t wantedFlag);

// Replay data as exchanged: 144,948 bytes and the byte-order flag after them.
inline constexpr size_t kReplayDataSize = 144948;
inline constexpr size_t kReplayBufferSize = kReplayDataSize + 1;
// Turns the replay into the wanted byte order. A replay whose record count does not fit its
// data is refused untouched (false).
[[nodiscard]] bool ConvertReplayByteOrder(uint8_t* replay, uint8_t wantedFlag);
void ClearReplayBuffer(uint8_t* replay);

[[nodiscard]] std::string GetRegionNameKey(int32_t code);
[[nodiscard]] bool MapLeagueBoardKind(int32_t kind, int32_t& board);
[[nodiscard]] int32_t RaiseCapped(int32_t value, int32_t limit);

}  // namespace app::net
