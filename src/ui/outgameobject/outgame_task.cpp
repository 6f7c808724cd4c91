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

namespace button = Input::button;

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
    : TaskBase(kGroup, parent), returnScene_(SceneSequence::GetPreviousScene()), input_(&embeddedInput_) {
    DrawList::InitPriorityDepths(drawDepthBase_);
}

OutgameTask::~OutgameTask() { LoadingDriver::Release(&loadingGuard_); }

void OutgameTask::SetInput(app::ui::CommonInput* input) { input_ = input != nullptr ? input : &embeddedInput_; }

bool OutgameTask::IsNetworkSessionActive() const { return app::ui::OutgameObject::IsOnlineSessionActive(); }

int32_t OutgameTask::HitTestPointer(uint32_t /*x*/, uint32_t /*y*/) { return kPointerNone; }

void OutgameTask::OnDecide(int32_t /*cursor*/) {}

bool OutgameTask::IsDecideInput() { return input_->IsPressed(0, decideMask_); }

void OutgameTask::Update() {
    if (LoadingDriver::IsActive()) LoadingDriver::Release(&loadingGuard_);
    if (app::net::NetworkInviteCheckerTask::IsAccepting()) {
        invitationSeen_ = 1;
        return;
    }
    if (stopOnInvitation_ != 0 && invitationSeen_ != 0) return;

    switch (state_) {
        case kStateLeave: UpdateLeave(); break;
        case kStateFadeInToStart: state_ = kStateStart; break;
        case kStateFadeInToInput: state_ = kStateInput; break;
        case kStateStart: state_ = kStateClose; break;
        case kStateInput: UpdateInput(); break;
        case kStateClose:
            state_ = kStateClosed;
            if (stopMusicOnClose_ != 0) {
                if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllBgm(kMusicFadeFrames);
            }
            break;
        case kStateClosed:
        case kStateClosedAlt: state_ = kStateLeave; break;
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

void OutgameTask::UpdateInput() {
    const int32_t from = cursor_;
    int32_t code = kPointerNone;
    const bool clicked = UpdatePointer(&code);
    if (settleCountdown_ > 0) --settleCountdown_;
    if (inputLock_ != 0) return;

    if (clicked) {
        results_.decidedByAction = 0;
        switch (code) {
            case kPointerNone: return;
            case kPointerDecide:
                results_.decidedByAction = 1;
                Decide();
                return;
            case kPointerCancel:
                results_.cancelled = 1;
                if (settleCountdown_ > 0) settleCountdown_ = 0;
                return;
            case kPointerLeftButton: results_.leftButton = 1; return;
            default: Decide(); return;
        }
    }
    if (cursor_ != from) {
        // The hit test moved the cursor to the item under the pointer.
        previousCursor_ = from;
        moved_ = 1;
        StartSettle(from);
        return;
    }
    if (IsDecideInput()) {
        results_.decidedByAction = 1;
        Decide();
        return;
    }
    if (input_->IsPressed(0, button::kCancel)) {
        results_.cancelled = 1;
        if (settleCountdown_ > 0) settleCountdown_ = 0;
        return;
    }
    if (input_->IsPressed(0, button::kFaceTop)) {
        results_.topButton = 1;
        return;
    }
    if (input_->IsPressed(0, button::kFaceLeft)) {
        results_.leftButton = 1;
        return;
    }
    Navigate(from);
}

void OutgameTask::Navigate(int32_t from) {
    if (navigation_ == nullptr || navigation_->items == nullptr || cursor_ < 0 || cursor_ >= navigation_->count) {
        return;
    }
    const OutgameNavItem& item = navigation_->items[cursor_];
    const app::ui::NavigationMove move = app::ui::StepNavigationLinks(*input_, {item.link, item.repeat});
    if (move.target < 0) return;
    previousCursor_ = from;
    cursor_ = move.target;
    if (cursor_ == from) return;
    moved_ = 1;
    movedByRepeat_ = move.repeatOnly ? 1 : 0;
    StartSettle(from);
}

void OutgameTask::StartSettle(int32_t from) {
    if (settleCountdown_ == -1) {
        settleCursor_ = from;
        settleCountdown_ = kSettleFrames;
    } else if (settleCountdown_ > 0) {
        settleCountdown_ = kSettleFrames;
    }
}

void OutgameTask::Decide() {
    state_ = kStateDecided;
    results_.decided = 1;
    OnDecide(cursor_);
    if (settleCountdown_ > 0) settleCountdown_ = 0;
}

bool OutgameTask::UpdatePointer(int32_t* code) {
    bool read = false;
    return app::ui::StepScreenPointer(
        SharedPointer(), press_, *input_, inputLock_ == 0 && pointerSuspended_ == 0 && state_ == kStateInput,
        [this](uint32_t x, uint32_t y) { return HitTestPointer(x, y); }, code, &read);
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
    pointerSuspended_ = lock;
    inputLock_ = lock;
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
