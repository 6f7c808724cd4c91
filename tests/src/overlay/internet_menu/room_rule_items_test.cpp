#include "src/overlay/internet_menu/room_rule_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "src/game/klogumo/game_mode/active_rule_settings.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/big_bang_rules.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/gumo_small_mode.h"
#include "src/game/mode/party_rules.h"
#include "src/game/mode/swap_rules.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/ui/gamesetting/game_settings_catalogue.h"
#include "src/ui/outgame_context.h"

namespace {

using app::ui::RoomRuleItems;
using app::ui::RuleValueSlots;

// The item ids of a kind's working table, in order.
std::vector<int32_t> TableIds(const RoomRuleItems& items) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < items.GetRuleItemCount(); ++i) ids.push_back(items.GetRuleItemTable()[i].id);
    return ids;
}

// Slots whose values are given by item id; the rest of the slots stay 0.
RuleValueSlots SlotsFor(const RoomRuleItems& items, const std::map<int32_t, int32_t>& byId) {
    RuleValueSlots slots{};
    for (int32_t i = 0; i < items.GetRuleItemCount(); ++i) {
        const auto found = byId.find(items.GetRuleItemTable()[i].id);
        if (found != byId.end()) slots[i].value = found->second;
    }
    return slots;
}

TEST(RoomRuleItemsTest, RoomRulesAndSettingsKindsMapBothWays) {
    struct Case {
        int32_t kind;
        int32_t rule;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{6, 7}, Case{12, 13}, Case{13, 1}, Case{-1, 1}}) {
        EXPECT_EQ(app::ui::SettingsKindToRoomRule(c.kind), c.rule) << c.kind;
    }
    for (const Case c : {Case{0, 0}, Case{0, 1}, Case{1, 2}, Case{12, 13}, Case{0, 14}, Case{0, -3}}) {
        EXPECT_EQ(app::ui::RoomRuleToSettingsKind(c.rule), c.kind) << c.rule;
    }
}

TEST(RoomRuleItemsTest, EachKindTakesItsOwnItemList) {
    struct Case {
        int32_t kind;
        std::vector<int32_t> ids;
    };
    const std::vector<Case> cases = {
        {0, {2, 0, 4, 8, 1, 10, 11, 12, 3}},
        {1, {2, 0, 8}},
        {2, {2, 0, 4, 8, 13}},
        {3, {5, 16, 17}},
        {4, {14, 15, 5}},
        {5, {2, 0, 5, 8}},
        {6, {5, 24}},
        {7, {}},
        {8, {23, 5}},
        {9, {23, 5}},
        {10, {19}},
        {11, {}},
        {12, {}},
        {13, {2, 0, 4, 8, 1, 10, 11, 12, 3}},  // past the last kind: the first kind's list
    };
    RoomRuleItems items;
    for (const Case& c : cases) {
        items.InitRuleItems(c.kind, true);
        EXPECT_EQ(TableIds(items), c.ids) << c.kind;
        const int32_t expectedCount = c.kind <= app::ui::kLastRoomSettingsKind ? static_cast<int32_t>(c.ids.size()) : 0;
        EXPECT_EQ(app::ui::CountRuleItems(c.kind, app::ui::kRuleFilterShown), expectedCount) << c.kind;
        EXPECT_EQ(app::ui::CountRuleItems(c.kind, app::ui::kRuleFilterGroup0), expectedCount) << c.kind;
        EXPECT_EQ(app::ui::CountRuleItems(c.kind, app::ui::kRuleFilterGroup1), 0) << "no constant item is of group 1";
    }
}

