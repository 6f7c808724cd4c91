// The skill battle's team select drawn from its layout in the game image, by the UI manager in
// the main pipeline's HUD group at 640 x 360, and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='TeamSelectPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/game_object_layer.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/game/character_info.h"
#include "src/game/param/character_common_param.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/obj_team_select.h"
#include "src/ui/teamselect/obj_team_select_boss_panel.h"
#include "src/ui/teamselect/obj_team_select_online_player_plate.h"
#include "src/ui/teamselect/obj_team_select_tournament_panel.h"
#include "src/ui/teamselect/team_setup.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/teamselect/obj_team_select_user.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "tests/src/app/layout_screen_picture.h"

namespace team_select_picture {

using app::ui::teamselect::ObjTeamSelect;
using app::ui::teamselect::ObjTeamSelectUser;
using app::ui::teamselect::TeamSelectKeys;

class TeamSelectPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        LayoutScreenPicture::SetUp();
        TaskManager::Init();
        ScreenFade::SetBrightness(0, 0.0f);
    }
    void TearDown() override {
        if (world_.Game() != nullptr) {
            world_.Game()->KillAllGameObjects();
            world_.Game()->RemoveKilledObjects();
        }
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        LayoutScreenPicture::TearDown();
    }

    // One person against one computer in the skill battle.
    ObjTeamSelect* Start() {
        GameState::MatchSettings settings = *GetGameState();
        settings.gameKind = 5;
        settings.playerCount = 2;
        SetMatchSettings(&settings);
        auto* screen = static_cast<ObjTeamSelect*>(ObjTeamSelect::Create(&heap_));
        app::ui::teamselect::TeamSelectSetup setup;
        setup.playerCount = 2;
        setup.computerCount = 1;
        screen->Configure(setup);
        world_.Game()->AddGameObject(screen);
        for (int i = 0; i < 40 && screen->GetState() != ObjTeamSelect::State::kSelect; ++i) Frame();
        EXPECT_EQ(screen->GetState(), ObjTeamSelect::State::kSelect);
        Frames(30);
        return screen;
    }

    void Frame(TeamSelectKeys keys = {}) {
        modules_.GetFonts()->Update();
        const auto& objects = world_.Game()->GetLayer(app::ui::teamselect::kTeamSelectLayer)->GetObjects();
        const rk::game::StepTiming timing{kFrame};
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            rk::game::GameObject* object = objects[i];
            if (object->IsKilled()) continue;
            if (auto* user = dynamic_cast<ObjTeamSelectUser*>(object)) {
                user->Step(keys);
            } else {
                object->Update(timing, 0);
            }
            for (rk::game::GOComponent* component : object->GetComponentList()) {
                if (auto* sprite = dynamic_cast<rk::ui::GOCSprite*>(component)) sprite->Step(kFrame);
                if (auto* composition = dynamic_cast<rk::ui::GOCUIComposition*>(component)) {
                    composition->Update(rk::ui::GOCUIComposition::kUpdatePhase, timing);
                }
            }
        }
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        TaskManager::Execute();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Press(ObjTeamSelectUser::Slot slot) {
        Frame({1u << slot, 0, 1u << slot});
        Frames(30);
    }

    std::string DrawAndMatch(const char* golden) {
        DrawFrame();
        EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
        return Match(golden);
    }
};

// The person has moved to the third saved team and decided it (the ok mark on the left); the
// arrows have moved on to the computer's team on the right, which the same person now edits.
TEST_F(TeamSelectPicture, ThePersonsTeamDecidedAndTheComputersBeingChosen) {
    Start();
    Press(ObjTeamSelectUser::kDown);
    Press(ObjTeamSelectUser::kDown);
    Press(ObjTeamSelectUser::kAdvance);
    Press(ObjTeamSelectUser::kDown);
    EXPECT_EQ(DrawAndMatch("team_select_two_panels"), "");
}

// Each side's three skill keys stand beside the members' portraits (the computer's side shows
// none), and every key's label lands where the panel writes it: the text cast under
// "team_select/ref_team_select_<side>/pattern_keyboard_<skill>/cnt_all/".
TEST_F(TeamSelectPicture, EachSidesSkillKeysHaveTheirLabelsWhereThePanelWritesThem) {
    ObjTeamSelect* screen = Start();
    const rk::ui::GOCUIComposition* composition = nullptr;
    for (rk::game::GOComponent* component : screen->GetComponentList()) {
        if (auto* found = dynamic_cast<rk::ui::GOCUIComposition*>(component)) composition = found;
    }
    ASSERT_NE(composition, nullptr);
    for (const char* side : {"1", "2"}) {
        for (const char* skill : {"1", "2", "3"}) {
            const std::string keys = std::string("team_select/ref_team_select_") + side + "/pattern_keyboard_" + skill + "/cnt_all/";
            for (const char* label : {"sysf_keyboard_s", "sysf_keyboard_m"}) {
                EXPECT_NE(dynamic_cast<rk::ui::UITextElement*>(composition->FindElementByPath(keys + label)), nullptr)
                    << keys << label;
            }
        }
    }
}

