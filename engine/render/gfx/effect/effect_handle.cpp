#include "engine/render/gfx/effect/effect_handle.h"

#include <cmath>

#include "engine/render/gfx/effect/effect_instance.h"

namespace rk::eff {
namespace {

constexpr uint8_t kNullSlotSystemOff = 0;
constexpr uint32_t kNullSlotGeneration = 0xFFFFFFFFu;
constexpr uint32_t kEffectStartIndexCount = 5;

// Shared by every null handle: read only, it never matches.
const EffectSlot kNullSlot{kNullSlotGeneration, nullptr, &kNullSlotSystemOff};

}  // namespace

EffectHandle::EffectHandle() : generation_(kNullGeneration), slot_(&kNullSlot) {}

bool EffectHandle::IsValid() const {
    return slot_ != nullptr && slot_->systemEnabled != nullptr && *slot_->systemEnabled != 0 &&
           slot_->generation == generation_;
}

EffectInstance* EffectHandle::GetInstance() const { return IsValid() ? slot_->instance : nullptr; }

void EffectHandle::Stop(uint32_t mode) const {
    if (EffectInstance* instance = GetInstance()) instance->Stop(mode);
}

void EffectHandle::SetTransform(const qel::math::Matrix44& world) const {
    if (EffectInstance* instance = GetInstance()) instance->SetTransform(world);
}

void EffectHandle::SetColor(const std::array<uint8_t, 4>& color) const {
    if (EffectInstance* instance = GetInstance()) {
        const std::array<uint8_t, 4> copy = color;
        instance->SetColor(copy.data());
    }
}

void EffectHandle::SetAlpha(uint8_t alpha) const {
    if (EffectInstance* instance = GetInstance()) instance->SetAlpha(alpha);
}

void EffectHandle::SetScale(const qel::math::Vector4& scale) const {
    if (EffectInstance* instance = GetInstance()) instance->SetScale(&scale);
}

qel::math::Vector4 EffectHandle::GetScale() const {
    if (const EffectInstance* instance = GetInstance()) return *instance->GetScale();
    return {1.0f, 1.0f, 1.0f, 0.0f};
}

void EffectHandle::SetFloatParameter(float value) const {
    if (EffectInstance* instance = GetInstance()) instance->SetFloatParameter(value);
}

void EffectHandle::SetPlaySpeed(float speed) const {
    if (EffectInstance* instance = GetInstance()) instance->SetPlaySpeed(speed);
}

const char* EffectHandle::GetName() const {
    const EffectInstance* instance = GetInstance();
    return instance != nullptr ? instance->GetName() : nullptr;
}

void EffectHandle::SetDrawGroup(uint32_t group) const {
    if (EffectInstance* instance = GetInstance()) instance->SetDrawGroup(group);
}

void EffectHandle::Start() const {
    EffectInstance* instance = GetInstance();
    if (instance == nullptr) return;
    const uint32_t mask = instance->GetStartMask();
    for (uint32_t index = 0; index < kEffectStartIndexCount; ++index) {
        if ((mask & (1u << index)) != 0) {
            instance->Start(index);
            return;
        }
    }
}

void EffectHandle::SetUnscaledTransform(const qel::math::Matrix44& matrix) const {
    EffectInstance* instance = GetInstance();
    if (instance == nullptr) return;
    qel::math::Matrix44& orientation = instance->GetParameterBlock()->orientation;
    orientation = matrix;
    for (int row = 0; row < 3; ++row) {
        const float length = std::sqrt(matrix.m[row][0] * matrix.m[row][0] + matrix.m[row][1] * matrix.m[row][1] +
                                       matrix.m[row][2] * matrix.m[row][2]);
        // diag(1/s) x M: a zero row stays as it is rather than turn into infinities.
        if (length == 0.0f) continue;
        for (int column = 0; column < 4; ++column) orientation.m[row][column] = matrix.m[row][column] / length;
    }
}

}  // namespace rk::eff
