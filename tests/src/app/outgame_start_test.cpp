#include "src/app/outgame_start.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/framework/game/game_update_queue.h"
#include "src/game/color_universal_manager.h"
#include "src/game/scene_sequence.h"
#include "src/system/game/game_modes.h"
#include "src/system/task_manager.h"
#include "src/ui/outgameobject/device_disconnection_manager.h"
#include "src/ui/outgameobject/field_filter_icon.h"
#include "src/ui/outgameobject/network_connecting_icon.h"
#include "src/ui/outgameobject/save_icon.h"
#include "src/ui/outgameobject/trick_disp.h"
#include "src/ui/mouse/ui_mouse_cursor.h"
#include "tests/engine/hid/hid_test_support.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/game/scene_sequence_no_packages.h"

namespace app::ui {
namespace outgame_start_test {

using NoPackages = app_test::NoScenePackages;

// The program's start of the out-game services over a device manager that reads two virtual
// pads, as a headless program reads its pads.
class OutgameStartTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        TaskManager::Init();
        SceneSequence::SetPackageLoader(&packages_);
        hid_.backend.ConnectPad(0);
        hid_.backend.ConnectPad(1);
        hid_.Frame();  // opens the devices
        hid_.Frame();
        StartOutgameServices(game_, &heap_);
        devices_ = DeviceDisconnectionManager::Find(game_);
        ASSERT_NE(devices_, nullptr);
    }
    void TearDown() override {
        SaveIcon::Destroy();
        TrickDisp::Destroy();
        ColorUniversalManager::Destroy();
        SceneSequence::Shutdown();
        SceneSequence::SetPackageLoader(nullptr);
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        if (devices_ != nullptr) game_->RemoveService(devices_);
        game::GameModeLegacyFramework::SetServicesStart(nullptr);
        UiGameWorld::TearDown();
    }
    // The scene sequence makes the scene, as its first frame after the request does.
    void ShowScene(uint32_t scene) {
        SceneSequence::Init(scene);
        SceneSequence::Update(game_);
    }
    uint32_t CountObjectsNamed(const char* name) const {
        uint32_t count = 0;
        for (rk::game::GameObject* object : game_->GetObjects()) {
            if (object != nullptr && !object->IsKilled() && object->GetName() != nullptr &&
                std::strcmp(object->GetName(), name) == 0) {
                ++count;
            }
        }
        return count;
    }

    ::test::HidFixture hid_;
    NoPackages packages_;
    DeviceDisconnectionManager* devices_ = nullptr;
};

TEST_F(OutgameStartTest, TheLegacyServicesMakeTheBannerAndTheIndicatorsOnce) {
    EXPECT_EQ(devices_->GetNotice(), nullptr);
    EXPECT_FALSE(devices_->IsNoticeEnabled());
    StartOutgameServices(game_, &heap_);
    EXPECT_EQ(DeviceDisconnectionManager::Find(game_), devices_) << "one service";

    StartLegacyOutgame(game_);
    DisconnectedDeviceNotice* notice = devices_->GetNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(devices_->IsNoticeEnabled());
    EXPECT_EQ(SaveIcon::Get(), nullptr) << "the start-up task makes it once the save is in";
    EXPECT_TRUE(HasNetworkConnectingIcon(game_));
    TrickDisp* message = GetTrickDisp();
    EXPECT_NE(message, nullptr);

    ColorUniversalManager* colours = ColorUniversalManager::Create();
    StartLegacyOutgame(game_);
    EXPECT_EQ(devices_->GetNotice(), notice);
    EXPECT_EQ(GetTrickDisp(), message);
    FieldFilterIcon* indicator = colours->GetIndicator();
    EXPECT_NE(indicator, nullptr);
    StartLegacyOutgame(game_);
    EXPECT_EQ(colours->GetIndicator(), indicator);
    EXPECT_EQ(CountObjectsNamed(TNetworkConnectingIcon::kObjectName), 1u);
    EXPECT_EQ(CountObjectsNamed("DisconnectedDeviceNotice"), 1u);
    EXPECT_EQ(CountObjectsNamed(UIMouseCursor::kObjectName), 1u);
}

