// The online ranking screens drawn with the game's layouts over boards of a loopback hub.
// Regenerate the golden pictures on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='RankingScreenPicture*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/online/hub_boards.h"
#include "platform/online/online_client.h"
#include "platform/online/online_hub.h"
#include "src/game/mode/endless_records.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/network/league/data_store_win.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/network/league/ranking_win.h"
#include "src/network/platform/platform_leaderboard.h"
#include "src/overlay/internet_menu/obj_internet_rate_ranking.h"
#include "src/overlay/internet_menu/obj_internet_score_ranking.h"
#include "src/overlay/internet_menu/obj_internet_score_ranking_menu.h"
#include "src/overlay/main_menu/online_menu_state.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/menu_selection_state.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
constexpr uint64_t kRankingOwnUser = 7;
constexpr int kRankingSettleFrames = 200;
// The day the notes name, so that the pictures do not change with the calendar.
constexpr uint32_t kRankingMonth = 6;
constexpr uint32_t kRankingDay = 14;
constexpr uint32_t RankingSlot(uint32_t slot) { return 1u << slot; }
// Bit 18 of the option word at byte 8: the character's variant look.
constexpr size_t kRankingVariantByte = 10;
constexpr uint8_t kRankingVariantBit = 1u << 2;

class RankingScreenPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        // The endless bests and the league records live in the save, which a state reset keeps.
        *Gumo::GameMode::GetEndlessRecordBlock() = {};
        app::net::StoreLeagueBlock(app::net::LeagueBlock{});
        // The own entry's look: the first character, no variant, the first icon parts.
        SaveMainBlock* main = GetPrimarySaveMain();
        main->options[0] = 0;
        std::fill(main->options + 3, main->options + 6, uint8_t{0});
        main->options[kRankingVariantByte] &= static_cast<uint8_t>(~kRankingVariantBit);
        MenuSelectionState::Reset();
        OnlineMenuState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        std::string error;
        ASSERT_TRUE(boards_.Open(":memory:", &error)) << error;
        for (const char* name : {"LeaguePuzzle", "LeagueGumo", "LeagueKlot", "LeagueSkill", "TokotonSmall",
                                 "TokotonNormal", "TokotonFever", "TokotonMarathon", "TokotonLine40", "TokotonUltra",
                                 "Replay", "NewReplay"}) {
            ASSERT_TRUE(boards_.DefineBoard(name));
        }
        hub_.AttachBoards(&boards_);
        ASSERT_TRUE(hub_.SignIn(kRankingOwnUser, "seven"));
        ownBoards_.FindAll();
        ownBoards_.Update();
        ranking_.SetLocalName(u"You");
        lists_.SetLocalName(u"You");
        LayoutScreenPicture::SetUp();
    }
    void TearDown() override {
        LayoutScreenPicture::TearDown();
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        *Gumo::GameMode::GetEndlessRecordBlock() = {};
        GameState::Reset();
    }

    // Players of a board with readable names, their league records at `rating`.
    void AddPlayers(const char* board, int count, int32_t bestScore, int32_t step, uint16_t rating) {
        static constexpr const char* kNames[] = {"Aster", "Brisk", "Cobalt", "Dune",  "Ember", "Fable", "Gale",
                                                 "Harbor", "Iris", "Juniper", "Kestrel", "Lumen"};
        for (int i = 0; i < count; ++i) {
            uint8_t profile[app::net::kProfileRecordSize] = {};
            app::net::LeagueBlock block{};
            app::net::InitLeagueBlock(block);
            app::net::SetRegionOrCountry(block, 3 + i);
            for (auto& record : block.records) {
                record.SetRating(static_cast<uint16_t>(rating - 40 * i));
                record.bytes[app::net::league::kLeagueByte] = static_cast<uint8_t>((1 << 6) | (36 - 3 * i));
                record.bytes[app::net::league::kClass] = static_cast<uint8_t>(14 - i);
                // The third player has completed the league: the window shows its mark.
                record.bytes[app::net::league::kTopClass] = i == 2 ? 1 : 0;
                record.bytes[app::net::league::kBestTier] = static_cast<uint8_t>(i);
            }
            std::memcpy(profile, &block, sizeof block);
            const char* name = kNames[i % 12];
            for (size_t c = 0; name[c] != 0; ++c) profile[74 + 2 * c] = static_cast<uint8_t>(name[c]);
            profile[110] = static_cast<uint8_t>(i);
            profile[116] = static_cast<uint8_t>(100 + 60 * i);
            int32_t words[app::net::kProfileRecordSize / 4];
            std::memcpy(words, profile, sizeof words);
            ASSERT_TRUE(boards_.UploadScore(boards_.FindBoard(board), 100 + static_cast<uint64_t>(i), bestScore - step * i, words));
        }
    }
    // The frames as the game runs them, with the hub's boards and lists run before each.
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            ownBoards_.Update();
            ranking_.Update();
            lists_.Update();
            Frames(1);
        }
    }
    template <typename Screen>
    Screen* OpenScreen() {
        Add(new (&heap_) app::ui::MenuBg(&heap_));
        auto* screen = static_cast<Screen*>(Screen::Create(&heap_));
        screen->SetServices({&lists_, &ranking_, nullptr});
        screen->SetToday(kRankingMonth, kRankingDay);
        Add(screen);
        RunFrames(kRankingSettleFrames);
        EXPECT_EQ(screen->GetLoad(), app::ui::RankingScreen::Load::kIdle);
        EXPECT_TRUE(screen->AreRowsShown());
        return screen;
    }
    void Press(app::ui::RankingScreen* screen, uint32_t slot) {
        screen->Step(RankingSlot(slot));
        RunFrames(20);
    }
    std::string DrawAndMatch(const char* golden) {
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        return Match(golden);
    }

    platform::online::HubBoards boards_;
    platform::online::OnlineHub hub_;
    platform::online::OnlineClient ownClient_{&hub_, kRankingOwnUser};
    Platform::PlatformBoards ownBoards_{&ownClient_, ""};
    app::net::Ranking_Win ranking_{&ownBoards_};
    app::net::NetworkRankingManager lists_{&ranking_};
};

