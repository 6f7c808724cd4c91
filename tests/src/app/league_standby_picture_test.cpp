// The league standby drawn with the game's layout.
// Regenerate the golden picture on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='LeagueStandbyPicture*'
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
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
        if (screen_ != nullptr) {
            screen_->Kill();
            world_.Game()->RemoveKilledObjects();
        }
        guest_.reset();
        host_.reset();
        hub_.reset();
        LayoutScreenPicture::TearDown();
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        GameState::Reset();
    }
    // A versus room of the puzzle league whose two members share the saved league record of
    // the class and class wins given, the host's standby open over the menu background.
    void OpenRoom(uint8_t leagueClass, uint16_t classWins) {
        app::net::LeagueBlock block = app::net::ReadSavedLeagueBlock();
        block.regionCode = 13;
        block.records[0].SetRating(1734);
        block.records[0].bytes[app::net::league::kClass] = leagueClass;
        block.records[0].SetU16(app::net::league::kClassWins, classWins);
        app::net::StoreLeagueBlock(block);
        hub_ = std::make_unique<platform::online::OnlineHub>();
        host_ = std::make_unique<LeagueStandbyPictureMachine>(hub_.get(), 1, "Aster");
        guest_ = std::make_unique<LeagueStandbyPictureMachine>(hub_.get(), 2, "Brisk");
        host_->matching.SearchLeagueRooms(kLeagueStandbyPictureMask, 1734);
        Settle(20);
        guest_->matching.SearchLeagueRooms(kLeagueStandbyPictureMask, 1734);
        Settle(30);
        ASSERT_EQ(guest_->matching.GetOwnPlayerNo(), 1);
        Add(new (&heap_) app::ui::MenuBg(&heap_));
        screen_ = static_cast<LeagueStandbyScreen*>(LeagueStandbyScreen::Create(&heap_));
        screen_->SetMatching(&host_->matching);
        Add(screen_);
        Run(50);
    }
    void Settle(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            host_->Step();
            guest_->Step();
        }
    }
    // Frames of the screen with both machines stepping.
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Settle(1);
            Frames(1);
        }
    }

    std::unique_ptr<platform::online::OnlineHub> hub_;
    std::unique_ptr<LeagueStandbyPictureMachine> host_;
    std::unique_ptr<LeagueStandbyPictureMachine> guest_;
    LeagueStandbyScreen* screen_ = nullptr;
    // The opponent's own records, as its standby sends them.
    std::function<void(const app::ui::LeagueStandbyRecord&)> send_ = [this](const app::ui::LeagueStandbyRecord& record) {
        uint8_t bytes[app::ui::LeagueStandbyRecord::kSize];
        app::ui::league_standby::WriteRecord(record, bytes);
        ASSERT_TRUE(guest_->matching.SendGameDataReliableToAll(bytes, sizeof bytes));
    };
};

// The host's standby of a puzzle league room with its opponent in: both cards filled from
// the saved league record (both machines share this process's save), the opponent ready,
// greeting and showing its league type, the countdown running.
TEST_F(LeagueStandbyPicture, TheHostsStandbyWithItsOpponentReady) {
    OpenRoom(5, 0);
    ASSERT_NE(screen_, nullptr);
    send_(app::ui::league_standby::MakeReadyState(true));
    send_(app::ui::league_standby::MakeGreeting(true, 3));
    send_(app::ui::league_standby::MakeLeagueType(true, 2));
    Run(30);
    ASSERT_TRUE(screen_->IsPresent(1));
    ASSERT_TRUE(screen_->IsReadyMarkShown(1));
    ASSERT_EQ(screen_->GetGreeting(1), 3);
    ASSERT_EQ(screen_->GetLeagueType(1), 2);
    ASSERT_TRUE(screen_->IsTimeRunning());
    ASSERT_EQ(screen_->GetPlayer(1).name, "Brisk");
    // Each card shows its player's character from the standby rooms' pictures.
    for (int32_t player = 0; player < LeagueStandbyScreen::kPlayerCount; ++player) {
        char key[32];
        std::snprintf(key, sizeof key, "uiMIRVEK_chr_img%02u", screen_->GetPlayer(player).character + 1u);
        EXPECT_EQ(screen_->GetCharacterPicture(player), key) << player;
        EXPECT_TRUE(screen_->IsCharacterShown(player)) << "a basic greeting leaves the character in place";
    }
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("league_standby"), "");
}

// Seven wins in the third class promote at the next match: once the countdown has made the
// host ready beside its ready opponent, the start shows both players' class change, each from
// the first division's badge to the second's, and a character greeting's own picture.
TEST_F(LeagueStandbyPicture, TheStartShowsBothPlayersPromotions) {
    OpenRoom(3, 7);
    ASSERT_NE(screen_, nullptr);
    send_(app::ui::league_standby::MakeReadyState(true));
    send_(app::ui::league_standby::MakeGreeting(true, 16));
    for (int frame = 0; frame < (LeagueStandbyScreen::kReadyCountdown + 3) * 61 &&
                        screen_->GetState() != LeagueStandbyScreen::State::kStarting;
         ++frame) {
        Run(1);
    }
    ASSERT_EQ(screen_->GetState(), LeagueStandbyScreen::State::kStarting);
    ASSERT_EQ(screen_->GetClassChange(0), app::ui::LeagueClassChange::kPromotion);
    ASSERT_EQ(screen_->GetClassChange(1), app::ui::LeagueClassChange::kPromotion);
    send_(app::ui::league_standby::MakeGreeting(true, 16));
    Run(12);
    ASSERT_EQ(screen_->GetGreeting(1), 16);
    ASSERT_FALSE(screen_->IsCharacterShown(1)) << "a character's greeting stands in the character's place";
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("league_standby_promotions"), "");
}

}  // namespace
