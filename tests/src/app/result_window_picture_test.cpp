// The skill battle's party result and the tournament's result window from the game image,
// drawn by the UI manager in the main pipeline's HUD group at 640 x 360 and compared with
// golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='ResultWindowPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/ui/gumo2pwindialogue/win_ability_result.h"
#include "src/ui/gumo2pwindialogue/win_tournament_result.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/layer_controller.h"
#include "tests/src/app/layout_screen_picture.h"

namespace result_window_picture {

using app::ui::WinAbilityResult;
using app::ui::WinTournamentResult;

class ResultWindowPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        LayoutScreenPicture::SetUp();
        if (HasFatalFailure()) return;
        GameState::Reset();
    }

    // The window's frames as the match's result flow runs them: the window's own step, then
    // its layout's sprites and texts.
    template <typename Window>
    void Run(Window& window, int frames) {
        for (int i = 0; i < frames; ++i) {
            window.Update();
            Frames(1);
        }
    }

    // Takes the window's layout object into the stepped objects once the game has it.
    void Track(const app::ui::ResultWindowLayout& layout) {
        ASSERT_NE(layout.GetObject(), nullptr) << "the window's project is in the image";
        objects_.push_back(layout.GetObject());
    }
};

// Three members: the first rose a level and learnt a skill with stat gains, the second
// gained stats only, the third nothing; two cards won and a full card stock.
WinAbilityResult::Record PartyAfterABattle() {
    WinAbilityResult::Record record;
    const int8_t characters[] = {3, 7, 12};
    for (uint32_t i = 0; i < WinAbilityResult::Record::kMembers; ++i) {
        record.members[i].character = characters[i];
        record.members[i].level = 10 + i;
        record.members[i].experienceToNext = 250 - 40 * i;
    }
    record.members[0].changes = WinAbilityResult::Record::kLevelRose | WinAbilityResult::Record::kSkillLearnt;
    record.members[0].statGains = {14, 6, 3, 2, 1};
    record.members[1].statGains = {0, 4, 0, 2, 0};
    record.experience = 320;
    record.levelUps = 1;
    record.cardCount = 2;
    record.cards = {0, 2, 0};
    record.cardNote = 1;
    return record;
}

// The stat page first; a decide turns it into the next-level page.
TEST_F(ResultWindowPicture, ThePartyResultShowsItsGainsThenTheNextLevels) {
    WinAbilityResult window(PartyAfterABattle(), world_.Game());
    ASSERT_TRUE(window.IsAdded());
    ASSERT_TRUE(window.SetupTeamImages());
    Track(window.GetLayout());
    window.EnterState1();
    Run(window, 40);
    ASSERT_EQ(window.GetState(), 3u);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("result_window_party_gains"), "");

    EXPECT_TRUE(window.SetupStatus(false));
    Run(window, 2);
    DrawFrame();
    EXPECT_EQ(Match("result_window_party_next_level"), "");
}

int32_t CropOf(const rk::ui::LayerController* layer, const char* cast) {
    const Orvanite::Cast* found = layer != nullptr ? layer->FindCastDeep(cast) : nullptr;
    return found != nullptr ? found->GetCropIndex(0) : -100;
}

// Each member shows its character's picture and each card its own; a member of no known
// character and a card of a picture number past the known ones show the stand-in pictures
// instead of some other character's or card's.
TEST_F(ResultWindowPicture, MembersAndCardsShowTheirOwnPictures) {
    WinAbilityResult::Record record = PartyAfterABattle();
    record.members[2].character = -1;
    record.cardCount = 3;
    record.cards = {0, 9, 10};
    WinAbilityResult window(record, world_.Game());
    ASSERT_TRUE(window.SetupTeamImages());
    Track(window.GetLayout());
    EXPECT_EQ(CropOf(window.GetMemberLayer(0), "rpl_character_icon"), 4) << "character 3, after the unknown member";
    EXPECT_EQ(CropOf(window.GetMemberLayer(1), "rpl_character_icon"), 8);
    EXPECT_EQ(CropOf(window.GetMemberLayer(2), "rpl_character_icon"), 0) << "no character: the unknown member";
    EXPECT_EQ(CropOf(window.GetWindowLayer(), "rpl_item_card_1"), 1);
    EXPECT_EQ(CropOf(window.GetWindowLayer(), "rpl_item_card_2"), 10);
    EXPECT_EQ(CropOf(window.GetWindowLayer(), "rpl_item_card_3"), 0) << "an unknown picture: the card's back";
    window.EnterState1();
    Run(window, 40);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("result_window_party_unknown_pictures"), "");
}

