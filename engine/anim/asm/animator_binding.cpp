#include "engine/anim/asm/animator_binding.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/anim/resource/res_skeleton_pxd.h"

namespace rk::anim {

namespace {
constexpr float kSlowestSpeed = 0.01f;
constexpr uint8_t kFullBoneWeight = 255;
}  // namespace

AnimatorBinding::~AnimatorBinding() { Clear(); }

void AnimatorBinding::Clear() {
    for (auto it = clips_.rbegin(); it != clips_.rend(); ++it) {
        if (it->animation != nullptr) it->animation->Release();
    }
    clips_.clear();
    stateDurations_.clear();
    stateFlags_.clear();
    boneMasks_.clear();
}

void AnimatorBinding::Bind(const ResAnimator* animator, ResSkeletonPxd* skeleton, const AnimationFinder& find) {
    if (animator != animator_) {
        Clear();
        animator_ = animator;
    }
    if (skeleton != nullptr) fullMask_.assign(static_cast<size_t>(skeleton->GetBoneCount()), kFullBoneWeight);
    const AsmfHeader* header = animator != nullptr ? animator->GetHeader() : nullptr;
    if (header == nullptr) return;
    std::vector<int32_t> listed;
    ResolveClips(find, skeleton, &listed);
    TimeClips(listed);
    stateDurations_.resize(static_cast<size_t>(header->stateCount), -1.0f);
    stateFlags_.resize(static_cast<size_t>(header->stateCount), 0);
    for (int32_t i = 0; i < header->stateCount; ++i) {
        if (stateDurations_[i] >= 0.0f) continue;
        const AsmState& state = *animator->GetState(i);
        if (state.kind == AsmState::kKindClip && clips_[state.content].animation != nullptr) {
            stateDurations_[i] = clips_[state.content].length;
        } else if (state.kind == AsmState::kKindBlendTree) {
            float duration = -1.0f;
            uint8_t flags = 0;
            if (ComputeTreeDuration(state.content, &duration, &flags)) {
                stateDurations_[i] = duration;
                stateFlags_[i] = flags;
            }
        }
    }
    if (skeleton != nullptr && boneMasks_.empty()) BuildMasks(skeleton);
}

void AnimatorBinding::ResolveClips(const AnimationFinder& find, ResSkeletonPxd* skeleton, std::vector<int32_t>* listed) {
    const AsmfHeader* header = animator_->GetHeader();
    while (clips_.size() > static_cast<size_t>(header->clipCount)) {
        if (clips_.back().animation != nullptr) clips_.back().animation->Release();
        clips_.pop_back();
    }
    clips_.resize(static_cast<size_t>(header->clipCount));
    for (int32_t i = 0; i < header->clipCount; ++i) {
        if (clips_[i].animation != nullptr) continue;
        const AsmClip& record = *animator_->GetClip(i);
        if ((record.flags & AsmClip::kFlagSequence) != 0) {
            listed->push_back(i);
            continue;
        }
        ResAnimationPxd* animation = find(animator_->GetName(record.resourceName));
        if (animation == nullptr || animation->GetSource() == nullptr) continue;
        if ((record.flags & AsmClip::kFlagMirrored) != 0 && skeleton != nullptr) {
            clips_[i].animation = animation->CreateMirrored(animation->GetAllocator(), skeleton);
            if (clips_[i].animation == nullptr) continue;
        } else {
            animation->AddRef();
            clips_[i].animation = animation;
        }
        listed->push_back(i);
    }
}

void AnimatorBinding::TimeClips(const std::vector<int32_t>& listed) {
    constexpr float kIntegerRate = 0.0001f;
    constexpr float kNoDuration = 1e-6f;
    if (deriveFrameRate_) {
        for (const int32_t i : listed) {
            if (clips_[i].animation == nullptr) continue;  // a sequence
            const ResAnimationPxd& animation = *clips_[i].animation;
            const float duration = animation.GetDuration();
            const float inverse = std::fabs(duration) <= kNoDuration ? 1.0f : 1.0f / duration;
            float rate = static_cast<float>(animation.GetFrameCount() - 1) * inverse;
            if (rate <= 0.0f) continue;
            if (std::fabs(rate - std::round(rate)) <= kIntegerRate) rate = std::round(rate);
            framesPerSecond_ = rate;
            break;
        }
    }
    const float secondsPerFrame = 1.0f / framesPerSecond_;
    const auto* members = reinterpret_cast<const int16_t*>(animator_->GetHeader()->sequenceClipIndices);
    for (const int32_t i : listed) {
        const AsmClip& record = *animator_->GetClip(i);
        Clip& clip = clips_[i];
        if ((record.flags & AsmClip::kFlagSequence) != 0) {
            std::vector<ResAnimationPxd::SequenceSegment> segments;
            for (int32_t k = 0; k < record.sequenceCount; ++k) {
                const int16_t member = members[record.sequenceFirst + k];
                const AsmClip& part = *animator_->GetClip(member);
                ResAnimationPxd* animation = clips_[member].animation;
                if (animation == nullptr) break;
                const auto first = static_cast<int32_t>(part.startFrame);
                const int32_t trim = std::max(0, animation->GetFrameCount() - static_cast<int32_t>(part.endFrame) - 1);
                segments.push_back({first, trim, part.speed, animation});
            }
            if (segments.size() != static_cast<size_t>(record.sequenceCount)) continue;  // a member is unresolved
            auto* sequence = new (animator_->GetAllocator()) ResAnimationPxd(animator_->GetAllocator());
            if (sequence == nullptr) continue;
            sequence->AddRef();
            if (!sequence->CreateSequence(segments)) {
                sequence->Release();
                continue;
            }
            clip.animation = sequence;
            clip.start = 0.0f;
            clip.end = sequence->GetDuration();
        } else {
            clip.start = secondsPerFrame * record.startFrame;
            clip.end = (record.flags & AsmClip::kFlagToAnimationEnd) != 0 ? clip.animation->GetDuration()
                                                                            : secondsPerFrame * record.endFrame;
        }
        clip.length = clip.end - clip.start;
        if (std::fabs(record.speed) > kSlowestSpeed) clip.length /= std::fabs(record.speed);
    }
}

void AnimatorBinding::BuildMasks(ResSkeletonPxd* skeleton) {
    const AsmfHeader* header = animator_->GetHeader();
    const auto* masks = reinterpret_cast<const AsmBoneMask*>(header->boneMasks);
    const auto* names = reinterpret_cast<const uint64_t*>(header->boneMaskBoneNames);
    const auto bones = static_cast<size_t>(skeleton->GetBoneCount());
    std::vector<uint8_t> subtree(bones);
    for (int32_t m = 0; m < header->boneMaskCount; ++m) {
        std::vector<uint8_t> mask(bones, 0);
        for (int32_t k = 0; k < masks[m].boneCount; ++k) {
            const int32_t bone = skeleton->FindBone(animator_->GetName(names[masks[m].boneFirst + k]));
            if (bone < 0) continue;
            skeleton->GetSubtreeMask(bone, subtree.data());
            for (size_t b = 0; b < bones; ++b) {
                if (subtree[b] != 0) mask[b] = kFullBoneWeight;
            }
        }
        boneMasks_.push_back(std::move(mask));
    }
}

bool AnimatorBinding::ComputeTreeDuration(int32_t node, float* duration, uint8_t* flags) const {
    constexpr uint8_t kLerp = 0;
    constexpr uint8_t kClip = 2;
    constexpr uint8_t kBlendSpace = 6;
    const AsmBlendNode& record = *animator_->GetBlendNode(node);
    if (record.type == kClip) {
        const Clip* clip = GetClip(record.firstChild);
        if (clip == nullptr || clip->animation == nullptr) return false;
        *duration = clip->length;
        return true;
    }
    const bool followsTree = record.type == kLerp || record.type == kBlendSpace;
    float previous = 0.0f;
    for (int32_t k = 0; k < record.childCount; ++k) {
        float child = -1.0f;
        if (!ComputeTreeDuration(record.firstChild + k, &child, flags)) return false;
        if (followsTree && k > 0 && child != previous) *flags |= kStateDurationFromTree;
        previous = child;
        *duration = std::max(*duration, child);
    }
    return true;
}

uint8_t AnimatorBinding::GetStateFlags(int32_t state) const {
    if (state < 0 || static_cast<size_t>(state) >= stateFlags_.size()) return 0;
    return stateFlags_[state];
}

const uint8_t* AnimatorBinding::GetBoneMask(int32_t mask) const {
    if (mask < 0 || static_cast<size_t>(mask) >= boneMasks_.size()) return nullptr;
    return boneMasks_[mask].data();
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
