#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/effect_task.h"

class ResTex;
class Sprite;

namespace Gumo::P2P {

class Field2PBase;

// The sun ring over a cell of the mixed field's special blob as it vanishes: the ring fades in
// over eight frames, hands over to its flash and fades out over eight more.
class GumoSunEraseEffect1 final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 78;
    static constexpr float kPhaseFrames = 8.0f;

    explicit GumoSunEraseEffect1(Field2PBase* display);
    // Places the ring over the centre of a cell and makes its sprite.
    void Setup(Field2PBase* display, Vec2 cell, ResTex* texture);
    bool Step(float speed) override;
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] const Sprite* GetSprite() const { return sprite_; }

private:
    Field2PBase* display_;
    ResTex* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
    Vec2 position_;
    Vec2 displayScale_;
    uint32_t phase_ = 0;
    float timer_ = 0.0f;
};

// The flash the sun ring ends in: it swells for eight frames, then grows faster as it fades
// out over eight more.
class GumoSunEraseEffect2 final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 78;
    static constexpr float kStartScale = 0.5f;

    GumoSunEraseEffect2(Field2PBase* display, Vec2 position, ResTex* texture);
    bool Step(float speed) override;
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] const Sprite* GetSprite() const { return sprite_; }

private:
    Sprite* sprite_ = nullptr;
    Vec2 displayScale_;
    uint32_t phase_ = 0;
    float timer_ = 0.0f;
    float scale_ = kStartScale;
    float phaseStartScale_ = kStartScale;
};

}  // namespace Gumo::P2P
