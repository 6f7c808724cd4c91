// The options screen's colour tab: the filter's switch, type, strength and fourth choice kept
// in four bytes of the main save record, rows that do not apply skipped by the cursor.
#include "src/overlay/mydata/mydata_option_color_tab.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "src/game/state/save_blocks.h"

namespace {

using app::ui::OptionScreenState;
using app::ui::OptionView;
using namespace app::ui::MydataOptionTab;
using ColorTab = MydataOption_ColorTab;

class ColorTabView final : public OptionView {
public:
    void SetText(const char* element, const char* key) override { texts[element] = key; }
    void SetLiteral(const char*, std::string_view) override {}
    void SetCastVisible(const char*, const char*, bool) override {}
    void SetLayerVisible(const char*, bool) override {}
    void Play(const char* layer, const char* animation) override { played[layer] = animation; }
    void Cue(const char*) override {}
    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> played;
};

class FakeColorFilter final : public ColorFilterControl {
public:
    [[nodiscard]] bool IsKeyboardLastUsed() const override { return keyboard; }
    void SetSettings(bool filterOn, uint32_t type, int32_t strength) override {
        on = filterOn;
        lastType = type;
        lastStrength = strength;
    }
    void Refresh() override { ++refreshes; }
    void SetPreviewContext() override { context = "preview"; }
    void SetOffContext() override { context = "off"; }
    bool keyboard = false;
    bool on = false;
    uint32_t lastType = 99;
    int32_t lastStrength = -1;
    int refreshes = 0;
    std::string context;
};

int g_colorWrites = 0;
bool g_colorWritable = true;
bool CountColorWrite(SaveMainBlock*) {
    ++g_colorWrites;
    return g_colorWritable;
}

void StoreColorBytes(SaveMainBlock& record, uint8_t on, int8_t type, int8_t strength, uint8_t command) {
    record.colorFilterOn = on;
    record.colorFilterType = type;
    record.colorFilterStrength = strength;
    record.tail[0] = command;
}

class ColorTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_colorWrites = 0;
        g_colorWritable = true;
        tab_.SetRecordWriter(&CountColorWrite);
    }
    void Open() {
        tab_.Enter();
        screen_.tabRow = false;
        tab_.Focus();
    }
    // One press of right (or left) on a row, released in the next frame.
    void Press(int32_t row, bool right) {
        ASSERT_TRUE(tab_.SetCursor(row));
        tab_.Update(right, !right);
        tab_.Update(false, false);
    }
    OptionScreenState screen_;
    ColorTabView view_;
    FakeColorFilter filter_;
    SaveMainBlock record_{};
    ColorTab tab_{screen_, view_, &record_, filter_};
};

