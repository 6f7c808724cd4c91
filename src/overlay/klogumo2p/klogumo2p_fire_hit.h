#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect_task.h"

class Sprite;

namespace Gumo::P2P {
class Field2PBase;
}

namespace KloGumo::P2P {

using Gumo::Vec2;

// One sprite of a hit burst: after its delay it lives for its duration, moving from the anchor
// to its end offset, turning and growing between its values and tinted in its colour; it stays
// unseen until its fade start and then fades from alpha0 to alpha1.
struct FireHitKeyframe {
    float duration;
    float delay;
    uint32_t rect;
    Vec2 endOffset;
    float angle[2];
    float scale[2];
    uint8_t alpha[2];
    float fadeStart;
    uint16_t colour;
};

// A burst of keyframed sprites at a field's anchor, every keyframe drawn twice over (the
// additive glow doubles); it ends once every sprite has run its course.
class FireHitEffectBaseTask : public Gumo::P2P::EffectTask {
public:
    static constexpr uint32_t kPasses = 2;
    static constexpr uint32_t kMaxKeyframes = 13;
    static constexpr uint8_t kPriority = 75;

    FireHitEffectBaseTask(Gumo::P2P::Field2PBase* display, Vec2 anchor, std::span<const FireHitKeyframe> keyframes,
                          uint32_t texture);
    // A parked burst starts over at another anchor, drawing where a new burst would.
    void Restart(Vec2 anchor);
    bool Step(float speed) override;

    [[nodiscard]] uint32_t GetSpriteCount() const { return static_cast<uint32_t>(keyframes_.size()) * kPasses; }
    // Sprite i shows keyframe i modulo the keyframe count.
    [[nodiscard]] Sprite* GetSprite(uint32_t i) const { return i < GetSpriteCount() ? sprites_[i] : nullptr; }
    [[nodiscard]] const FireHitKeyframe& GetKeyframe(uint32_t i) const { return keyframes_[i % keyframes_.size()]; }

protected:
    void Park() override;

private:
    void StartSprites();

    Gumo::P2P::Field2PBase* display_;
    std::span<const FireHitKeyframe> keyframes_;
    uint32_t texture_;
    std::array<Sprite*, kMaxKeyframes * kPasses> sprites_{};
    Vec2 scale_{1.0f, 1.0f};
    Vec2 anchor_;
    float time_ = 0.0f;
};

// The burst where a mixed attack lands: shards flying out from the anchor around four glows,
// from the mixed attack sheet.
class FireHitEffectMixTask1 final : public FireHitEffectBaseTask {
public:
    static constexpr uint32_t kKeyframes = 13;

    FireHitEffectMixTask1(Gumo::P2P::Field2PBase* display, Vec2 anchor);
    [[nodiscard]] static std::span<const FireHitKeyframe> Keyframes();
};

}  // namespace KloGumo::P2P
