#include "engine/anim/asm/animator_binding.h"

#include <cmath>

#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/anim/resource/res_skeleton_pxd.h"

namespace rk::anim {

namespace {
constexpr float kSlowestSpeed = 0.01f;
}  // namespace

AnimatorBinding::~AnimatorBinding() { Clear(); }

void AnimatorBinding::Clear() {
    for (Clip& clip : clips_) {
        if (clip.animation != nullptr) clip.animation->Release();
    }
    clips_.clear();
    stateDurations_.clear();
}

void AnimatorBinding::Bind(const ResAnimator* animator, ResSkeletonPxd* skeleton, const AnimationFinder& find) {
    Clear();
    animator_ = animator;
    const AsmfHeader* header = animator != nullptr ? animator->GetHeader() : nullptr;
    if (header == nullptr) return;
    const float secondsPerFrame = 1.0f / framesPerSecond_;
    clips_.resize(static_cast<size_t>(header->clipCount));
    for (int32_t i = 0; i < header->clipCount; ++i) {
        const AsmClip& record = *animator->GetClip(i);
        if ((record.flags & AsmClip::kFlagSequence) != 0) continue;
        ResAnimationPxd* animation = find(animator->GetName(record.resourceName));
        if (animation == nullptr || animation->GetSource() == nullptr) continue;
        Clip& clip = clips_[i];
        if ((record.flags & AsmClip::kFlagMirrored) != 0 && skeleton != nullptr) {
            clip.animation = animation->CreateMirrored(animation->GetAllocator(), skeleton);
            if (clip.animation == nullptr) continue;
        } else {
            animation->AddRef();
            clip.animation = animation;
        }
        clip.start = secondsPerFrame * record.startFrame;
        clip.end = (record.flags & AsmClip::kFlagToAnimationEnd) != 0 ? animation->GetDuration()
                                                                        : secondsPerFrame * record.endFrame;
        clip.length = clip.end - clip.start;
        if (std::fabs(record.speed) > kSlowestSpeed) clip.length /= std::fabs(record.speed);
    }
    stateDurations_.assign(static_cast<size_t>(header->stateCount), -1.0f);
    for (int32_t i = 0; i < header->stateCount; ++i) {
        const AsmState& state = *animator->GetState(i);
        if (state.kind == AsmState::kKindClip && clips_[state.content].animation != nullptr) {
            stateDurations_[i] = clips_[state.content].length;
        }
    }
}

const AnimatorBinding::Clip* AnimatorBinding::GetClip(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= clips_.size()) return nullptr;
    return &clips_[index];
}

float AnimatorBinding::GetStateDuration(int32_t state) const {
    if (state < 0 || static_cast<size_t>(state) >= stateDurations_.size()) return -1.0f;
    return stateDurations_[state];
}

}  // namespace rk::anim