TEST(RoomRuleItemsTest, FindRuleItemIndexCountsOnlyTheAskedGroup) {
    EXPECT_EQ(app::ui::FindRuleItemIndex(0, app::ui::kRuleFilterGroup0, 3), 3);
    EXPECT_EQ(app::ui::FindRuleItemIndex(0, app::ui::kRuleFilterGroup0, 9), -1);
    EXPECT_EQ(app::ui::FindRuleItemIndex(13, app::ui::kRuleFilterGroup0, 8), 8) << "kind 13 reads as kind 0";
    EXPECT_EQ(app::ui::FindRuleItemIndex(0, app::ui::kRuleFilterGroup1, 0), -1);
    EXPECT_EQ(app::ui::FindRuleItemIndex(0, app::ui::kRuleFilterShown, 0), -1) << "only the group filters";
    EXPECT_EQ(app::ui::FindRuleItemIndex(7, app::ui::kRuleFilterGroup0, 0), -1);
}

TEST(RoomRuleItemsTest, ListRuleItemsZeroFillsAndStopsAtTheGivenSize) {
    RoomRuleItems items;
    items.InitRuleItems(2, true);
    std::vector<int32_t> out(8, 77);
    EXPECT_EQ(items.ListRuleItems(app::ui::kRuleFilterShown, out.data(), 8), 5);
    EXPECT_EQ(out, (std::vector<int32_t>{0, 1, 2, 3, 4, 0, 0, 0}));
    std::vector<int32_t> small(3, 77);
    EXPECT_EQ(items.ListRuleItems(app::ui::kRuleFilterAll, small.data(), 2), 2);
    EXPECT_EQ(small, (std::vector<int32_t>{0, 1, 77})) << "nothing past the given size is written";
    EXPECT_EQ(items.ListRuleItems(app::ui::kRuleFilterGroup1, out.data(), 8), 0);
}

// Packing writes each item to its own byte of the record, and unpacking gives the values back
// in the kind's list order.
TEST(RoomRuleItemsTest, PackedValuesLieAtTheirBytesAndReadBackInListOrder) {
    struct Case {
        int32_t kind;
        std::map<int32_t, int32_t> byId;
        std::map<uint32_t, uint8_t> bytes;  // offset in the record -> byte
    };
    const std::vector<Case> cases = {
        {0,
         {{4, 1}, {3, 1}, {10, 7}, {12, 5}, {8, 1}, {0, 3}, {2, 9}, {1, 160}, {11, 430}},
         {{72, 1}, {73, 1}, {74, 7}, {75, 5}, {76, 1}, {77, 3}, {78, 9}, {80, 160}, {81, 0}, {82, 430 & 0xFF}, {83, 1}}},
        {1, {{2, 4}, {0, 2}, {8, 1}}, {{72, 4}, {73, 2}, {74, 1}}},
        {2, {{2, 5}, {0, 6}, {13, 2}, {4, 1}, {8, 0}}, {{72, 5}, {73, 6}, {74, 2}, {75, 1}, {76, 0}}},
        {3, {{16, 2}, {17, 1}, {5, 2}}, {{72, 2}, {73, 1}, {74, 2}}},
        {4, {{14, 0}, {15, 7}, {5, 1}}, {{72, 0}, {73, 7}, {74, 1}}},
        {5, {{2, 3}, {0, 4}, {5, 2}, {8, 1}}, {{72, 3}, {73, 4}, {74, 2}, {75, 1}}},
        {6, {{24, 3}, {5, 2}}, {{72, 3}, {73, 2}}},
        {8, {{23, 4}, {5, 1}}, {{72, 4}, {73, 0}, {74, 1}}},
        {9, {{23, 2}, {5, 2}}, {{72, 2}, {73, 0}, {74, 2}}},
        {10, {{19, 15}}, {{75, 15}}},
    };
    RoomRuleItems items;
    for (const Case& c : cases) {
        items.InitRuleItems(c.kind, true);
        OnlineRoomSettings room{};
        ASSERT_TRUE(items.PackRoomSettingValues(c.kind, SlotsFor(items, c.byId), &room)) << c.kind;
        const auto* raw = reinterpret_cast<const uint8_t*>(&room);
        EXPECT_EQ(raw[40], c.kind);
        for (const auto& [offset, byte] : c.bytes) EXPECT_EQ(raw[offset], byte) << "kind " << c.kind << " byte " << offset;

        int32_t values[9];
        const int32_t count = app::ui::GetRoomSettingValues(room, values, sizeof values);
        ASSERT_EQ(count, items.GetRuleItemCount()) << c.kind;
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(values[i], c.byId.at(items.GetRuleItemTable()[i].id)) << "kind " << c.kind << " line " << i;
        }
    }
}

