#include "src/ui/gamesetting/game_settings_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::ui::PreGameSetting {
namespace {

const SettingItemDef& SlotOf(uint32_t set, int32_t itemId) {
    for (const SettingItemDef& def : GetSettingSet(set)) {
        if (def.itemId == itemId) return def;
    }
    static const SettingItemDef kMissing;
    ADD_FAILURE() << "set " << set << " has no item " << itemId;
    return kMissing;
}

std::vector<int32_t> Walk(const SettingItemDef& def, uint16_t start, uint32_t steps, bool right) {
    std::vector<int32_t> seen{static_cast<int16_t>(start)};
    uint16_t value = start;
    for (uint32_t i = 0; i < steps; ++i) {
        value = right ? StepValueRight(def, value) : StepValueLeft(def, value);
        seen.push_back(static_cast<int16_t>(value));
    }
    return seen;
}

TEST(SettingValueStepTest, RangeFollowedByNoneWrapsThroughIt) {
    const SettingItemDef& item = SlotOf(0, 1);
    EXPECT_EQ(Walk(item, 0, 10, true), (std::vector<int32_t>{0, 32, 64, 96, 128, 160, 192, 224, 256, -1, 0}));
    EXPECT_EQ(Walk(item, 0, 2, false), (std::vector<int32_t>{0, -1, 256}));
}

TEST(SettingValueStepTest, RangeFollowedBySpecialWrapsThroughIt) {
    const SettingItemDef& item = SlotOf(2, 4);
    EXPECT_EQ(Walk(item, 0, 3, true), (std::vector<int32_t>{0, 1, -2, 0}));
    EXPECT_EQ(Walk(item, 0, 3, false), (std::vector<int32_t>{0, -2, 1, 0}));
}

TEST(SettingValueStepTest, PlainRangeWrapsAtItsEndsAndKeepsItsStep) {
    EXPECT_EQ(Walk(SlotOf(5, 15), 1, 3, true), (std::vector<int32_t>{1, 4, 7, 1}));
    EXPECT_EQ(Walk(SlotOf(5, 15), 1, 3, false), (std::vector<int32_t>{1, 7, 4, 1}));
    // Comparisons are signed: 990 + 10 passes the maximum, it does not overflow a byte.
    EXPECT_EQ(Walk(SlotOf(0, 11), 980, 2, true), (std::vector<int32_t>{980, 990, 10}));
}

TEST(SettingSetTableTest, PresetSetsCarryPresetsAndEmptySetsNothing) {
    EXPECT_EQ(SlotOf(9, 4).preset, kValueSpecial);
    EXPECT_EQ(SlotOf(9, 1).preset, kValueNone);
    EXPECT_EQ(SlotOf(9, 11).preset, 70);
    for (uint32_t set : {19u, 20u}) EXPECT_EQ(&GetSettingSet(set), &SettingSetTable[set]);
    for (uint32_t set : {19u, 20u, 21u, 1000u}) {
        for (const SettingItemDef& def : GetSettingSet(set)) EXPECT_EQ(def.itemId, kNoItem) << set;
    }
}

struct TimeCase {
    uint16_t seconds;
    uint16_t index;
};
class TimeLimitIndexTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeLimitIndexTest, MapsStoredSecondsToIndex) { EXPECT_EQ(GetTimeLimitIndex(GetParam().seconds), GetParam().index); }

INSTANTIATE_TEST_SUITE_P(Table, TimeLimitIndexTest,
                         ::testing::Values(TimeCase{65535, 65535}, TimeCase{60, 0}, TimeCase{90, 1}, TimeCase{120, 2},
                                           TimeCase{180, 3}, TimeCase{240, 4}, TimeCase{100, 0}, TimeCase{0, 0}));

TEST(TimeLimitTest, NoLimitSurvivesALoadAndStore) {
    EXPECT_EQ(GetGameSettingsTableValue(static_cast<int16_t>(GetTimeLimitIndex(65535))), 65535);
    for (int16_t index = 0; index < 5; ++index) {
        EXPECT_EQ(GetTimeLimitIndex(GetGameSettingsTableValue(index)), index);
    }
}

