#include "src/game/unlock_data_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "src/game/character_info.h"
#include "src/game/state/game_state.h"
#include "src/game/state/game_state_links.h"
#include "src/game/state/save_blocks.h"

namespace {

using app::game::UnlockDataManager;

int g_writes = 0;
bool CountWrite(SaveMainBlock* /*record*/) {
    ++g_writes;
    return true;
}

class UnlockDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_ = std::make_unique<SaveMainBlock>();
        std::memset(record_.get(), 0, sizeof(SaveMainBlock));
        manager_.SetSaveRecord(record_.get());
        g_writes = 0;
    }
    uint32_t* Area() { return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(record_->stages) + 2'400); }

    std::unique_ptr<SaveMainBlock> record_;
    UnlockDataManager manager_;
};

TEST_F(UnlockDataManagerTest, BitsLoadFromTheSaveAreaAndStopAt768) {
    Area()[0] = 1u << 6;
    Area()[23] = 1u << 31;
    EXPECT_TRUE(manager_.IsUnlocked(6));
    EXPECT_TRUE(manager_.IsUnlocked(767));
    EXPECT_FALSE(manager_.IsUnlocked(768));
    manager_.Unlock(768);
    EXPECT_FALSE(manager_.IsUnlocked(768));
    EXPECT_TRUE(manager_.HasUnseenUnlocks());
    manager_.MarkSeen(6);
    manager_.MarkSeen(767);
    EXPECT_FALSE(manager_.HasUnseenUnlocks());
}

TEST_F(UnlockDataManagerTest, SaveWritesOnlyWhatChanged) {
    EXPECT_FALSE(manager_.Save(&CountWrite));
    EXPECT_EQ(g_writes, 0);
    manager_.Unlock(100);
    EXPECT_TRUE(manager_.Save(&CountWrite));
    EXPECT_EQ(g_writes, 1);
    EXPECT_EQ(Area()[3], 1u << 4);
    EXPECT_FALSE(manager_.Save(&CountWrite));
    manager_.MarkDirty();
    EXPECT_TRUE(manager_.Save(&CountWrite));
    EXPECT_EQ(g_writes, 2);
}

TEST_F(UnlockDataManagerTest, AnUnlockBeforeAnyQueryKeepsTheSavedBits) {
    Area()[0] = 1u << 6;
    manager_.Unlock(100);
    EXPECT_TRUE(manager_.IsUnlocked(100));
    EXPECT_TRUE(manager_.IsUnlocked(6));
    EXPECT_TRUE(manager_.Save(&CountWrite));
    EXPECT_EQ(Area()[0], 1u << 6);
    EXPECT_EQ(Area()[3], 1u << 4);
}

TEST_F(UnlockDataManagerTest, ASaveBeforeAnyQueryWritesNothingOverTheSavedBits) {
    Area()[0] = 1u << 6;
    Area()[24] = 1u << 6;
    EXPECT_FALSE(manager_.Save(&CountWrite));
    EXPECT_EQ(g_writes, 0);
    EXPECT_EQ(Area()[0], 1u << 6);
    EXPECT_EQ(Area()[24], 1u << 6);
}

TEST_F(UnlockDataManagerTest, CharacterQueries) {
    // Characters outside the tables are always in; listed ones follow their bit.
    EXPECT_TRUE(manager_.IsCharacterEntryUnlocked(0));
    EXPECT_FALSE(manager_.IsCharacterEntryUnlocked(13));
    EXPECT_TRUE(manager_.IsCharacterUnlocked(3));
    EXPECT_FALSE(manager_.IsCharacterUnlocked(21));
    manager_.Unlock(52);
    manager_.Unlock(6);
    EXPECT_TRUE(manager_.IsCharacterEntryUnlocked(13));
    EXPECT_TRUE(manager_.IsCharacterUnlocked(21));

    record_->unlockFlags[4] = 1u << 3;
    record_->unlockFlags[6] = 1u << 5;
    EXPECT_TRUE(manager_.IsCharacterAvailable(3));
    EXPECT_FALSE(manager_.IsCharacterAvailable(4));
    EXPECT_TRUE(manager_.IsCharacterAvailable(24));
    EXPECT_TRUE(manager_.IsCharacterAvailable(21));
    EXPECT_TRUE(manager_.IsCharacterAvailable(39));
    EXPECT_FALSE(manager_.IsCharacterAvailable(40));
}

