#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "src/game/mode/ability/item_card_lookup.h"
#include "src/game/param/item_card_param.h"

namespace {

using Ability::ItemCardStore;

// A content service that lists the cards it is given.
class FakeCardContent final : public Ability::ItemCardContent {
public:
    bool ready = true;
    std::vector<ItemCardData> cards;
    int rebuilds = 0;

    bool IsReady() const override { return ready; }
    std::span<const ItemCardData> AvailableCards() const override { return cards; }
    bool IsCardAvailable(uint8_t item) const override {
        for (const ItemCardData& card : cards) {
            if (card.index == item) return true;
        }
        return false;
    }
    bool GetIconId(uint8_t item, uint16_t* id) const override {
        if (item != 6) return false;
        *id = 583;
        return true;
    }
    bool GetIconName(uint8_t item, const char** name) const override {
        if (item != 6) return false;
        *name = "item_defense_16";
        return true;
    }
    void Rebuild() override { ++rebuilds; }
};

ItemCardData LookupCard(uint16_t id, uint8_t category, uint8_t level) {
    ItemCardData card;
    card.Clear();
    card.cardId = id;
    card.categoryType = category;
    card.level = level;
    return card;
}

ItemCardData ContentCard(uint8_t item, uint8_t category) {
    ItemCardData card = LookupCard(static_cast<uint16_t>(200 + item), category, 4);
    card.isValid = 1;
    card.index = item;
    return card;
}

class ItemCardLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (ItemCardData& card : owned) card.Clear();
        owned[3] = LookupCard(3, 2, 7);
        owned[3].bonusFlag = 1;
        content.cards = {ContentCard(6, 4), ContentCard(9, 1)};
        for (SavedSkillBattleTeam& team : teams) {
            team = {};
            for (uint16_t& id : team.cardIds) id = ItemCardData::kNoCard;
        }
        store.owned = owned;
        store.teams = teams;
        store.content = &content;
        store.writeSave = [this] { ++saves; };
    }

    static void SetIds(SavedSkillBattleTeam& team, std::array<uint16_t, 4> ids) {
        std::copy(ids.begin(), ids.end(), team.cardIds);
    }

    std::array<ItemCardData, 100> owned{};
    std::array<SavedSkillBattleTeam, 10> teams{};
    FakeCardContent content;
    ItemCardStore store;
    int saves = 0;
};

TEST_F(ItemCardLookupTest, IdsFindOwnedSlotsAndListedContentCardsOnly) {
    struct Case {
        int32_t id;
        bool found;
    };
    const Case cases[] = {{-1, false}, {3, true}, {0, true}, {99, true}, {100, false}, {199, false},
                          {206, true}, {209, true}, {207, false}, {263, false}, {264, false}};
    for (const Case& c : cases) EXPECT_EQ(Ability::FindItemCard(store, c.id) != nullptr, c.found) << c.id;
    EXPECT_EQ(Ability::FindItemCard(store, 206)->categoryType, 4);

    content.ready = false;
    EXPECT_EQ(Ability::FindItemCard(store, 206), nullptr) << "nothing from a service that is not ready";
    store.content = nullptr;
    EXPECT_EQ(Ability::FindItemCard(store, 209), nullptr);
    store.owned = {};
    EXPECT_EQ(Ability::FindItemCard(store, 3), nullptr) << "nothing without a save";
}

TEST_F(ItemCardLookupTest, FlagsAndFavouritesOfOwnedCards) {
    EXPECT_EQ(Ability::GetItemCardBonusFlag(store, 3), 1);
    EXPECT_EQ(Ability::GetItemCardFavourite(store, 3), 0);
    EXPECT_TRUE(Ability::SetItemCardFavourite(store, 3, 1));
    EXPECT_EQ(Ability::GetItemCardFavourite(store, 3), 1);
    EXPECT_EQ(saves, 1) << "the save is written after the change";
    EXPECT_FALSE(Ability::SetItemCardFavourite(store, 206, 1)) << "content cards are not the player's to mark";
    EXPECT_FALSE(Ability::SetItemCardFavourite(store, 100, 1));
    EXPECT_EQ(saves, 1);

    EXPECT_TRUE(Ability::HasAnyItemCard(store));
    owned[3].Clear();
    EXPECT_TRUE(Ability::HasAnyItemCard(store)) << "the content cards count";
    content.cards.clear();
    EXPECT_FALSE(Ability::HasAnyItemCard(store));
}

