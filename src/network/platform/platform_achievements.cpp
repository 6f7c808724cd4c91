#include "src/network/platform/platform_achievements.h"

#include <limits>

#include "platform/online/online_client.h"

namespace Platform {

namespace {
const char* const kStatNames[kStatCount] = {
    "stat_knockoutPastMaxCount", "stat_adventureAchivement", "stat_wonPazzleLeagueCount",
    "stat_gumoEraseCount", "stat_gumoChain3Count", "stat_gumoChain4Count", "stat_gumoChain5Count",
    "stat_gumoChain6Count", "stat_gumoChain7Count", "stat_gumoAllEraseCount", "stat_klotMinoEraseCount",
    "stat_klotKlotanCount", "stat_klotB2BCount", "stat_klotRENMaxValue", "stat_klotPerfectCount",
    "stat_sVS", "stat_sSKILL", "stat_sSWAP", "stat_sPARTY", "stat_sMIX", "stat_sBIGBANG",
    "stat_sT_FEAVER", "stat_sT_GUMO", "stat_sT_CHIBIGUMO", "stat_s40LINES", "stat_sMARATHON",
    "stat_sULTRA", "stat_mVS", "stat_mSKILL", "stat_mSWAP", "stat_mPARTY", "stat_mMIX",
    "stat_mBIGBANG", "stat_mT_FEAVER", "stat_mT_GUMO", "stat_mT_CHIBIGUMO", "stat_m40LINES",
    "stat_mMARATHON", "stat_mULTRA", "stat_lPUZZLE", "stat_lGUMO", "stat_lKLOT", "stat_lSKILL",
    "stat_cVS", "stat_cSKILL", "stat_cSWAP", "stat_cPARTY", "stat_cMIX", "stat_cBIGBANG",
    "stat_cT_FEAVER", "stat_cT_GUMO", "stat_cT_CHIBIGUMO", "stat_c40LINES", "stat_cMARATHON",
    "stat_cULTRA", "stat_RAIDBOSS", "stat_SPECTATOR", "stat_LeagueInvited", "stat_leaguePuzzle",
    "stat_leagueGumo", "stat_leagueKlot", "stat_leagueSkill"};

const char* const kAchievementNames[kAchievementCount] = {
    "ID_00_AllGet", "ID_01_AllRulePlayed", "ID_02_WonKnockoutPast03", "ID_03_WonKnockoutPast05",
    "ID_04_WonKnockoutPast10", "ID_05_AllTokoGumoRulePlayed", "ID_06_AllTokoKlotRulePlayed",
    "ID_07_ClearAdventure", "ID_08_WonLeagueMatch01", "ID_09_WonClubMatch", "ID_10_AdventureAchievement50",
    "ID_11_WonKnockoutPast15", "ID_12_AdventureAchievement70", "ID_13_WonLeagueMatch10",
    "ID_14_AdventureAchievement100", "ID_15_GumoErase1000", "ID_16_GumoErase10000", "ID_17_Gumo3Chain100",
    "ID_18_Gumo4Chain100", "ID_19_Gumo5Chain100", "ID_20_Gumo6Chain100", "ID_21_GumoAllErase50",
    "ID_22_GumoAllErase100", "ID_23_Gumo3ColorErase", "ID_24_Gumo4ColorErase", "ID_25_GumoErase50000",
    "ID_26_Gumo7Chain150", "ID_27_GumoAllErase150", "ID_28_GumoErase100000", "ID_29_KlotMinoErase1000",
    "ID_30_KlotMinoErase10000", "ID_31_KlotKLOTANx50", "ID_32_KlotKLOTANx100", "ID_33_KlotB2Bx25",
    "ID_34_KlotB2Bx50", "ID_35_Klot5REN", "ID_36_Klot8REN", "ID_37_KlotPERFECT1", "ID_38_KlotPERFECT3",
    "ID_39_KlotMinoErase50000", "ID_40_KlotKLOTANx200", "ID_41_KlotB2Bx100", "ID_42_KlotMinoErase100000"};

// Game kind -> statistic of the first set; -1 counts nothing.
constexpr int32_t kFirstSet[15] = {21, 15, 17, 20, 18, 16, -1, 19, 19, 19, 23, 22, 25, 24, 26};
constexpr int32_t kSecondSetOffset = 12;
constexpr int32_t kOnlineSetOffset = 28;
constexpr int32_t kOnlineMatch = 2;
constexpr int32_t kRaidBossKind = 6;
constexpr int32_t kRaidBossStat = 55;
constexpr int32_t kSpectatorStat = 56;
constexpr int32_t kFirstLeagueStat = 39;
constexpr int32_t kLeagueRules = 4;
}  // namespace

const char* GetStatName(uint32_t index) { return index < kStatCount ? kStatNames[index] : nullptr; }
const char* GetAchievementName(uint32_t index) {
    return index < kAchievementCount ? kAchievementNames[index] : nullptr;
}

namespace {
int32_t CountedOrNone(int32_t index) {
    return index >= static_cast<int32_t>(kFirstCountedStat) && index <= static_cast<int32_t>(kLastCountedStat)
               ? index
               : -1;
}
}  // namespace

int32_t GamePlayedStatIndex(const GamePlayedContext& c) {
    const int32_t base = c.gameKind >= 0 && c.gameKind < 15 ? kFirstSet[c.gameKind] : -1;
    if (c.playContext1 == kOnlineMatch) {
        if (c.spectator != 0) return kSpectatorStat;
        if (c.leagueRule == -1) {
            if (c.gameKind == kRaidBossKind) return kRaidBossStat;
            return base < 0 ? -1 : CountedOrNone(base + kOnlineSetOffset);
        }
        return c.leagueRule >= 0 && c.leagueRule < kLeagueRules ? kFirstLeagueStat + c.leagueRule : -1;
    }
    if (base < 0) return -1;
    const bool secondSet = c.playContext0 == 4 || ((c.playContext0 == 1 || c.playContext0 == 6) && c.playContext1 == 0);
    return CountedOrNone(secondSet ? base + kSecondSetOffset : base);
}

PlatformAchievements::PlatformAchievements(platform::online::OnlineClient* client)
    : client_(client), initialised_(client != nullptr) {
    if (!initialised_) return;
    for (uint32_t i = 0; i < kFirstFreeStat; ++i) {
        int32_t value = 0;
        if (client_->GetStat(kStatNames[i], &value)) cache_[i] = value;
    }
}

bool PlatformAchievements::GetStatValue(uint32_t index, int32_t* value) const {
    if (!initialised_ || index >= kStatCount || value == nullptr) return false;
    return client_->GetStat(kStatNames[index], value);
}

bool PlatformAchievements::SetStatValue(uint32_t index, int32_t value) {
    if (!initialised_ || index >= kStatCount) return false;
    if (index < kFirstFreeStat && cache_[index] >= value) return true;
    // A value the hub did not keep stays out of the cache, so that it is sent again.
    if (!client_->SetStat(kStatNames[index], value)) return false;
    cache_[index] = value;
    return true;
}

void PlatformAchievements::IncrementStat(uint32_t index) {
    if (index < kFirstCountedStat || index > kLastCountedStat) return;
    if (cache_[index] == std::numeric_limits<int32_t>::max()) return;
    const int32_t value = cache_[index] + 1;
    if (initialised_ && !client_->SetStat(kStatNames[index], value)) return;
    cache_[index] = value;
}

bool PlatformAchievements::UnlockAchievement(const char* name) {
    if (!initialised_ || name == nullptr || name[0] == '\0') return false;
    return client_->SetAchievement(name);
}

void PlatformAchievements::CountGamePlayedStat(const GamePlayedContext& context) {
    const int32_t index = GamePlayedStatIndex(context);
    if (index >= 0) IncrementStat(static_cast<uint32_t>(index));
}

}  // namespace Platform
