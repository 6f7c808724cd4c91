#include "engine/anim/mixer/layer_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/mixer/clip_layer.h"
#include "engine/anim/mixer/retarget_map.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_skeleton_pxd.h"

namespace rk::anim {

namespace {

constexpr float kTiny = 1e-6f;
constexpr float kAxisFloor = 1.0000001e-06f;
constexpr float kFloorAngleScale = 1.0f / LayerMixer::kWeightFloor;
const Transform kZero = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};

void Accumulate(Transform* sum, const Transform& sample, float weight) {
    sum->position = qel::math::MultiplyAdd(sum->position, sample.position, weight);
    sum->scale = qel::math::MultiplyAdd(sum->scale, sample.scale, weight);
    // Sign-align with what has been summed so far: q and -q are one rotation.
    const float w = Dot4(sample.rotation, sum->rotation) < 0.0f ? -weight : weight;
    sum->rotation = {sum->rotation.x + sample.rotation.x * w, sum->rotation.y + sample.rotation.y * w,
                     sum->rotation.z + sample.rotation.z * w, sum->rotation.w + sample.rotation.w * w};
}

Vector4 LerpVector(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

}  // namespace

LayerMixer* LayerMixer::Create(qel::fnd::IAllocator* allocator, ResSkeletonPxd* skeleton, ResSkeletonPxd* output) {
    auto* mixer = new (allocator) LayerMixer(allocator, skeleton, output);
    if (mixer != nullptr) mixer->AddRef();
    return mixer;
}

LayerMixer::LayerMixer(qel::fnd::IAllocator* allocator, ResSkeletonPxd* skeleton, ResSkeletonPxd* output)
    : fnd::ReferencedObject(allocator), skeleton_(skeleton), output_(output) {
    skeleton_->AddRef();
    if (output_ != nullptr) output_->AddRef();
    samples_.resize(static_cast<size_t>(skeleton->GetBoneCount()));
    weights_.resize(static_cast<size_t>(skeleton->GetBoneCount()));
}

LayerMixer::~LayerMixer() {
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) (*it)->Release();
    if (output_ != nullptr) output_->Release();
    skeleton_->Release();
}

void LayerMixer::AddLayer(ClipLayer* layer) {
    layer->AddRef();
    layers_.push_back(layer);
}

void LayerMixer::RemoveLayer(ClipLayer* layer) {
    const auto found = std::find(layers_.begin(), layers_.end(), layer);
    if (found == layers_.end()) return;
    layers_.erase(found);
    layer->Release();
}

void LayerMixer::AdvanceLayers(float deltaTime) {
    const bool advancing = (mode_ & kModeAdvance) != 0 && (mode_ & kModeOwnTiming) != 0;
    for (ClipLayer* layer : layers_) layer->Advance(advancing ? deltaTime : 0.0f);
}

bool LayerMixer::Evaluate(SkeletonPose* pose) {
    const int32_t bones = pose->GetBoneCount();
    // A pose of another skeleton's size cannot take this mixer's samples.
    if (static_cast<size_t>(bones) != samples_.size()) return false;
    Transform* out = pose->GetLocalTransformsForWrite();
    std::fill(out, out + bones, kZero);
    std::fill(weights_.begin(), weights_.end(), 0.0f);
    for (ClipLayer* layer : layers_) {
        if (layer->GetWeight() >= kMinimumLayerWeight && !layer->GetAnimation()->IsAdditive() &&
            layer->GetSource()->GetTrackCount() == bones) {
            BlendNormal(*layer, *pose, out);
        }
    }
    for (int32_t i = 0; i < bones; ++i) {
        float& weight = weights_[i];
        if (weight <= kWeightFloor) {
            Accumulate(&out[i], pose->GetBindTransform(i), kWeightFloor - weight);
            weight = kWeightFloor;
        }
        const float inverse = 1.0f / weight;
        out[i].position = qel::math::ScaleVector4(out[i].position, inverse);
        out[i].scale = qel::math::ScaleVector4(out[i].scale, inverse);
        out[i].rotation = NormalizeQuaternion(out[i].rotation);
    }
    for (ClipLayer* layer : layers_) {
        if (layer->GetWeight() >= kMinimumLayerWeight && layer->GetAnimation()->IsAdditive() &&
            layer->GetSource()->GetTrackCount() == bones) {
            BlendAdditive(*layer, out);
        }
    }
    return true;
}

void LayerMixer::BlendNormal(ClipLayer& layer, const SkeletonPose& pose, Transform* out) {
    const auto bones = static_cast<int32_t>(samples_.size());
    for (int32_t i = 0; i < bones; ++i) samples_[i] = pose.GetBindTransform(i);
    layer.GetSource()->SampleAll(layer.GetTime(), samples_.data(), layer.GetCache());
    for (int32_t i = 0; i < bones; ++i) {
        const float weight = layer.GetBoneWeight(i) * layer.GetWeight();
        Accumulate(&out[i], samples_[i], weight);
        weights_[i] += weight;
    }
}