TEST(TimeLimitTest, IndexesOutsideTheTableReadZero) {
    EXPECT_EQ(GetGameSettingsTableValue(6), 0);
    EXPECT_EQ(GetGameSettingsTableValue(200), 0);
    EXPECT_EQ(GetGameSettingsTableValue(-2), 0);
}

TEST(TimeLimitTest, EndlessLimitOnlyForItsKindAndIndexes) {
    EXPECT_EQ(GetEndlessTimeLimit(8, 0), 60);
    EXPECT_EQ(GetEndlessTimeLimit(8, 4), 240);
    EXPECT_EQ(GetEndlessTimeLimit(8, 5), 5);
    EXPECT_EQ(GetEndlessTimeLimit(8, -1), -1);
    EXPECT_EQ(GetEndlessTimeLimit(3, 2), 2);
}

TEST(GameSettingsKeysTest, KeyTableLaysOutNamesLevelsNotesAndRandom) {
    EXPECT_STREQ(GetGameSettingsNameKey(0), "gamesettings_name01");
    EXPECT_STREQ(GetGameSettingsNameKey(4), GetGameSettingsNameKey(5));
    EXPECT_STREQ(GetGameSettingsNameKey(6), "");
    EXPECT_STREQ(GetGameSettingsNameKey(25), "gamesettings_handicap00");
    EXPECT_STREQ(GetGameSettingsNameKey(29), "gamesettings_handicap04");
    EXPECT_STREQ(GetGameSettingsNameKey(30 + 23), GetGameSettingsNameKey(30 + 16));
    EXPECT_STREQ(GetGameSettingsNameKey(30 + 24), "gamesettings_boss_level");
    EXPECT_STREQ(GetGameSettingsNameKey(55), "mydata_random");
}

TEST(GameSettingsKeysTest, RoomRuleIdsOutsideTheTablesReadTheEmptyKey) {
    for (int32_t index : {-1, 56, 1000, INT32_MIN}) EXPECT_STREQ(GetGameSettingsNameKey(index), "") << index;
    EXPECT_STREQ(GetGameSettingsValueKey(28), "");
    EXPECT_STREQ(GetGameSettingsValueKey(-3), "");
    EXPECT_EQ(GetItemNameKey(25), nullptr);
}

// The key table is the data the room and ranking screens index directly: every item's name
// and note sit at their fixed offsets, never a null pointer.
TEST(GameSettingsKeysTest, KeyTableHoldsEachItemsNameAndNoteAtTheirOffsets) {
    for (int32_t id = 0; id < kRuleItemCount; ++id) {
        const char* name = GetItemNameKey(id);
        const char* note = GetItemNoteKey(id);
        EXPECT_STREQ(GameSettingsKeyTable[id], name != nullptr ? name : "") << id;
        EXPECT_STREQ(GameSettingsKeyTable[kNoteKeyBase + id], note != nullptr ? note : "") << id;
    }
    for (const char* key : GameSettingsKeyTable) EXPECT_NE(key, nullptr);
    EXPECT_STREQ(GameSettingsValueKeyTable[16], "mydata_random");
}

TEST(TimeLimitTest, TableWordsAreNoneTheFiveLimitsAndAClosingZero) {
    constexpr std::array<uint16_t, kEndlessTimeLimitWords> kExpected = {65535, 60, 90, 120, 180, 240, 0};
    EXPECT_EQ(EndlessTimeLimitTable, kExpected);
    for (int16_t index = -1; index <= 5; ++index) {
        EXPECT_EQ(GetGameSettingsTableValue(index), EndlessTimeLimitTable[index + 1]) << index;
    }
}

