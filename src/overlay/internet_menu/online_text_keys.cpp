#include "src/overlay/internet_menu/online_text_keys.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "engine/ui/text/text_app_module.h"
#include "src/network/league/league_rank_keys.h"

namespace app::ui {
namespace {

// The spectator counts from which each degree is held; a player who played the quiet matches
// without anyone watching holds the quiet degree instead.
constexpr std::array<uint32_t, 30> kDegreeThresholds = {0,   20,  30,  40,  50,  60,  70,  80,  90,  100,
                                                        120, 140, 160, 180, 200, 220, 240, 260, 280, 300,
                                                        320, 340, 360, 380, 400, 425, 450, 475, 500, 4294967295u};
constexpr uint32_t kDegreeQuietMatches = 10;
constexpr uint8_t kDegreeQuiet = 1;
constexpr uint8_t kDegreeFirst = 2;

constexpr uint32_t kFirstDegree = 1;
constexpr uint32_t kLastDegree = 30;
constexpr uint32_t kFallbackDegreeIndex = 1;
constexpr const char* kFallbackLeagueClassKey = "league_bigginer03";

// League classes 2 to 15; the others fall back to the lowest beginner class.
constexpr uint32_t kFirstNamedClass = 2;
constexpr std::array<const char*, 14> kLeagueClassKeys = {
    "league_bigginer02", "league_bigginer01", "league_amateur03", "league_amateur02", "league_amateur01",
    "league_pro03",      "league_pro02",      "league_pro01",     "league_starB",     "league_starA",
    "league_starS",      "league_gold",       "league_platinum",  "league_grand"};

// The rank column of a game and sub kind: -1 when there is none.
int32_t ColumnOf(int32_t gameKind, int32_t subKind) {
    if (gameKind == 1) return static_cast<int32_t>(net::RankColumn::kBlob);
    if (gameKind == 2) return static_cast<int32_t>(net::RankColumn::kFourBlock);
    if (gameKind != 0 && gameKind != 3) return -1;
    return subKind >= 0 && subKind <= static_cast<int32_t>(net::RankColumn::kBlob) ? subKind : -1;
}

constexpr const char* kPlatformKeySuffix = "_key";
constexpr size_t kConvertedByte = 12;
constexpr uint8_t kConverted = 1;

struct OnlineMessageKey {
    int32_t id;
    const char* key;
};
constexpr OnlineMessageKey kOnlineMessageKeys[] = {
    {0, "autosave_confirm"},  {1, "save_fail"},
    {2, "network_error"},     {3, "network_error_exit_1"},
    {4, "network_error_exit_boss"}, {5, "network_error_exit_2"},
    {6, "network_exit_1"},    {7, "network_exit_2"},
    {8, "local_exit_1"},      {9, "local_exit_2"},
    {10, "LAN_exit_1"},       {11, "LAN_exit_2"},
    {12, "error_format_1"},   {13, "error_format_2"},
    {14, "another_save"},     {17, "save_data"},
    {18, "load_data"},        {19, "error_room_lost"},
    {20, "platform_error"},        {21, "platform_signout"},
    {22, "club_no_room"},     {23, "club_password_miss"},
    {24, "error_club_remove"}, {25, "error_club_invitation"},
    {26, "network_error_transmitting"}, {27, "error_party_ingamestart"},
    {28, "error_party_roommax"}, {29, "room_player_kicked"},
    {30, "patch_disconect_win"}, {31, "club_lock_xbox"},
    {32, "error_league_matching"}, {33, "watching_lostroom"},
    {34, "error_club_spectator_PS"},
};

void AssignIfChanged(std::string* out, const std::string& value) {
    if (*out != value) *out = value;
}

uint32_t ReadBigEndianWord(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

}  // namespace

uint8_t GetDegreeId(uint32_t popularity, uint32_t matchesWithoutSpectators) {
    if (popularity == 0 && matchesWithoutSpectators >= kDegreeQuietMatches) return kDegreeQuiet;
    for (uint32_t i = 0; i + 1 < kDegreeThresholds.size(); ++i) {
        if (kDegreeThresholds[i] <= popularity && popularity < kDegreeThresholds[i + 1]) {
            return static_cast<uint8_t>(kDegreeFirst + i);
        }
    }
    return kDegreeFirst;
}

std::string GetDegreeKey(uint32_t id) {
    const uint32_t index = id >= kFirstDegree && id <= kLastDegree ? id - 1 : kFallbackDegreeIndex;
    char key[16];
    std::snprintf(key, sizeof key, "degree_%02u", index);
    return key;
}

std::string GetLeagueClassKey(uint32_t leagueClass) {
    if (leagueClass < kFirstNamedClass || leagueClass >= kFirstNamedClass + kLeagueClassKeys.size()) {
        return kFallbackLeagueClassKey;
    }
    return kLeagueClassKeys[leagueClass - kFirstNamedClass];
}

std::string GetRankKey(int32_t gameKind, int32_t subKind, uint32_t row) {
    return net::GetRankRowKey(ColumnOf(gameKind, subKind), row);
}

std::string GetRankIconKey(int32_t gameKind, int32_t subKind, uint16_t rating) {
    return GetRankKey(gameKind, subKind, net::RankRowOfRating(rating));
}

std::string GetRankKeyByRating(int32_t column, uint16_t rating) { return net::GetRankEntry(column, rating); }

bool ResolvePlatformTextKey(const char* key, std::string* out, TextKeyExists exists) {
    if (out == nullptr) return false;
    if (key == nullptr || exists == nullptr) {
        AssignIfChanged(out, std::string());
        return false;
    }
    if (exists(key)) {
        AssignIfChanged(out, key);
        return true;
    }
    const std::string platformKey = std::string(key) + kPlatformKeySuffix;
    const bool found = exists(platformKey);
    AssignIfChanged(out, found ? platformKey : std::string());
    return found;
}

bool GetPopupMessageKey(int32_t id, std::string* out, TextKeyExists exists) {
    for (const OnlineMessageKey& entry : kOnlineMessageKeys) {
        if (entry.id == id) return ResolvePlatformTextKey(entry.key, out, exists);
    }
    return ResolvePlatformTextKey(nullptr, out, exists);
}

bool IsLoadedTextKey(std::string_view key) { return rk::ui::FindTextProject(key) != nullptr; }

void ByteSwapRecordOnce(uint8_t (&record)[16]) {
    if (record[kConvertedByte] == kConverted) return;
    for (size_t word = 0; word < 2; ++word) {
        const uint32_t value = ReadBigEndianWord(record + 4 * word);
        std::memcpy(record + 4 * word, &value, sizeof value);
    }
    record[kConvertedByte] = kConverted;
}

}  // namespace app::ui
