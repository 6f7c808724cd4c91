#include "src/ui/outgameobject/outgame_task.h"

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/sound/sound_front_end.h"
#include "src/system/input.h"
#include "src/system/loading_driver.h"
#include "src/ui/outgameobject/outgame_object.h"

namespace {

bool CastOrChildHit(Orvanite::Cast* cast, const float point[2]) {
    if (cast == nullptr) return false;
    if (OrvaniteCastRef(cast).HitTestPointer(point)) return true;
    for (Orvanite::Cast* child : cast->GetChildren()) {
        if (CastOrChildHit(child, point)) return true;
    }
    return false;
}

}  // namespace

OutgameTask::OutgameTask(TaskBase* parent)
    : TaskBase(kGroup, parent), returnScene_(SceneSequence::GetPreviousScene()) {
    DrawList::InitPriorityDepths(drawDepthBase_);
}

OutgameTask::~OutgameTask() { LoadingDriver::Release(&loadingGuard_); }

void OutgameTask::SetInput(app::ui::CommonInput* input) { UseInput(input); }

bool OutgameTask::IsNetworkSessionActive() const { return app::ui::OutgameObject::IsOnlineSessionActive(); }

int32_t OutgameTask::HitTestPointer(uint32_t /*x*/, uint32_t /*y*/) { return kPointerNone; }

void OutgameTask::OnDecide(int32_t /*cursor*/) {}

bool OutgameTask::IsDecideInput() { return GetInput()->IsPressed(0, decideMask_); }

void OutgameTask::Update() {
    if (LoadingDriver::IsActive()) LoadingDriver::Release(&loadingGuard_);
    if (app::net::NetworkInviteCheckerTask::IsAccepting()) {
        invitationSeen_ = 1;
        return;
    }
    if (stopOnInvitation_ != 0 && invitationSeen_ != 0) return;

    switch (GetState()) {
        case kStateLeave: UpdateLeave(); break;
        case kStateFadeInToStart: SetState(kStateStart); break;
        case kStateFadeInToInput: SetState(kStateInput); break;
        case kStateStart: SetState(kStateClose); break;
        case kStateInput: StepInputState(); break;
        case kStateClose:
            SetState(kStateClosed);
            if (stopMusicOnClose_ != 0) {
                if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllBgm(kMusicFadeFrames);
            }
            break;
        case kStateClosed:
        case kStateClosedAlt: SetState(kStateLeave); break;
        default: break;
    }
}

void OutgameTask::UpdateLeave() {
    if (!CanLeave()) return;
    if (returnScene_ == kNoScene) {
        SceneSequence::PopScene();
        return;
    }
    if (pushScene_ != kNoScene) SceneSequence::PushScene(pushScene_);
    SceneSequence::ChangeSceneUnwind(returnScene_);
}

bool OutgameTask::GetNavigationLinks(int32_t item, app::ui::NavigationLinks* links) const {
    if (navigation_ == nullptr || navigation_->items == nullptr || item < 0 || item >= navigation_->count) return false;
    *links = {navigation_->items[item].link, navigation_->items[item].repeat};
    return true;
}

bool OutgameTask::UpdatePointer(int32_t* code) {
    bool read = false;
    return StepSharedPointer(
        SharedPointer(), [this](uint32_t x, uint32_t y) { return HitTestPointer(x, y); }, code, &read);
}

void OutgameTask::ResetSharedPointer() { SharedPointer() = app::ui::ScreenPointer{}; }

app::ui::ScreenPointer& OutgameTask::SharedPointer() {
    return app::ui::OutgameContext::CurrentScreens().taskPointer;
}

void OutgameTask::ClearDrawDepths() { DrawList::ClearDepths(); }

void OutgameTask::ChangeBgm(uint32_t slot, uint32_t cue) {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr) return;
    if (sound->GetBgmCue(slot) != cue) Sound::StopAllVoicesAndApplySettings();
    sound->SetBgm(slot, cue);
}

void OutgameTask::SetupSceneLayers(bool skip, std::string_view sceneName, Orvanite::Project* project) {
    if (project == nullptr && !skip && scenePlayer_ != nullptr) project = scenePlayer_->GetProject();
    Orvanite::Scene* scene = project != nullptr ? project->FindScene(sceneName) : nullptr;
    if (scene == nullptr) return;
    cachedLayers_.clear();
    for (const auto& layer : scene->GetLayers()) cachedLayers_.push_back(layer.get());
}

void OutgameTask::PlayLayerAnimationOnce(bool skip, uint8_t lock, std::string_view layer, std::string_view animation,
                                         bool force) {
    if (skip || scenePlayer_ == nullptr) return;
    SetPointerSuspended(lock != 0);
    SetInputLocked(lock != 0);
    const OrvaniteLayerRef ref = scenePlayer_->GetLayer(layer);
    if (ref.IsNull()) return;
    ref.PlayAnimation(ref.FindAnimation(animation), force);
}

float OutgameTask::GetLayerFrame(bool skip, std::string_view layer) const {
    if (skip || scenePlayer_ == nullptr) return 0.0f;
    const OrvaniteLayerRef ref = scenePlayer_->GetLayer(layer);
    return ref.IsNull() ? 0.0f : ref.Get()->GetFrame();
}

bool OutgameTask::IsLayerAnimation(bool skip, std::string_view layer, std::string_view animation) const {
    if (skip || scenePlayer_ == nullptr) return false;
    const OrvaniteLayerRef ref = scenePlayer_->GetLayer(layer);
    if (ref.IsNull() || ref.Get()->GetCurrentAnimationIndex() < 0) return false;
    return ref.Get()->GetCurrentAnimationName() == animation;
}

OrvaniteScenePlayer* OutgameTask::HitTestSource() const {
    return hitTestPlayer_ != nullptr ? hitTestPlayer_ : scenePlayer_.get();
}

bool OutgameTask::HitTestNamedCast(std::string_view layer, std::string_view cast, const float point[2]) const {
    OrvaniteScenePlayer* player = HitTestSource();
    if (player == nullptr) return false;
    const OrvaniteLayerRef ref = player->GetLayer(layer);
    if (ref.IsNull()) return false;
    return CastOrChildHit(ref.FindCast(cast), point);
}

bool OutgameTask::HitTestCast(std::string_view layer, const float point[2]) const {
    OrvaniteScenePlayer* player = HitTestSource();
    if (player == nullptr) return false;
    const OrvaniteLayerRef ref = player->GetLayer(layer);
    if (ref.IsNull()) return false;
    for (Orvanite::Cast* root : ref.Get()->GetRootCasts()) {
        if (CastOrChildHit(root, point)) return true;
    }
    return false;
}
