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
        menuOwner = std::make_unique<Ability::MenuSelect>(store, [] { return uint64_t{777}; });
        menu = menuOwner.get();
        menu->cardNumber = 7;
        menu->category = kAtk;
        menu->level = kLevel;
        menu->baseValue = 500;
        menu->skills = {{{0, 5.0f}, {1, 12.7f}, {8, 1.27f}, {26, 3.0f}, {8, 0.1f}}};
    }

    // The row of the menu whose label is `label`.
    size_t Row(const std::string& label) {
        const rk::game::dmenu::ContextMenu& rows = menu->GetMenu();
        for (size_t row = 0; row < rows.GetItemCount(); ++row) {
            if (rows.GetItem(row).label == label) return row;
        }
        ADD_FAILURE() << "no row " << label;
        return rows.GetItemCount();
    }

    std::unique_ptr<app::rfl::ItemCardParam> param = std::make_unique<app::rfl::ItemCardParam>();
    std::array<ItemCardData, 100> owned{};
    Ability::ItemCardStore store;
    int writes = 0;
    std::unique_ptr<Ability::MenuSelect> menuOwner;
    Ability::MenuSelect* menu = nullptr;
};

TEST_F(ItemCardMenuTest, SaveWritesTheEditedCardWithinItsRangesAndWritesTheSave) {
    ASSERT_TRUE(menu->Save(store, 123456));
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

    menu->maxBase = true;
    menu->baseValue = 25;
    ASSERT_TRUE(menu->Save(store, 1));
    EXPECT_EQ(owned[7].baseValue, 60) << "the switch takes the maximum";
    EXPECT_EQ(owned[7].bonusFlag, 1);
    menu->maxBase = false;
    ASSERT_TRUE(menu->Save(store, 1));
    EXPECT_EQ(owned[7].baseValue, 25);
}

TEST_F(ItemCardMenuTest, ANumberOutsideTheInventoryWritesNothing) {
    const std::array<ItemCardData, 100> before = owned;
    for (int32_t number : {100, -1, 999}) {
        menu->cardNumber = number;
        EXPECT_FALSE(menu->Save(store, 1)) << number;
    }
    EXPECT_EQ(std::memcmp(before.data(), owned.data(), sizeof(owned)), 0);
    EXPECT_EQ(writes, 0);
}

TEST_F(ItemCardMenuTest, TheMenuRowsEditTheCardWithinTheirRangesAndSaveAndBackDecide) {
    rk::game::dmenu::ContextMenu& rows = menu->GetMenu();
    EXPECT_EQ(rows.GetTitle(), "Item Card Menu.");
    EXPECT_EQ(rows.GetVisibleRows(), 25u);
    EXPECT_EQ(rows.GetItemCount(), 5u + 2u * 7u + 2u);
    EXPECT_EQ(rows.GetRowText(Row("Category")), "Category : 3 ATK");
    EXPECT_EQ(rows.GetRowText(Row("Skill3 Type")), "Skill3 Type : 8 HP BY SECOND");
    rows.Step(Row("Level"), 20);
    EXPECT_EQ(menu->level, 15) << "the level row stops at its top";
    rows.Step(Row("Level"), 20 - 15 - 16);
    EXPECT_EQ(menu->level, 4);
    rows.Step(Row("Card"), -10);
    EXPECT_EQ(menu->cardNumber, 0);
    rows.Step(Row("Card"), 7);

    menu->Open();
    EXPECT_TRUE(menu->IsOpen());
    rows.Decide(Row("Save"));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Ability::ToOwnedItemCard(owned[7]).acquiredTime, 777u) << "stamped by the menu's clock";
    EXPECT_EQ(owned[7].baseValue, 60);
    rows.Decide(Row("Back"));
    EXPECT_FALSE(menu->IsOpen());
}

}  // namespace
