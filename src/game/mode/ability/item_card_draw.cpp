#include "src/game/mode/ability/item_card_draw.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "src/game/mode/ability/boss_behavior.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/item_card_param.h"
#include "src/system/random.h"

namespace Ability {

namespace {

constexpr uint8_t kCategoryCount = 5;
constexpr uint8_t kItemCardLevelCount = 16;
constexpr uint8_t kLastItemSkillType = 25;
constexpr uint8_t kAllStatsSkill = 6;
constexpr size_t kCardSkillSlots = 7;
constexpr size_t kStatAtk = 2, kStatDef = 3, kStatRec = 4;

const app::rfl::ItemCardPersonalBaseParam* BaseRow(const app::rfl::ItemCardParam* param, uint8_t category, uint8_t level) {
    if (!param || category < 1 || category > kCategoryCount || level >= kItemCardLevelCount) return nullptr;
    const app::rfl::ItemCardBaseParam& base = param->baseParam;
    const app::rfl::ItemCardPersonalBaseParam* rows[kCategoryCount] = {base.hp, base.mp, base.atk, base.def, base.rec};
    return &rows[category - 1][level];
}

const app::rfl::ItemCardPersonalSkillBaseParam* SkillRow(const app::rfl::ItemCardParam* param, uint8_t type, uint8_t level) {
    if (!param || type < 1 || type > kLastItemSkillType || level >= kItemCardLevelCount) return nullptr;
    // The skill tables lie in type order, 16 levels each.
    const auto* first = param->skillParam.hpUp;
    return first + static_cast<size_t>(type - 1) * kItemCardLevelCount + level;
}
static_assert(sizeof(app::rfl::ItemCardSkillParam) ==
              sizeof(app::rfl::ItemCardPersonalSkillBaseParam) * kItemCardLevelCount * kLastItemSkillType);

uint32_t Draw(uint32_t* state, uint32_t n) { return static_cast<uint32_t>(MatchRandom(state, n)); }

}  // namespace

ItemBaseRange GetItemCardBaseRange(const app::rfl::ItemCardParam* param, uint8_t category, uint8_t level) {
    const app::rfl::ItemCardPersonalBaseParam* row = BaseRow(param, category, level);
    if (!row) return {};
    return {row->baseParam.minValue, row->baseParam.maxValue};
}

ItemSkillRange GetItemSkillRange(const app::rfl::ItemCardParam* param, uint8_t type, uint8_t level) {
    const app::rfl::ItemCardPersonalSkillBaseParam* row = SkillRow(param, type, level);
    if (!row) return {};
    return {row->baseParam.minValue, row->baseParam.maxValue};
}

bool GenerateItemCard(const app::rfl::ItemCardParam* param, uint32_t* randomState, ItemCardRecord& card,
                      uint8_t level) {
    level = std::min(level, kMaxItemCardLevel);
    const uint8_t category = static_cast<uint8_t>(Draw(randomState, kCategoryCount) + 1);
    const app::rfl::ItemCardPersonalBaseParam* row = BaseRow(param, category, level);
    if (!row) return false;
    card.level = level;
    card.category = category;
    const ItemBaseRange base = GetItemCardBaseRange(param, category, level);
    const int32_t span = std::max(base.max - base.min + 1, 1);
    const int32_t value = base.min + static_cast<int32_t>(Draw(randomState, static_cast<uint32_t>(span)));
    card.baseValue = static_cast<uint8_t>(value);
    card.bonusFlag = value == base.max ? 1 : 0;

    const uint8_t counts[3] = {row->skillCountLv01, row->skillCountLv02, row->skillCountLv03};
    size_t slot = 0;
    for (size_t group = 0; group < 3; ++group) {
        const auto& list = param->lotteryGroupParams[group].cardSkillTypeParam;
        std::vector<int8_t> types;
        for (uint64_t i = 0; i < list.Count(); ++i) types.push_back(list[i].skillType);
        for (uint8_t pick = 0; pick < counts[group] && slot < kCardSkillSlots && !types.empty(); ++pick) {
            const uint32_t index = Draw(randomState, static_cast<uint32_t>(types.size()));
            const auto type = static_cast<uint8_t>(types[index]);
            types.erase(types.begin() + index);
            const ItemSkillRange range = GetItemSkillRange(param, type, level);
            const float p = std::clamp(static_cast<float>(Draw(randomState, 101)) * 0.01f, 0.0f, 1.0f);
            card.skills[slot].type = type;
            card.skills[slot].value = range.min + (range.max - range.min) * p;
            ++slot;
        }
    }
    return true;
}

void DrawItemCards(AbilityRewardCardSet& set, uint32_t count, int32_t levelBonus, uint32_t* randomState,
                   const app::rfl::ItemCardParam* param, const app::rfl::AdventureAbilityBattleDropItem* drop) {
    if (!drop) return;
    set = AbilityRewardCardSet{};
    for (uint32_t i = 0; i < std::min<uint32_t>(count, set.cards.size()); ++i) {
        const int32_t level = app::ability::PickDropCardLevel(*drop, Draw(randomState, 100), levelBonus);
        GenerateItemCard(param, randomState, set.cards[i], static_cast<uint8_t>(std::clamp(level, 0, 15)));
    }
}

std::array<uint32_t, 5> GetCardStats(const ItemCardRecord& card) {
    std::array<uint32_t, 5> stats{};
    if (card.category < 1 || card.category > kCategoryCount) return stats;
    stats[card.category - 1u] = card.baseValue;
    for (const ItemCardSkillSlot& skill : card.skills) {
        const auto amount = static_cast<uint32_t>(std::max(skill.value, 0.0f));
        if (skill.type >= 1 && skill.type <= kCategoryCount) {
            stats[skill.type - 1u] += amount;
        } else if (skill.type == kAllStatsSkill) {
            stats[kStatAtk] += amount;
            stats[kStatDef] += amount;
            stats[kStatRec] += amount;
        }
    }
    return stats;
}

bool IsContentCardId(int32_t id) { return id >= kFirstContentCardId && id < kFirstContentCardId + kContentCardCount; }

int32_t GetContentCardId(int32_t index) {
    return index >= 0 && index < kContentCardCount ? kFirstContentCardId + index : kNoCardId;
}

bool IsSpecialItemSkill(uint8_t type) { return type >= 6 && type < 26; }

bool FindCardSkill(float* value, const ItemCardRecord& card, uint8_t type) {
    for (const ItemCardSkillSlot& skill : card.skills) {
        if (skill.type != type) continue;
        if (value) *value = skill.value;
        return true;
    }
    return false;
}

const char* GetCategoryName(uint8_t category) {
    static constexpr const char* kNames[] = {"NONE", "HP", "MP", "ATK", "DEF", "REC"};
    return category < std::size(kNames) ? kNames[category] : "Unknown";
}

bool FormatItemCardName(std::string* out, int32_t n) {
    if (!out) return false;
    *out = "item_card_" + std::to_string(n);
    return true;
}

bool GetItemCardIconNameByRecord(std::string* out, const ItemCardRecord& card) {
    static constexpr const char* kFileWords[] = {"HP", "MP", "attack", "defense", "recovery"};
    if (!out || !card.IsValidCard()) return false;
    char text[32];
    std::snprintf(text, sizeof(text), "item_%s_%02d", kFileWords[card.category - 1], card.level);
    *out = text;
    return true;
}

const OwnedItemCard* GetOwnedItemCard(std::span<const OwnedItemCard, kOwnedItemCardCount> owned, int32_t id) {
    return id >= 0 && id < static_cast<int32_t>(kOwnedItemCardCount) ? &owned[static_cast<size_t>(id)] : nullptr;
}

bool IsCardInAnyDeck(std::span<const TeamCardIds> teams, int32_t id) {
    if (id < 0) return false;
    for (const TeamCardIds& team : teams) {
        if (std::find(team.begin(), team.end(), static_cast<uint16_t>(id)) != team.end()) return true;
    }
    return false;
}

}  // namespace Ability