TEST(ColorTabRecord, RowsAreReadWithinTheirRanges) {
    struct Case {
        uint8_t on;
        int8_t type;
        int8_t strength;
        uint8_t command;
        std::array<int32_t, 4> rows;
    };
    const Case cases[] = {
        {1, 2, 7, 3, {0, 2, 7, 3}},     // as stored; a stored 1 means "on" (value 0)
        {0, 0, 0, 0, {1, 0, 10, 0}},    // a stored strength of 0 is full strength
        {5, 9, 40, 200, {0, 3, 10, 4}}, // out of range: kept at the row's ends
        {0, -4, -3, 1, {1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SaveMainBlock record{};
        StoreColorBytes(record, c.on, c.type, c.strength, c.command);
        EXPECT_EQ(ColorTab::RowsFromRecord(record), c.rows) << int(c.on) << " " << int(c.type) << " " << int(c.strength);
    }
}

TEST(ColorTabRecord, StoredRowsReadBackAndSitAtTheirBytes) {
    SaveMainBlock record{};
    ColorTab::StoreRows({0, 3, 4, 2}, record);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    EXPECT_EQ(bytes[22492], 1);
    EXPECT_EQ(bytes[22493], 3);
    EXPECT_EQ(bytes[22494], 4);
    EXPECT_EQ(bytes[22495], 2);
    EXPECT_EQ(ColorTab::RowsFromRecord(record), (std::array<int32_t, 4>{0, 3, 4, 2}));
}

TEST_F(ColorTabTest, OpeningSendsTheStoredSettingsAndSavingWritesThem) {
    StoreColorBytes(record_, 1, 2, 0, 3);
    Open();
    EXPECT_TRUE(filter_.on);
    EXPECT_EQ(filter_.lastType, 2u);
    EXPECT_EQ(filter_.lastStrength, 10);
    Press(ColorTab::kTypeRow, true);
    EXPECT_EQ(filter_.lastType, 3u);
    EXPECT_TRUE(tab_.CommitValues());
    EXPECT_EQ(g_colorWrites, 1);
    EXPECT_EQ(record_.colorFilterType, 3);
    EXPECT_EQ(record_.colorFilterStrength, 10);
}

TEST_F(ColorTabTest, AFailedWriteKeepsTheRecordAndIsReported) {
    StoreColorBytes(record_, 1, 1, 5, 0);
    Open();
    Press(ColorTab::kStrengthRow, true);
    g_colorWritable = false;
    EXPECT_FALSE(tab_.CommitValues());
    EXPECT_TRUE(screen_.saveFailed);
    EXPECT_TRUE(screen_.unsavedChanges);
    EXPECT_EQ(record_.colorFilterStrength, 5);
}

TEST_F(ColorTabTest, WithTheFilterOffTheCursorJumpsBetweenItsSwitchAndOk) {
    StoreColorBytes(record_, 0, 1, 5, 0);
    Open();
    ASSERT_TRUE(tab_.SetCursor(1));
    EXPECT_EQ(screen_.cursor, tab_.GetOkItem());
    ASSERT_TRUE(tab_.SetCursor(3));
    EXPECT_EQ(screen_.cursor, 0);
    EXPECT_EQ(view_.played["label_panel_Color_2"], "black");
}

// Under the pointer a row that does not apply keeps the cursor on the item pointed at, rather
// than send it past the row away from the pointer; without the pointer it is passed over.
TEST_F(ColorTabTest, UnderThePointerTheCursorStaysOnTheItemPointedAt) {
    StoreColorBytes(record_, 0, 0, 5, 0);  // the filter off: rows 1 to 3 do not apply
    Open();
    screen_.pointedItem = 2;
    EXPECT_FALSE(tab_.SetCursor(2));
    EXPECT_EQ(screen_.cursor, 2);
    screen_.pointedItem = tab_.GetOkItem();
    EXPECT_FALSE(tab_.SetCursor(3)) << "a key move onto a skipped row while the pointer rests on OK";
    EXPECT_EQ(screen_.cursor, tab_.GetOkItem());
    screen_.pointedItem = -1;
    ASSERT_TRUE(tab_.SetCursor(0));
    EXPECT_TRUE(tab_.SetCursor(1));
    EXPECT_EQ(screen_.cursor, tab_.GetOkItem());
}

TEST_F(ColorTabTest, TypeNoneSkipsAndDimsTheStrengthRow) {
    StoreColorBytes(record_, 1, 0, 5, 0);
    Open();
    ASSERT_TRUE(tab_.SetCursor(1));
    ASSERT_TRUE(tab_.SetCursor(2));
    EXPECT_EQ(screen_.cursor, ColorTab::kCommandRow);
    ASSERT_TRUE(tab_.SetCursor(2));
    EXPECT_EQ(screen_.cursor, ColorTab::kTypeRow);
    EXPECT_EQ(view_.played["label_panel_Color_2"], "black");
    EXPECT_EQ(view_.played["label_panel_Color_1"], "on");
}

TEST_F(ColorTabTest, StrengthStopsAtItsEndsEvenOnAFreshPress) {
    StoreColorBytes(record_, 1, 1, 8, 0);
    Open();
    ASSERT_TRUE(tab_.SetCursor(ColorTab::kStrengthRow));
    for (int frame = 0; frame < 5; ++frame) tab_.Update(true, false);
    EXPECT_EQ(tab_.GetRow(ColorTab::kStrengthRow).value, 10);
    tab_.Update(false, false);
    tab_.Update(true, false);
    EXPECT_EQ(tab_.GetRow(ColorTab::kStrengthRow).value, 10);
    StoreColorBytes(record_, 1, 1, 1, 0);
    Open();
    Press(ColorTab::kStrengthRow, false);
    EXPECT_EQ(tab_.GetRow(ColorTab::kStrengthRow).value, 1);
}

TEST_F(ColorTabTest, WithTheKeyboardTheFourthRowNeverShowsZero) {
    filter_.keyboard = true;
    StoreColorBytes(record_, 1, 1, 5, 1);
    Open();
    Press(ColorTab::kCommandRow, false);
    EXPECT_EQ(tab_.GetRow(ColorTab::kCommandRow).value, 4);
    EXPECT_EQ(view_.texts["sysf_switch_Color_3"], "colorsettings_command04_key");
    Press(ColorTab::kCommandRow, true);
    EXPECT_EQ(tab_.GetRow(ColorTab::kCommandRow).value, 1);
}

TEST_F(ColorTabTest, SwitchingToTheKeyboardMovesTheFourthRowOffZero) {
    StoreColorBytes(record_, 1, 1, 5, 0);
    Open();
    EXPECT_EQ(view_.texts["sysf_switch_Color_3"], "colorsettings_command00");
    EXPECT_FALSE(screen_.unsavedChanges);
    tab_.OnLastInputDeviceChanged(1);
    EXPECT_EQ(tab_.GetRow(ColorTab::kCommandRow).value, 1);
    EXPECT_TRUE(screen_.unsavedChanges);
    EXPECT_EQ(view_.texts["sysf_switch_Color_3"], "colorsettings_command01_key");
}

TEST_F(ColorTabTest, OnlyATypeChangeToOrFromNoneRecomputesTheFilter) {
    StoreColorBytes(record_, 1, 1, 5, 0);
    Open();
    Press(ColorTab::kTypeRow, true);  // 1 -> 2
    EXPECT_EQ(filter_.refreshes, 0);
    Press(ColorTab::kTypeRow, true);  // 2 -> 3
    Press(ColorTab::kTypeRow, true);  // 3 -> 0
    EXPECT_EQ(filter_.refreshes, 1);
    Press(ColorTab::kTypeRow, true);  // 0 -> 1
    EXPECT_EQ(filter_.refreshes, 2);
}

TEST_F(ColorTabTest, APopupTurnsTheFilterOffUntilItCloses) {
    Open();
    tab_.Update(false, false);
    EXPECT_EQ(filter_.context, "preview");
    tab_.SaveCursor();
    EXPECT_EQ(filter_.context, "off");
    tab_.RestoreCursor();
    EXPECT_EQ(filter_.context, "preview");
    tab_.Leave();
    EXPECT_EQ(filter_.context, "off");
}

}  // namespace
