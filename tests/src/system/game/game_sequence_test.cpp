#include "src/system/game/game_sequence.h"

#include <gtest/gtest.h>

#include "src/system/frame_monitor.h"
#include "src/system/game/game_locale.h"
#include "src/system/game/game_modes.h"
#include "src/system/game/msg_advance_sequence.h"
#include "src/system/platform_wrapper.h"
#include "src/system/sub_thread_main_loop.h"
#include "tests/src/system/support/fake_resident_groups.h"
#include "tests/src/system/support/game_world.h"

namespace {

using app::game::GameSequence;

int g_parameterLoads = 0;
int g_contentBuilds = 0;
int g_servicesStarts = 0;
rk::game::GameManager* g_servicesManager = nullptr;

class GameSequenceTest : public app_test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        groups = new (&heap) app_test::FakeResidentGroups(&heap);
        manager->AddService(groups);
        g_parameterLoads = 0;
        g_contentBuilds = 0;
        app::game::GameModeBoot::SetParameterFileLoader([] { ++g_parameterLoads; });
        app::game::GameModeInitialize::SetContentBuilder([] { ++g_contentBuilds; });
        g_servicesStarts = 0;
        g_servicesManager = nullptr;
        app::game::GameModeLegacyFramework::SetServicesStart([](rk::game::GameManager* game) {
            ++g_servicesStarts;
            g_servicesManager = game;
        });
        sequence = new (&heap) GameSequence(&heap);
        sequence->AddRef();
        sequence->Start(manager);
    }
    void TearDown() override {
        sequence->Stop();
        sequence->Release();
        SubThreadMainLoop::Destroy();
        FrameMonitor::Reset();
        app::game::GameModeBoot::SetParameterFileLoader(nullptr);
        app::game::GameModeInitialize::SetContentBuilder(nullptr);
        app::game::GameModeLegacyFramework::SetServicesStart(nullptr);
        GameWorldTest::TearDown();
    }
    // One frame of the application: the sequence, then the message delivery.
    void Frame() {
        sequence->Tick(1.0f / 60.0f);
        manager->DispatchMessages();
    }
    // Frames until the sequence is in the state, at most `limit`.
    bool RunUntil(int32_t state, int limit = 60) {
        for (int i = 0; i < limit && sequence->GetStateIndex() != state; ++i) Frame();
        return sequence->GetStateIndex() == state;
    }

    GameSequence* sequence = nullptr;
    app_test::FakeResidentGroups* groups = nullptr;
};

TEST_F(GameSequenceTest, BootGoesToInitializeAndThenLegacy) {
    EXPECT_EQ(sequence->GetStateIndex(), 0);
    ASSERT_TRUE(RunUntil(1));
    EXPECT_EQ(g_parameterLoads, 1);
    EXPECT_TRUE(groups->IsLoaded(0));
    EXPECT_TRUE(groups->IsLoaded(1));
    ASSERT_TRUE(RunUntil(2));
    EXPECT_EQ(g_contentBuilds, 1);
    // The data language's groups are loaded afresh.
    EXPECT_TRUE(groups->IsLoaded(2));
    EXPECT_TRUE(groups->IsLoaded(3));
    EXPECT_EQ(groups->reloads[2], 1u);
    EXPECT_EQ(groups->reloads[3], 1u);
    // The legacy framework brings up the bridge and stays.
    for (int i = 0; i < 10; ++i) Frame();
    auto* legacy = static_cast<app::game::GameModeLegacyFramework*>(sequence->GetCurrentMode());
    EXPECT_EQ(sequence->GetStateIndex(), 2);
    EXPECT_NE(legacy->GetBridge().Get(), nullptr);
    EXPECT_TRUE(legacy->IsInServices());
    // The out-game's part of the services started once, in the program's game.
    EXPECT_EQ(g_servicesStarts, 1);
    EXPECT_EQ(g_servicesManager, manager);
    EXPECT_NE(SubThreadMainLoop::GetInstance(), nullptr);
}

TEST_F(GameSequenceTest, ShutdownDuringBootIsIgnoredAndSlowResidentsHoldTheBoot) {
    groups->hold = true;
    for (int i = 0; i < 5; ++i) Frame();
    manager->PostMessage(app::game::MsgAdvanceSequence(app::game::kSequenceShutdown));
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(sequence->GetStateIndex(), 0);
    EXPECT_EQ(g_parameterLoads, 0);
    groups->hold = false;
    groups->FinishPending();
    EXPECT_TRUE(RunUntil(1));
}

// A game without the application's resource manager has no resident group to wait for.
TEST_F(GameSequenceTest, WithoutTheResidentGroupsServiceTheModesDoNotWait) {
    manager->RemoveService(groups);
    groups = nullptr;
    EXPECT_TRUE(RunUntil(1));
    EXPECT_TRUE(RunUntil(2));
}

TEST_F(GameSequenceTest, ShutdownFromLegacyReturnsToInitialize) {
    ASSERT_TRUE(RunUntil(2));
    for (int i = 0; i < 5; ++i) Frame();
    sequence->GetCurrentMode()->RequestShutdown();
    ASSERT_TRUE(RunUntil(1));
    EXPECT_TRUE(RunUntil(2));
}

TEST_F(GameSequenceTest, ShutdownRequestWhileLoadingLeavesWithoutStart) {
    groups->hold = true;
    Frame();
    rk::fnd::Message request(app::game::kMsgRequestShutdownId);
    sequence->OnMessage(manager, request);
    groups->hold = false;
    groups->FinishPending();
    for (int i = 0; i < 10; ++i) Frame();
    // The boot mode never started its boot state, so no parameter files were loaded, and a
    // "shutdown" does not advance the boot.
    EXPECT_EQ(g_parameterLoads, 0);
    EXPECT_EQ(sequence->GetStateIndex(), 0);
}

TEST(GameLocaleTest, LanguageCodesAndRegions) {
    app::game::GameLocale& locale = app::game::GameLocale::GetInstance();
    locale.Reset();
    EXPECT_TRUE(locale.SetLanguageCode("ko"));
    char region[4];
    locale.GetRegionCode(region);
    EXPECT_STREQ(region, "JP");
    EXPECT_EQ(locale.GetRegionNumber(), 1);
    EXPECT_EQ(locale.GetLanguage(), 10);
    EXPECT_FALSE(locale.SetLanguageCode("xx"));
    EXPECT_EQ(locale.GetLanguage(), 10);
    app::game::GameLocale::SetPlatformLanguageQuery([] { return "nope"; });
    locale.Reset();
    locale.DetectLanguage();  // falls back to the configuration's default "en"
    EXPECT_EQ(locale.GetLanguage(), 0);
    EXPECT_EQ(locale.GetRegionNumber(), 2);
    EXPECT_FALSE(locale.IsJapaneseRegion());
    app::game::GameLocale::SetPlatformLanguageQuery(nullptr);
    locale.Reset();
}

}  // namespace
