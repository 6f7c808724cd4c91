#include "src/ui/teamsetting/teamsettingtask.h"

#include <cmath>

#include "engine/framework/game/game_manager.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/dev_text_manager.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/teamsetting/obj_team_setting.h"

namespace app::ui::teamsetting {
namespace {

constexpr uint8_t kTeamSettingFadeScreen = 0;
constexpr uint16_t kTeamSettingFadeFrames = 16;
constexpr float kTeamSettingNormalLimit = 0.000001f;
// The footer draws over the screen's layers, its pop-ups included.
constexpr int32_t kTeamSettingFooterPriority = 110;

// The sequence's first screen comes without the sequence's mark: the team select opened the
// menus for it.
CommonMenuTask* CreateTeamSettingScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                        const MenuScreenSetup& setup) {
    return setup.inMenuSequence != 0 ? TeamSettingTask::Create(parent, manager)
                                     : TeamSettingTask::CreateAlt(parent, manager);
}

}  // namespace

CommonMenuTask* TeamSettingTask::Create(TaskBase* parent, rk::game::GameManager* manager) {
    if (manager == nullptr) return nullptr;
    return new TeamSettingTask(parent, manager, Mode::kFromMenu);
}

CommonMenuTask* TeamSettingTask::CreateAlt(TaskBase* parent, rk::game::GameManager* manager) {
    if (manager == nullptr) return nullptr;
    return new TeamSettingTask(parent, manager, Mode::kDirect);
}

app::dbg::DevTextManager* TeamSettingTask::DevTexts() const {
    return manager_ != nullptr ? static_cast<app::dbg::DevTextManager*>(
                                     manager_->GetService(app::dbg::DevTextManager::GetClassRecordStatic()))
                               : nullptr;
}

// The status panel's developer card display prints into texts of the task's own, hidden
// until the developer shows them.
TeamSettingTask::TeamSettingTask(TaskBase* parent, rk::game::GameManager* manager, Mode mode)
    : CommonMenuTask(parent), manager_(manager), mode_(mode) {
    constexpr int32_t kDeveloperLines = 256;
    constexpr uint32_t kDeveloperColour = 0xFFFFFFFFu;
    if (app::dbg::DevTextManager* texts = DevTexts()) texts->CreateTexts(kDeveloperLines, kDeveloperColour, 0);
}

TeamSettingTask::~TeamSettingTask() {
    if (app::dbg::DevTextManager* texts = DevTexts()) texts->DestroyTexts();
}

void TeamSettingTask::Update() {
    switch (state_) {
        case State::kCreate: {
            MakeFooter();
            rk::game::GameObject* screen = ObjTeamSetting::Create(manager_->GetAllocator());
            if (screen == nullptr) {
                state_ = State::kLeave;
                break;
            }
            manager_->AddGameObject(screen);
            TaskBase::AddChildObject(this, screen);
            screen_ = rk::game::GameObjectHandle(screen);
            state_ = mode_ == Mode::kDirect ? State::kFadeIn : State::kRun;
            break;
        }
        case State::kFadeIn:
            if (std::fabs(ScreenFade::GetBrightness(kTeamSettingFadeScreen)) > kTeamSettingNormalLimit) {
                (void)ScreenFade::StepToNormal(kTeamSettingFadeScreen, kTeamSettingFadeFrames);
            } else {
                state_ = State::kRun;
            }
            break;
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
            if (mode_ == Mode::kDirect) {
                state_ = State::kFadeOut;
                break;
            }
            MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
            state_ = State::kDone;
            break;
        case State::kFadeOut:
            if (ScreenFade::GetBrightness(kTeamSettingFadeScreen) == ScreenFade::kBlack) {
                (void)SceneSequence::ChangeSceneUnwind(SceneSequence::kSceneTeamSelect);
                state_ = State::kDone;
            } else {
                (void)ScreenFade::StepToBlack(kTeamSettingFadeScreen, kTeamSettingFadeFrames);
            }
            break;
        case State::kDone: break;
    }
}

// The screen's guide labels and its tapped button names need the menus' footer. One that lives
// already is used; otherwise the task makes it before the screen, which registers with it as it
// is added, and it goes with the task. No white box: the status panel and the rows stand
// where it would.
void TeamSettingTask::MakeFooter() {
    for (const rk::game::GameObject* object : manager_->GetObjects()) {
        if (object != nullptr && !object->IsKilled() && dynamic_cast<const ObjFooter*>(object) != nullptr) return;
    }
    auto* footer = static_cast<ObjFooter*>(ObjFooter::Create(manager_->GetAllocator()));
    if (footer == nullptr) return;
    ObjFooter::Labels labels;
    labels.whiteBoxVisible = 0;
    labels.label = ObjFooter::kNoLabel;
    labels.drawPriority = kTeamSettingFooterPriority;
    footer->SetLabels(labels);
    manager_->AddGameObject(footer);
    TaskBase::AddChildObject(this, footer);
}

void RegisterTeamSettingScreen() { (void)MainMenuSeq::SetScreenCreator(TeamSettingTask::kMenuId, &CreateTeamSettingScreen); }

}  // namespace app::ui::teamsetting
