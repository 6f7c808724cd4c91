#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/effect_task.h"
#include "src/overlay/gumo2p/effect/fire_effect_task.h"

class Sprite;

namespace Gumo::P2P {

class Field2PBase;

// The big-rush all-clear's bonus: a projectile from the lettering to the field's added-chain
// point; as its head lands it flashes there and throws a ring of sparks.
class AllClearAddChainEffTask final : public TailEffectTask {
public:
    static constexpr uint8_t kTrailLevel = 4;
    static constexpr uint32_t kExtraFlight = 16;
    static constexpr uint32_t kColour = 7;
    static constexpr uint32_t kSparks = 12;
    static constexpr uint32_t kLandingSound = 15;

    // The flight lasts the value's frames and 16 more, from the lettering's point and on its
    // priority.
    AllClearAddChainEffTask(TaskBase* player, Field2PBase* display, Vec2 start, uint8_t priority, uint32_t flight);

    // One frame of the path; the flash and the sparks as the head lands.
    bool Step(float speed) override;
    [[nodiscard]] bool HasHit() const { return hit_ != 0; }
    [[nodiscard]] Vec2 GetTarget() const { return target_; }

private:
    void Hit();

    TaskBase* player_;
    uint8_t playerIndex_;
    uint8_t hit_ = 0;
};

// The flash where the bonus lands: it widens fast and flattens away.
class AllClearAddChainHitEffTask1 final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 87;

    AllClearAddChainHitEffTask1(TaskBase* player, Vec2 at);
    bool Step(float speed) override;
    [[nodiscard]] Vec2 GetScale() const { return scale_; }

private:
    Sprite* sprite_ = nullptr;
    Vec2 scale_;
    float clock_ = 0.0f;
};

// A spark of the ring around the landing: it shoots out at its angle, slows and shrinks away.
class AllClearAddChainHitEffTask2 final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 88;

    // Spark k of the ring, turned by the ring's base angle.
    AllClearAddChainHitEffTask2(TaskBase* player, Vec2 at, uint32_t k, uint16_t baseAngle);
    bool Step(float speed) override;
    [[nodiscard]] Vec2 GetVelocity() const { return velocity_; }
    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] Vec2 GetPosition() const { return position_; }

private:
    Sprite* sprite_ = nullptr;
    Vec2 start_;
    Vec2 position_;
    Vec2 velocity_;
    float clock_ = 0.0f;
    float startScale_;
    float scale_;
};

}  // namespace Gumo::P2P