struct SelectCase {
    int32_t kind;
    int32_t value;
    const char* key;
};
class SelectKeyTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectKeyTest, ValueKindAndValueGiveKey) {
    EXPECT_STREQ(GetGameSettingsSelectKey(GetParam().kind, GetParam().value), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectKeyTest,
    ::testing::Values(SelectCase{1, 7, "gamesettings_select00"}, SelectCase{8, 0, "gamesettings_select00"},
                      SelectCase{3, 1, "gamesettings_select04"}, SelectCase{3, 0, "gamesettings_select05"},
                      SelectCase{4, 2, "gamesettings_select05"}, SelectCase{4, 0, "gamesettings_select03"},
                      SelectCase{5, 0, "gamesettings_select06"}, SelectCase{5, 1, "gamesettings_select03"},
                      SelectCase{5, 2, "gamesettings_select07"}, SelectCase{6, 0, "gamesettings_select08"},
                      SelectCase{6, 2, "gamesettings_select10"}, SelectCase{7, 1, "gamesettings_select01"},
                      SelectCase{7, 0, "gamesettings_select02"}, SelectCase{9, 3, "gamesettings_boss_level03"},
                      SelectCase{9, 7, "gamesettings_boss_level00"}, SelectCase{0, 1, ""}, SelectCase{10, 1, ""}));

struct ShowCase {
    int32_t item;
    uint16_t value;
    const char* key;
    bool number;
    int32_t shown;
};
class ValueTextTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ValueTextTest, ShowsKeyOrNumber) {
    const ShowCase& c = GetParam();
    const ValueText text = GetValueText(c.item, c.value);
    EXPECT_STREQ(text.key, c.key);
    EXPECT_EQ(text.isNumber, c.number);
    if (c.number) {
        EXPECT_EQ(text.number, c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueTextTest,
    ::testing::Values(ShowCase{2, kValueSpecial, "gamesettings_select03", false, 0},
                      ShowCase{2, kValueNone, "gamesettings_select00", false, 0}, ShowCase{11, 70, "", true, 70},
                      ShowCase{9, 0, "gamesettings_select05", false, 0}, ShowCase{9, 1, "gamesettings_select04", false, 0},
                      ShowCase{13, 1, "gamesettings_select03", false, 0}, ShowCase{17, 2, "gamesettings_select10", false, 0},
                      ShowCase{22, 0, "gamesettings_select02", false, 0}, ShowCase{23, 2, "", true, 120},
                      ShowCase{23, kValueNone, "gamesettings_select00", false, 0}, ShowCase{24, 1, "", false, 0},
                      ShowCase{9, 5, "", false, 0}));

RoomRuleItemDef gLastDef;
int32_t gLookups = 0;
bool LookupDef(int32_t itemId, RoomRuleItemDef* out) {
    ++gLookups;
    gLastDef.id = static_cast<uint32_t>(itemId);
    *out = gLastDef;
    return true;
}

class RuleItemNumericTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLookups = 0;
        SetRoomRuleItemLookup(&LookupDef);
    }
    void TearDown() override { SetRoomRuleItemLookup(nullptr); }
    static bool Numeric(uint32_t kind, int32_t value) {
        gLastDef = RoomRuleItemDef{0, kind, 99, 1};
        return IsRuleItemValueNumeric(2, value);
    }
};

TEST_F(RuleItemNumericTest, ValueKindDecidesNumberOrKey) {
    EXPECT_TRUE(Numeric(0, 5));
    EXPECT_TRUE(Numeric(1, 2));
    EXPECT_FALSE(Numeric(1, 1));
    EXPECT_TRUE(Numeric(2, 98));
    EXPECT_FALSE(Numeric(2, 99));
    EXPECT_TRUE(Numeric(8, 4));
    EXPECT_FALSE(Numeric(8, 5));
    EXPECT_FALSE(Numeric(3, 1));
}

TEST_F(RuleItemNumericTest, RoomRuleIdsOutsideTheCatalogueAreNeverLookedUp) {
    gLastDef = RoomRuleItemDef{0, 0, 99, 1};
    for (int32_t id : {-1, 25, 4096, INT32_MAX}) EXPECT_FALSE(IsRuleItemValueNumeric(id, 3)) << id;
    EXPECT_EQ(gLookups, 0);
    SetRoomRuleItemLookup(nullptr);
    EXPECT_FALSE(IsRuleItemValueNumeric(0, 3));
}

}  // namespace
}  // namespace app::ui::PreGameSetting
