#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "src/game/mode/ability/item_card.h"

namespace app::rfl {
struct ItemCardParam;
struct AdventureAbilityBattleDropItem;
}  // namespace app::rfl

namespace Ability {

constexpr int32_t kNoCardId = -1;
constexpr int32_t kFirstContentCardId = 200;
constexpr int32_t kContentCardCount = 64;
constexpr uint8_t kMaxItemCardLevel = 15;

// The reward cards of one draw (category 0: no card) and what storing them did.
struct AbilityRewardCardSet {
    std::array<ItemCardRecord, 3> cards{};
    uint32_t storeResult = kStoreFitted;
};
static_assert(sizeof(AbilityRewardCardSet) == 388);

struct ItemBaseRange {
    int32_t min = 0;
    int32_t max = 0;
};
struct ItemSkillRange {
    float min = 0.0f;
    float max = 0.0f;
};

ItemBaseRange GetItemCardBaseRange(const app::rfl::ItemCardParam* param, uint8_t category, uint8_t level);
ItemSkillRange GetItemSkillRange(const app::rfl::ItemCardParam* param, uint8_t type, uint8_t level);

// A random card of a level (at most 15) from the match generator state; false, leaving the
// card as it was, without parameters.
bool GenerateItemCard(const app::rfl::ItemCardParam* param, uint32_t* randomState, ItemCardRecord& card,
                      uint8_t level);

// Draws count (at most 3) reward cards at the levels the drop record gives; without a drop
// record the set is left as it was.
void DrawItemCards(AbilityRewardCardSet& set, uint32_t count, int32_t levelBonus, uint32_t* randomState,
                   const app::rfl::ItemCardParam* param, const app::rfl::AdventureAbilityBattleDropItem* drop);

// HP, MP, ATK, DEF and REC one card adds.
std::array<uint32_t, 5> GetCardStats(const ItemCardRecord& card);

bool IsContentCardId(int32_t id);
int32_t GetContentCardId(int32_t index);
bool IsSpecialItemSkill(uint8_t type);
bool FindCardSkill(float* value, const ItemCardRecord& card, uint8_t type);
const char* GetCategoryName(uint8_t category);
bool FormatItemCardName(std::string* out, int32_t n);
// The image name of a card by its category and level; false for an invalid card.
bool GetItemCardIconNameByRecord(std::string* out, const ItemCardRecord& card);
const OwnedItemCard* GetOwnedItemCard(std::span<const OwnedItemCard, kOwnedItemCardCount> owned, int32_t id);
bool IsCardInAnyDeck(std::span<const TeamCardIds> teams, int32_t id);

}  // namespace Ability
