#include "engine/ui/element/ui_list_cursor_mover.h"

#include <algorithm>

#include "engine/ui/element/ui_state_animation.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/transform.h"

namespace rk::ui {
namespace {

// The animation each move phase plays.
constexpr size_t MoveAnimationIndex(uint32_t phase) { return 2 + (phase - UIListCursorMover::kMoveIn); }

constexpr UIVisualState kAnimationStates[] = {UIVisualState::kAppear, UIVisualState::kIdleLoop, UIVisualState::kMoveIn,
                                              UIVisualState::kMoveLoop, UIVisualState::kMoveOut};

}  // namespace

UIListCursorMover::UIListCursorMover(const UIListPlacements* list, Orvanite::Cast* cursorCast)
    : list_(list), cast_(cursorCast) {
    if (cast_ == nullptr) return;
    cast_->SetHidden(false);
    layer_ = cast_->GetShownLayer();
    if (layer_ == nullptr) return;
    layer_->SetHidden(false);
    for (size_t i = 0; i < kAnimationCount; ++i) {
        names_[i] = GetStateAnimationName(*layer_, kAnimationStates[i]);
        durations_[i] = names_[i] != nullptr ? layer_->GetAnimationDuration(names_[i]) : 0.0f;
    }
    Play(kIn);
    loopAfterIn_ = true;
}

void UIListCursorMover::Play(Animation animation) {
    loopAfterIn_ = false;
    if (layer_ == nullptr || names_[animation] == nullptr || !layer_->SetAnimation(names_[animation])) return;
    layer_->SetReverse(false);
    layer_->SetPaused(false);
    layer_->SetFrame(0.0f);
    layer_->Update(0.0f);
}

void UIListCursorMover::PlayLoopAfterIn() {
    if (loopAfterIn_ && layer_ != nullptr && layer_->HasEnded()) Play(kLoop);
}

void UIListCursorMover::SetPhase(Phase phase) {
    phase_ = phase;
    switch (phase) {
        case kSettled:
            // "in" at its last frame, then the idle loop.
            if (layer_ != nullptr && names_[kIn] != nullptr && layer_->SetAnimation(names_[kIn])) {
                layer_->SetFrame(Duration(kIn) * 60.0f);
                layer_->Update(0.0f);
            }
            Play(kLoop);
            break;
        case kMoveIn: Play(kMoveInAnimation); break;
        case kMoveLoop: Play(kMoveLoopAnimation); break;
        case kMoveOut: Play(kMoveOutAnimation); break;
    }
}

void UIListCursorMover::MoveTo(int32_t from, int32_t to) {
    UIPoint unused;
    if (list_ == nullptr || !list_->GetItemPlacement(from, &unused) || !list_->GetItemPlacement(to, &unused)) {
        SetImmediately(to);
        return;
    }
    moving_ = true;
    timer_ = 0.0f;
    fromIndex_ = from;
    toIndex_ = to;
    SetPhase(Duration(kMoveInAnimation) > 0.0f ? kMoveIn : kMoveLoop);
    Advance(0.0f);
}

void UIListCursorMover::SetImmediately(int32_t index) {
    moving_ = false;
    fromIndex_ = -1;
    toIndex_ = index;
    SetPhase(kSettled);
    Apply();
}

void UIListCursorMover::Update(float deltaTime) {
    PlayLoopAfterIn();
    Advance(deltaTime);
    Apply();
}

void UIListCursorMover::Advance(float deltaTime) {
    if (!moving_) return;
    if (phase_ < kMoveIn || phase_ > kMoveOut) {
        SetImmediately(toIndex_);
        return;
    }
    // Run out of as many phases as the time allows; phases that last nothing are skipped.
    while (!(durations_[MoveAnimationIndex(phase_)] > timer_)) {
        if (phase_ == kMoveOut) {
            SetImmediately(toIndex_);
            return;
        }
        timer_ = 0.0f;
        const auto next = static_cast<Phase>(phase_ + 1);
        phase_ = next;
        if (durations_[MoveAnimationIndex(next)] > 0.0f) SetPhase(next);
    }
    timer_ += deltaTime;
}

void UIListCursorMover::Apply() {
    if (cast_ == nullptr || list_ == nullptr) return;
    UIPoint to;
    if (!list_->GetItemPlacement(toIndex_, &to)) {
        cast_->SetHidden(true);
        return;
    }
    UIPoint at = to;
    UIPoint from;
    const bool hasFrom = list_->GetItemPlacement(fromIndex_, &from);
    if (moving_ && phase_ == kMoveIn && hasFrom) {
        at = from;
    } else if (moving_ && phase_ == kMoveLoop && hasFrom) {
        const float duration = Duration(kMoveLoopAnimation);
        const float t = duration > 0.0f ? std::min(timer_ / duration, 1.0f) : 1.0f;
        at = from + t * (to - from);
    }
    PlaceAt(at);
}

void UIListCursorMover::PlaceAt(UIPoint position) {
    cast_->SetHidden(false);
    const auto& current = cast_->GetTransform().position;
    cast_->GetTransform().SetPosition(position.x, position.y, current[2]);
}

void UIListCursorMover::Hide() {
    if (cast_ != nullptr) cast_->SetHidden(true);
}

}  // namespace rk::ui