// The blob league's top entries with the list focused on the third: its row lit and the
// player window showing that player with the league-complete mark.
TEST_F(RankingScreenPicture, TheRateRankingWithAFilledBoard) {
    OnlineMenuState::SetRatingMode(1);
    AddPlayers("LeagueGumo", 9, 2400, 35, 2400);
    auto* screen = OpenScreen<app::ui::ObjInternetRateRanking>();
    Press(screen, action::kDown);
    Press(screen, action::kDown);
    Press(screen, action::kDown);
    ASSERT_FALSE(screen->GetList().HasBoardFocus());
    ASSERT_EQ(screen->GetList().GetSel(), 2);
    ASSERT_EQ(screen->GetLeagueMark().GetState(), app::ui::UILeagueComplete::State::kOpen);
    EXPECT_EQ(DrawAndMatch("ranking_rate_filled"), "");
}

// The choice of the endless mode, the cursor moved once right to the normal game.
TEST_F(RankingScreenPicture, TheScoreRankingMenu) {
    Add(new (&heap_) app::ui::MenuBg(&heap_));
    auto* menu = static_cast<app::ui::ObjInternetScoreRankingMenu*>(app::ui::ObjInternetScoreRankingMenu::Create(&heap_));
    menu->SetToday(kRankingMonth, kRankingDay);
    Add(menu);
    Frames(30);
    ASSERT_EQ(menu->GetState(), app::ui::ObjInternetScoreRankingMenu::State::kSelect);
    menu->Step(RankingSlot(action::kRight));
    Frames(20);
    ASSERT_EQ(menu->GetSelection(), 1);
    EXPECT_EQ(DrawAndMatch("ranking_score_menu"), "");
}

// The normal endless game's board with the player's uploaded best among the others, the
// board selector focused: medals on the first three rows, the own entry's badge.
TEST_F(RankingScreenPicture, TheScoreRankingWithTheSelectorFocused) {
    OnlineMenuState::SetScoreRankingWord(5);
    AddPlayers("TokotonNormal", 10, 98000, 6500, 2100);
    Gumo::GameMode::GetEndlessRecordBlock()->normal[0].a = 75000;
    auto* screen = OpenScreen<app::ui::ObjInternetScoreRanking>();
    ASSERT_TRUE(screen->GetList().HasBoardFocus());
    EXPECT_EQ(screen->GetListData().IsHighlighted(0, 4), 1) << "the own entry ranks fifth";
    EXPECT_EQ(DrawAndMatch("ranking_score_selector"), "");
}

// The same board with the list focused down to the own entry: the player window shows it.
TEST_F(RankingScreenPicture, TheScoreRankingPlayerWindow) {
    OnlineMenuState::SetScoreRankingWord(5);
    AddPlayers("TokotonNormal", 10, 98000, 6500, 2100);
    Gumo::GameMode::GetEndlessRecordBlock()->normal[0].a = 95000;
    auto* screen = OpenScreen<app::ui::ObjInternetScoreRanking>();
    Press(screen, action::kDown);
    Press(screen, action::kDown);
    ASSERT_EQ(screen->GetList().GetSel(), 1);
    ASSERT_EQ(screen->GetListData().IsHighlighted(0, 1), 1) << "the own entry ranks second";
    EXPECT_EQ(DrawAndMatch("ranking_score_player_window"), "");
}

// A board switch keeps the title and the rows' words hidden until they are laid out, then
// shows them.
TEST_F(RankingScreenPicture, ABoardSwitchShowsTheNewWordsOnceTheyAreLaidOut) {
    OnlineMenuState::SetScoreRankingWord(5);
    AddPlayers("TokotonNormal", 4, 98000, 6500, 2100);
    auto* screen = OpenScreen<app::ui::ObjInternetScoreRanking>();
    EXPECT_EQ(screen->GetWaitingTextCount(), 0u);
    screen->Step(RankingSlot(action::kLeft));
    ASSERT_EQ(screen->GetList().GetBoard(), 1);
    // The title (the layout draws it once) and the three watched texts of each of the rows.
    EXPECT_EQ(screen->GetWaitingTextCount(), 1u + 3u * app::ui::ObjInternetScoreRanking::kRows);
    RunFrames(5);
    EXPECT_EQ(screen->GetWaitingTextCount(), 0u);
}

}  // namespace
