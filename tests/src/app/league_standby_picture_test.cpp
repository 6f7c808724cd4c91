// The league standby drawn with the game's layout.
// Regenerate the golden picture on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='LeagueStandbyPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/matching/matching_inet_win.h"
#include "src/network/network_result.h"
#include "src/overlay/internet_menu/internet_standby_puzzle_league_task.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

using LeagueStandbyScreen = app::ui::InternetStandbyPuzzleLeagueTask;
// The puzzle league's search with only the versus rule accepted.
constexpr uint32_t kLeagueStandbyPictureMask = (1u << 0) | (1u << 13);

struct LeagueStandbyPictureMachine {
    LeagueStandbyPictureMachine(platform::online::OnlineHub* hub, platform::online::UserId id, const char* name)
        : client(hub, id), result(1, nullptr), matching(&client) {
        EXPECT_TRUE(hub->SignIn(id, name));
        matching.SetResult(&result);
    }
    void Step() {
        client.RunCallbacks();
        matching.Update();
    }
    platform::online::OnlineClient client;
    app::net::NetworkResult result;
    app::net::MatchingInet_Win matching;
};

class LeagueStandbyPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        MenuSelectionState::Reset();
        OnlineMenuState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        LayoutScreenPicture::SetUp();
    }
    void TearDown() override {
        LayoutScreenPicture::TearDown();
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        GameState::Reset();
    }
};

// The host's standby of a puzzle league room with its opponent in: both cards filled from
// the saved league record (both machines share this process's save), the opponent ready and
// greeting, the countdown running.
TEST_F(LeagueStandbyPicture, TheHostsStandbyWithItsOpponentReady) {
    app::net::LeagueBlock block = app::net::ReadSavedLeagueBlock();
    block.regionCode = 13;
    block.records[0].SetRating(1734);
    block.records[0].bytes[app::net::league::kClass] = 5;
    app::net::StoreLeagueBlock(block);
    platform::online::OnlineHub hub;
    LeagueStandbyPictureMachine host(&hub, 1, "Aster");
    LeagueStandbyPictureMachine guest(&hub, 2, "Brisk");
    auto settle = [&host, &guest](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            host.Step();
            guest.Step();
        }
    };
    host.matching.SearchLeagueRooms(kLeagueStandbyPictureMask, 1734);
    settle(20);
    guest.matching.SearchLeagueRooms(kLeagueStandbyPictureMask, 1734);
    settle(30);
    ASSERT_EQ(guest.matching.GetOwnPlayerNo(), 1);
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* screen = static_cast<LeagueStandbyScreen*>(LeagueStandbyScreen::Create(&heap_));
    screen->SetMatching(&host.matching);
    Add(screen);
    // The opponent's own records, as its standby sends them.
    auto send = [&guest](const app::ui::LeagueStandbyRecord& record) {
        uint8_t bytes[app::ui::LeagueStandbyRecord::kSize];
        app::ui::league_standby::WriteRecord(record, bytes);
        ASSERT_TRUE(guest.matching.SendGameDataReliableToAll(bytes, sizeof bytes));
    };
    for (int frame = 0; frame < 50; ++frame) {
        settle(1);
        Frames(1);
    }
    send(app::ui::league_standby::MakeReadyState(true));
    send(app::ui::league_standby::MakeGreeting(true, 3));
    for (int frame = 0; frame < 30; ++frame) {
        settle(1);
        Frames(1);
    }
    ASSERT_TRUE(screen->IsPresent(1));
    ASSERT_TRUE(screen->IsReadyMarkShown(1));
    ASSERT_EQ(screen->GetGreeting(1), 3);
    ASSERT_TRUE(screen->IsTimeRunning());
    ASSERT_EQ(screen->GetPlayer(1).name, "Brisk");
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("league_standby"), "");
    screen->Kill();
    world_.Game()->RemoveKilledObjects();
}

}  // namespace