TEST_F(ItemCardLookupTest, IconNamesFromTheServiceTheParametersOrTheCategory) {
    auto param = std::make_unique<app::rfl::ItemCardParam>();
    param->baseParam.mp[7].iconTypeNo = 42;
    store.param = param.get();
    std::string name;
    EXPECT_TRUE(Ability::GetItemCardIconName(store, &name, owned[3]));
    EXPECT_EQ(name, "item_card_42");
    EXPECT_TRUE(Ability::GetItemCardIconName(store, &name, content.cards[0]));
    EXPECT_EQ(name, "item_card_583") << "a content card the service knows uses its icon";
    EXPECT_FALSE(Ability::GetItemCardIconName(store, &name, LookupCard(1, 0, 3)));
    EXPECT_EQ(name, "item_card_1");
    EXPECT_FALSE(Ability::GetItemCardIconName(store, &name, LookupCard(1, 2, 16)));

    EXPECT_TRUE(Ability::GetItemCardIconNameById(store, &name, 206));
    EXPECT_EQ(name, "item_defense_16");
    EXPECT_TRUE(Ability::GetItemCardIconNameById(store, &name, 209));
    EXPECT_EQ(name, "item_HP_04") << "a content card without a name of its own";
    EXPECT_TRUE(Ability::GetItemCardIconNameById(store, &name, 3));
    EXPECT_EQ(name, "item_MP_07");
    EXPECT_FALSE(Ability::GetItemCardIconNameById(store, &name, 5)) << "an empty slot";
    EXPECT_FALSE(Ability::GetItemCardIconNameById(store, &name, -1));
}

TEST_F(ItemCardLookupTest, ContentCardsAreCopiedAndTeamsLoseTheUnlistedOnes) {
    std::vector<ItemCardData> copied;
    uint32_t count = 0;
    EXPECT_TRUE(Ability::CopyContentCards(store, &copied, &count));
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1].cardId, 209);

    SetIds(teams[0], {3, 206, 207, 300});
    SetIds(teams[4], {209, 150, ItemCardData::kNoCard, 263});
    Ability::PruneMissingContentCards(store);
    EXPECT_EQ(teams[0].cardIds[0], 3) << "owned cards stay";
    EXPECT_EQ(teams[0].cardIds[1], 206);
    EXPECT_EQ(teams[0].cardIds[2], ItemCardData::kNoCard);
    EXPECT_EQ(teams[0].cardIds[3], ItemCardData::kNoCard) << "an id past the content range names nothing";
    EXPECT_EQ(teams[4].cardIds[0], 209);
    EXPECT_EQ(teams[4].cardIds[1], 150) << "ids below the content range are left alone";
    EXPECT_EQ(teams[4].cardIds[3], ItemCardData::kNoCard);

    content.ready = false;
    SetIds(teams[1], {207, 207, 207, 207});
    Ability::PruneMissingContentCards(store);
    EXPECT_EQ(teams[1].cardIds[0], 207) << "a service that is not ready prunes nothing";
    EXPECT_FALSE(Ability::CopyContentCards(store, &copied, &count));
    EXPECT_EQ(count, 0u);
    Ability::RebuildContentCards(store);
    EXPECT_EQ(content.rebuilds, 0);
    content.ready = true;
    Ability::RebuildContentCards(store);
    EXPECT_EQ(content.rebuilds, 1);
}

TEST(ItemCardEffectsTest, NonStatItemSkillsAddUpInTheirPlaces) {
    ItemCardData card = LookupCard(1, 3, 5);
    card.skills[0] = {2.0f, 7, {}};
    card.skills[1] = {1.5f, 12, {}};
    card.skills[2] = {4.0f, 25, {}};
    card.skills[3] = {9.0f, 3, {}};  // a plain stat increase: not an effect
    card.skills[4] = {0.5f, 7, {}};
    card.skills[5] = {3.0f, 18, {}};
    card.skills[6] = {6.0f, 22, {}};
    Ability::ItemCardEffects effects;
    Ability::CollectItemCardEffects(card, effects);
    using E = Ability::ItemCardEffects;
    EXPECT_FLOAT_EQ(effects.values[E::kRecByPut], 2.5f);
    EXPECT_FLOAT_EQ(effects.values[E::kLine2], 1.5f);
    EXPECT_FLOAT_EQ(effects.values[E::kAllClear], 4.0f);
    EXPECT_FLOAT_EQ(effects.values[E::kChain2Double], 3.0f);
    EXPECT_FLOAT_EQ(effects.values[E::kSkillRecUp], 6.0f);
    EXPECT_EQ(effects.mask, (1u << 7) | (1u << 12) | (1u << 25) | (1u << 18) | (1u << 22));

    Ability::ItemCardEffects none;
    card.level = 16;
    Ability::CollectItemCardEffects(card, none);
    card.level = 5;
    card.categoryType = 6;
    Ability::CollectItemCardEffects(card, none);
    EXPECT_EQ(none.mask, 0u) << "invalid cards add nothing";
}

}  // namespace
