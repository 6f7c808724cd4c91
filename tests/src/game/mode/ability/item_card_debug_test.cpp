#include "src/game/mode/ability/item_card_debug.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "src/game/param/item_card_param.h"

namespace {

TEST(ItemCardDebugTest, ThePrintShowsTheCardAndALinePerSkillSlot) {
    Ability::ItemCardRecord card;
    card.level = 3;
    card.category = 2;
    card.baseValue = 40;
    card.bonusFlag = 1;
    card.skills[0] = {1.25f, 7, {}};
    card.skills[2] = {0.5f, 22, {}};
    const auto lines = Ability::ItemCardDebugLines(card);
    const std::array<std::string, Ability::kItemCardDebugLineCount> expected = {
        "Level : 3", "Category : MP", "Base : 40", "Max : True", "HP BY PUT : 1.250", "", "SKILL HEAL UP : 0.500",
        "",          "",              "",          ""};
    EXPECT_EQ(lines, expected);

    card.bonusFlag = 0;
    card.category = 9;
    EXPECT_EQ(Ability::ItemCardDebugLines(card)[1], "Category : Unknown");
    EXPECT_EQ(Ability::ItemCardDebugLines(card)[3], "Max : False");
    EXPECT_STREQ(Ability::GetItemSkillLabel(26), "???");

    uint32_t line = 5;
    Ability::DebugPrintSkill(nullptr, card, &line);
    EXPECT_EQ(line, 5u) << "nothing without the overlay";
}

class ItemCardMenuTest : public ::testing::Test {
protected:
    static constexpr uint8_t kAtk = 3;
    static constexpr uint8_t kLevel = 4;

    ItemCardMenuTest() {
        param->baseParam.atk[kLevel].baseParam = {20, 60};
        param->skillParam.hpUp[kLevel].baseParam = {1.0f, 9.0f};
        param->skillParam.recBySec[kLevel].baseParam = {0.5f, 2.0f};
        for (ItemCardData& card : owned) card.Clear();
        owned[7].skills[6] = {4.0f, 9, {}};  // a stale slot the edit replaces
        owned[7].reserved138[0] = 1;         // the favourite mark stays
        store.owned = owned;
        store.param = param.get();
        store.writeSave = [this] { ++writes; };
        menu.cardNumber = 7;
        menu.category = kAtk;
        menu.level = kLevel;
        menu.baseValue = 500;
        menu.skills = {{{0, 5.0f}, {1, 12.7f}, {8, 1.27f}, {26, 3.0f}, {8, 0.1f}}};
    }

    std::unique_ptr<app::rfl::ItemCardParam> param = std::make_unique<app::rfl::ItemCardParam>();
    std::array<ItemCardData, 100> owned{};
    Ability::ItemCardStore store;
    Ability::MenuSelect menu;
    int writes = 0;
};

TEST_F(ItemCardMenuTest, SaveWritesTheEditedCardWithinItsRangesAndWritesTheSave) {
    ASSERT_TRUE(menu.Save(store, 123456));
    const Ability::OwnedItemCard saved = Ability::ToOwnedItemCard(owned[7]);
    EXPECT_EQ(saved.id, 7);
    EXPECT_EQ(saved.acquiredTime, 123456u);
    EXPECT_EQ(saved.favourite, 1);
    EXPECT_EQ(saved.record.level, kLevel);
    EXPECT_EQ(saved.record.category, kAtk);
    EXPECT_EQ(saved.record.baseValue, 60) << "held at the top of the range";
    EXPECT_EQ(saved.record.bonusFlag, 0);
    // Empty and unknown types are skipped; the others fill the slots in order.
    EXPECT_EQ(saved.record.skills[0].type, 1);
    EXPECT_FLOAT_EQ(saved.record.skills[0].value, 9.0f) << "a stat increase is held and whole";
    EXPECT_EQ(saved.record.skills[1].type, 8);
    EXPECT_FLOAT_EQ(saved.record.skills[1].value, 1.2f) << "other skills keep one decimal";
    EXPECT_EQ(saved.record.skills[2].type, 8);
    EXPECT_FLOAT_EQ(saved.record.skills[2].value, 0.5f);
    for (size_t slot = 3; slot < 7; ++slot) EXPECT_EQ(saved.record.skills[slot].type, 0) << slot;
    EXPECT_EQ(writes, 1);

    menu.maxBase = true;
    menu.baseValue = 25;
    ASSERT_TRUE(menu.Save(store, 1));
    EXPECT_EQ(owned[7].baseValue, 60) << "the switch takes the maximum";
    EXPECT_EQ(owned[7].bonusFlag, 1);
    menu.maxBase = false;
    ASSERT_TRUE(menu.Save(store, 1));
    EXPECT_EQ(owned[7].baseValue, 25);
}

TEST_F(ItemCardMenuTest, ANumberOutsideTheInventoryWritesNothingAndBackCloses) {
    const std::array<ItemCardData, 100> before = owned;
    for (int32_t number : {100, -1, 999}) {
        menu.cardNumber = number;
        EXPECT_FALSE(menu.Save(store, 1)) << number;
    }
    EXPECT_EQ(std::memcmp(before.data(), owned.data(), sizeof(owned)), 0);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(menu.IsOpen());
    menu.Back();
    EXPECT_FALSE(menu.IsOpen());
}

}  // namespace