TEST(RoomRuleItemsTest, AMarginWordPastItsUpperBoundReadsAsMinusThirtyTwo) {
    for (const int32_t stored : {300, 0xFFE0}) {
        OnlineRoomSettings room{};
        room.settingsKind = 0;
        room.ruleValues[80 - 72] = static_cast<uint8_t>(stored & 0xFF);
        room.ruleValues[81 - 72] = static_cast<uint8_t>(stored >> 8);
        int32_t values[9];
        ASSERT_EQ(app::ui::GetRoomSettingValues(room, values, sizeof values), 9);
        EXPECT_EQ(values[4], -32) << stored;
    }
}

TEST(RoomRuleItemsTest, GetRoomSettingValuesZeroFillsAndKeepsToTheGivenSize) {
    OnlineRoomSettings room{};
    room.settingsKind = 1;
    room.ruleValues[0] = 4;
    room.ruleValues[1] = 2;
    room.ruleValues[2] = 1;
    int32_t values[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(app::ui::GetRoomSettingValues(room, values, 2 * sizeof(int32_t)), 3);
    EXPECT_EQ(values[0], 4);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 9) << "a value past the given size is not written";
    for (const uint8_t kind : {uint8_t{7}, uint8_t{11}, uint8_t{12}, uint8_t{13}, uint8_t{200}}) {
        room.settingsKind = kind;
        int32_t none[2] = {9, 9};
        EXPECT_EQ(app::ui::GetRoomSettingValues(room, none, sizeof none), 0) << int{kind};
        EXPECT_EQ(none[0], 0) << "zero-filled";
    }
}

TEST(RoomRuleItemsTest, PackingAKindPastTheLastFailsButStoresTheKind) {
    RoomRuleItems items;
    items.InitRuleItems(13, true);
    OnlineRoomSettings room{};
    EXPECT_FALSE(items.PackRoomSettingValues(13, RuleValueSlots{}, &room));
    EXPECT_EQ(room.settingsKind, 13);
}

TEST(RoomRuleItemsTest, ValueByIdOfAnItemNotInTheTableIsZero) {
    RoomRuleItems items;
    items.InitRuleItems(3, true);
    RuleValueSlots slots{};
    slots[1].value = 2;
    EXPECT_EQ(items.GetRuleValueById(slots, 16), 2);
    EXPECT_EQ(items.GetRuleValueById(slots, 11), 0);
    EXPECT_EQ(RoomRuleItems::GetRuleSlotValue(slots, 11), -1);
}

TEST(RoomRuleItemsTest, StepRuleItemDefResetsTheSlotFromTheDefinition) {
    RoomRuleItems items;
    items.InitRuleItems(0, true);
    RuleValueSlots slots{};
    slots[6] = {0, 555, 0, 0};
    app::ui::RuleItemDef def{};
    ASSERT_TRUE(items.StepRuleItemDef(&slots, &def, 6, false));  // item 11: 10 to 990 by 10
    EXPECT_EQ(def.id, 11);
    EXPECT_EQ(slots[6].lower, 10);
    EXPECT_EQ(slots[6].value, 10);
    EXPECT_EQ(slots[6].upper, 990);
    EXPECT_EQ(slots[6].step, 10);
    ASSERT_TRUE(items.StepRuleItemDef(&slots, &def, 6, true));
    EXPECT_EQ(slots[6].value, 990) << "backwards starts at the upper bound";
    EXPECT_FALSE(items.StepRuleItemDef(&slots, &def, 9, false)) << "outside the table";
    EXPECT_FALSE(items.StepRuleItem(0, false)) << "no built-in definition has a next one";
}

