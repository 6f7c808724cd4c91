// The keyboard key tab's layouts: which key each row shows, key changes in the player's own
// layout, what can be saved, and what the save leaves in the input layer and in config.ini.
#include "src/overlay/mydata/key_config_pc_table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_directory.h"

namespace {

using app::ui::MydataOptionTab::KeyConfigPcTable;
using app::ui::MydataOptionTab::KeySets;
using Table = KeyConfigPcTable;

constexpr uint8_t kEscape = 1;
constexpr uint8_t kKeyA = 30;
constexpr uint8_t kKeyZ = 44;
constexpr uint8_t kKeyX = 45;
constexpr uint8_t kLeftArrow = 203;
constexpr uint8_t kRightArrow = 205;
constexpr uint8_t kMouseLeft = 254;

// Key sets as the input layer keeps them: assigning a key takes it out of every other slot of
// the player's own set.
class FakeKeySets final : public KeySets {
public:
    uint8_t GetKey(uint32_t set, uint32_t action, uint32_t slot) const override { return keys[set][action][slot]; }
    void AssignCustomKey(uint8_t key, uint32_t action, uint32_t slot) override {
        for (auto& slots : keys[Table::kCustomLayout]) {
            for (uint8_t& held : slots) {
                if (held == key) held = 0;
            }
        }
        keys[Table::kCustomLayout][action][slot] = key;
    }
    uint8_t keys[Table::kLayoutCount][Table::kActionCount][Table::kKeysPerAction] = {};
};

// Every action of every layout gets a key of its own, so each layout is valid.
FakeKeySets FullKeySets() {
    FakeKeySets sets;
    for (uint32_t layout = 0; layout < Table::kLayoutCount; ++layout) {
        for (uint32_t action = 0; action < Table::kActionCount; ++action) {
            sets.keys[layout][action][0] = static_cast<uint8_t>(16 + action);
        }
    }
    return sets;
}

Table LoadedTable(const FakeKeySets& sets, uint32_t mode) {
    Platform::InputConfig record;
    record.keySet = mode;
    Table table;
    table.Load(record, sets);
    return table;
}

// config.ini in a folder of the test's own for the test's life.
class InputConfigFile {
public:
    InputConfigFile() { Platform::SetInputConfigPath(folder_ / "config.ini"); }
    ~InputConfigFile() { Platform::SetInputConfigPath("config.ini"); }
    void PathUnderAFile() {
        folder_.Write("blocked", "x");
        Platform::SetInputConfigPath(folder_ / "blocked/config.ini");
    }
    [[nodiscard]] bool Exists() const { return folder_.Exists("config.ini"); }

private:
    test_support::TempDirectory folder_{"fallblock-key-config-"};
};

TEST(KeyConfigPcTableTest, RowsShowTheActionsInDisplayOrderThreeKeysEach) {
    struct Case {
        uint32_t row;
        bool cell;
        uint32_t action;
        uint32_t slot;
    };
    const Case cases[] = {
        {0, false, 0, 0},
        {1, true, Table::kPause, 0},
        {3, true, Table::kPause, 2},
        {4, true, Table::kRight, 0},
        {7, true, Table::kLeft, 0},
        {10, true, Table::kRotateRight, 0},
        {13, true, Table::kRotateLeft, 0},
        {16, true, Table::kSoftDrop, 0},
        {19, true, Table::kHardDrop, 0},
        {22, true, Table::kHold, 0},
        {26, true, Table::kSkill1, 1},
        {28, true, Table::kSkill2, 0},
        {33, true, Table::kSkill3, 2},
        {34, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        uint32_t action = 99;
        uint32_t slot = 99;
        ASSERT_EQ(Table::CellOfRow(c.row, &action, &slot), c.cell);
        if (!c.cell) continue;
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(slot, c.slot);
    }
}

TEST(KeyConfigPcTableTest, CellsShowTheChosenLayoutAndTheModeRowChoosesIt) {
    FakeKeySets sets;
    sets.keys[0][Table::kRight][0] = kRightArrow;
    sets.keys[2][Table::kRight][0] = kKeyA;
    Table table = LoadedTable(sets, 0);
    EXPECT_EQ(table.GetModeRowValue(), 28u);
    EXPECT_EQ(table.GetCellKey(4), kRightArrow);
    table.SetModeRowValue(30);
    EXPECT_EQ(table.GetMode(), 2u);
    EXPECT_EQ(table.GetCellKey(4), kKeyA);
    // Values outside the three layouts' are no layout.
    table.SetModeRowValue(31);
    EXPECT_EQ(table.GetMode(), 2u);
    // A damaged stored mode shows the first layout.
    EXPECT_EQ(LoadedTable(sets, 7).GetMode(), 0u);
}

TEST(KeyConfigPcTableTest, OnlyThePlayersOwnLayoutTakesKeysAndNeverForTheFirstTwoPauseKeys) {
    const FakeKeySets sets = FullKeySets();
    const struct {
        uint32_t mode;
        uint32_t row;
        bool capture;
    } cases[] = {{0, 5, false}, {1, 5, false}, {2, 0, false}, {2, 1, false}, {2, 2, false},
                 {2, 3, true},  {2, 33, true}, {2, 34, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " row " << c.row);
        EXPECT_EQ(LoadedTable(sets, c.mode).CanCapture(c.row), c.capture);
    }
}

TEST(KeyConfigPcTableTest, AKeyTakenForOneCellLeavesTheCellThatHadIt) {
    FakeKeySets sets;
    sets.keys[2][Table::kLeft][0] = kKeyZ;
    sets.keys[2][Table::kLeft][1] = kMouseLeft;
    sets.keys[1][Table::kLeft][0] = kKeyZ;
    Table table = LoadedTable(sets, 2);
    table.AssignKey(Table::kCustomLayout, Table::kRotateRight, 2, kKeyZ);
    EXPECT_EQ(table.GetKey(2, Table::kRotateRight, 2), kKeyZ);
    EXPECT_EQ(table.GetKey(2, Table::kLeft, 0), 0);
    EXPECT_EQ(table.GetKey(2, Table::kLeft, 1), kMouseLeft);
    // Another layout keeps its own use of the key.
    EXPECT_EQ(table.GetKey(1, Table::kLeft, 0), kKeyZ);
    // No key (Escape in the capture) empties only its own cell.
    table.AssignKey(Table::kCustomLayout, Table::kLeft, 1, 0);
    EXPECT_EQ(table.GetKey(2, Table::kLeft, 1), 0);
    EXPECT_EQ(table.GetKey(2, Table::kRotateRight, 2), kKeyZ);
    // Nothing changes in the input layer before the save.
    EXPECT_EQ(sets.keys[2][Table::kLeft][0], kKeyZ);
}

TEST(KeyConfigPcTableTest, ALayoutNeedsBothMovesARotationAndEverySkill) {
    const struct {
        const char* name;
        std::initializer_list<uint32_t> emptied;
        bool valid;
    } cases[] = {
        {"everything", {}, true},
        {"drops, hold and pause", {Table::kHardDrop, Table::kSoftDrop, Table::kHold, Table::kPause}, true},
        {"one rotation", {Table::kRotateLeft}, true},
        {"both rotations", {Table::kRotateLeft, Table::kRotateRight}, false},
        {"left", {Table::kLeft}, false},
        {"right", {Table::kRight}, false},
        {"a skill", {Table::kSkill2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table = LoadedTable(FullKeySets(), 2);
        for (uint32_t action : c.emptied) table.AssignKey(Table::kCustomLayout, action, 0, 0);
        EXPECT_EQ(table.IsValid(), c.valid);
        // The fixed layouts are untouched by it.
        EXPECT_TRUE(table.IsLayoutValid(0));
    }
}

TEST(KeyConfigPcTableTest, SaveRefusesAnInvalidLayoutAndWritesNothing) {
    InputConfigFile file;
    FakeKeySets sets = FullKeySets();
    Table table = LoadedTable(sets, 2);
    table.AssignKey(Table::kCustomLayout, Table::kSkill1, 0, 0);
    table.AssignKey(Table::kCustomLayout, Table::kLeft, 0, kKeyX);
    EXPECT_EQ(table.Save(sets), Table::SaveResult::kInvalidLayout);
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(sets.keys[2][Table::kLeft][0], 16 + Table::kLeft);
}

TEST(KeyConfigPcTableTest, SaveGivesTheInputLayerAndConfigIniThePlayersOwnKeys) {
    for (uint32_t mode : {2u, 0u}) {
        SCOPED_TRACE(mode);
        InputConfigFile file;
        FakeKeySets sets = FullKeySets();
        Table table = LoadedTable(sets, mode);
        table.AssignKey(Table::kCustomLayout, Table::kHold, 1, kKeyA);
        table.AssignKey(Table::kCustomLayout, Table::kRight, 0, kRightArrow);
        ASSERT_EQ(table.Save(sets), Table::SaveResult::kSaved);
        EXPECT_EQ(sets.keys[2][Table::kHold][1], kKeyA);
        EXPECT_EQ(sets.keys[2][Table::kRight][0], kRightArrow);

        Platform::InputConfig stored;
        ASSERT_TRUE(Platform::GetInputConfig(&stored));
        EXPECT_EQ(stored.keySet, mode);
        // The own keys are kept even while a fixed layout is chosen: a later start reads them.
        EXPECT_EQ(stored.customKeys[Table::kHold * Table::kKeysPerAction + 1], kKeyA);
        EXPECT_EQ(stored.customKeys[Table::kRight * Table::kKeysPerAction], kRightArrow);
        EXPECT_EQ(stored.customKeys[Table::kLeft * Table::kKeysPerAction], 16 + Table::kLeft);
    }
}

TEST(KeyConfigPcTableTest, ASaveThatCannotWriteTheFileSaysSo) {
    InputConfigFile file;
    file.PathUnderAFile();
    FakeKeySets sets = FullKeySets();
    Table table = LoadedTable(sets, 2);
    EXPECT_EQ(table.Save(sets), Table::SaveResult::kFileNotWritten);
}

TEST(KeyConfigPcTableTest, ArrowsMouseCodesAndNoKeyArePicturesOtherKeysTheirNames) {
    const struct {
        uint8_t key;
        bool picture;
        uint32_t index;
    } cases[] = {{0, true, 9},    {kKeyA, false, 9},   {kLeftArrow, true, 5}, {208, true, 6},
                 {205, true, 7},  {200, true, 8},      {254, true, 0},        {242, true, 15},
                 {245, true, 18}, {kEscape, false, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(Table::IsPictureKey(c.key), c.picture);
        EXPECT_EQ(Table::PictureOfKey(c.key), c.index);
    }
}

TEST(KeyConfigPcTableTest, TheCaptureTakesOnlyTheListedKeys) {
    for (int key : {2, 13, 16, 42, 57, 86, 157, 181, 200, 203, 205, 208, 242, 255}) {
        EXPECT_TRUE(Table::IsAcceptedKey(static_cast<uint8_t>(key))) << key;
    }
    // Escape clears instead; keypad Enter comes as Return, which is refused.
    for (int key : {0, int{kEscape}, 14, 15, 28, 56, 58, 84, 201, 241}) {
        EXPECT_FALSE(Table::IsAcceptedKey(static_cast<uint8_t>(key))) << key;
    }
}

}  // namespace