// A single-game tournament match won by the second player: the winner's pictures, the title
// and the name, waiting for a decide.
TEST_F(ResultWindowPicture, TheTournamentResultShowsItsWinner) {
    GameState::Get().gameSetting8P.playerBytes[1] = 1;
    WinTournamentResult::Record record;
    record.character = 5;
    record.winner = 1;
    WinTournamentResult window(record, world_.Game());
    ASSERT_TRUE(window.IsAdded());
    window.EnterState1();
    Track(window.GetLayout());
    Run(window, 40);
    ASSERT_TRUE(window.IsWaitingInState2());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("result_window_tournament_winner"), "");

    window.EnterState3();
    Run(window, 15);
    EXPECT_EQ(window.GetState(), Gumo::P2P::ResultTournamentWindow::kStateClosed);
}

// A winner in the second look of a character that has one (its skin flag set) shows that look
// in all three pictures.
TEST_F(ResultWindowPicture, TheTournamentWinnerInItsSecondLook) {
    GameState::Get().gameSetting8P.playerBytes[1] = 1;
    WinTournamentResult::Record record;
    record.character = 25;
    record.skinFlag = 1;
    record.winner = 1;
    WinTournamentResult window(record, world_.Game());
    ASSERT_TRUE(window.IsAdded());
    window.EnterState1();
    Track(window.GetLayout());
    Run(window, 40);
    ASSERT_TRUE(window.IsWaitingInState2());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("result_window_tournament_second_look"), "");
}

// The winner's own player icon beside its name, part by part from its setup: a background,
// picture and frame the layout has show in their crops; a picture it has none for stays
// hidden rather than showing another's.
TEST_F(ResultWindowPicture, TheTournamentWinnerShowsTheIconOfItsSetup) {
    GameState& state = GameState::Get();
    state.gameSetting8P.playerBytes[1] = 1;
    state.playerSetups[1].iconChara = 7;
    state.playerSetups[1].iconBg = 12;
    state.playerSetups[1].iconFrame = 24;
    state.playerSetups[0].iconChara = 20;  // a picture the layout lacks
    struct Case {
        uint32_t winner;
        int32_t crops[3];  // background, picture, frame; -1 hidden
    } cases[] = {{1, {2, 7, 4}}, {0, {0, -1, 0}}};
    for (const Case& c : cases) {
        WinTournamentResult::Record record;
        record.character = 5;
        record.winner = c.winner;
        WinTournamentResult window(record, world_.Game());
        ASSERT_TRUE(window.IsAdded());
        window.EnterState1();
        const rk::ui::LayerController* plate = window.GetLayer(WinTournamentResult::kUserName);
        const char* casts[] = {"icon_bg", "icon_chara", "icon_frame"};
        for (int part = 0; part < 3; ++part) {
            const Orvanite::Cast* cast = plate != nullptr ? plate->FindCastDeep(casts[part]) : nullptr;
            ASSERT_NE(cast, nullptr) << casts[part];
            EXPECT_EQ(!cast->IsHidden(), c.crops[part] >= 0) << "winner " << c.winner << " " << casts[part];
            if (c.crops[part] >= 0) EXPECT_EQ(cast->GetCropIndex(0), c.crops[part]) << "winner " << c.winner << " " << casts[part];
        }
        if (c.winner != 1) continue;
        Track(window.GetLayout());
        Run(window, 40);
        ASSERT_TRUE(window.IsWaitingInState2());
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        EXPECT_EQ(Match("result_window_tournament_winner_icon"), "");
        objects_.clear();
    }
}

}  // namespace result_window_picture