// The game state asks the program's unlock data while a manager lives (the match draws its
// random characters from what it answers) and finds nothing unlocked once it is gone.
TEST(UnlockDataLinksTest, TheGameStateAsksTheManagerWhileItLives) {
    auto record = std::make_unique<SaveMainBlock>();
    std::memset(record.get(), 0, sizeof(SaveMainBlock));
    record->unlockFlags[4] = 1u << 3;
    UnlockDataManager* manager = UnlockDataManager::Create();
    manager->SetSaveRecord(record.get());
    manager->Unlock(8);  // character 22 won
    for (int32_t id = 0; id < 42; ++id) {
        EXPECT_EQ(IsCharacterAvailableGlobal(id), manager->IsCharacterAvailable(static_cast<uint32_t>(id))) << id;
        EXPECT_EQ(IsCharacterUnlockedGlobal(id), manager->IsCharacterUnlocked(static_cast<uint32_t>(id))) << id;
    }
    EXPECT_TRUE(IsCharacterAvailableGlobal(3));
    EXPECT_FALSE(IsCharacterAvailableGlobal(21));  // still to be won
    EXPECT_FALSE(IsCharacterAvailableGlobal(-1));
    UnlockDataManager::Destroy();
    EXPECT_FALSE(IsCharacterAvailableGlobal(3));
    EXPECT_FALSE(IsCharacterUnlockedGlobal(3));
    EXPECT_EQ(GetGameStateLinks().isCharacterAvailable, nullptr);
}

TEST_F(UnlockDataManagerTest, SignInChangeReloads) {
    EXPECT_FALSE(manager_.IsUnlocked(1));
    Area()[0] = 2;
    EXPECT_FALSE(manager_.IsUnlocked(1));
    manager_.OnUserInfoEvent(6);
    EXPECT_TRUE(manager_.IsUnlocked(1));
}

TEST_F(UnlockDataManagerTest, UnlockAllOpensBitsAndStages) {
    record_->stages[3].flags = 1;
    manager_.UnlockAll(true, &CountWrite);
    EXPECT_TRUE(manager_.IsUnlocked(1));
    EXPECT_TRUE(manager_.IsUnlocked(71));
    EXPECT_FALSE(manager_.IsUnlocked(72));
    EXPECT_EQ(record_->stages[0].flags, 0x6401);
    EXPECT_EQ(record_->stages[3].flags, 1);
    EXPECT_EQ(g_writes, 1);
}

TEST(CommandMessages, KeysByNumber) {
    EXPECT_STREQ(app::game::GetCommandMessageKey(0), "command00_forcevictory");
    EXPECT_STREQ(app::game::GetCommandMessageKey(13), "command03_playercomlv9_off");
    EXPECT_STREQ(app::game::GetCommandMessageKey(14), "");
    EXPECT_STREQ(app::game::GetCommandMessageKey(-1), "");
}

// The selection grid's view of the unlocks, through the keeper of the running game.
class SelectableCharactersTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_ = std::make_unique<SaveMainBlock>();
        std::memset(record_.get(), 0, sizeof(SaveMainBlock));
        UnlockDataManager::Create()->SetSaveRecord(record_.get());
    }
    void TearDown() override { UnlockDataManager::Destroy(); }

    std::unique_ptr<SaveMainBlock> record_;
};

