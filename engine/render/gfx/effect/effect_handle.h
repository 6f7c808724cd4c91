#pragma once
#include <array>
#include <cstdint>

#include "engine/core/math/matrix.h"

namespace rk::eff {

class EffectInstance;

// The runtime's record of one running effect. A slot is reused for later effects under a new
// generation; `systemEnabled` is the byte of the effect system that owns the slot, false once
// that system has shut its runtime down.
struct EffectSlot {
    uint32_t generation = 0;
    EffectInstance* instance = nullptr;
    const uint8_t* systemEnabled = nullptr;
};

// A value handle of a running effect. Every operation checks that the owning effect system
// still runs, that the slot still holds the effect the handle was made for and that the
// effect is there; otherwise it does nothing, so a stale handle is always harmless.
class EffectHandle {
public:
    static constexpr uint32_t kNullGeneration = 0xFFFFFFFEu;

    // The null handle.
    EffectHandle();
    EffectHandle(uint32_t generation, const EffectSlot* slot) : generation_(generation), slot_(slot) {}

    // The system runs and the generations match; the slot's effect may already be gone.
    [[nodiscard]] bool IsValid() const;
    void Assign(const EffectHandle& other) { *this = other; }
    void MakeNull() { *this = EffectHandle(); }

    void Stop(uint32_t mode) const;
    // Rows are the effect's axes and, in row 3, its position.
    void SetTransform(const qel::math::Matrix44& world) const;
    void SetColor(const std::array<uint8_t, 4>& color) const;
    void SetAlpha(uint8_t alpha) const;
    void SetScale(const qel::math::Vector4& scale) const;
    // (1, 1, 1, 0) for a handle that refers to nothing.
    [[nodiscard]] qel::math::Vector4 GetScale() const;
    void SetFloatParameter(float value) const;
    void SetPlaySpeed(float speed) const;
    // Null for a handle that refers to nothing.
    [[nodiscard]] const char* GetName() const;
    void SetDrawGroup(uint32_t group) const;
    // Starts the effect at the first of its start indices 0 to 4 that its start mask allows.
    void Start() const;
    // Writes the matrix with its first three rows made unit length (the translation kept)
    // into the effect's orientation: the effect turns with it but is not scaled by it.
    void SetUnscaledTransform(const qel::math::Matrix44& matrix) const;

    [[nodiscard]] uint32_t GetGeneration() const { return generation_; }
    [[nodiscard]] const EffectSlot* GetSlot() const { return slot_; }
    // The effect while the handle is valid, else null.
    [[nodiscard]] EffectInstance* GetInstance() const;

private:
    uint32_t generation_;
    const EffectSlot* slot_;
};

}  // namespace rk::eff
