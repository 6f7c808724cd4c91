#include "src/ui/outgameobject/save_icon.h"

#include <gtest/gtest.h>

#include "src/system/task_manager.h"

namespace {

uint32_t g_writes = 0;
uint32_t CountWrites() { return g_writes; }

// The icon over a write counter the test moves, stepped as the task frame steps it.
class SaveIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        g_writes = 0;
        icon_ = SaveIcon::Create(&CountWrites);
        ASSERT_NE(icon_, nullptr);
    }
    void TearDown() override {
        SaveIcon::Destroy();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
    }
    // Runs frames; how many of them ended with the icon shown.
    int Frames(int count) {
        int shown = 0;
        for (int i = 0; i < count; ++i) {
            icon_->Update();
            shown += icon_->IsShown() ? 1 : 0;
        }
        return shown;
    }
    SaveIcon* icon_ = nullptr;
};

TEST_F(SaveIconTest, AWriteShowsTheIconForASecondWhileTheRingTurns) {
    EXPECT_EQ(Frames(5), 0) << "nothing was written";
    ++g_writes;
    EXPECT_EQ(Frames(1), 1) << "shown on the next frame";
    EXPECT_EQ(icon_->GetAngle(), 0);
    Frames(1);
    EXPECT_EQ(icon_->GetAngle(), SaveIcon::kAngleStep);
    Frames(50);
    EXPECT_EQ(icon_->GetAngle(), static_cast<uint16_t>(51u * SaveIcon::kAngleStep)) << "a turn takes 51.2 frames";
    Frames(9);
    EXPECT_TRUE(icon_->IsShown());
    Frames(1);
    EXPECT_FALSE(icon_->IsShown());
}

// A second write while shown keeps no extra time and does not bring the icon back, because
// it was counted when the icon hid; a write after that shows it again.
TEST_F(SaveIconTest, WritesWhileShownAreCountedWhenTheIconHides) {
    ++g_writes;
    Frames(1);
    Frames(20);
    ++g_writes;
    const int shown = Frames(100);
    EXPECT_EQ(shown, 40) << "up for sixty frames from the first write only";
    ++g_writes;
    EXPECT_EQ(Frames(1), 1);
}

TEST_F(SaveIconTest, TheWatchBitAndTheForcedFlagKeepItUp) {
    icon_->SetWatch(SaveIcon::kWatchWhileSet);
    EXPECT_EQ(Frames(200), 200);
    icon_->ClearWatch(SaveIcon::kWatchWhileSet);
    icon_->SetForced(true);
    EXPECT_EQ(Frames(100), 100);
    icon_->SetForced(false);
    Frames(1);
    EXPECT_FALSE(icon_->IsShown());
}

TEST_F(SaveIconTest, IsMadeOnceAndCanBeMadeAgainAfterItsEnd) {
    EXPECT_EQ(SaveIcon::Create(&CountWrites), icon_);
    EXPECT_EQ(SaveIcon::Get(), icon_);
    SaveIcon::Destroy();
    EXPECT_EQ(SaveIcon::Get(), nullptr);
    icon_ = SaveIcon::Create(&CountWrites);
    ASSERT_NE(icon_, nullptr);
}

}  // namespace