void LayerMixer::BlendAdditive(ClipLayer& layer, Transform* out) {
    const auto bones = static_cast<int32_t>(samples_.size());
    std::fill(samples_.begin(), samples_.end(), Transform::Identity());
    layer.GetSource()->SampleAll(layer.GetTime(), samples_.data(), layer.GetCache());
    for (int32_t i = 0; i < bones; ++i) {
        const Transform composed = ComposeTransform(samples_[i], out[i]);
        const float t = layer.GetBoneWeight(i) * layer.GetWeight();
        out[i].position = LerpVector(out[i].position, composed.position, t);
        out[i].scale = LerpVector(out[i].scale, composed.scale, t);
        const float s = Dot4(out[i].rotation, composed.rotation) < 0.0f ? -t : t;
        const Quaternion& a = out[i].rotation;
        const Quaternion& b = composed.rotation;
        out[i].rotation = NormalizeQuaternion({(1.0f - t) * a.x + s * b.x, (1.0f - t) * a.y + s * b.y,
                                               (1.0f - t) * a.z + s * b.z, (1.0f - t) * a.w + s * b.w});
    }
}

void LayerMixer::Retarget(SkeletonPose* source, SkeletonPose* output) const {
    if (output_ == nullptr || output_->GetRetargetMap() == nullptr) return;
    output->ResetToBindPose();
    const std::vector<Transform>& from = source->GetLocalTransforms();
    if (static_cast<int32_t>(from.size()) != skeleton_->GetBoneCount() ||
        output->GetBoneCount() != output_->GetBoneCount()) {
        return;
    }
    Transform* to = output->GetLocalTransformsForWrite();
    RetargetPose(*output_->GetRetargetMap(), skeleton_->GetParents(), from.data(), static_cast<int32_t>(from.size()),
                 output_->GetParents(), to, output->GetBoneCount());
}

bool LayerMixer::GetRootTransform(Transform* out) const { return BlendRoots(0.0f, false, out); }

bool LayerMixer::GetRootMotionDelta(float deltaTime, Transform* out) const { return BlendRoots(deltaTime, true, out); }

bool LayerMixer::BlendRoots(float deltaTime, bool delta, Transform* out) const {
    if (std::none_of(layers_.begin(), layers_.end(), [](const ClipLayer* l) { return l->HasRootMotion(); })) {
        return false;
    }
    Transform sum = kZero;
    float total = 0.0f;
    for (const ClipLayer* layer : layers_) {
        const float w = layer->GetRootMotionWeight() * layer->GetWeight();
        if (std::fabs(w) <= kTiny || layer->GetAnimation()->IsAdditive()) continue;
        Transform root = Transform::Identity();
        if (layer->HasRootMotion() && !delta) {
            layer->GetSource()->SampleRoot(layer->GetTime(), &root);
        } else if (layer->HasRootMotion()) {
            const float duration = layer->GetAnimation()->GetDuration();
            const float trim = duration - layer->GetEndTime();
            const float length = duration - trim - layer->GetStartTime();
            float to = layer->GetTime();
            int32_t wraps = 0;
            if (length > 0.0f) {
                float t = deltaTime * layer->GetSpeed() + (layer->GetTime() - layer->GetStartTime());
                if (t > length) {
                    wraps = static_cast<int32_t>(t / length);
                    const int32_t limit = layer->GetCycleLimit();
                    if (limit > 0 && wraps >= limit) {
                        wraps = limit - 1;
                        t = length;
                    } else {
                        t -= static_cast<float>(wraps) * length;
                    }
                } else if (t < 0.0f) {
                    wraps = static_cast<int32_t>(t / length) - 1;
                    t -= static_cast<float>(wraps) * length;
                }
                to = std::max(layer->GetStartTime() + t, 0.0f);
            }
            root = layer->GetSource()->GetRootDelta(layer->GetTime(), to, wraps, layer->GetStartTime(), trim);
        }
        Accumulate(&sum, {root.position, root.rotation, {1.0f, 1.0f, 1.0f, 0.0f}}, w);
        total += w;
    }
    Transform result = Transform::Identity();
    if (std::fabs(total) > kTiny) {
        result.position = qel::math::ScaleVector4(sum.position, 1.0f / total);
        const float length = std::sqrt(Dot4(sum.rotation, sum.rotation));
        result.rotation = length <= kTiny ? qel::math::kIdentityQuaternion
                                          : Quaternion{sum.rotation.x / length, sum.rotation.y / length,
                                                       sum.rotation.z / length, sum.rotation.w / length};
        if (total <= kWeightFloor) {
            // A faint root motion turns by a share of its angle, not by all of it.
            Vector4 axis = {result.rotation.x, result.rotation.y, result.rotation.z, 0.0f};
            if (qel::math::Dot3(axis, axis) > kAxisFloor) {
                axis = Normalize3(axis);
                if (result.rotation.w < 0.0f) axis = Scale3(axis, -1.0f);
                const float halfAngle = std::acos(std::clamp(std::fabs(result.rotation.w), -1.0f, 1.0f));
                result.rotation = qel::math::QuaternionFromAxisAngle(axis, halfAngle * 2.0f * kFloorAngleScale * total);
            }
        }
    }
    out->position = result.position;
    out->rotation = result.rotation;
    return true;
}

}  // namespace rk::anim
