#include "src/game/mode/ability/item_card.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>

namespace Ability {

namespace {

bool IsInAnyTeam(std::span<const TeamCardIds> teams, uint16_t id) {
    return std::any_of(teams.begin(), teams.end(), [id](const TeamCardIds& team) {
        return std::find(team.begin(), team.end(), id) != team.end();
    });
}

std::optional<size_t> FindFreeSlot(std::span<const OwnedItemCard, kOwnedItemCardCount> owned, size_t from) {
    for (size_t slot = from; slot < owned.size(); ++slot)
        if (owned[slot].id == OwnedItemCard::kNoId || !owned[slot].record.IsValidCard()) return slot;
    return std::nullopt;
}

// The oldest card that may go: neither a favourite nor in a team.
std::optional<size_t> FindReplaceableSlot(std::span<const OwnedItemCard, kOwnedItemCardCount> owned,
                                          std::span<const TeamCardIds> teams) {
    std::array<size_t, kOwnedItemCardCount> newestFirst{};
    for (size_t i = 0; i < newestFirst.size(); ++i) newestFirst[i] = i;
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [&owned](size_t a, size_t b) { return owned[a].acquiredTime > owned[b].acquiredTime; });
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
        const OwnedItemCard& card = owned[*it];
        if (card.favourite == 0 && !IsInAnyTeam(teams, card.id)) return *it;
    }
    return std::nullopt;
}

}  // namespace

OwnedItemCard ToOwnedItemCard(const ItemCardData& card) {
    static_assert(std::is_trivially_copyable_v<OwnedItemCard>);
    OwnedItemCard owned;
    std::memcpy(static_cast<void*>(&owned), &card, sizeof(owned));
    return owned;
}

ItemCardData ToItemCardData(const OwnedItemCard& card) {
    ItemCardData data;
    std::memcpy(&data, &card, sizeof(data));
    return data;
}

StoreResult StoreWonItemCards(std::span<OwnedItemCard, kOwnedItemCardCount> owned,
                              std::span<const TeamCardIds> teams, std::span<const ItemCardRecord> won,
                              uint64_t now) {
    size_t cursor = 0;
    bool wasFull = false;
    bool replaced = false;
    for (const ItemCardRecord& card : won) {
        if (card.category == 0) continue;
        std::optional<size_t> slot = FindFreeSlot(owned, cursor);
        if (slot) {
            cursor = *slot;
        } else {
            wasFull = true;
            slot = FindReplaceableSlot(owned, teams);
            if (!slot) continue;
            replaced = true;
        }
        OwnedItemCard& target = owned[*slot];
        target = OwnedItemCard{};
        target.record = card;
        target.acquiredTime = now;
        target.id = static_cast<uint16_t>(*slot);
    }
    if (!wasFull) return kStoreFitted;
    return replaced ? kStoreReplacedOld : kStoreDropped;
}

}  // namespace Ability
