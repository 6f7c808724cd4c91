#include "src/ui/teamsetting/teamsettingtask.h"

#include "engine/framework/game/game_manager.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/teamsetting/obj_team_setting.h"

namespace app::ui::teamsetting {
namespace {

CommonMenuTask* CreateTeamSettingScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                        const MenuScreenSetup& /*setup*/) {
    return TeamSettingTask::Create(parent, manager);
}

}  // namespace

CommonMenuTask* TeamSettingTask::Create(TaskBase* parent, rk::game::GameManager* manager) {
    if (manager == nullptr) return nullptr;
    return new TeamSettingTask(parent, manager);
}

TeamSettingTask::TeamSettingTask(TaskBase* parent, rk::game::GameManager* manager)
    : CommonMenuTask(parent), manager_(manager) {}

void TeamSettingTask::Update() {
    switch (state_) {
        case State::kCreate: {
            rk::game::GameObject* screen = ObjTeamSetting::Create(manager_->GetAllocator());
            if (screen == nullptr) {
                state_ = State::kLeave;
                break;
            }
            manager_->AddGameObject(screen);
            TaskBase::AddChildObject(this, screen);
            screen_ = rk::game::GameObjectHandle(screen);
            state_ = State::kRun;
            break;
        }
        case State::kRun: {
            const auto* screen = static_cast<const ObjTeamSetting*>(screen_.Get());
            if (screen == nullptr || screen->IsFinished()) state_ = State::kKill;
            break;
        }
        case State::kKill:
            if (rk::game::GameObject* screen = screen_.Get()) screen->Kill();
            state_ = State::kWait;
            break;
        case State::kWait:
            if (!screen_.IsAlive()) state_ = State::kLeave;
            break;
        case State::kLeave:
            MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
            state_ = State::kDone;
            break;
        case State::kDone: break;
    }
}

void RegisterTeamSettingScreen() { (void)MainMenuSeq::SetScreenCreator(TeamSettingTask::kMenuId, &CreateTeamSettingScreen); }

}  // namespace app::ui::teamsetting
