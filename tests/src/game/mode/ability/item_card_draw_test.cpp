#include <gtest/gtest.h>

#include <memory>

#include "src/game/mode/ability/item_card_draw.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/item_card_param.h"

namespace {

using namespace Ability;

// Parameters whose base ranges are 10..10 and whose first lottery group holds three types.
std::unique_ptr<app::rfl::ItemCardParam> ItemCardDrawTestParam() {
    auto param = std::make_unique<app::rfl::ItemCardParam>();
    for (auto* rows : {param->baseParam.hp, param->baseParam.mp, param->baseParam.atk, param->baseParam.def,
                       param->baseParam.rec}) {
        for (int level = 0; level < 16; ++level) {
            rows[level].baseParam = {10, 10};
            rows[level].skillCountLv01 = 5;  // more than the group holds
        }
    }
    static app::rfl::ItemCardLotterySkillTypeParam types[3];
    types[0].skillType = 1;
    types[1].skillType = 6;
    types[2].skillType = 24;
    param->lotteryGroupParams[0].cardSkillTypeParam =
        qel::ut::Array<app::rfl::ItemCardLotterySkillTypeParam>(types, 3, 3, nullptr);
    param->skillParam.allParamUp[15].baseParam = {2.0f, 2.0f};
    return param;
}

TEST(ItemCardDrawTest, DrawnCardsFollowTheDropLevelsAndTheRanges) {
    const auto param = ItemCardDrawTestParam();
    app::rfl::AdventureAbilityBattleDropItem drop;
    drop.levelParam[0] = {0.0f, 3};
    drop.levelParam[1] = {0.0f, 7};
    drop.levelParam[2] = {0.0f, 15};
    AbilityRewardCardSet set;
    set.storeResult = kStoreDropped;
    uint32_t state = 77;
    DrawItemCards(set, 2, 1, &state, param.get(), &drop);
    EXPECT_EQ(set.storeResult, kStoreFitted);
    for (int i = 0; i < 2; ++i) {
        const ItemCardRecord& card = set.cards[static_cast<size_t>(i)];
        EXPECT_EQ(card.level, 15) << "the bonus never passes 15";
        EXPECT_GE(card.category, 1);
        EXPECT_LE(card.category, 5);
        EXPECT_EQ(card.baseValue, 10);
        EXPECT_EQ(card.bonusFlag, 1) << "a 10..10 range is always at its maximum";
        EXPECT_NE(card.skills[0].type, card.skills[1].type) << "a type occurs once per group";
        EXPECT_NE(card.skills[2].type, 0);
        EXPECT_EQ(card.skills[3].type, 0) << "the group ran out of types";
        float allUp = 0.0f;
        EXPECT_TRUE(FindCardSkill(&allUp, card, 6));
        EXPECT_FLOAT_EQ(allUp, 2.0f);
    }
    EXPECT_EQ(set.cards[2].category, 0) << "only two cards were drawn";

    uint32_t again = 77;
    AbilityRewardCardSet repeat;
    DrawItemCards(repeat, 2, 1, &again, param.get(), &drop);
    EXPECT_EQ(repeat.cards[0].category, set.cards[0].category);
    EXPECT_EQ(again, state);

    AbilityRewardCardSet untouched;
    untouched.storeResult = kStoreDropped;
    DrawItemCards(untouched, 3, 0, &state, param.get(), nullptr);
    EXPECT_EQ(untouched.storeResult, kStoreDropped) << "no drop record, no draw";
    ItemCardRecord none;
    EXPECT_FALSE(GenerateItemCard(nullptr, &state, none, 3));
}

TEST(ItemCardDrawTest, CardStatsAndLookups) {
    ItemCardRecord card;
    card.category = 3;
    card.baseValue = 40;
    card.skills[0] = {2.9f, 3, {}};
    card.skills[1] = {5.5f, 6, {}};
    card.skills[2] = {9.0f, 1, {}};
    card.skills[3] = {9.0f, 20, {}};
    EXPECT_EQ(GetCardStats(card), (std::array<uint32_t, 5>{9, 0, 47, 5, 5}));

    EXPECT_EQ(GetContentCardId(63), 263);
    EXPECT_EQ(GetContentCardId(64), kNoCardId);
    EXPECT_TRUE(IsContentCardId(200));
    EXPECT_FALSE(IsContentCardId(264));
    EXPECT_TRUE(IsSpecialItemSkill(6));
    EXPECT_FALSE(IsSpecialItemSkill(26));
    EXPECT_STREQ(GetCategoryName(4), "DEF");
    EXPECT_STREQ(GetCategoryName(9), "Unknown");

    std::string name;
    EXPECT_FALSE(FormatItemCardName(nullptr, 3));
    EXPECT_TRUE(FormatItemCardName(&name, 3));
    EXPECT_EQ(name, "item_card_3");
    card.level = 7;
    EXPECT_TRUE(GetItemCardIconNameByRecord(&name, card));
    EXPECT_EQ(name, "item_attack_07");
    card.level = 16;
    EXPECT_FALSE(GetItemCardIconNameByRecord(&name, card));

    const std::array<TeamCardIds, 2> teams{TeamCardIds{1, 2, 0xFFFF, 0xFFFF}, TeamCardIds{9, 0xFFFF, 0xFFFF, 0xFFFF}};
    EXPECT_TRUE(IsCardInAnyDeck(teams, 9));
    EXPECT_FALSE(IsCardInAnyDeck(teams, 3));
    EXPECT_FALSE(IsCardInAnyDeck(teams, kNoCardId));
    static std::array<OwnedItemCard, kOwnedItemCardCount> owned;
    EXPECT_EQ(GetOwnedItemCard(owned, 99), &owned[99]);
    EXPECT_EQ(GetOwnedItemCard(owned, 100), nullptr);
    EXPECT_EQ(GetOwnedItemCard(owned, -1), nullptr);
}

}  // namespace