TEST(RoomRuleItemsTest, SavedItemsComeBackThroughTheRoomMakingBlock) {
    app::ui::OutgameContext context;
    app::ui::OutgameContextScope scope(&context);
    RoomRuleItems items;
    items.InitRuleItems(5, true);
    app::ui::RoomMakingBlock block{};
    block.slots[2] = {1, 2, 2, 1};
    block.itemCount = static_cast<uint32_t>(items.GetRuleItems(block.values, block.ids));
    OnlineMenuState::SaveRoomMakingBlock(&block, 5);

    app::ui::RoomMakingBlock loaded{};
    ASSERT_EQ(OnlineMenuState::LoadRoomMakingBlock(&loaded), 5);
    RoomRuleItems restored;
    restored.InitRuleItems(0, true);
    restored.SetRuleItems(loaded.values, loaded.ids, static_cast<int32_t>(loaded.itemCount));
    EXPECT_EQ(TableIds(restored), (std::vector<int32_t>{2, 0, 5, 8}));
    EXPECT_EQ(loaded.slots[2].value, 2);
}

TEST(RoomRuleItemsTest, LineNamesFollowTheNumberOfLines) {
    struct Case {
        int32_t kind;
        int32_t panel;
        std::vector<std::string> names;  // empty: no layout
    };
    const std::vector<Case> cases = {
        {0, app::ui::kRulePanelInfo,
         {"pos_info_8lines0", "pos_info_8lines1", "pos_info_8lines2", "pos_info_8lines3", "pos_info_8lines4",
          "pos_info_8lines5", "pos_info_8lines6", "pos_info_8lines7", "pos_info_8lines8"}},
        {2, app::ui::kRulePanelInfo,
         {"pos_info_5lines0", "pos_info_5lines1", "pos_info_5lines2", "pos_info_5lines3", "pos_info_5lines4"}},
        {5, app::ui::kRulePanelInfo, {"pos_4lines0", "pos_4lines1", "pos_4lines2", "pos_4lines3"}},
        {10, app::ui::kRulePanelInfo, {"pos_1lines0"}},
        {7, app::ui::kRulePanelInfo, {}},
        {2, app::ui::kRulePanelMatch,
         {"pos_rule_5lines0", "pos_rule_5lines1", "pos_rule_5lines2", "pos_rule_5lines3", "pos_rule_5lines4"}},
        {3, app::ui::kRulePanelMatch, {"pos_rule_3lines0", "pos_rule_3lines1", "pos_rule_3lines2"}},
        {8, app::ui::kRulePanelMatch, {"pos_rule_2lines0", "pos_rule_2lines1"}},
        {7, app::ui::kRulePanelMatch, {"sysf_0line"}},
        {2, app::ui::kRulePanelGame, {"sysf_0line"}},
        {0, app::ui::kRulePanelMatch, {}},
        {2, 4, {}},
    };
    for (const Case& c : cases) {
        const char* const* names = app::ui::GetRuleLineLayoutNames(c.kind, c.panel);
        if (c.names.empty()) {
            EXPECT_EQ(names, nullptr) << c.kind << "/" << c.panel;
            continue;
        }
        ASSERT_NE(names, nullptr) << c.kind << "/" << c.panel;
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(names[i], c.names[i]) << c.kind << "/" << c.panel;
    }
}

TEST(RoomRuleItemsTest, InformationPanelAnimationFollowsTheLineCount) {
    struct Case {
        int32_t kind;
        const char* name;
    };
    for (const Case c : {Case{0, "in_8lines"}, Case{1, "in_3lines"}, Case{2, "in_5lines"}, Case{5, "in_4lines"},
                         Case{6, "in_2lines"}, Case{10, "in_1lines"}, Case{7, "in_0lines"}, Case{13, "in_0lines"}}) {
        EXPECT_STREQ(app::ui::GetRuleInfoInAnimName(c.kind), c.name) << c.kind;
    }
    EXPECT_STREQ(app::ui::GetArcadeModeKey(6), "arcade_mode13");
    EXPECT_STREQ(app::ui::GetArcadeModeKey(13), "");
}

