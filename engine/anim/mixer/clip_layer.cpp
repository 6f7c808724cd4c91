#include "engine/anim/mixer/clip_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/resource/res_animation_pxd.h"

namespace rk::anim {

namespace {
constexpr float kInverseFullWeight = 1.0f / 255.0f;
}  // namespace

ClipLayer* ClipLayer::Create(qel::fnd::IAllocator* allocator, ResAnimationPxd* animation, bool loop) {
    if (animation == nullptr || animation->GetSource() == nullptr) return nullptr;
    auto* layer = new (allocator) ClipLayer(allocator, animation);
    if (layer == nullptr) return nullptr;
    layer->AddRef();
    layer->Setup(loop);
    return layer;
}

ClipLayer::ClipLayer(qel::fnd::IAllocator* allocator, ResAnimationPxd* animation)
    : fnd::ReferencedObject(allocator), animation_(animation) {
    animation_->AddRef();
}

ClipLayer::~ClipLayer() { animation_->Release(); }

AnimationSource* ClipLayer::GetSource() const { return animation_->GetSource(); }

void ClipLayer::Setup(bool loop) {
    loop_ = loop;
    cycleLimit_ = loop ? -1 : 1;
    start_ = 0.0f;
    endTrim_ = 0.0f;
    boneWeights_.assign(static_cast<size_t>(animation_->GetTrackCount()), kFullBoneWeight);
    if (GetSource() != nullptr) GetSource()->CreateCache(&cache_);
}

void ClipLayer::OnResourceChanged(const ResAnimationPxd* resource) {
    if (resource != animation_) return;
    const auto tracks = static_cast<size_t>(animation_->GetTrackCount());
    if (boneWeights_.size() != tracks) boneWeights_.resize(tracks, kFullBoneWeight);
    if (GetSource() != nullptr) GetSource()->CreateCache(&cache_);
}

void ClipLayer::SetEndTime(float end) { endTrim_ = std::max(animation_->GetDuration() - end, 0.0f); }

float ClipLayer::GetEndTime() const { return animation_->GetDuration() - endTrim_; }

float ClipLayer::PlayableLength() const { return std::max(animation_->GetDuration() - endTrim_ - start_, 0.0f); }

void ClipLayer::SetBoneWeights(const uint8_t* weights) {
    std::copy(weights, weights + boneWeights_.size(), boneWeights_.begin());
}

float ClipLayer::GetBoneWeight(int32_t bone) const {
    if (bone < 0 || static_cast<size_t>(bone) >= boneWeights_.size()) return 0.0f;
    return static_cast<float>(boneWeights_[bone]) * kInverseFullWeight;
}

bool ClipLayer::HasRootMotion() const { return GetSource() != nullptr && GetSource()->HasRootTrack(); }

void ClipLayer::Advance(float deltaTime) {
    const float length = PlayableLength();
    const float t = std::max(time_ - start_, 0.0f);
    if (length == 0.0f) {
        time_ = start_ + t;
        return;
    }
    float next = deltaTime * speed_ + t;
    int32_t wraps = 0;
    if (next > length) {
        wraps = static_cast<int32_t>(next / length);
        next = std::max(next - static_cast<float>(wraps) * length, 0.0f);
    } else if (next < 0.0f) {
        const int32_t k = static_cast<int32_t>(-next / length) + 1;
        wraps = -k;
        next = std::min(static_cast<float>(k) * length + next, length);
    }
    if (!loop_) {
        if (wraps >= 1) {
            next = length;
            speed_ = 0.0f;
        } else if (wraps <= -1) {
            next = 0.0f;
            speed_ = 0.0f;
        }
    }
    time_ = start_ + next;
}

}  // namespace rk::anim
