// The skill battle's team select drawn from its layout in the game image, by the UI manager in
// the main pipeline's HUD group at 640 x 360, and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='TeamSelectPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/game_object_layer.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/system/task_manager.h"
#include "src/ui/teamselect/obj_team_select.h"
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

}  // namespace team_select_picture
