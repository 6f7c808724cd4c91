// The start-up flow drawn: the attention notices and the logo at fixed frames, their pictures
// from the game image, drawn by the legacy 2D layer on the GL device and compared with golden
// images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='TitleFlowPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/title/attention.h"
#include "src/overlay/title/logo.h"
#include "src/system/game/game_locale.h"
#include "src/system/task_manager.h"
#include "tests/src/app/legacy_screen_picture.h"

namespace title_flow_picture {

uint64_t g_nowMs = 0;
uint64_t TestClock() { return g_nowMs; }

constexpr int kNoticeHoldFrames = 300;

class TitleFlowPicture : public app_picture::LegacyScreenPicture {
protected:
    void SetUp() override {
        LegacyScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
    }

    void TearDown() override {
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        app::game::GameLocale::GetInstance().Reset();
        LegacyScreenPicture::TearDown();
    }

    // Task updates and the draw objects' registration, as the program's frame runs them.
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            TaskManager::Execute();
            TaskManager::CollectDeadTasks();
            TaskManager::DeleteDeadTasks();
        }
    }
};

// The first notice half faded in from white.
TEST_F(TitleFlowPicture, TheAttentionNoticeFadingIn) {
    ASSERT_TRUE(app::game::GameLocale::GetInstance().SetLanguageCode("ja"));
    new clAttention(nullptr, nullptr);
    Frames(1 + clAttention::kFadeFrames / 2);
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("title_attention_fading"), "");
}

// The second notice, held.
TEST_F(TitleFlowPicture, TheSecondAttentionNoticeHeld) {
    ASSERT_TRUE(app::game::GameLocale::GetInstance().SetLanguageCode("ja"));
    auto* notice = new clAttention(nullptr, nullptr);
    const int firstNotice = 1 + clAttention::kFadeFrames + kNoticeHoldFrames + clAttention::kFadeFrames;
    Frames(firstNotice + 1 + clAttention::kFadeFrames + 10);
    ASSERT_EQ(notice->GetNoticeIndex(), 2u);
    ASSERT_EQ(notice->GetState(), clAttention::kStateHold);
    DrawFrame();
    EXPECT_EQ(Match("title_attention_light"), "");
}

// The first logo, shown and held.
TEST_F(TitleFlowPicture, TheFirstLogo) {
    g_nowMs = 1000;
    new clLogo(nullptr, nullptr, &TestClock);
    g_nowMs += clLogo::kBlankMs;
    Frames(10);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("title_logo"), "");
}

}  // namespace title_flow_picture
