#include "engine/render/gfx/effect/effect_instance.h"

#include <cmath>

#include "engine/render/gfx/effect/effect_image.h"

namespace rk::eff {
namespace {

constexpr uint64_t kEffectOpaqueWord = 2428;
constexpr float kColorByteScale = 1.0f / 255.0f;

}  // namespace

EffectInstance::EffectInstance(std::string name) : name_(std::move(name)) {}

EffectInstance::EffectInstance(std::string name, const uint8_t* image, uint32_t seed) : name_(std::move(name)) {
    if (image == nullptr) return;
    const auto count = ReadImageValue<uint32_t>(image, EffectImageLayout::kEmitterCount);
    emitters_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = image + EffectImageLayout::kHeaderSize + uint64_t{i} * EffectImageLayout::kRecordSize;
        if (i == 0) {
            drawMode_ = ReadImageValue<uint8_t>(record, EffectImageLayout::kDrawMode);
            opaqueWord_ = ReadImageValue<uint32_t>(record, kEffectOpaqueWord);
        }
        emitters_.emplace_back(EmitterSettings::Read(record), seed + i);
    }
}

void EffectInstance::OnCreated() {
    std::lock_guard guard(lock_);
    created_ = true;
}

void EffectInstance::Stop(uint32_t mode) {
    std::lock_guard guard(lock_);
    stopMode_ = static_cast<int32_t>(mode);
    if (mode == kStopNow) {
        for (ParticleEmitter& emitter : emitters_) emitter.Clear();
        sprites_.clear();
    }
}

void EffectInstance::SetTransform(const qel::math::Matrix44& world) {
    std::lock_guard guard(lock_);
    transform_ = world;
}

void EffectInstance::SetColor(const uint8_t* color) {
    std::lock_guard guard(lock_);
    color_ = {color[0], color[1], color[2], color[3]};
}

void EffectInstance::SetAlpha(uint8_t alpha) {
    std::lock_guard guard(lock_);
    alpha_ = alpha;
}

void EffectInstance::SetScale(const qel::math::Vector4* scale) {
    std::lock_guard guard(lock_);
    scale_ = *scale;
}

void EffectInstance::SetFloatParameter(float value) {
    std::lock_guard guard(lock_);
    floatParameter_ = value;
}

void EffectInstance::SetDrawGroup(uint32_t group) {
    std::lock_guard guard(lock_);
    drawGroup_ = group;
}

void EffectInstance::SetLayer(uint32_t layer) {
    std::lock_guard guard(lock_);
    layer_ = layer;
}

void EffectInstance::Start(uint32_t index) {
    std::lock_guard guard(lock_);
    startIndex_ = static_cast<int32_t>(index);
    ++startCount_;
}

void EffectInstance::SetPlaySpeed(float speed) {
    std::lock_guard guard(lock_);
    // A speed that is not a number would poison every particle it moves.
    playSpeed_ = std::isfinite(speed) ? speed : 0.0f;
}

void EffectInstance::SetStepTimeScale(float scale) {
    std::lock_guard guard(lock_);
    stepTimeScale_ = scale;
}

void EffectInstance::Process(float deltaTime) {
    std::lock_guard guard(lock_);
    if (startIndex_ == kNotStarted) return;
    const float step = deltaTime * playSpeed_ * stepTimeScale_;
    for (ParticleEmitter& emitter : emitters_) emitter.Advance(step, transform_, scale_, IsStopped());
}

void EffectInstance::Update(float /*deltaTime*/) {}

void EffectInstance::PrepareRender(const EffectRenderContext& /*context*/) {
    std::lock_guard guard(lock_);
    sprites_.clear();
    const std::array<float, 4> tint{static_cast<float>(color_[0]) * kColorByteScale,
                                    static_cast<float>(color_[1]) * kColorByteScale,
                                    static_cast<float>(color_[2]) * kColorByteScale,
                                    static_cast<float>(color_[3]) * static_cast<float>(alpha_) * kColorByteScale * kColorByteScale};
    const float sizeScale = (std::fabs(scale_.x) + std::fabs(scale_.y)) * 0.5f;
    for (const ParticleEmitter& emitter : emitters_) emitter.AppendSprites(tint, sizeScale, &sprites_);
}

bool EffectInstance::IsFinishedLocked() const {
    if (startIndex_ == kNotStarted) return false;
    if (emitters_.empty()) return IsStopped();
    for (const ParticleEmitter& emitter : emitters_) {
        if (!emitter.IsFinished(IsStopped())) return false;
    }
    return true;
}

bool EffectInstance::IsFinished() const {
    std::lock_guard guard(lock_);
    return IsFinishedLocked();
}

uint32_t EffectInstance::GetParticleCount() const {
    std::lock_guard guard(lock_);
    size_t count = 0;
    for (const ParticleEmitter& emitter : emitters_) count += emitter.GetParticles().size();
    return static_cast<uint32_t>(count);
}

}  // namespace rk::eff