TEST_F(SelectableCharactersTest, CountDropsOneForEachCharacterStillToWin) {
    UnlockDataManager* unlocks = UnlockDataManager::GetInstance();
    EXPECT_EQ(CharacterInfo::CountSelectableCharacters(), 34u);
    unlocks->Unlock(6);
    unlocks->Unlock(11);
    unlocks->Unlock(12);  // past the won characters' bits
    EXPECT_EQ(CharacterInfo::CountSelectableCharacters(), 36u);
    for (uint32_t bit = 6; bit <= 11; ++bit) unlocks->Unlock(bit);
    EXPECT_EQ(CharacterInfo::CountSelectableCharacters(), 40u);
}

TEST_F(SelectableCharactersTest, SelectableFollowsTheEntryBitsBelowForty) {
    UnlockDataManager* unlocks = UnlockDataManager::GetInstance();
    EXPECT_TRUE(CharacterInfo::IsCharacterSelectable(0));
    EXPECT_FALSE(CharacterInfo::IsCharacterSelectable(13));
    unlocks->Unlock(52);
    EXPECT_TRUE(CharacterInfo::IsCharacterSelectable(13));
    EXPECT_TRUE(CharacterInfo::IsCharacterSelectable(39));
    EXPECT_FALSE(CharacterInfo::IsCharacterSelectable(40));
    EXPECT_FALSE(CharacterInfo::IsCharacterSelectable(41));
}

TEST(SelectableCharacters, WithoutAKeeperNothingIsLocked) {
    ASSERT_EQ(UnlockDataManager::GetInstance(), nullptr);
    EXPECT_EQ(CharacterInfo::CountSelectableCharacters(), 40u);
    EXPECT_TRUE(CharacterInfo::IsCharacterSelectable(13));
    EXPECT_FALSE(CharacterInfo::IsCharacterSelectable(40));
}

// The keeper the program makes as it starts, over the primary user's main record as the
// save-data start-up leaves it.
class ProgramKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::make_unique<SaveMainBlock>(*GetPrimarySaveMain());
        InitNewSaveData(GetPrimarySaveMain());
    }
    void TearDown() override {
        UnlockDataManager::Destroy();
        *GetPrimarySaveMain() = *saved_;
    }
    static UnlockDataManager* StartRun() { return UnlockDataManager::Create(); }
    static void UnlockInSave(uint32_t bit) {
        auto* area = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(GetPrimarySaveMain()->stages) + 2'400);
        area[bit / 32] |= 1u << (bit % 32);
    }

    std::unique_ptr<SaveMainBlock> saved_;
};

constexpr uint32_t kWonCharacters[] = {21, 22, 23, 25, 26, 27};

TEST_F(ProgramKeeperTest, AFreshSaveKeepsTheCharactersToWinLocked) {
    UnlockDataManager* keeper = StartRun();
    ASSERT_NE(keeper, nullptr);
    for (const uint32_t id : kWonCharacters) EXPECT_FALSE(keeper->IsCharacterUnlocked(id)) << id;
    for (uint32_t id = 0; id <= 20; ++id) EXPECT_TRUE(keeper->IsCharacterUnlocked(id)) << id;
    EXPECT_FALSE(keeper->IsUnlocked(71));
    EXPECT_EQ(CharacterInfo::CountSelectableCharacters(), 34u);
}

TEST_F(ProgramKeeperTest, ASaveWithTheUnlockBitsOpensTheirCharacters) {
    for (uint32_t bit = 6; bit <= 11; ++bit) UnlockInSave(bit);
    UnlockInSave(71);
    UnlockDataManager* keeper = StartRun();
    ASSERT_NE(keeper, nullptr);
    for (const uint32_t id : kWonCharacters) EXPECT_TRUE(keeper->IsCharacterUnlocked(id)) << id;
    EXPECT_TRUE(keeper->IsUnlocked(71));
    EXPECT_EQ(CharacterInfo::CountSelectableCharacters(), 40u);
}

}  // namespace
