#include <gtest/gtest.h>

#include <vector>

#include "src/game/mode/ability/item_card.h"

namespace {

using namespace Ability;

// A full inventory whose card in slot i was stored at time 1000 + i.
std::array<OwnedItemCard, kOwnedItemCardCount> FullItemCardInventory() {
    std::array<OwnedItemCard, kOwnedItemCardCount> owned{};
    for (size_t i = 0; i < owned.size(); ++i) {
        owned[i].record.category = 1;
        owned[i].record.level = 1;
        owned[i].id = static_cast<uint16_t>(i);
        owned[i].acquiredTime = 1000 + i;
    }
    return owned;
}

ItemCardRecord WonItemCard(uint8_t base) {
    ItemCardRecord card;
    card.category = 2;
    card.level = 3;
    card.baseValue = base;
    return card;
}

TEST(ItemCardStoreTest, FreeSlotsFillFirstThenTheOldestReplaceableCardsGo) {
    auto owned = FullItemCardInventory();
    owned[40].id = OwnedItemCard::kNoId;
    owned[70].record.level = 16;  // not a valid card: its slot is free
    owned[0].favourite = 1;
    const std::vector<TeamCardIds> teams = {{1, OwnedItemCard::kNoId, OwnedItemCard::kNoId, OwnedItemCard::kNoId}};
    const std::vector<ItemCardRecord> won = {WonItemCard(1), WonItemCard(2), WonItemCard(3), WonItemCard(4)};

    EXPECT_EQ(StoreWonItemCards(owned, teams, won, 5000), kStoreReplacedOld);
    EXPECT_EQ(owned[40].record.baseValue, 1);
    EXPECT_EQ(owned[40].id, 40);
    EXPECT_EQ(owned[40].acquiredTime, 5000u);
    EXPECT_EQ(owned[70].record.baseValue, 2);
    EXPECT_EQ(owned[0].record.category, 1) << "a favourite is kept";
    EXPECT_EQ(owned[1].record.category, 1) << "a card in a team is kept";
    EXPECT_EQ(owned[2].record.baseValue, 3) << "the oldest card that may go";
    EXPECT_EQ(owned[3].record.baseValue, 4);
    EXPECT_EQ(owned[3].favourite, 0);
}

TEST(ItemCardStoreTest, AFullInventoryOfKeptCardsDropsTheWonCard) {
    auto owned = FullItemCardInventory();
    for (OwnedItemCard& card : owned) card.favourite = 1;
    const auto before = owned;
    const std::vector<ItemCardRecord> won = {WonItemCard(9)};
    EXPECT_EQ(StoreWonItemCards(owned, {}, won, 5000), kStoreDropped);
    for (size_t i = 0; i < owned.size(); ++i) EXPECT_EQ(owned[i].acquiredTime, before[i].acquiredTime);

    auto roomy = FullItemCardInventory();
    roomy[5].id = OwnedItemCard::kNoId;
    const std::vector<ItemCardRecord> noCards = {ItemCardRecord{}, WonItemCard(7)};
    EXPECT_EQ(StoreWonItemCards(roomy, {}, noCards, 1), kStoreFitted) << "category 0 is no card";
    EXPECT_EQ(roomy[5].record.baseValue, 7);
}

}  // namespace
