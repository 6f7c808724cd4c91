#include "src/game/mode/ability/team_data_build.h"

#include <algorithm>
#include <iterator>

#include "src/game/param/ability_param.h"
#include "src/game/param/game_config.h"
#include "src/game/state/game_state.h"

namespace Ability {

namespace {

constexpr int32_t kTeamBuildCharacterIds = 40;
constexpr uint8_t kTeamBuildVoiceFlag = 0x01;
constexpr uint32_t kTeamBuildSpecialSlots = 3;

// Levels from which each special slot opens and reaches strength 1 and 2.
struct TeamBuildSlotThresholds {
    int32_t open;
    int32_t second;
    int32_t third;
};
constexpr std::array<TeamBuildSlotThresholds, kTeamBuildSpecialSlots> kTeamBuildSlotLevels{{
    {0, 5, 10},
    {20, 25, 30},
    {40, 45, 50},
}};
constexpr int32_t kTeamBuildAutoSecondLevel = 15;
constexpr int32_t kTeamBuildAutoThirdLevel = 35;

const app::rfl::SkillTypeData kTeamBuildDefaultSkillType{};
const app::rfl::CharaPersonalStatusParam kTeamBuildDefaultStatus{};

TeamStats TeamBuildStatsAtLevel(const app::rfl::CharaPersonalStatusParam& param, int32_t level) {
    CharaPersonalStatusParam range;
    const app::rfl::StatusMaxMinParam* fields[kStatCount] = {&param.hp, &param.mp, &param.atk, &param.def, &param.rec};
    for (size_t i = 0; i < kStatCount; ++i) range.stats[i] = {fields[i]->minValue, fields[i]->maxValue};
    return GetCharacterStatsAtLevel(range, level);
}

void TeamBuildAddStats(TeamStats& sum, const TeamStats& add) {
    for (size_t i = 0; i < kStatCount; ++i) sum[i] += add[i];
}

// The stats of the characters at their level bytes (255: no character, adds nothing).
TeamStats TeamBuildMemberStats(const std::array<uint8_t, kTeamMemberCount>& characters,
                               const std::array<uint8_t, kTeamMemberCount>& levels, const TeamSources& sources) {
    TeamStats sum{};
    for (size_t k = 0; k < kTeamMemberCount; ++k) {
        if (characters[k] == kNoCharacter) continue;
        TeamBuildAddStats(sum, TeamBuildStatsAtLevel(GetCharaStatus(sources.param, characters[k]), levels[k]));
    }
    return sum;
}

const ItemCardData* TeamBuildFindOwnedCard(const TeamSources& sources, uint16_t id) {
    if (id >= sources.ownedCards.size()) return nullptr;
    const ItemCardData& card = sources.ownedCards[id];
    return card.cardId == id ? &card : nullptr;
}

// The owned cards a saved team's ids name; the others are cleared records.
std::array<ItemCardData, kTeamCardCount> TeamBuildSavedCards(const SavedSkillBattleTeam& saved,
                                                             const TeamSources& sources) {
    std::array<ItemCardData, kTeamCardCount> cards;
    for (size_t k = 0; k < kTeamCardCount; ++k) {
        cards[k].Clear();
        if (const ItemCardData* owned = TeamBuildFindOwnedCard(sources, saved.cardIds[k])) cards[k] = *owned;
    }
    return cards;
}

std::array<uint8_t, kTeamMemberCount> TeamBuildSavedMembers(const SavedSkillBattleTeam& saved) {
    return {saved.members[0].characterId, saved.members[1].characterId, saved.members[2].characterId};
}

std::array<uint8_t, kTeamMemberCount> TeamBuildLevelBytes(const std::array<uint8_t, kTeamMemberCount>& characters,
                                                          const TeamSources& sources) {
    std::array<uint8_t, kTeamMemberCount> levels{};
    for (size_t k = 0; k < kTeamMemberCount; ++k) levels[k] = GetCharacterLevelByte(sources, characters[k]);
    return levels;
}

TeamStats TeamBuildStats(const std::array<uint8_t, kTeamMemberCount>& characters,
                         const std::array<uint8_t, kTeamMemberCount>& levels, std::span<const ItemCardData> cards,
                         const TeamSources& sources) {
    TeamStats stats = TeamBuildMemberStats(characters, levels, sources);
    SumItemCards(&stats, cards);
    ApplyAutoSkills(stats, characters, sources);
    return stats;
}

int32_t TeamBuildStrength(const std::array<uint8_t, kTeamMemberCount>& levels, std::span<const ItemCardData> cards) {
    std::array<OwnedItemCard, kTeamCardCount> owned{};
    const size_t count = std::min(cards.size(), owned.size());
    for (size_t k = 0; k < count; ++k) owned[k] = ToOwnedItemCard(cards[k]);
    return ComputeTeamStrength(levels, std::span(owned.data(), count));
}

}  // namespace

TeamSources CurrentTeamSources() {
    TeamSources sources;
    if (const app::game::GameConfig* config = app::game::GameConfig::GetInstance()) sources.param = config->GetAbilityParam();
    if (const SaveMainBlock* save = GetPrimarySaveMain()) {
        sources.progress = save->characterProgress;
        sources.ownedCards = save->itemCards;
    }
    return sources;
}

const app::rfl::SkillTypeData& GetCharaSkillType(const app::rfl::AbilityParam* param, int32_t characterId) {
    if (!param) return kTeamBuildDefaultSkillType;
    const app::rfl::SkillTypeData* entries = &param->charaAbility.unknown;
    const bool known = characterId >= 0 && characterId < kTeamBuildCharacterIds;
    return entries[known ? characterId + 1 : 0];
}
static_assert(sizeof(app::rfl::CharaAbilityParam) == sizeof(app::rfl::SkillTypeData) * (kTeamBuildCharacterIds + 1));

bool IsSkillUsableWithStyle(const app::rfl::AbilityParam* param, int32_t skillType, uint8_t style) {
    if (param == nullptr || skillType < 0 || skillType >= static_cast<int32_t>(std::size(param->skillParamOne))) return true;
    switch (param->skillParamOne[skillType].usableStyles) {
        case app::rfl::SkillUsableStyle::GUMO: return style != app::rfl::SkillUsableStyle::KLOTAN;
        case app::rfl::SkillUsableStyle::KLOTAN: return style != app::rfl::SkillUsableStyle::GUMO;
        default: return true;
    }
}

const app::rfl::CharaPersonalStatusParam& GetCharaStatus(const app::rfl::AbilityParam* param, int32_t characterId) {
    if (!param) return kTeamBuildDefaultStatus;
    const app::rfl::CharaPersonalStatusParam* entries = &param->charaStatus.unknown;
    const bool known = characterId >= 0 && characterId < kTeamBuildCharacterIds;
    return entries[known ? characterId + 1 : 0];
}
static_assert(sizeof(app::rfl::CharaCommonStatusParam) ==
              sizeof(app::rfl::CharaPersonalStatusParam) * (kTeamBuildCharacterIds + 1));

uint8_t GetCharacterLevelByte(const TeamSources& sources, uint8_t characterId) {
    if (characterId >= sources.progress.size() || characterId >= kProgressCharacters) return 0;
    return sources.progress[characterId].level;
}

int32_t GetCharacterLevel(const TeamSources& sources, uint8_t characterId) {
    if (characterId >= kProgressCharacters) return 1;
    return static_cast<int32_t>(GetCharacterLevelByte(sources, characterId)) + 1;
}

int32_t SpecialSkillLevelAt(uint32_t slot, int32_t characterLevel) {
    const TeamBuildSlotThresholds& t = kTeamBuildSlotLevels[std::min(slot, kTeamBuildSpecialSlots - 1)];
    if (characterLevel >= t.third) return 2;
    if (characterLevel >= t.second) return 1;
    return characterLevel >= t.open ? 0 : -1;
}

uint8_t AutoSkillLevelAt(int32_t characterLevel) {
    if (characterLevel >= kTeamBuildAutoThirdLevel) return 2;
    return characterLevel >= kTeamBuildAutoSecondLevel ? 1 : 0;
}

int32_t GetSpecialSkillLevel(const TeamSources& sources, uint8_t characterId, uint32_t slot) {
    return SpecialSkillLevelAt(slot, GetCharacterLevel(sources, characterId));
}

uint8_t GetAutoSkillLevel(const TeamSources& sources, uint8_t characterId) {
    return AutoSkillLevelAt(GetCharacterLevel(sources, characterId));
}

CharaSkillInfo MakeCharaSkillInfo(const TeamSources& sources, uint8_t characterId, uint8_t specialSkill,
                                  int32_t autoSkillType) {
    const app::rfl::SkillTypeData& type = GetCharaSkillType(sources.param, characterId);
    CharaSkillInfo info;
    info.characterId = characterId;
    info.specialSkillId = specialSkill;
    for (uint32_t slot = 0; slot < kTeamBuildSpecialSlots; ++slot) {
        if (static_cast<uint8_t>(type.spSkill.skill[slot]) == specialSkill) info.specialSlot = static_cast<uint8_t>(slot);
    }
    const int32_t level = GetCharacterLevel(sources, characterId);
    info.specialSkillLevel = SpecialSkillLevelAt(info.specialSlot, level);
    info.autoSkillType = autoSkillType;
    info.autoSkillLevel = AutoSkillLevelAt(level);
    return info;
}

CharaSkillInfo MakeCharaSkillInfoBySlot(const TeamSources& sources, uint8_t characterId, uint32_t slot) {
    const app::rfl::SkillTypeData& type = GetCharaSkillType(sources.param, characterId);
    const auto skill = static_cast<uint8_t>(type.spSkill.skill[std::min(slot, kTeamBuildSpecialSlots - 1)]);
    return MakeCharaSkillInfo(sources, characterId, skill, type.autoSkill.skill);
}

CharaSkillInfo MakeCharaSkillInfoByType(const TeamSources& sources, uint8_t characterId, uint8_t skill) {
    return MakeCharaSkillInfo(sources, characterId, skill, GetCharaSkillType(sources.param, characterId).autoSkill.skill);
}

void MakeSkillEntry(TeamData::MemberExtra* out, const TeamSources& sources, uint8_t characterId, uint8_t skill) {
    if (out == nullptr) return;
    const CharaSkillInfo info = MakeCharaSkillInfoByType(sources, characterId, skill);
    out->style = info.specialSkillId;
    out->valueA = static_cast<uint8_t>(info.specialSkillLevel);
    out->valueD = info.specialSlot;
}

void ApplyAutoSkills(TeamStats& stats, const std::array<uint8_t, kTeamMemberCount>& characters,
                     const TeamSources& sources) {
    std::array<AutoSkillEntry, kTeamMemberCount> entries{};
    for (size_t k = 0; k < kTeamMemberCount; ++k) {
        if (characters[k] == kNoCharacter) continue;
        const app::rfl::AutoSkillData& autoSkill = GetCharaSkillType(sources.param, characters[k]).autoSkill;
        entries[k].type = autoSkill.skill;
        entries[k].upValue = autoSkill.paramUpValue[GetAutoSkillLevel(sources, characters[k])];
    }
    ApplyAutoSkills(stats, entries);
}

void ApplyTeamAutoSkills(TeamStats& stats, const TeamData& team, const TeamSources& sources) {
    ApplyAutoSkills(stats, {team.heads[0].characterId, team.heads[1].characterId, team.heads[2].characterId}, sources);
}

bool SumItemCards(TeamStats* stats, std::span<const ItemCardData> cards) {
    std::array<OwnedItemCard, kTeamCardCount> owned{};
    const size_t count = std::min(cards.size(), owned.size());
    for (size_t k = 0; k < count; ++k) owned[k] = ToOwnedItemCard(cards[k]);
    return SumItemCards(stats, std::span<const OwnedItemCard>(owned.data(), count));
}

void BuildTeamData(TeamData& team, const SavedSkillBattleTeam& saved, const TeamSources& sources) {
    for (size_t k = 0; k < kTeamMemberCount; ++k) {
        const SavedSkillBattleTeam::Member& member = saved.members[k];
        team.heads[k].characterId = member.characterId;
        team.heads[k].level = GetCharacterLevelByte(sources, member.characterId);
        team.heads[k].flags = member.flags & kTeamBuildVoiceFlag;
        const CharaSkillInfo info = MakeCharaSkillInfoBySlot(sources, member.characterId, member.specialSlot);
        team.extras[k].style = info.specialSkillId;
        team.extras[k].valueA = static_cast<uint8_t>(info.specialSkillLevel);
        team.extras[k].valueD = info.specialSlot;
    }
    team.byte672 = saved.byte56;
    const std::array<ItemCardData, kTeamCardCount> cards = TeamBuildSavedCards(saved, sources);
    std::copy(cards.begin(), cards.end(), team.itemCards);
    TeamStats stats{};
    ComputeTeamStats(team, &stats, sources);
    for (size_t i = 0; i < kStatCount; ++i) team.values[i] = static_cast<uint16_t>(std::clamp(stats[i], 0, 0xFFFF));
}

bool ComputeTeamStats(const TeamData& team, TeamStats* out, const TeamSources& sources) {
    if (!out) return false;
    const std::array<uint8_t, kTeamMemberCount> characters{team.heads[0].characterId, team.heads[1].characterId,
                                                           team.heads[2].characterId};
    const std::array<uint8_t, kTeamMemberCount> levels{team.heads[0].level, team.heads[1].level, team.heads[2].level};
    *out = TeamBuildStats(characters, levels, team.itemCards, sources);
    return true;
}

bool ComputeTeamStatsWith(const SavedSkillBattleTeam& saved, TeamStats* out, std::span<const uint8_t> characters,
                          std::span<const ItemCardData> cards, const TeamSources& sources) {
    if (!out) return false;
    if (!characters.empty() && characters.size() != kTeamMemberCount) return false;
    if (!cards.empty() && cards.size() != kTeamCardCount) return false;
    std::array<uint8_t, kTeamMemberCount> members = TeamBuildSavedMembers(saved);
    if (!characters.empty()) std::copy(characters.begin(), characters.end(), members.begin());
    std::array<ItemCardData, kTeamCardCount> teamCards = TeamBuildSavedCards(saved, sources);
    if (!cards.empty()) std::copy(cards.begin(), cards.end(), teamCards.begin());
    *out = TeamBuildStats(members, TeamBuildLevelBytes(members, sources), teamCards, sources);
    return true;
}

bool GetTeamTotalStats(const TeamData& team, TeamStats* out) {
    if (!out) return false;
    for (size_t i = 0; i < kStatCount; ++i) (*out)[i] = team.values[i];
    return SumItemCards(out, team.itemCards);
}

int32_t GetTeamStrength(const TeamData& team) {
    return TeamBuildStrength({team.heads[0].level, team.heads[1].level, team.heads[2].level}, team.itemCards);
}

int32_t GetSavedTeamStrength(const SavedSkillBattleTeam& saved, const TeamSources& sources) {
    const std::array<ItemCardData, kTeamCardCount> cards = TeamBuildSavedCards(saved, sources);
    return TeamBuildStrength(TeamBuildLevelBytes(TeamBuildSavedMembers(saved), sources), cards);
}

bool HasTeamForBossDifficulty(int32_t difficulty, std::span<const SavedSkillBattleTeam> savedTeams,
                              const TeamSources& sources, bool debugUnlock) {
    std::array<int32_t, SaveMainBlock::kSavedTeamCount> strengths{};
    const size_t count = std::min(savedTeams.size(), strengths.size());
    for (size_t t = 0; t < count; ++t) strengths[t] = GetSavedTeamStrength(savedTeams[t], sources);
    return HasTeamForBossDifficulty(std::span<const int32_t>(strengths.data(), count), difficulty, debugUnlock);
}

}  // namespace Ability
