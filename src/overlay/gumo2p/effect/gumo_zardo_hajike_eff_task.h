#pragma once
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/overlay/gumo2p/effect/effect_task.h"

class ResTex;
class Sprite;

namespace Gumo::P2P {

class Field2PBase;

// A burst piece of the bouncing skin: after its delay it leaps out of the popped cell, bounces
// on the field's floor with each bounce 0.7 as strong as the one before, animates through the
// skin's six piece cells, and blinks away. Its end lowers the player's count of bursts.
class GumoZardoHajikeEffTask final : public EffectTask {
public:
    static constexpr uint8_t kPriority = 73;
    static constexpr float kLifeFrames = 54.0f;
    static constexpr float kBlinkFrom = 46.0f;
    static constexpr float kBounceLoss = 0.7f;
    static constexpr uint32_t kFirstPieceCell = 5;
    static constexpr uint32_t kPieceCells = 6;

    // The second piece of a pair (mirror) leaps the other way.
    GumoZardoHajikeEffTask(Field2PBase* display, uint8_t player, Vec2 cell, ResTex* texture, float delay,
                           bool mirror);
    ~GumoZardoHajikeEffTask() override;
    bool Step(float speed) override;
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] Vec2 GetPosition() const { return position_; }
    [[nodiscard]] Vec2 GetVelocity() const { return velocity_; }
    [[nodiscard]] float GetBounceSpeed() const { return bounceSpeed_; }
    [[nodiscard]] float GetFloor() const { return floor_; }
    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] uint32_t GetFrame() const;
    [[nodiscard]] const Sprite* GetSprite() const { return sprite_; }

private:
    void Move(float speed);
    void Show();

    Field2PBase* display_;
    uint32_t phase_ = 0;
    float clock_;
    float frameClock_ = 0.0f;
    uint8_t player_;
    Sprite* sprite_ = nullptr;
    Vec2 position_;
    Vec2 velocity_;
    float gravity_;
    float floor_;
    float bounceSpeed_;
    float scale_ = 0.5f;
    Vec2 displayScale_;
};

}  // namespace Gumo::P2P