TEST(RoomRuleItemsTest, ValuesShowAsNumbersByTheirDisplayGroup) {
    struct Case {
        int32_t id;
        int32_t value;
        bool numeric;
    };
    const Case cases[] = {
        {0, 1, true},     // group 0: always
        {11, 990, true},  //
        {2, 1, false},    // group 1: only above the lower bound
        {2, 2, true},     //
        {23, 4, true},    // group 8: unless 5
        {23, 5, false},   //
        {3, 1, false},    // a two-state group reads through its key
        {25, 1, false},   // no such item
    };
    for (const Case c : cases) EXPECT_EQ(app::ui::IsRuleValueNumeric(c.id, c.value), c.numeric) << c.id << "=" << c.value;

    app::ui::RegisterRoomRuleItemLookup();
    EXPECT_TRUE(app::ui::PreGameSetting::IsRuleItemValueNumeric(2, 2)) << "the settings catalogue reads the same definitions";
    EXPECT_FALSE(app::ui::PreGameSetting::IsRuleItemValueNumeric(2, 1));
    app::ui::PreGameSetting::SetRoomRuleItemLookup(nullptr);
}

// The joined room's values reach the rule settings of the mode its kind plays.
class ApplyGameSettingEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
        Gumo::GameMode::Swap::ResetRuleSettings();
        Gumo::GameMode::Party::ResetRuleSettings();
        Gumo::GameMode::BigBang::ResetRuleSettings();
        Gumo::GameMode::AbilityMode::ResetRuleSettings();
        Gumo::GameMode::AbilityMode::ResetBossSettings();
        Gumo::GameMode::NormalMode::ResetRuleSettings();
        Gumo::GameMode::SmallMode::ResetRuleSettings();
        KloGumo::ResetActiveRuleSettings();
    }

    void Join(int32_t kind, const std::map<int32_t, int32_t>& byId) {
        RoomRuleItems items;
        items.InitRuleItems(kind, true);
        OnlineRoomSettings room{};
        (void)items.PackRoomSettingValues(kind, SlotsFor(items, byId), &room);
        (void)OnlineMenuState::SetCurrentRoomSettings(room);
        app::ui::ApplyGameSettingEdits();
    }

    app::ui::OutgameContext context_;
    app::ui::OutgameContextScope scope_{&context_};
};

TEST_F(ApplyGameSettingEditsTest, VersusKlotanRoomSetsItsFieldsAndItsDropOptions) {
    struct Case {
        int32_t dropItem;
        int8_t mixedDrop;
        uint8_t hardDrop;
        uint8_t quickDrop;
    };
    for (const Case c : {Case{0, -2, 1, 0}, Case{1, 1, 1, 1}, Case{2, 0, 0, 0}}) {
        Join(0, {{2, 3}, {0, 2}, {12, 5}, {10, 4}, {11, 250}, {1, -32}, {8, 0}, {4, c.dropItem}, {3, 1}});
        const Gumo::GameMode::Gumo2KlotanRuleSettings& r = *Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings();
        EXPECT_EQ(r.pointsToWin, 3);
        EXPECT_EQ(r.setsToWin, 2);
        EXPECT_EQ(r.eraseCount, 5);
        EXPECT_EQ(r.chainThreshold, 4);
        EXPECT_EQ(r.targetPoints, 250);
        EXPECT_EQ(r.marginTime, 0xFFE0) << "-32 as the stored word";
        EXPECT_EQ(r.holdAllowed, 0);
        EXPECT_EQ(r.mixedDropOption, c.mixedDrop) << c.dropItem;
        EXPECT_EQ(r.klotanHardDrop, c.hardDrop) << c.dropItem;
        EXPECT_EQ(r.gumoQuickDrop, c.quickDrop) << c.dropItem;
        EXPECT_EQ(r.reserved34 & 0xFF, 1);
    }
}