// A wait on the network shows the icon the start made, and its end closes it.
TEST_F(OutgameStartTest, TheConnectingIconAnswersTheNetworkWords) {
    StartLegacyOutgame(game_);
    EXPECT_TRUE(IsNetworkConnectingIconHidden(game_));
    SendNetworkConnectionOpen(game_);
    EXPECT_FALSE(IsNetworkConnectingIconHidden(game_));
    SendNetworkConnectionClose(game_);
    for (rk::game::GameObject* object : game_->GetObjects()) object->Update(rk::game::StepTiming{1.0f / 60.0f}, 1);
    EXPECT_TRUE(IsNetworkConnectingIconHidden(game_));
}

// The message the start made goes through its coming in, its hold and its going out by the
// game's own updates of its layer, as the running program steps it.
TEST_F(OutgameStartTest, TheCommandMessageRunsAndGoesByTheGamesUpdates) {
    StartLegacyOutgame(game_);
    TrickDisp* message = GetTrickDisp();
    ASSERT_NE(message, nullptr);
    constexpr int32_t kComingInFrames = 60;
    rk::game::GameUpdateQueue queue(&heap_);
    // As the game's step runner runs an object's queued update.
    queue.SetHandler(rk::game::GameUpdateCommand::kKindObject,
                     [](const rk::game::GameUpdateCommand& command, uint32_t phase, const rk::game::StepTiming* timing) {
                         static_cast<rk::game::GameObject*>(command.target)->Update(*timing, phase);
                     });
    const rk::game::StepTiming timing{1.0f / 60.0f};
    auto step = [&](int32_t frames) {
        for (int32_t frame = 0; frame < frames; ++frame) {
            for (uint32_t phase = 0; phase < rk::game::GameManager::kPhaseCount; ++phase) {
                game_->UpdateLayer(TrickDisp::kObjectLayer, phase, timing, queue);
            }
        }
    };
    message->ShowCommand(9);
    for (int32_t frame = 0; frame < kComingInFrames && message->GetState() == TrickDisp::kStateIn; ++frame) step(1);
    ASSERT_EQ(message->GetState(), TrickDisp::kStateShown);
    step(TrickDisp::kShownFrames);
    EXPECT_EQ(message->GetState(), TrickDisp::kStateOut);
    step(1);
    EXPECT_EQ(message->GetState(), TrickDisp::kStateIdle);
    EXPECT_EQ(message->GetPendingCommand(), TrickDisp::kNoCommand);
}

struct UnplugCase {
    const char* name;
    uint32_t scene;
    uint32_t pad;
    uint32_t shows;
};
class UnplugTest : public OutgameStartTest, public ::testing::WithParamInterface<UnplugCase> {};

// The legacy services turn the banner on, the start-up notices off again; a pad pulled out
// of the virtual backend reaches the service through the device manager's frame.
TEST_P(UnplugTest, APadPulledOutShowsTheBannerWhereTheSceneAllowsIt) {
    StartLegacyOutgame(game_);
    ShowScene(GetParam().scene);
    hid_.backend.DisconnectPad(GetParam().pad);
    hid_.Frame();
    hid_.Frame();
    ASSERT_NE(devices_->GetNotice(), nullptr);
    EXPECT_EQ(devices_->GetNotice()->GetShowCount(), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Table, UnplugTest,
                         ::testing::Values(UnplugCase{"menu_first_pad", SceneSequence::kSceneMainMenu, 0, 1},
                                           UnplugCase{"menu_second_pad", SceneSequence::kSceneMainMenu, 1, 0},
                                           UnplugCase{"title_first_pad", SceneSequence::kSceneTitle, 0, 1},
                                           UnplugCase{"logo", SceneSequence::kSceneLogo, 0, 0},
                                           UnplugCase{"attention_notice", SceneSequence::kSceneAttention, 0, 0},
                                           UnplugCase{"autosave_notice", SceneSequence::kSceneAutoSaveNotice, 0, 0}),
                         [](const ::testing::TestParamInfo<UnplugCase>& info) { return std::string(info.param.name); });

// Plugging a pad in shows nothing.
TEST_F(OutgameStartTest, APadPluggedInShowsNothing) {
    StartLegacyOutgame(game_);
    ShowScene(SceneSequence::kSceneMainMenu);
    hid_.backend.ConnectPad(2);
    hid_.Frame();
    hid_.Frame();
    EXPECT_EQ(devices_->GetNotice()->GetShowCount(), 0u);
}

}  // namespace outgame_start_test
}  // namespace app::ui