// A saved team whose third member is character 25 speaking with its second voice, decided by
// the person: its panel shows that voice's own look in the third place; the computer's panel,
// moved on to the second saved team (the same members with the first voice), the first
// voice's look.
TEST_F(TeamSelectPicture, AMemberSpeakingWithItsSecondVoiceShowsItsOwnLook) {
    constexpr uint8_t kCharacterWithASecondLook = 25;
    SavedSkillBattleTeam* saved = GetSkillBattleProgress();
    ASSERT_NE(saved, nullptr);
    SavedSkillBattleTeam::Member& member = saved[0].members[2];
    member.characterId = kCharacterWithASecondLook;
    member.flags = app::ui::teamselect::kMemberSecondVoiceFlag;
    saved[1] = saved[0];
    saved[1].members[2].flags = 0;
    // The character parameters name the second look's pictures by their suffix.
    app::rfl::CharacterCommonParam param{};
    param.charaParam[kCharacterWithASecondLook].voiceChangedResSuffixType = 1;
    CharacterInfo::SetCommonParam(&param);
    Start();
    Press(ObjTeamSelectUser::kAdvance);
    Press(ObjTeamSelectUser::kDown);
    const std::string mismatch = DrawAndMatch("team_select_second_voice");
    CharacterInfo::SetCommonParam(nullptr);
    EXPECT_EQ(mismatch, "");
}

}  // namespace team_select_picture

namespace team_select_picture {

using app::ui::teamselect::BossPanelSetupDesc;
using app::ui::teamselect::ObjTeamSelectBossPanel;

// The boss battle's and the tournament's panels on their own layouts. The boss battle: the local player 1's own team on the left, and the plates of
// players 0, 2 and 3 on the right: player 0's team has come and player 3's has come and is
// decided (its ok mark), player 2's is still on its way (the loading marks).
class TeamSelectPanelPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        LayoutScreenPicture::SetUp();
    }
    static void Arrive(uint32_t player, uint32_t savedTeam) {
        GameState::TeamTable table = *GetTeamDataTable();
        TeamData team;
        ASSERT_TRUE(app::ui::teamselect::ConvertSavedTeam(savedTeam, &team));
        app::ui::teamselect::ReceivedOf(team) = 1;
        table.teams[player] = team;
        SetTeamDataTable(&table);
    }
};

TEST_F(TeamSelectPanelPicture, TheOwnTeamAndThreePlatesOfWhichOneStillLoads) {
    GameState::MatchSettings settings = *GetGameState();
    settings.gameKind = 5;
    settings.playerCount = 4;
    SetMatchSettings(&settings);
    Arrive(0, 3);
    Arrive(3, 4);
    rk::ui::GOCSprite* sprite = AddProjectSprite("ui_team_select_boss");
    ASSERT_NE(sprite, nullptr);
    auto* owner = static_cast<rk::game::GameObject*>(sprite->GetOwner());
    rk::ui::GOCUIComposition* composition = app::ui::menu_layers::MakeComposition(owner, sprite);
    rk::ui::LayerController* screenLayer = app::ui::menu_layers::MakeLayer(sprite, nullptr, "team_select", 0, true);
    ASSERT_NE(screenLayer, nullptr);
    rk::ui::LayerController* own = screenLayer->GetRefCastLayer("ref_team_select_1", 1);
    ASSERT_NE(own, nullptr);
    app::ui::menu_layers::PlaySequence(screenLayer, "in", "loop");
    auto* panel = static_cast<ObjTeamSelectBossPanel*>(ObjTeamSelectBossPanel::Create(&heap_));
    BossPanelSetupDesc desc;
    desc.composition = composition;
    desc.plateHolder = screenLayer;
    desc.mainLayer = own;
    desc.humanCount = 4;
    desc.ownPlayer = 1;
    desc.ownTeam = 2;
    desc.referenceBase = 2;
    panel->Configure(desc);
    Add(panel);
    if (composition != nullptr) composition->StartElements();
    panel->Open();
    Frames(40);
    panel->Decide(3);
    Frames(40);
    EXPECT_TRUE(panel->FindPlate(2)->IsLoadingShown());
    EXPECT_FALSE(panel->FindPlate(0)->IsLoadingShown());
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("team_select_boss_panel"), "");
}

}  // namespace team_select_picture

namespace team_select_picture {

using app::ui::teamselect::ObjTeamSelectTournamentPanel;
using app::ui::teamselect::TournamentPanelSetupDesc;

// The tournament's team select with four entrants, two people and two computers: the first
// person has decided (its plate dimmed with the ok mark) and the turn has passed to the second;
// the four slots without an entrant are greyed out.
TEST_F(TeamSelectPanelPicture, FourEntrantsOnTheirPlatesTheFirstDecided) {
    GameState::MatchSettings settings = *GetGameState();
    settings.gameKind = 5;
    SetMatchSettings(&settings);
    rk::ui::GOCSprite* sprite = AddProjectSprite("ui_team_select_8p");
    ASSERT_NE(sprite, nullptr);
    auto* owner = static_cast<rk::game::GameObject*>(sprite->GetOwner());
    rk::ui::GOCUIComposition* composition = app::ui::menu_layers::MakeComposition(owner, sprite);
    rk::ui::LayerController* screenLayer = app::ui::menu_layers::MakeLayer(sprite, nullptr, "team_select", 0, true);
    ASSERT_NE(screenLayer, nullptr);
    rk::ui::LayerController* main = screenLayer->GetRefCastLayer("ref_team_select_1", 1);
    ASSERT_NE(main, nullptr);
    app::ui::menu_layers::PlaySequence(screenLayer, "in", "loop");
    auto* panel = static_cast<ObjTeamSelectTournamentPanel*>(ObjTeamSelectTournamentPanel::Create(&heap_));
    TournamentPanelSetupDesc desc;
    desc.composition = composition;
    desc.plateHolder = screenLayer;
    desc.mainLayer = main;
    desc.entrants = 4;
    desc.computers = 2;
    desc.referenceBase = 2;
    panel->Configure(desc);
    Add(panel);
    if (composition != nullptr) composition->StartElements();
    panel->Open();
    Frames(40);
    panel->SetTeam(0, 4);
    Frames(5);
    panel->Decide(0);
    Frames(40);
    EXPECT_EQ(panel->GetChooser(), 1);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("team_select_four_plates"), "");
}

}  // namespace team_select_picture
