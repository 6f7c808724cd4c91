#include "src/overlay/internet_menu/ranking_player_window.h"

#include <algorithm>
#include <cstdio>

#include "src/network/league/league_records.h"
#include "src/overlay/internet_menu/online_text_keys.h"
#include "src/overlay/internet_menu/rate_list_data.h"
#include "src/system/app_string.h"

namespace app::ui {
namespace {

constexpr uint32_t kWindowPopularLevel1 = 120;
constexpr uint32_t kWindowPopularLevel2 = 320;
constexpr uint32_t kWindowPopularLevel3 = 500;

std::string WindowNumber(const char* format, uint32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Names hold at most 18 units, so four bytes a unit always fit.
std::string WindowName(const char16_t* name) {
    char text[18 * 4 + 1] = {};
    if (name == nullptr || !WideToMultiByteN(text, sizeof text, name, 18)) return {};
    return text;
}

std::string CharacterNameKey(uint8_t character) { return WindowNumber("chara_name_%02u", character); }

void FillLeagueLook(PlayerWindowView& view, uint8_t percent) {
    view.meterStep = app::net::GetLeagueStep(percent);
    view.tier = app::net::GetRateTier(percent);
}

}  // namespace

namespace ranking_numbers {

std::string RateText(uint32_t rate) {
    return WindowNumber("%u", std::min<uint32_t>(static_cast<uint16_t>(rate), kMaxRate));
}

std::string WorldRankText(uint32_t rank) {
    return rank == 0 ? std::string(kNone) : WindowNumber("%u", std::min(rank, kMaxRank));
}

std::string PopularityText(uint32_t popularity) { return WindowNumber("%u", std::min(popularity, kMaxPopularity)); }

uint8_t GetThresholdLevel(uint32_t spectators) {
    if (spectators < kWindowPopularLevel1) return 0;
    if (spectators < kWindowPopularLevel2) return 1;
    return spectators < kWindowPopularLevel3 ? 2 : 3;
}

}  // namespace ranking_numbers

PlayerWindowView MakeRatePlayerWindow(const RankingLocalPlayer& local, int32_t ratingMode, uint8_t degreeId) {
    PlayerWindowView view;
    app::net::LeagueByteFields fields;
    app::net::DecodeLeagueByte(fields, local.leagueByte);
    const auto percent = static_cast<uint8_t>(app::net::GetLevelPercent(fields.level));
    FillLeagueLook(view, percent);
    view.hasSource = true;
    view.leagueComplete = local.leagueComplete != 0;
    view.leagueCompleteKind = local.leagueCompleteKind;
    view.name = WindowName(local.name.data());
    view.gradeKey = GetRankKey(ratingMode, view.tier, local.rankIndex);
    view.rate = ranking_numbers::RateText(local.rating);
    view.regionKey = app::net::GetRegionNameKey(local.region != 0 ? local.region : local.overseasRegion);
    view.leagueKey = GetLeagueClassKey(local.leagueClass);
    view.nationalRank = ranking_numbers::kNone;
    view.worldRank = ranking_numbers::WorldRankText(local.worldRank);
    view.degreeKey = GetDegreeKey(degreeId);
    view.popularity = ranking_numbers::PopularityText(local.spectators);
    view.character = local.character;
    view.characterVariant = local.characterVariant;
    view.characterNameKey = CharacterNameKey(local.character);
    view.iconBytes = local.iconBytes;
    view.popularityPattern = ranking_numbers::GetThresholdLevel(local.spectators);
    return view;
}

PlayerWindowView MakeRatePlayerWindow(const RateUserData* entry, int32_t ratingMode) {
    PlayerWindowView view;
    if (entry == nullptr) {
        view.gradeKey = GetRankKey(ratingMode, 0, 0);
        view.rate = ranking_numbers::RateText(0);
        view.regionKey = app::net::GetRegionNameKey(0);
        view.leagueKey = GetLeagueClassKey(0);
        view.nationalRank = ranking_numbers::kNone;
        view.worldRank = ranking_numbers::kNone;
        view.degreeKey = GetDegreeKey(0);
        view.popularity = ranking_numbers::PopularityText(0);
        view.characterNameKey = CharacterNameKey(0);
        return view;
    }
    FillLeagueLook(view, entry->levelPercent);
    view.hasSource = true;
    view.leagueComplete = entry->IsLeagueComplete();
    view.leagueCompleteKind = entry->leagueCompleteKind;
    view.name = WindowName(entry->GetName());
    view.gradeKey = GetRankKey(ratingMode, view.tier, entry->gradeCode);
    view.rate = ranking_numbers::RateText(entry->GetRate());
    view.regionKey = app::net::GetRegionNameKey(static_cast<int32_t>(entry->GetRegion()));
    view.leagueKey = GetLeagueClassKey(entry->leagueClass);
    view.nationalRank = ranking_numbers::kNone;
    view.worldRank = ranking_numbers::WorldRankText(entry->GetWorldRank());
    view.degreeKey = GetDegreeKey(entry->titleCode);
    view.popularity = ranking_numbers::PopularityText(entry->popularity);
    view.character = entry->GetCharacter();
    view.characterVariant = entry->GetCharacterVariant();
    view.characterNameKey = CharacterNameKey(entry->GetCharacter());
    view.iconBytes = entry->iconBytes;
    view.popularityPattern = ranking_numbers::GetThresholdLevel(entry->popularity);
    return view;
}

PlayerWindowView MakeScorePlayerWindow(const RateUserData* entry) {
    PlayerWindowView view;
    if (entry == nullptr) {
        for (std::string* line : {&view.name, &view.gradeKey, &view.rate, &view.regionKey, &view.leagueKey,
                                  &view.degreeKey, &view.popularity}) {
            *line = ranking_numbers::kNone;
        }
        return view;
    }
    view = MakeRatePlayerWindow(entry, static_cast<int32_t>(entry->leagueTierBits));
    view.gradeKey = GetRankKey(static_cast<int32_t>(entry->leagueTierBits), entry->GetLeagueTier(), entry->gradeCode);
    view.rate = ranking_numbers::RateText(entry->rateCopy);
    return view;
}

}  // namespace app::ui
