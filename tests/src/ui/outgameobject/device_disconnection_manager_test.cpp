#include "src/ui/outgameobject/device_disconnection_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/game/game_service_class.h"
#include "src/game/scene_sequence.h"
#include "src/system/task_manager.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/game/scene_sequence_no_packages.h"

namespace app::ui {
namespace {

constexpr uint16_t kComputerSeat = 0x08;

using NoPackages = app_test::NoScenePackages;

DisconnectionFacts Scene(uint32_t scene) {
    DisconnectionFacts facts;
    facts.scene = scene;
    return facts;
}

// A local two-player match whose second player reads the port that was unplugged.
DisconnectionFacts LocalMatch(uint32_t scene) {
    DisconnectionFacts facts = Scene(scene);
    facts.playerCount = 2;
    facts.players[0].pad = 0;
    facts.players[1].pad = 1;
    facts.players[1].mappedToPort = true;
    return facts;
}

TEST(DisconnectionNoticeRuleTest, TheSceneThePlayersAndTheLastDeviceDecide) {
    struct Case {
        const char* name;
        DisconnectionFacts facts;
        int32_t port;
        bool shown;
    };
    DisconnectionFacts keyboardMenu = Scene(SceneSequence::kSceneMainMenu);
    keyboardMenu.keyboardLast = true;
    DisconnectionFacts keyboardMatch = LocalMatch(SceneSequence::kSceneMatch);
    keyboardMatch.keyboardLast = true;
    DisconnectionFacts keyboardSelect = LocalMatch(SceneSequence::kSceneCharacterSelect);
    keyboardSelect.keyboardLast = true;
    DisconnectionFacts computerSeat = LocalMatch(SceneSequence::kSceneMatch);
    computerSeat.players[1].control = kComputerSeat;
    DisconnectionFacts online = LocalMatch(SceneSequence::kSceneMatch);
    online.internetSession = true;
    DisconnectionFacts tournament = LocalMatch(SceneSequence::kSceneMatch);
    tournament.playContext = 4;
    tournament.players[1].mappedToPort = false;
    tournament.players[1].pad = 3;
    DisconnectionFacts tournamentSetUp = tournament;
    tournamentSetUp.scene = SceneSequence::kSceneCharacterSelect;
    DisconnectionFacts nobodysPort = LocalMatch(SceneSequence::kSceneMatch);
    nobodysPort.players[1].mappedToPort = false;
    DisconnectionFacts story = LocalMatch(SceneSequence::kSceneMatch);
    story.playContext = 8;
    const Case cases[] = {
        {"menu, port 0", Scene(SceneSequence::kSceneMainMenu), 0, true},
        {"menu, port 1", Scene(SceneSequence::kSceneMainMenu), 1, false},
        {"menu after a key was used", keyboardMenu, 0, false},
        {"title", Scene(SceneSequence::kSceneTitle), 0, true},
        {"logo", Scene(SceneSequence::kSceneLogo), 0, false},
        {"autosave notice", Scene(SceneSequence::kSceneAutoSaveNotice), 0, false},
        {"internet error screen", Scene(SceneSequence::kSceneInternetError), 0, false},
        {"tournament screen, any port", Scene(37), 5, true},
        {"match, the second player's port", LocalMatch(SceneSequence::kSceneMatch), 1, true},
        {"match, a port nobody reads", nobodysPort, 2, false},
        {"match after a key was used", keyboardMatch, 1, false},
        {"character select ignores the keyboard", keyboardSelect, 1, true},
        {"a computer's seat does not count", computerSeat, 1, false},
        {"online: only the first port", online, 1, false},
        {"online, the first port", online, 0, true},
        {"tournament match: the seat's pad byte", tournament, 3, true},
        {"tournament set-up: only the first port", tournamentSetUp, 3, false},
        {"story: only the first port", story, 1, false},
        {"no port", Scene(SceneSequence::kSceneMainMenu), -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShouldShowDisconnectionNotice(c.facts, c.port), c.shown) << c.name;
    }
}

class DeviceDisconnectionManagerTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        service_ = static_cast<DeviceDisconnectionManager*>(rk::game::GameServiceClass::Instantiate(
            DeviceDisconnectionManager::GetClassRecordStatic(), &heap_));
        ASSERT_NE(service_, nullptr);
        game_->AddService(service_);
    }
    void TearDown() override {
        game_->RemoveService(service_);
        UiGameWorld::TearDown();
    }
    DeviceDisconnectionManager* service_ = nullptr;
};

TEST_F(DeviceDisconnectionManagerTest, TheBannerPlaysOnlyOnceEnabledAndWithItsObject) {
    const DisconnectionFacts menu = Scene(SceneSequence::kSceneMainMenu);
    service_->SetNoticeEnabled(true);
    service_->HandleDisconnection(menu, 0);
    EXPECT_EQ(service_->GetNotice(), nullptr);

    service_->CreateNotice();
    DisconnectedDeviceNotice* notice = service_->GetNotice();
    ASSERT_NE(notice, nullptr);
    service_->CreateNotice();
    EXPECT_EQ(service_->GetNotice(), notice) << "one banner object";

    service_->SetNoticeEnabled(false);
    service_->HandleDisconnection(menu, 0);
    EXPECT_EQ(notice->GetShowCount(), 0u);
    service_->SetNoticeEnabled(true);
    service_->HandleDisconnection(menu, 1);
    EXPECT_EQ(notice->GetShowCount(), 0u);
    service_->HandleDisconnection(menu, 0);
    EXPECT_EQ(notice->GetShowCount(), 1u);
    service_->OnConnectionChanged(nullptr, false);
    EXPECT_EQ(notice->GetShowCount(), 1u);
}

// The scene sequence turns notices off whenever it makes one of the start-up notices, so a
// pad unplugged there shows nothing.
TEST_F(DeviceDisconnectionManagerTest, TheStartUpNoticesTurnTheBannerOff) {
    TaskManager::Init();
    NoPackages packages;
    SceneSequence::SetPackageLoader(&packages);
    for (uint32_t scene : {SceneSequence::kSceneLogo, SceneSequence::kSceneAttention,
                           SceneSequence::kSceneAutoSaveNotice, SceneSequence::kSceneTitle}) {
        service_->SetNoticeEnabled(true);
        SceneSequence::Init(scene);
        SceneSequence::Update(game_);
        EXPECT_EQ(service_->IsNoticeEnabled(), scene == SceneSequence::kSceneTitle) << scene;
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
    }
    game_->KillAllGameObjects();
    game_->RemoveKilledObjects();
    SceneSequence::SetPackageLoader(nullptr);
}

}  // namespace
}  // namespace app::ui
