#include "src/ui/outgameobject/common_menu_ov_task.h"

#include "engine/ui/orvanite/project.h"
#include "src/graphic/draw_list.h"
#include "src/ui/outgameobject/menu_screen_requests.h"

OrvaniteScenePlayerWithObserver::OrvaniteScenePlayerWithObserver(TaskBase* owner, const rk::ui::UIManager& ui,
                                                                 const rk::ui::ResOrvaniteProject& project,
                                                                 std::string_view sceneName, OVCObserverProtocol* observer)
    : OrvaniteScenePlayer(owner, ui, project, sceneName), observer_(observer) {}

// The plain player draws in Render; its draw step is free for the report, made once a frame
// on the task tree's pass rather than on the render pass, so that a headless run sees it too.
void OrvaniteScenePlayerWithObserver::Exec() {
    OrvaniteScenePlayer::Exec();
    Draw(nullptr);
}

void OrvaniteScenePlayerWithObserver::Draw(void* /*context*/) {
    if (observer_ == nullptr) return;
    observer_->OnScenePlayerUpdate(this);
    if (GetScene() != nullptr) GetScene()->Update(0.0f);
}

CommonMenuOVTask::CommonMenuOVTask(TaskBase* parent)
    : MainMenuBaseTask(parent, SetupRecord{}), CommonMenuOVCore(itemHitMask_, true) {
    DrawList::ClearDepths();
    SetState(kStateFadeInToStart);
}

void CommonMenuOVTask::Update() {
    BeginMenuFrame();
    RunMenuStates();
    OnMenuFrameEnd();
    ClearFrameGuard();
}

void CommonMenuOVTask::RunMenuStates() {
    if (GetState() == kStateStart) {
        SetState(kStateInput);
        OnMenuStart();
    } else if (GetState() == kStateInput) {
        (void)UpdatePendingAnimation();
    } else {
        OutgameTask::Update();
    }
}

bool CommonMenuOVTask::IsPendingAnimationEnded() {
    if (pendingPlayer_ == nullptr) return true;
    const OrvaniteLayerRef layer = pendingPlayer_->GetLayer(GetPendingName());
    return layer.IsNull() || layer.IsAnimationEnded();
}

void CommonMenuOVTask::SetPendingAnimation(OrvaniteScenePlayer* player, const char* layerName, int32_t kind) {
    if (MarkPendingByName(layerName, kind)) pendingPlayer_ = player;
}

void CommonMenuOVTask::PlaceMenuCursor(int32_t item) {
    SetCursorValue(item);
    SetPreviousCursor(item);
    ClearMoved();
}

void CommonMenuOVTask::LeaveMenu() {
    if (GetInMenuSequence() != 0) {
        SetState(kStateLeave);
        ::RequestMenuScreen(kScreenBack);
        return;
    }
    SetReturnScene(kLeaveScene);
    SetState(kStateClose);
}

std::unique_ptr<OrvaniteScenePlayer> CommonMenuOVTask::CreateScenePlayer(CommonMenuOVTask* observer, TaskBase* owner,
                                                                        const rk::ui::UIManager& ui,
                                                                        const rk::ui::ResOrvaniteProject& project,
                                                                        std::string_view sceneName) {
    auto player = std::make_unique<OrvaniteScenePlayerWithObserver>(owner, ui, project, sceneName, observer);
    if (player->GetProject() == nullptr) return nullptr;
    return player;
}