TEST_F(ApplyGameSettingEditsTest, EachKindWritesItsOwnMode) {
    Join(1, {{2, 4}, {0, 3}, {8, 1}});
    EXPECT_EQ(KloGumo::GetActiveRuleSettings()->setsToWin, 4);
    EXPECT_EQ(KloGumo::GetActiveRuleSettings()->winsPerSet, 3);
    EXPECT_EQ(KloGumo::GetActiveRuleSettings()->nextDisplayFlag, 1);

    Join(2, {{2, 5}, {0, 4}, {13, 2}, {4, 0}, {8, 0}});
    const Gumo::SwapRuleSettings& swap = *Gumo::GameMode::Swap::GetRuleSettings();
    EXPECT_EQ(swap.pointsToWin, 5);
    EXPECT_EQ(swap.setsToWin, 4);
    EXPECT_EQ(swap.swapTimeIndex, 2);
    EXPECT_EQ(swap.dropOption, -2);
    EXPECT_EQ(swap.klotanHold, 0);

    Join(3, {{16, 2}, {5, 2}, {17, 1}});
    const Gumo::PartyRuleSettings& party = *Gumo::GameMode::Party::GetRuleSettings();
    EXPECT_EQ(party.timeIndex, 2);
    EXPECT_EQ(party.dropOption, 0) << "remap B: 2 gives 0";
    EXPECT_EQ(party.itemCount, 1);

    Join(4, {{14, 2}, {15, 7}, {5, 1}});
    const Gumo::GameMode::BigBangRuleSettings& bang = *Gumo::GameMode::BigBang::GetRuleSettings();
    EXPECT_EQ(bang.timeLimitIndex, 2);
    EXPECT_EQ(bang.dropOption, 1);
    EXPECT_EQ(bang.startSeedIndex, 6) << "the room's length minus one";

    Join(5, {{2, 3}, {0, 2}, {5, 2}, {8, 1}});
    const Gumo::GameMode::AbilityRuleSettings& skill = *Gumo::GameMode::AbilityMode::GetRuleSettings();
    EXPECT_EQ(skill.pointsToWin, 3);
    EXPECT_EQ(skill.setsToWin, 2);
    EXPECT_EQ(skill.quickDrop, 0);
    EXPECT_EQ(skill.hold, 1);

    Join(6, {{24, 3}, {5, 1}});
    EXPECT_EQ(Gumo::GameMode::AbilityMode::GetBossSettings(), 0x0103);
}

TEST_F(ApplyGameSettingEditsTest, BlobRoomsTakeTheTimeLimitInSeconds) {
    Join(8, {{23, 4}, {5, 1}});
    EXPECT_EQ(Gumo::GameMode::SmallMode::GetRuleSettings()->timeLimit, 240);
    EXPECT_EQ(Gumo::GameMode::SmallMode::GetRuleSettings()->quickDrop, 1);
    Join(9, {{23, 0}, {5, 2}});
    EXPECT_EQ(Gumo::GameMode::NormalMode::GetRuleSettings()->timeLimit, 60);
    EXPECT_EQ(Gumo::GameMode::NormalMode::GetRuleSettings()->quickDrop, 0);
    EXPECT_EQ(Gumo::GameMode::SmallMode::GetRuleSettings()->timeLimit, 240) << "the other mode keeps its own";
}

TEST_F(ApplyGameSettingEditsTest, MarathonRoomSetsTheStartLevelAndRoomsWithoutItemsChangeNothing) {
    Join(10, {{19, 12}});
    EXPECT_EQ(Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings()->marathonStartLevel, 12);
    EXPECT_EQ(Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings()->marathonEndless, 0);

    const Gumo::GameMode::BlobRuleSettings normal = *Gumo::GameMode::NormalMode::GetRuleSettings();
    const Gumo::GameMode::Gumo2KlotanRuleSettings versus = *Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings();
    for (const int32_t kind : {7, 11, 12}) {
        Join(kind, {});
        EXPECT_EQ(std::memcmp(&normal, Gumo::GameMode::NormalMode::GetRuleSettings(), sizeof normal), 0) << kind;
        EXPECT_EQ(std::memcmp(&versus, Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings(), sizeof versus), 0) << kind;
    }
}

}  // namespace
