#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "src/game/state/item_card_data.h"

namespace Ability {

struct ItemCardSkillSlot {
    float value = 0.0f;
    uint8_t type = 0;
    uint8_t reserved[11] = {};
};
static_assert(sizeof(ItemCardSkillSlot) == 16);

// An item card as a draw makes it and a reward set carries it (little-endian, as written).
struct ItemCardRecord {
    static constexpr uint8_t kLevelLimit = 16;

    std::array<ItemCardSkillSlot, 7> skills{};
    uint8_t level = 0;
    uint8_t category = 0;
    uint8_t baseValue = 0;
    uint8_t bonusFlag = 0;
    uint8_t contentFlag = 0;
    uint8_t contentItem = 0;
    uint8_t reserved[10] = {};

    bool IsValidCard() const { return category >= 1 && category <= 5 && level < kLevelLimit; }
};
static_assert(sizeof(ItemCardRecord) == 128);
static_assert(offsetof(ItemCardRecord, level) == 112);
static_assert(offsetof(ItemCardRecord, bonusFlag) == 115);
static_assert(offsetof(ItemCardRecord, contentItem) == 117);

// An owned card of the save data's inventory.
struct OwnedItemCard {
    static constexpr uint16_t kNoId = 0xFFFF;

    ItemCardRecord record{};
    uint64_t acquiredTime = 0;
    uint16_t id = kNoId;
    uint8_t favourite = 0;
    uint8_t reserved[21] = {};

    bool Counts() const { return id != kNoId && record.IsValidCard(); }
};
static_assert(sizeof(OwnedItemCard) == 160);
static_assert(offsetof(OwnedItemCard, acquiredTime) == 128);
static_assert(offsetof(OwnedItemCard, id) == 136);
static_assert(offsetof(OwnedItemCard, favourite) == 138);

// The save and the team records hold the same 160 bytes as `ItemCardData`; the skill battle
// reads them through these names. Byte 116 marks a content-service card and byte 117 is its
// number there, so a drawn card carries 0 in both.
static_assert(sizeof(ItemCardData) == sizeof(OwnedItemCard));
static_assert(offsetof(ItemCardData, level) == offsetof(OwnedItemCard, record) + offsetof(ItemCardRecord, level));
static_assert(offsetof(ItemCardData, categoryType) == offsetof(ItemCardRecord, category));
static_assert(offsetof(ItemCardData, baseValue) == offsetof(ItemCardRecord, baseValue));
static_assert(offsetof(ItemCardData, bonusFlag) == offsetof(ItemCardRecord, bonusFlag));
static_assert(offsetof(ItemCardData, isValid) == offsetof(ItemCardRecord, contentFlag));
static_assert(offsetof(ItemCardData, index) == offsetof(ItemCardRecord, contentItem));
static_assert(offsetof(ItemCardData, cardId) == offsetof(OwnedItemCard, id));
static_assert(std::is_trivially_copyable_v<ItemCardData> && std::is_trivially_copyable_v<OwnedItemCard>);

[[nodiscard]] OwnedItemCard ToOwnedItemCard(const ItemCardData& card);
[[nodiscard]] ItemCardData ToItemCardData(const OwnedItemCard& card);

constexpr size_t kOwnedItemCardCount = 100;
constexpr size_t kTeamCardCount = 4;
using TeamCardIds = std::array<uint16_t, kTeamCardCount>;

// What storing won cards did to a full inventory.
enum StoreResult : uint32_t { kStoreFitted = 0, kStoreReplacedOld = 1, kStoreDropped = 2 };

// Stores the won cards (those of category 0 are no card) into free slots; a full inventory
// reuses the oldest card that is neither a favourite nor in a team, and drops the won card
// when there is none. The caller writes the save block.
StoreResult StoreWonItemCards(std::span<OwnedItemCard, kOwnedItemCardCount> owned,
                              std::span<const TeamCardIds> teams, std::span<const ItemCardRecord> won,
                              uint64_t now);

}  // namespace Ability
