#include "src/ui/outgameobject/outgame_task.h"

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/layout/orvanite_cast_ref.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/sound/sound_front_end.h"
#include "src/system/loading_driver.h"

namespace {

constexpr uint32_t kCancelButton = 0x2;
constexpr uint32_t kTopButton = 0x400;
constexpr uint32_t kLeftFaceButton = 0x800;
constexpr uint32_t kMouseButton = 0x2000;
constexpr uint32_t kUpButton = 0x40;
constexpr uint32_t kDownButton = 0x80;
constexpr uint32_t kLeftButton = 0x20;
constexpr uint32_t kRightButton = 0x10;

// One pointer is shared by every task screen: only one of them runs its input state at a
// time, and a click that began on one screen must not count on the next.
struct SharedPointer {
    int32_t lastX = -1;
    int32_t lastY = -1;
    int32_t hoverCode = 0;
    int32_t coolDown = 0;
};
SharedPointer g_pointer;

bool CastOrChildHit(Orvanite::Cast* cast, const float point[2]) {
    if (cast == nullptr) return false;
    if (OrvaniteCastRef(cast).HitTestCentered(point, false)) return true;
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
        case kStateClosedToo: state_ = kStateLeave; break;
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
    if (input_->IsPressed(0, kCancelButton)) {
        results_.cancelled = 1;
        if (settleCountdown_ > 0) settleCountdown_ = 0;
        return;
    }
    if (input_->IsPressed(0, kTopButton)) {
        results_.topButton = 1;
        return;
    }
    if (input_->IsPressed(0, kLeftFaceButton)) {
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
    bool horizontalRepeatOnly = false;
    // A link is followed on a fresh press, or on a repeat pulse when its repeat byte allows.
    auto follow = [&](uint32_t first, uint32_t second, uint32_t firstDir, uint32_t secondDir, bool* repeatOnly) {
        const bool firstPressed = input_->IsPressed(0, first);
        const bool secondPressed = input_->IsPressed(0, second);
        uint32_t dir = 0;
        bool pressed = false;
        if (firstPressed || input_->IsRepeated(0, first)) {
            dir = firstDir;
            pressed = firstPressed;
        } else if (secondPressed || input_->IsRepeated(0, second)) {
            dir = secondDir;
            pressed = secondPressed;
        } else {
            return;
        }
        if (repeatOnly != nullptr) *repeatOnly = !pressed;
        const int16_t target = item.link[dir];
        if (target < 0) return;
        if (!pressed && item.repeat[dir] == 0) return;
        previousCursor_ = from;
        cursor_ = target;
    };
    follow(kUpButton, kDownButton, OutgameNavItem::kUp, OutgameNavItem::kDown, nullptr);
    follow(kLeftButton, kRightButton, OutgameNavItem::kLeft, OutgameNavItem::kRight, &horizontalRepeatOnly);
    if (cursor_ == from) return;
    moved_ = 1;
    movedByRepeat_ = horizontalRepeatOnly ? 1 : 0;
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
    if (g_pointer.coolDown >= 1) {
        --g_pointer.coolDown;
        return false;
    }
    if (inputLock_ != 0 || pointerSuspended_ != 0 || state_ != kStateInput) return false;
    const int32_t x = input_->GetPointerX();
    const int32_t y = input_->GetPointerY();
    if (x != g_pointer.lastX || y != g_pointer.lastY) {
        g_pointer.lastX = x;
        g_pointer.lastY = y;
        g_pointer.hoverCode = HitTestPointer(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    }
    if (input_->IsPressed(0, kMouseButton)) {
        pressCode_ = HitTestPointer(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        releaseCode_ = pressCode_;
    }
    if (!input_->IsHold(0, kMouseButton)) {
        const bool clicked = pressCode_ != 0 && pressCode_ == releaseCode_;
        *code = releaseCode_;
        pressCode_ = 0;
        releaseCode_ = 0;
        return clicked;
    }
    releaseCode_ = HitTestPointer(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    if (releaseCode_ != pressCode_) pressCode_ = 0;  // sliding off cancels the click
    *code = releaseCode_;
    return false;
}

void OutgameTask::ResetSharedPointer() { g_pointer = SharedPointer{}; }

void OutgameTask::ClearDrawDepths() { DrawList::ClearDepths(); }

void OutgameTask::ChangeBgm(uint32_t slot, uint32_t cue) {
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    if (sound == nullptr) return;
    if (sound->GetBgmCue(slot) != cue) sound->StopAllVoices();
    sound->SetBgm(slot, cue);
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
